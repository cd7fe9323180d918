-- Host ERP schema on PostgreSQL, version 1.
-- The four Oracle schemas are PostgreSQL schemas; names are unquoted, so the module's upper-case
-- names reach them. Package members are functions named PACKAGE__MEMBER in the package's schema.
-- Column types follow the server's: NUMBER(p) is NUMERIC(p), VARCHAR2(n) is VARCHAR(n), CLOB is
-- VARCHAR without a length, BLOB is BYTEA and DATE is TIMESTAMP(0). Session state (company, user,
-- enabled roles) lives in settings of the connection (norva.*), so it is per connection.

CREATE SCHEMA norva;
CREATE SCHEMA norva_fin;
CREATE SCHEMA norva_fis;
CREATE SCHEMA norva_mat;

CREATE TABLE norva.host_schema_version (version INTEGER NOT NULL);

-- Oracle's one-row table.
CREATE TABLE public.dual (dummy VARCHAR(1) NOT NULL DEFAULT 'X' CHECK (dummy = 'X'));
CREATE UNIQUE INDEX dual_one_row ON public.dual ((1));
INSERT INTO public.dual (dummy) VALUES ('X');

-- Connection parameters the host leaves for a module: "*BDE*" + parameter name.
CREATE TABLE norva.norva_session (
    name VARCHAR(100) NOT NULL,
    c_value VARCHAR(4000),
    n_value NUMERIC);

-- One row, one column per setting.
CREATE TABLE norva.config_norva (
    one_row BOOLEAN PRIMARY KEY DEFAULT TRUE CHECK (one_row),
    validar_cnpj_cpf NUMERIC(1) DEFAULT 0,
    validar_inscricao_estadual NUMERIC(1) DEFAULT 0,
    contabilizacao_online NUMERIC(1) DEFAULT 0,
    casas_decimais_valor NUMERIC(2) DEFAULT 2,
    nome_sistema VARCHAR(60) DEFAULT 'Norva');
INSERT INTO norva.config_norva DEFAULT VALUES;

-- The rights that PKG_NORVA.get_NO_INSERT/UPDATE/DELETE report for the session's user:
-- 1 forbids. A user without a row may do everything.
CREATE TABLE norva.usuario_direito (
    usuario VARCHAR(30) PRIMARY KEY,
    no_insert NUMERIC(1) DEFAULT 0 NOT NULL,
    no_update NUMERIC(1) DEFAULT 0 NOT NULL,
    no_delete NUMERIC(1) DEFAULT 0 NOT NULL);

-- User messages of PKG_ERRO.mensagem_erro: the first row, by ORDEM, whose TRECHO occurs in the
-- error text gives the message; no match keeps the error text. The server's own texts first.
CREATE TABLE norva.mensagem_erro (
    ordem NUMERIC NOT NULL,
    trecho VARCHAR(400) NOT NULL,
    mensagem VARCHAR(2000) NOT NULL);
INSERT INTO norva.mensagem_erro (ordem, trecho, mensagem) VALUES
    (10, 'unique constraint "local_entrega_um_default"',
         'Já existe outro local de entrega marcado como Default.'),
    (20, 'duplicate key value violates unique constraint', 'Registro já cadastrado.'),
    (30, 'violates not-null constraint', 'Há um campo obrigatório sem valor.'),
    (40, 'violates foreign key constraint', 'O registro está ligado a outros dados.'),
    (50, 'could not obtain lock', 'O registro está em uso por outra estação. Tente novamente.'),
    (51, 'deadlock detected', 'O banco de dados está ocupado por outra estação. Tente novamente.'),
    (52, 'could not serialize access',
         'O banco de dados está ocupado por outra estação. Tente novamente.'),
    (55, 'terminating connection',
         'A conexão com o banco de dados foi encerrada. Conecte-se novamente.'),
    (56, 'server closed the connection',
         'A conexão com o banco de dados foi encerrada. Conecte-se novamente.'),
    (57, 'no connection to the server',
         'A conexão com o banco de dados foi encerrada. Conecte-se novamente.'),
    (60, 'ORA-01979', 'Senha da função do banco de dados inválida.'),
    (70, 'ORA-02289', 'Sequência não encontrada no banco de dados.'),
    (71, 'relation "norva', 'Objeto não encontrado no banco de dados.');

CREATE TABLE norva_fis.empresa (
    codigo_empresa NUMERIC(6) PRIMARY KEY,
    razao_social VARCHAR(100) NOT NULL,
    logotipo BYTEA);

-- Inconsistencies of the online accounting. PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia
-- copies the pending rows (left by the accounting) into the table; zera_inconsistencia clears
-- the pending rows.
CREATE TABLE norva_fis.inconsistencia_contabilizacao (
    codigo_empresa NUMERIC(6),
    data TIMESTAMP(0),
    chave NUMERIC,
    especie VARCHAR(10),
    documento VARCHAR(30),
    descricao_erro VARCHAR(4000));
CREATE TABLE norva_fis.inconsistencia_pendente (LIKE norva_fis.inconsistencia_contabilizacao);

-- CODIGO is what screens show and store; ID_CIDADE is the key the postal codes use (the IBGE
-- code: seven digits, which the server, unlike SQLite, holds to the declared precision).
CREATE TABLE norva_fin.cidade (
    codigo NUMERIC(7) NOT NULL UNIQUE,
    descricao VARCHAR(60) NOT NULL,
    uf VARCHAR(2) NOT NULL,
    id_cidade NUMERIC(7) PRIMARY KEY);

CREATE TABLE norva_fin.cep (
    cep VARCHAR(9) PRIMARY KEY CHECK (cep ~ '^[0-9]{5}-[0-9]{3}$'),
    logradouro VARCHAR(100),
    codigo_cidade NUMERIC(7));
CREATE INDEX cep_cidade ON norva_fin.cep (codigo_cidade);

CREATE TABLE norva_mat.local_entrega (
    sequencial_local_entrega NUMERIC(10) PRIMARY KEY,
    descricao_local VARCHAR(60),
    endereco VARCHAR(100),
    bairro VARCHAR(40),
    cep VARCHAR(9),
    codigo_cidade NUMERIC(7),
    mensagem VARCHAR,
    local_default NUMERIC(1) DEFAULT 0 NOT NULL CHECK (local_default IN (0, 1)),
    cgc VARCHAR(18),
    inscricao_estadual VARCHAR(20));
-- At most one default location, also between workstations.
CREATE UNIQUE INDEX local_entrega_um_default ON norva_mat.local_entrega (local_default)
    WHERE local_default = 1;

CREATE VIEW norva_mat.v_local_entrega AS
SELECT l.sequencial_local_entrega,
       l.descricao_local,
       l.endereco,
       l.bairro,
       l.cep,
       l.codigo_cidade,
       l.mensagem,
       l.local_default,
       l.cgc,
       l.inscricao_estadual,
       c.descricao AS cidade,
       CAST(CASE WHEN l.local_default = 1 THEN 'Sim' ELSE 'Não' END AS VARCHAR(3)) AS sn_default
  FROM norva_mat.local_entrega l
  LEFT JOIN norva_fin.cidade c ON c.codigo = l.codigo_cidade;

CREATE SEQUENCE norva_mat.sq_local_entrega;

-- Passwords of the roles that "SET ROLE ... IDENTIFIED BY" enables, as salted hashes. Set by the
-- host from its deployment settings; nobody but the schema's owner reads the table.
CREATE TABLE norva.role_secret (
    role_name VARCHAR(30) PRIMARY KEY,
    salt VARCHAR(32) NOT NULL,
    hash VARCHAR(64) NOT NULL);
REVOKE ALL ON norva.role_secret FROM PUBLIC;

-- --- Oracle built-ins ------------------------------------------------------------------------

-- SUBSTR as Oracle counts: position 0 is 1, negative positions count from the end, and an empty
-- result is NULL.
CREATE FUNCTION norva.ora_substr(s TEXT, pos NUMERIC, len NUMERIC DEFAULT NULL) RETURNS TEXT
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    size INTEGER := char_length(s);
    p INTEGER := trunc(pos);
    r TEXT;
BEGIN
    IF s IS NULL OR pos IS NULL THEN RETURN NULL; END IF;
    IF p = 0 THEN p := 1; END IF;
    IF p < 0 THEN p := size + p + 1; END IF;
    IF p < 1 OR p > size THEN RETURN NULL; END IF;
    IF len IS NULL THEN
        r := substr(s, p);
    ELSIF trunc(len) < 1 THEN
        RETURN NULL;
    ELSE
        r := substr(s, p, trunc(len)::INTEGER);
    END IF;
    RETURN NULLIF(r, '');
END $$;

-- TO_DATE with Oracle's format codes, to the second.
CREATE FUNCTION norva.ora_to_date(value TEXT, format TEXT DEFAULT 'DD/MM/YYYY HH24:MI:SS')
RETURNS TIMESTAMP(0) LANGUAGE sql IMMUTABLE AS $$
    SELECT CAST(to_timestamp(value, format) AS TIMESTAMP(0))
$$;

-- --- Session state -----------------------------------------------------------------------

CREATE FUNCTION norva.session_value(name TEXT) RETURNS TEXT LANGUAGE sql STABLE AS $$
    SELECT NULLIF(current_setting('norva.' || name, TRUE), '')
$$;

CREATE FUNCTION norva.set_session_value(name TEXT, value TEXT) RETURNS VOID LANGUAGE sql AS $$
    SELECT set_config('norva.' || name, COALESCE(value, ''), FALSE)
$$;

CREATE FUNCTION norva.set_nls_parameters() RETURNS VOID LANGUAGE sql AS $$
    SELECT norva.set_session_value('nls', '1')
$$;

CREATE FUNCTION norva.pkg_norva__set_empresa(empresa NUMERIC) RETURNS VOID LANGUAGE sql AS $$
    SELECT norva.set_session_value('empresa', CAST(empresa AS TEXT))
$$;

CREATE FUNCTION norva.pkg_norva__get_empresa() RETURNS NUMERIC LANGUAGE sql STABLE AS $$
    SELECT CAST(norva.session_value('empresa') AS NUMERIC)
$$;

CREATE FUNCTION norva.pkg_norva__set_usuario(usuario TEXT) RETURNS VOID LANGUAGE sql AS $$
    SELECT norva.set_session_value('usuario', upper(usuario))
$$;

CREATE FUNCTION norva.pkg_norva__get_usuario() RETURNS TEXT LANGUAGE sql STABLE AS $$
    SELECT norva.session_value('usuario')
$$;

CREATE FUNCTION norva.pkg_norva__get_no_insert() RETURNS NUMERIC LANGUAGE sql STABLE AS $$
    SELECT no_insert FROM norva.usuario_direito WHERE usuario = norva.pkg_norva__get_usuario()
$$;

CREATE FUNCTION norva.pkg_norva__get_no_update() RETURNS NUMERIC LANGUAGE sql STABLE AS $$
    SELECT no_update FROM norva.usuario_direito WHERE usuario = norva.pkg_norva__get_usuario()
$$;

CREATE FUNCTION norva.pkg_norva__get_no_delete() RETURNS NUMERIC LANGUAGE sql STABLE AS $$
    SELECT no_delete FROM norva.usuario_direito WHERE usuario = norva.pkg_norva__get_usuario()
$$;

-- The user message for an error text; the text itself when no pattern applies.
CREATE FUNCTION norva.pkg_erro__mensagem_erro(texto TEXT) RETURNS TEXT LANGUAGE sql STABLE AS $$
    SELECT COALESCE((SELECT mensagem FROM norva.mensagem_erro
                      WHERE strpos(texto, trecho) > 0 ORDER BY ordem LIMIT 1), texto)
$$;

CREATE FUNCTION norva_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS VOID
LANGUAGE sql AS $$
    INSERT INTO norva_fis.inconsistencia_contabilizacao
    SELECT * FROM norva_fis.inconsistencia_pendente
$$;

CREATE FUNCTION norva_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS VOID
LANGUAGE sql AS $$
    DELETE FROM norva_fis.inconsistencia_pendente
$$;

-- "SET ROLE role IDENTIFIED BY password": the password arrives as a bound value, never in the
-- statement's text, is compared with the stored hash, and never appears in a message.
CREATE FUNCTION norva.set_role(role_name TEXT, password TEXT) RETURNS VOID
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, norva AS $$
DECLARE
    secret norva.role_secret%ROWTYPE;
BEGIN
    SELECT * INTO secret FROM norva.role_secret s WHERE s.role_name = upper(set_role.role_name);
    IF NOT FOUND THEN
        RAISE EXCEPTION 'ORA-01924: a função ''%'' não foi concedida ou não existe',
            upper(set_role.role_name);
    END IF;
    IF password IS NULL
       OR encode(sha256(convert_to(secret.salt || password, 'UTF8')), 'hex') <> secret.hash THEN
        RAISE EXCEPTION 'ORA-01979: senha ausente ou inválida para a função ''%''',
            upper(set_role.role_name);
    END IF;
    PERFORM norva.set_session_value('roles', concat_ws(',', norva.session_value('roles'),
                                                       upper(set_role.role_name)));
END $$;

-- Stores a role's password (from the host's deployment settings); an empty one removes the role.
CREATE FUNCTION norva.define_role_password(role_name TEXT, password TEXT) RETURNS VOID
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, norva AS $$
DECLARE
    salt TEXT := md5(random()::TEXT || clock_timestamp()::TEXT);
BEGIN
    DELETE FROM norva.role_secret s WHERE s.role_name = upper(define_role_password.role_name);
    IF COALESCE(password, '') <> '' THEN
        INSERT INTO norva.role_secret VALUES (upper(define_role_password.role_name), salt,
            encode(sha256(convert_to(salt || password, 'UTF8')), 'hex'));
    END IF;
END $$;

INSERT INTO norva.host_schema_version (version) VALUES (1);
