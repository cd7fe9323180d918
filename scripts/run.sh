#!/usr/bin/env bash
# Sets everything up and runs the main job: the host program on its seeded SQLite database,
# opening the delivery-locations screen as the ERP does (modal). Without a display it runs under
# Xvfb, saves a screenshot of what the user sees and prints the screenshot's path last.
#   scripts/run.sh --pg [switches]   the same on a throwaway PostgreSQL 15 cluster (loopback,
#                                     temporary folder), set up as the README's server section
#                                     says; the host runs as a workstation's login, never as a
#                                     superuser; stopped and removed when the host exits
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$("$root/scripts/setup.sh" debug | tail -n 1)
data="$root/build/run"
# The demo database is the user's alone.
mkdir -p "$data"
chmod 700 "$data"
database="$data/norva-demo.db"
if [ "${1:-}" = "--pg" ]; then
    shift
    pgroot=$(mktemp -d "${TMPDIR:-/tmp}/norva-run-pg.XXXXXX")
    chmod 755 "$pgroot"
    trap '"$root/scripts/pg_cluster.sh" stop "$pgroot/cluster"; rm -f "$pgroot"/*.png; rmdir "$pgroot" 2>/dev/null || true' EXIT
    url=$("$root/scripts/pg_cluster.sh" start "$pgroot/cluster" | tail -n 1)
    # Passwords travel in libpq's environment, never on a command line (ps shows that).
    rest=${url#postgres://postgres:}
    superuser_password=${rest%%@*}
    server=${rest#*@}
    server=${server%%/*}
    # The cluster's superuser plays the server's administrator, once: it makes the schemas'
    # owner (no superuser, no CREATEROLE), the history's role (lent to the owner for the
    # installation only) and a workstation's login, and is not used by the host at all.
    owner_password=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
    login_password=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
    as_admin() {
        PGPASSWORD=$superuser_password psql -X -q -v ON_ERROR_STOP=1 \
            "postgres://postgres@$server/$1" >/dev/null
    }
    as_admin postgres <<SQL
CREATE ROLE norva_owner LOGIN PASSWORD '$owner_password';
GRANT pg_read_all_stats TO norva_owner;
CREATE ROLE norva_historico NOLOGIN;
GRANT norva_historico TO norva_owner;
CREATE ROLE estacao LOGIN PASSWORD '$login_password';
CREATE DATABASE norva OWNER norva_owner;
SQL
    # The owner creates the host schemas and the demo data (the host's first start, without a
    # window), then the administrator takes the history's role back and gives the workstation's
    # login what it needs, the temporary files' limit of a search included (only a superuser
    # may set it, or a login granted SET on it).
    PGPASSWORD=$owner_password QT_QPA_PLATFORM=offscreen "$build/bin/norva-host" \
        --database "postgres://norva_owner@$server/norva" --open none \
        --screenshot "$pgroot/schema.png" >/dev/null
    as_admin norva <<SQL
REVOKE norva_historico FROM norva_owner;
REVOKE TEMPORARY ON DATABASE norva FROM PUBLIC;
GRANT USAGE ON SCHEMA norva, norva_fis, norva_fin, norva_mat TO estacao;
GRANT SELECT ON ALL TABLES IN SCHEMA norva, norva_fis, norva_fin, norva_mat TO estacao;
GRANT INSERT, DELETE ON norva.norva_session, norva_fis.inconsistencia_contabilizacao,
      norva_fis.inconsistencia_pendente TO estacao;
GRANT INSERT, UPDATE, DELETE ON norva_mat.local_entrega TO estacao;
GRANT USAGE ON ALL SEQUENCES IN SCHEMA norva_mat TO estacao;
ALTER DATABASE norva SET temp_file_limit = '1GB';
GRANT SET ON PARAMETER temp_file_limit TO estacao;
SQL
    export PGPASSWORD=$login_password
    unset superuser_password owner_password login_password
    database="postgres://estacao@$server/norva"
fi
host=("$build/bin/norva-host" --database "$database" --open "${NORVA_OPEN:-modal}" "$@")
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "${host[@]}"
    exit
fi
shot="$data/screenshot-$(date +%Y%m%d-%H%M%S).png"
xvfb-run -a -s "-screen 0 1280x800x24" "${host[@]}" --screenshot "$shot" >/dev/null
echo "$shot"
