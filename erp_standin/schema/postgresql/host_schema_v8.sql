-- Host ERP schema on PostgreSQL, version 8 (kept in step with the SQLite one): the functions that
-- run with their owner's rights, written as if every caller were hostile.
--
-- Every one of them pins its search path to pg_catalog with the session's temporary schema
-- last: left out, pg_temp is searched first, and a login could put a temporary view or type of
-- its own in place of a catalog one and run code as the function's owner. Every relation,
-- function and type in them is schema-qualified as well.
--
-- The role secret becomes a verifier in the manner of SCRAM-SHA-256: salt, iteration count,
-- StoredKey and ServerKey. StoredKey is the hash of the key the client proves it knows, so
-- neither the stored row nor anything a statement log records answers a challenge. The bcrypt
-- hashes of version 5 were password-equivalent under the old challenge and cannot be carried
-- over: the deployment sets the password again (norva.define_role_password, as the owner).
--
-- The history stays its role's alone: its trigger function calls nothing but the server's own
-- functions (earlier it called norva.session_value, which the schema's owner could replace and
-- so run code as norva_historico), and the locations cannot be truncated past it.
--
-- Replacing the history's functions is that role's act, so this version is applied by a login
-- that may act as norva_historico: a superuser, or the owner while the server's administrator has
-- made it a member for the installation (see the README's server section).

-- --- The session ------------------------------------------------------------------------------

-- The key of the calling session: its process and the moment it started, from the server's own
-- function (a session can shadow a relation such as pg_stat_activity with a temporary view, never
-- a function of pg_catalog).
CREATE OR REPLACE FUNCTION norva.sessao() RETURNS TEXT LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp AS $$
    SELECT pg_catalog.concat(a.pid, '@',
                             pg_catalog.to_char(a.backend_start, 'YYYYMMDDHH24MISSUS'))
      FROM pg_catalog.pg_stat_get_activity(pg_catalog.pg_backend_pid()) a
$$;

-- --- The role secret --------------------------------------------------------------------------

DELETE FROM norva_privado.papel_desafio;
DELETE FROM norva_privado.role_secret;
-- Enabling a role by sending its password put the password into any statement log; the
-- challenge below is the one way now.
DROP FUNCTION norva.set_role(TEXT, TEXT);

-- Failed answers per role are counted in sequences, which a rollback does not undo: a login
-- trying passwords inside a transaction it then rolls back is counted all the same. Each role
-- has two, named after the hash of its name: the failures since the last success, and the
-- moment (seconds since 1970) before which no answer is looked at.
CREATE FUNCTION norva.papel_sequencia(role_name TEXT, kind TEXT) RETURNS TEXT
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
    SELECT pg_catalog.format('norva_privado.%I',
                             kind || '_' || pg_catalog.md5(pg_catalog.upper(role_name)))
$$;

-- Only the schema's owner sets a secret: the function runs with its caller's rights, which
-- must include writing norva_privado, and nobody else may call it. The secret is the verifier
-- the caller made ("SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>", base64), never
-- the password, so neither the wire nor a statement log carries anything that enables the role.
-- An empty one removes the role. Setting it also clears the role's failed answers.
CREATE OR REPLACE FUNCTION norva.define_role_password(role_name TEXT, password TEXT) RETURNS VOID
LANGUAGE plpgsql SECURITY INVOKER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    papel pg_catalog.text := pg_catalog.upper(define_role_password.role_name);
    falhas pg_catalog.text := norva.papel_sequencia(papel, 'falhas');
    espera pg_catalog.text := norva.papel_sequencia(papel, 'espera');
BEGIN
    IF COALESCE(password, '') <> '' AND password !~
       '^SCRAM-SHA-256\$[0-9]{4,7}:[A-Za-z0-9+/]{16,}={0,2}\$[A-Za-z0-9+/]{43}=:[A-Za-z0-9+/]{43}=$'
    THEN
        RAISE EXCEPTION 'ORA-28003: a senha da função ''%'' é definida pelo seu verificador '
            '(SCRAM-SHA-256$iterações:sal$StoredKey:ServerKey), nunca pela própria senha', papel;
    END IF;
    DELETE FROM norva_privado.role_secret s WHERE s.role_name = papel;
    IF COALESCE(password, '') = '' THEN
        EXECUTE pg_catalog.format('DROP SEQUENCE IF EXISTS %s, %s', falhas, espera);
        RETURN;
    END IF;
    INSERT INTO norva_privado.role_secret (role_name, hash) VALUES (papel, password);
    EXECUTE pg_catalog.format('CREATE SEQUENCE IF NOT EXISTS %s', falhas);
    EXECUTE pg_catalog.format('CREATE SEQUENCE IF NOT EXISTS %s', espera);
    PERFORM pg_catalog.setval(pg_catalog.to_regclass(falhas), 1, FALSE);
    PERFORM pg_catalog.setval(pg_catalog.to_regclass(espera), 1, FALSE);
END $$;
REVOKE ALL ON FUNCTION norva.define_role_password(TEXT, TEXT) FROM PUBLIC;

-- Records the role as enabled for this session. Only the check below calls it.
CREATE OR REPLACE FUNCTION norva.enable_role(role_name TEXT) RETURNS VOID
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    session_key pg_catalog.text := norva.sessao();
BEGIN
    IF session_key IS NULL THEN
        RAISE EXCEPTION 'O dono do esquema norva não identifica a sessão (conceda-lhe '
            'pg_read_all_stats).';
    END IF;
    INSERT INTO norva_privado.papel_sessao (sessao, role_name)
    VALUES (session_key, pg_catalog.upper(enable_role.role_name))
    ON CONFLICT DO NOTHING;
END $$;
REVOKE ALL ON FUNCTION norva.enable_role(TEXT) FROM PUBLIC;

-- The challenge: the verifier's iterations and salt ("<iterations>:<salt>") and a random value
-- for this session, used once.
CREATE OR REPLACE FUNCTION norva.role_challenge(role_name TEXT, OUT setting TEXT,
                                                OUT challenge TEXT)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    papel pg_catalog.text := pg_catalog.upper(role_challenge.role_name);
    session_key pg_catalog.text := norva.sessao();
BEGIN
    SELECT pg_catalog.split_part(s.hash, '$', 2) INTO setting FROM norva_privado.role_secret s
     WHERE s.role_name = papel;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'ORA-01924: a função ''%'' não foi concedida ou não existe', papel;
    END IF;
    IF session_key IS NULL THEN
        RAISE EXCEPTION 'O dono do esquema norva não identifica a sessão (conceda-lhe '
            'pg_read_all_stats).';
    END IF;
    challenge := pg_catalog.encode(norva.gen_random_bytes(24), 'hex');
    INSERT INTO norva_privado.papel_desafio (sessao, role_name, challenge)
    VALUES (session_key, papel, challenge)
    ON CONFLICT (sessao) DO UPDATE SET role_name = EXCLUDED.role_name,
                                       challenge = EXCLUDED.challenge;
END $$;

-- The answer: the client proof of SCRAM, ClientKey XOR HMAC(StoredKey, challenge), in hex. The
-- server recovers ClientKey and checks that its hash is StoredKey. After five wrong answers in a
-- row the role takes none for 30 seconds, doubling with each further one up to 15 minutes (its
-- owner setting the secret again lifts it); the count survives a rollback.
CREATE OR REPLACE FUNCTION norva.set_role_proof(role_name TEXT, proof TEXT) RETURNS VOID
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    papel pg_catalog.text := pg_catalog.upper(set_role_proof.role_name);
    session_key pg_catalog.text := norva.sessao();
    falhas pg_catalog.regclass := pg_catalog.to_regclass(norva.papel_sequencia(papel, 'falhas'));
    espera pg_catalog.regclass := pg_catalog.to_regclass(norva.papel_sequencia(papel, 'espera'));
    agora pg_catalog.int8 :=
        pg_catalog.floor(pg_catalog.date_part('epoch', pg_catalog.clock_timestamp()));
    asked norva_privado.papel_desafio%ROWTYPE;
    stored pg_catalog.text;
    stored_key pg_catalog.bytea;
    assinatura pg_catalog.bytea;
    chave pg_catalog.bytea;
    n pg_catalog.int8;
    aceita pg_catalog.bool := FALSE;
BEGIN
    DELETE FROM norva_privado.papel_desafio d WHERE d.sessao = session_key
    RETURNING * INTO asked;
    SELECT s.hash INTO stored FROM norva_privado.role_secret s WHERE s.role_name = papel;
    IF stored IS NULL OR falhas IS NULL OR espera IS NULL THEN
        RAISE EXCEPTION 'ORA-01979: senha ausente ou inválida para a função ''%''', papel;
    END IF;
    IF agora < COALESCE(pg_catalog.pg_sequence_last_value(espera), 0) THEN
        RAISE EXCEPTION 'ORA-28000: a função ''%'' está bloqueada por senhas inválidas; tente '
            'novamente em % segundo(s)', papel,
            COALESCE(pg_catalog.pg_sequence_last_value(espera), 0) - agora;
    END IF;
    IF asked.role_name IS NOT DISTINCT FROM papel AND proof ~ '^[0-9a-fA-F]{64}$' THEN
        stored_key := pg_catalog.decode(
            pg_catalog.split_part(pg_catalog.split_part(stored, '$', 3), ':', 1), 'base64');
        assinatura := norva.hmac(pg_catalog.convert_to(asked.challenge, 'UTF8'), stored_key,
                                 'sha256');
        chave := pg_catalog.decode(proof, 'hex');
        FOR i IN 0..31 LOOP
            chave := pg_catalog.set_byte(chave, i, pg_catalog.get_byte(chave, i)
                                                   OPERATOR(pg_catalog.#)
                                                   pg_catalog.get_byte(assinatura, i));
        END LOOP;
        aceita := norva.digest(chave, 'sha256') OPERATOR(pg_catalog.=) stored_key;
    END IF;
    IF NOT aceita THEN
        n := pg_catalog.nextval(falhas);
        IF n >= 5 THEN
            PERFORM pg_catalog.setval(espera,
                agora + LEAST(30 * pg_catalog.power(2, LEAST(n - 5, 10)), 900)::pg_catalog.int8,
                TRUE);
        END IF;
        RAISE EXCEPTION 'ORA-01979: senha ausente ou inválida para a função ''%''', papel;
    END IF;
    PERFORM pg_catalog.setval(falhas, 1, FALSE);
    PERFORM norva.enable_role(papel);
END $$;
REVOKE ALL ON FUNCTION norva.set_role_proof(TEXT, TEXT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION norva.set_role_proof(TEXT, TEXT) TO PUBLIC;

-- Whether this session enabled the role (through the check).
CREATE OR REPLACE FUNCTION norva.role_enabled(role_name TEXT) RETURNS BOOLEAN LANGUAGE sql STABLE
SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT EXISTS (SELECT 1 FROM norva_privado.papel_sessao p
                    WHERE p.sessao = norva.sessao() AND p.role_name = pg_catalog.upper($1))
$$;

INSERT INTO norva.mensagem_erro (ordem, trecho, mensagem) VALUES
    (61, 'ORA-28000', 'Função do banco de dados bloqueada por senhas inválidas. Tente novamente '
                      || 'em alguns minutos.'),
    (62, 'ORA-20703', 'Os locais de entrega não podem ser truncados; exclua-os, e o histórico '
                      || 'registra a exclusão.');

-- --- The history ------------------------------------------------------------------------------

-- A login that may still create roles (as version 7 asked of the owner) makes itself a member
-- only for this, as version 7 did.
DO $$
BEGIN
    IF pg_catalog.pg_has_role(CURRENT_USER, 'norva_historico', 'MEMBER') THEN
        RETURN;
    END IF;
    IF (SELECT r.rolcreaterole FROM pg_catalog.pg_roles r WHERE r.rolname = CURRENT_USER) THEN
        EXECUTE pg_catalog.format('GRANT norva_historico TO %I', CURRENT_USER);
        PERFORM pg_catalog.set_config('norva.membro_historico_temporario', '1', TRUE);
    ELSE
        RAISE EXCEPTION 'O esquema versão 8 troca as funções do histórico, que são do papel '
            'norva_historico: o administrador do servidor concede esse papel ao dono do esquema '
            'para a atualização (GRANT norva_historico TO %) e o retira depois.', CURRENT_USER;
    END IF;
END $$;

SET LOCAL ROLE norva_historico;

-- The values are read column by column through their types' output (never a cast, which the
-- owner of the locations could define for a type of their own); '' and NULL are the same value,
-- as on Oracle. The login is the session's (session_user: inside this function current_user is
-- the history's role); the user and workstation are what the client named
-- (PKG_NORVA.SET_USUARIO, SET_ESTACAO), read from the session's settings directly.
CREATE OR REPLACE FUNCTION norva_hist.local_entrega_grava() RETURNS TRIGGER
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    velho pg_catalog.text[];
    novo pg_catalog.text[];
    ev pg_catalog.int8;
BEGIN
    IF TG_TABLE_SCHEMA <> 'norva_mat' OR TG_TABLE_NAME <> 'local_entrega' OR TG_LEVEL <> 'ROW'
       OR TG_WHEN <> 'AFTER' THEN
        RAISE EXCEPTION 'o histórico só registra os locais de entrega';
    END IF;
    IF TG_OP <> 'INSERT' THEN
        velho := ARRAY[pg_catalog.format('%s', OLD.sequencial_local_entrega),
                       pg_catalog.format('%s', OLD.descricao_local),
                       pg_catalog.format('%s', OLD.endereco),
                       pg_catalog.format('%s', OLD.bairro),
                       pg_catalog.format('%s', OLD.cep),
                       pg_catalog.format('%s', OLD.codigo_cidade),
                       pg_catalog.format('%s', OLD.mensagem),
                       pg_catalog.format('%s', OLD.local_default),
                       pg_catalog.format('%s', OLD.cgc),
                       pg_catalog.format('%s', OLD.inscricao_estadual)];
    END IF;
    IF TG_OP <> 'DELETE' THEN
        novo := ARRAY[pg_catalog.format('%s', NEW.sequencial_local_entrega),
                      pg_catalog.format('%s', NEW.descricao_local),
                      pg_catalog.format('%s', NEW.endereco),
                      pg_catalog.format('%s', NEW.bairro),
                      pg_catalog.format('%s', NEW.cep),
                      pg_catalog.format('%s', NEW.codigo_cidade),
                      pg_catalog.format('%s', NEW.mensagem),
                      pg_catalog.format('%s', NEW.local_default),
                      pg_catalog.format('%s', NEW.cgc),
                      pg_catalog.format('%s', NEW.inscricao_estadual)];
    END IF;
    ev := pg_catalog.nextval('norva_hist.sq_evento'::pg_catalog.regclass);
    INSERT INTO norva_hist.local_entrega (evento, sequencial_local_entrega, data_hora, operacao,
        login_banco, usuario, estacao, coluna, valor_anterior, valor_novo)
    SELECT ev, CAST(COALESCE(novo[1], velho[1]) AS pg_catalog.numeric), LOCALTIMESTAMP(0),
           CASE TG_OP WHEN 'INSERT' THEN 'I' WHEN 'UPDATE' THEN 'A' ELSE 'E' END,
           SESSION_USER,
           pg_catalog.left(NULLIF(pg_catalog.current_setting('norva.usuario', TRUE), ''), 30),
           pg_catalog.left(COALESCE(NULLIF(pg_catalog.current_setting('norva.estacao', TRUE), ''),
                                    pg_catalog.host(pg_catalog.inet_client_addr()), 'local'),
                           128),
           c.nome, NULLIF(velho[c.ordem], ''), NULLIF(novo[c.ordem], '')
      FROM pg_catalog.unnest(ARRAY['SEQUENCIAL_LOCAL_ENTREGA', 'DESCRICAO_LOCAL', 'ENDERECO',
                                   'BAIRRO', 'CEP', 'CODIGO_CIDADE', 'MENSAGEM', 'LOCAL_DEFAULT',
                                   'CGC', 'INSCRICAO_ESTADUAL']::pg_catalog.text[])
           WITH ORDINALITY AS c(nome, ordem)
     WHERE NULLIF(velho[c.ordem], '') IS DISTINCT FROM NULLIF(novo[c.ordem], '')
     ORDER BY c.ordem;
    RETURN NULL;
END $$;
-- The trigger on the locations keeps firing; nobody may hang the function on a table of their
-- own to write made-up rows.
REVOKE ALL ON FUNCTION norva_hist.local_entrega_grava() FROM PUBLIC;

-- The retention the configuration sets; returns how many rows went. Less than a year keeps all;
-- more than the column holds (999) counts as 999. The configuration is the owner's table, read
-- as this role: only the table itself (no view, no inheriting table, no row policy, which would
-- each run the owner's code with the history's rights), and its value through its type's output.
CREATE OR REPLACE FUNCTION norva_hist.pkg_historico__aplica_retencao() RETURNS NUMERIC
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp SET row_security = off
AS $$
DECLARE
    texto pg_catalog.text;
    anos pg_catalog.numeric;
    apagadas pg_catalog.numeric;
BEGIN
    IF (SELECT c.relkind FROM pg_catalog.pg_class c
         WHERE c.oid = 'norva.config_norva'::pg_catalog.regclass) <> 'r' THEN
        RAISE EXCEPTION 'norva.config_norva não é uma tabela';
    END IF;
    SELECT pg_catalog.format('%s', c.anos_retencao_historico) INTO texto
      FROM ONLY norva.config_norva c LIMIT 1;
    anos := CAST(NULLIF(texto, '') AS pg_catalog.numeric);
    IF anos IS NULL OR anos = 'NaN' OR anos < 1 THEN
        RETURN 0;
    END IF;
    anos := LEAST(pg_catalog.trunc(anos), 999);
    DELETE FROM norva_hist.local_entrega
     WHERE data_hora < LOCALTIMESTAMP(0) - pg_catalog.make_interval(years => anos::pg_catalog.int4);
    GET DIAGNOSTICS apagadas = ROW_COUNT;
    RETURN apagadas;
END $$;

-- A TRUNCATE fires no row trigger: it would take every location out unrecorded.
CREATE FUNCTION norva_hist.local_entrega_sem_truncate() RETURNS TRIGGER
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    RAISE EXCEPTION 'ORA-20703: os locais de entrega não podem ser truncados; exclua-os (DELETE), '
        'e o histórico registra a exclusão';
END $$;

RESET ROLE;

DO $$
BEGIN
    IF pg_catalog.current_setting('norva.membro_historico_temporario', TRUE) = '1' THEN
        EXECUTE pg_catalog.format('REVOKE norva_historico FROM %I', CURRENT_USER);
    END IF;
END $$;

CREATE TRIGGER local_entrega_sem_truncate BEFORE TRUNCATE ON norva_mat.local_entrega
    FOR EACH STATEMENT EXECUTE FUNCTION norva_hist.local_entrega_sem_truncate();

-- --- Temporary objects -------------------------------------------------------------------------

-- Nothing of the host or the module creates temporary objects on the server (a session's own rows
-- are the views of version 5), so no login needs to. Taken from every login where this login may
-- (it owns the database); otherwise the server's administrator does it (README).
DO $$
BEGIN
    IF pg_catalog.pg_has_role(CURRENT_USER,
                              (SELECT d.datdba FROM pg_catalog.pg_database d
                                WHERE d.datname = pg_catalog.current_database()), 'MEMBER') THEN
        EXECUTE pg_catalog.format('REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC',
                                  pg_catalog.current_database());
    END IF;
END $$;
