-- Host ERP schema on PostgreSQL, version 5: what several workstations on one server keep apart.
--
-- Session rows. The hand-over rows the host leaves for a module and the accounting
-- inconsistencies belong to the session that wrote them. The server's temporary tables live in a
-- schema of each session's own, so they cannot carry the names the module's statements use
-- (norva.norva_session, norva_fis.inconsistencia_contabilizacao) and every session would have to
-- create them first. The rows therefore carry the key of the session that wrote them, and the
-- names become views that show, change and delete only the rows of the session that reads them.
-- The key is the server's own identity of the session (its process and the moment it started),
-- which no setting of the session can change, so a session cannot pose as another.
-- What no login may reach but through the owner's views and functions: the rows of every
-- session and the role secrets. A schema of its own, so that granting a login the tables of the
-- host's schemas never grants these.
CREATE SCHEMA norva_privado;
REVOKE ALL ON SCHEMA norva_privado FROM PUBLIC;

-- DUAL is every login's, as on the server it stands in for: a workstation's login reads it
-- without a grant of its own.
GRANT SELECT ON public.dual TO PUBLIC;

CREATE FUNCTION norva.sessao() RETURNS TEXT LANGUAGE sql STABLE
SET search_path = pg_catalog AS $$
    SELECT a.pid || '@' || to_char(a.backend_start, 'YYYYMMDDHH24MISSUS')
      FROM pg_stat_activity a
     WHERE a.pid = pg_backend_pid()
$$;

ALTER TABLE norva.norva_session RENAME TO sessao_parametro;
ALTER TABLE norva.sessao_parametro SET SCHEMA norva_privado;
ALTER TABLE norva_privado.sessao_parametro ADD COLUMN sessao TEXT NOT NULL DEFAULT norva.sessao();
CREATE INDEX sessao_parametro_sessao ON norva_privado.sessao_parametro (sessao);
CREATE VIEW norva.norva_session WITH (security_barrier) AS
SELECT name, c_value, n_value
  FROM norva_privado.sessao_parametro
 WHERE sessao = norva.sessao()
  WITH CASCADED CHECK OPTION;

ALTER TABLE norva_fis.inconsistencia_contabilizacao RENAME TO inconsistencia_sessao;
ALTER TABLE norva_fis.inconsistencia_sessao SET SCHEMA norva_privado;
ALTER TABLE norva_privado.inconsistencia_sessao
    ADD COLUMN sessao TEXT NOT NULL DEFAULT norva.sessao();
CREATE INDEX inconsistencia_sessao_sessao ON norva_privado.inconsistencia_sessao (sessao);
CREATE VIEW norva_fis.inconsistencia_contabilizacao WITH (security_barrier) AS
SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
  FROM norva_privado.inconsistencia_sessao
 WHERE sessao = norva.sessao()
  WITH CASCADED CHECK OPTION;

ALTER TABLE norva_fis.inconsistencia_pendente RENAME TO inconsistencia_pendente_sessao;
ALTER TABLE norva_fis.inconsistencia_pendente_sessao SET SCHEMA norva_privado;
ALTER TABLE norva_privado.inconsistencia_pendente_sessao
    ADD COLUMN sessao TEXT NOT NULL DEFAULT norva.sessao();
CREATE INDEX inconsistencia_pendente_sessao_sessao
    ON norva_privado.inconsistencia_pendente_sessao (sessao);
CREATE VIEW norva_fis.inconsistencia_pendente WITH (security_barrier) AS
SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
  FROM norva_privado.inconsistencia_pendente_sessao
 WHERE sessao = norva.sessao()
  WITH CASCADED CHECK OPTION;

-- Rights. A session without a user, or a user without a rights row, may do nothing.
CREATE OR REPLACE FUNCTION norva.pkg_norva__get_no_insert() RETURNS NUMERIC LANGUAGE sql STABLE
AS $$
    SELECT COALESCE((SELECT no_insert FROM norva.usuario_direito
                      WHERE usuario = norva.pkg_norva__get_usuario()), 1)
$$;
CREATE OR REPLACE FUNCTION norva.pkg_norva__get_no_update() RETURNS NUMERIC LANGUAGE sql STABLE
AS $$
    SELECT COALESCE((SELECT no_update FROM norva.usuario_direito
                      WHERE usuario = norva.pkg_norva__get_usuario()), 1)
$$;
CREATE OR REPLACE FUNCTION norva.pkg_norva__get_no_delete() RETURNS NUMERIC LANGUAGE sql STABLE
AS $$
    SELECT COALESCE((SELECT no_delete FROM norva.usuario_direito
                      WHERE usuario = norva.pkg_norva__get_usuario()), 1)
$$;

-- Role secrets. Stored as bcrypt hashes (pgcrypto's crypt with a 'bf' salt: salted and slow);
-- the earlier single-round hashes cannot be carried over, so the deployment sets the password
-- again (norva.define_role_password, as the schema's owner).
CREATE EXTENSION IF NOT EXISTS pgcrypto SCHEMA norva;
DELETE FROM norva.role_secret;
ALTER TABLE norva.role_secret DROP COLUMN salt;
ALTER TABLE norva.role_secret ALTER COLUMN hash TYPE TEXT;
ALTER TABLE norva.role_secret SET SCHEMA norva_privado;

-- The roles each session enabled. Only norva.set_role writes here, after checking the password;
-- nobody else may read or write the table. A setting of the session is no proof: any session
-- can set its own settings.
CREATE TABLE norva_privado.papel_sessao (
    sessao TEXT NOT NULL,
    role_name VARCHAR(30) NOT NULL,
    PRIMARY KEY (sessao, role_name));

-- Only the schema's owner sets a secret: the function runs with its caller's rights, which
-- must include writing norva_privado.role_secret, and nobody else may call it. The secret is the
-- password, or (so that the password itself never travels or reaches a statement log) its bcrypt
-- hash made by the caller ("$2a$..."). An empty one removes the role (every SET ROLE of it then
-- fails).
CREATE OR REPLACE FUNCTION norva.define_role_password(role_name TEXT, password TEXT) RETURNS VOID
LANGUAGE plpgsql SECURITY INVOKER SET search_path = pg_catalog, norva AS $$
BEGIN
    DELETE FROM norva_privado.role_secret s
     WHERE s.role_name = upper(define_role_password.role_name);
    IF COALESCE(password, '') <> '' THEN
        INSERT INTO norva_privado.role_secret (role_name, hash)
        VALUES (upper(define_role_password.role_name),
                CASE WHEN password ~ '^\$2a\$[0-9]{2}\$[./A-Za-z0-9]{53}$' THEN password
                     ELSE norva.crypt(password, norva.gen_salt('bf', 10)) END);
    END IF;
END $$;
REVOKE ALL ON FUNCTION norva.define_role_password(TEXT, TEXT) FROM PUBLIC;

-- Records the role as enabled for this session. Only the checks below call it.
CREATE FUNCTION norva.enable_role(role_name TEXT) RETURNS VOID
LANGUAGE plpgsql SET search_path = pg_catalog, norva AS $$
DECLARE
    session_key TEXT := norva.sessao();
BEGIN
    IF session_key IS NULL THEN
        RAISE EXCEPTION 'O dono do esquema norva não identifica a sessão (conceda-lhe '
            'pg_read_all_stats).';
    END IF;
    INSERT INTO norva_privado.papel_sessao (sessao, role_name)
    VALUES (session_key, upper(enable_role.role_name))
    ON CONFLICT DO NOTHING;
END $$;
REVOKE ALL ON FUNCTION norva.enable_role(TEXT) FROM PUBLIC;

-- Enabling a role without sending its password: the server hands out the salt of the role's
-- hash and a random challenge for this session, used once; the answer is the HMAC-SHA256 of the
-- challenge keyed by the hash. What a statement log records cannot be replayed and holds no
-- password. Nobody reads the challenges but the owner's functions.
CREATE TABLE norva_privado.papel_desafio (
    sessao TEXT PRIMARY KEY,
    role_name VARCHAR(30) NOT NULL,
    challenge TEXT NOT NULL);

CREATE FUNCTION norva.role_challenge(role_name TEXT, OUT setting TEXT, OUT challenge TEXT)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, norva AS $$
DECLARE
    session_key TEXT := norva.sessao();
BEGIN
    SELECT substr(s.hash, 1, 29) INTO setting FROM norva_privado.role_secret s
     WHERE s.role_name = upper(role_challenge.role_name);
    IF NOT FOUND THEN
        RAISE EXCEPTION 'ORA-01924: a função ''%'' não foi concedida ou não existe',
            upper(role_challenge.role_name);
    END IF;
    IF session_key IS NULL THEN
        RAISE EXCEPTION 'O dono do esquema norva não identifica a sessão (conceda-lhe '
            'pg_read_all_stats).';
    END IF;
    challenge := encode(norva.gen_random_bytes(24), 'hex');
    INSERT INTO norva_privado.papel_desafio (sessao, role_name, challenge)
    VALUES (session_key, upper(role_challenge.role_name), challenge)
    ON CONFLICT (sessao) DO UPDATE SET role_name = EXCLUDED.role_name,
                                       challenge = EXCLUDED.challenge;
END $$;

-- The answer to the challenge; the challenge is spent whatever the answer.
CREATE FUNCTION norva.set_role_proof(role_name TEXT, proof TEXT) RETURNS VOID
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, norva AS $$
DECLARE
    asked norva_privado.papel_desafio%ROWTYPE;
    stored TEXT;
BEGIN
    DELETE FROM norva_privado.papel_desafio d
     WHERE d.sessao = norva.sessao()
    RETURNING * INTO asked;
    SELECT s.hash INTO stored FROM norva_privado.role_secret s
     WHERE s.role_name = upper(set_role_proof.role_name);
    IF asked.role_name IS DISTINCT FROM upper(set_role_proof.role_name) OR stored IS NULL
       OR proof IS NULL
       OR encode(norva.hmac(asked.challenge, stored, 'sha256'), 'hex') <> lower(proof) THEN
        RAISE EXCEPTION 'ORA-01979: senha ausente ou inválida para a função ''%''',
            upper(set_role_proof.role_name);
    END IF;
    PERFORM norva.enable_role(set_role_proof.role_name);
END $$;
REVOKE ALL ON FUNCTION norva.set_role_proof(TEXT, TEXT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION norva.set_role_proof(TEXT, TEXT) TO PUBLIC;

-- "SET ROLE role IDENTIFIED BY password" for tools that send the password itself. The checks are
-- the only ways to enable a role: they run with the owner's rights (to read the hash and record
-- the role), their search path is fixed, and a password never appears in a message. A wrong
-- password leaves the role off.
CREATE OR REPLACE FUNCTION norva.set_role(role_name TEXT, password TEXT) RETURNS VOID
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, norva AS $$
DECLARE
    stored TEXT;
BEGIN
    SELECT s.hash INTO stored FROM norva_privado.role_secret s
     WHERE s.role_name = upper(set_role.role_name);
    IF NOT FOUND THEN
        RAISE EXCEPTION 'ORA-01924: a função ''%'' não foi concedida ou não existe',
            upper(set_role.role_name);
    END IF;
    IF password IS NULL OR norva.crypt(password, stored) <> stored THEN
        RAISE EXCEPTION 'ORA-01979: senha ausente ou inválida para a função ''%''',
            upper(set_role.role_name);
    END IF;
    PERFORM norva.enable_role(set_role.role_name);
END $$;
REVOKE ALL ON FUNCTION norva.set_role(TEXT, TEXT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION norva.set_role(TEXT, TEXT) TO PUBLIC;

-- Whether this session enabled the role (through one of the checks).
CREATE FUNCTION norva.role_enabled(role_name TEXT) RETURNS BOOLEAN LANGUAGE sql STABLE
SECURITY DEFINER SET search_path = pg_catalog, norva AS $$
    SELECT EXISTS (SELECT 1 FROM norva_privado.papel_sessao p
                    WHERE p.sessao = norva.sessao() AND p.role_name = upper($1))
$$;
