-- Host ERP schema on PostgreSQL, version 7 (kept in step with the SQLite one): the history of
-- the delivery locations, kept by the server itself. Every insert, change and delete of a
-- location adds one row per column it set, changed or removed, with the server's time, the
-- login, the ERP user and the workstation of the session that made it, whatever client made it.
--
-- The history belongs to a role of its own, norva_historico, that nobody logs in as: its schema,
-- its table and the trigger function that writes it (SECURITY DEFINER) are that role's. Every
-- other login may read it and nothing more, so the application's login can neither change, nor
-- delete, nor truncate, nor drop it, even when it owns the host's other schemas. A superuser
-- can, as always. Old rows go only through norva_hist.pkg_historico__aplica_retencao(), after
-- the years of norva.config_norva.anos_retencao_historico (empty: kept for ever).
--
-- Roles are the server's, not the database's: the role is made once and found afterwards, by the
-- server's administrator (or here, by a login that may create roles).

ALTER TABLE norva.config_norva ADD COLUMN anos_retencao_historico NUMERIC(3);

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'norva_historico') THEN
        IF NOT (SELECT rolsuper OR rolcreaterole FROM pg_roles WHERE rolname = current_user) THEN
            RAISE EXCEPTION 'O papel norva_historico, dono do histórico, não existe: o '
                'administrador do servidor o cria (CREATE ROLE norva_historico NOLOGIN) e o '
                'concede ao dono do esquema para a instalação.';
        END IF;
        BEGIN
            CREATE ROLE norva_historico NOLOGIN;
        EXCEPTION WHEN duplicate_object OR unique_violation THEN
            NULL; -- another database of the server made it meanwhile
        END;
    END IF;
END $$;

-- The owner reads the session's values and the configuration.
GRANT USAGE ON SCHEMA norva TO norva_historico;
GRANT SELECT ON norva.config_norva TO norva_historico;

CREATE SCHEMA norva_hist;
GRANT USAGE ON SCHEMA norva_hist TO PUBLIC;

-- OPERACAO: I insert, A change, E delete. One EVENTO per row of a statement; within it, one row
-- per column, in the table's column order (ID_HISTORICO). Values are kept as text.
CREATE SEQUENCE norva_hist.sq_evento;
CREATE TABLE norva_hist.local_entrega (
    id_historico BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    evento BIGINT NOT NULL,
    sequencial_local_entrega NUMERIC(10) NOT NULL,
    data_hora TIMESTAMP(0) NOT NULL,
    operacao VARCHAR(1) NOT NULL CHECK (operacao IN ('I', 'A', 'E')),
    login_banco VARCHAR(128),
    usuario VARCHAR(30),
    estacao VARCHAR(128),
    coluna VARCHAR(30) NOT NULL,
    valor_anterior VARCHAR,
    valor_novo VARCHAR);
CREATE INDEX local_entrega_hist_local ON norva_hist.local_entrega
    (sequencial_local_entrega, evento);
CREATE INDEX local_entrega_hist_data ON norva_hist.local_entrega (data_hora);
REVOKE ALL ON norva_hist.local_entrega FROM PUBLIC;
GRANT SELECT ON norva_hist.local_entrega TO PUBLIC;

-- '' and NULL are the same value, as on Oracle. The login is the session's (session_user: inside
-- this function current_user is the owner); the workstation is the one the client named
-- (PKG_NORVA.SET_ESTACAO), else its address.
CREATE FUNCTION norva_hist.local_entrega_grava() RETURNS TRIGGER
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, norva_hist AS $$
DECLARE
    velho JSONB := CASE WHEN TG_OP <> 'INSERT' THEN to_jsonb(OLD) END;
    novo JSONB := CASE WHEN TG_OP <> 'DELETE' THEN to_jsonb(NEW) END;
    ev BIGINT := nextval('norva_hist.sq_evento');
BEGIN
    INSERT INTO norva_hist.local_entrega (evento, sequencial_local_entrega, data_hora, operacao,
        login_banco, usuario, estacao, coluna, valor_anterior, valor_novo)
    SELECT ev, CAST(COALESCE(novo, velho) ->> 'sequencial_local_entrega' AS NUMERIC),
           LOCALTIMESTAMP(0),
           CASE TG_OP WHEN 'INSERT' THEN 'I' WHEN 'UPDATE' THEN 'A' ELSE 'E' END,
           session_user, norva.session_value('usuario'),
           COALESCE(norva.session_value('estacao'), host(inet_client_addr()), 'local'),
           upper(c.nome), NULLIF(velho ->> c.nome, ''), NULLIF(novo ->> c.nome, '')
      FROM unnest(ARRAY['sequencial_local_entrega', 'descricao_local', 'endereco', 'bairro',
                        'cep', 'codigo_cidade', 'mensagem', 'local_default', 'cgc',
                        'inscricao_estadual']) WITH ORDINALITY AS c(nome, ordem)
     WHERE NULLIF(velho ->> c.nome, '') IS DISTINCT FROM NULLIF(novo ->> c.nome, '')
     ORDER BY c.ordem;
    RETURN NULL;
END $$;

-- The retention the configuration sets; returns how many rows went. Less than a year keeps all.
CREATE FUNCTION norva_hist.pkg_historico__aplica_retencao() RETURNS NUMERIC
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, norva_hist AS $$
DECLARE
    anos NUMERIC := (SELECT anos_retencao_historico FROM norva.config_norva);
    apagadas NUMERIC;
BEGIN
    IF anos IS NULL OR anos < 1 THEN
        RETURN 0;
    END IF;
    DELETE FROM norva_hist.local_entrega
     WHERE data_hora < LOCALTIMESTAMP(0) - make_interval(years => trunc(anos)::INTEGER);
    GET DIAGNOSTICS apagadas = ROW_COUNT;
    RETURN apagadas;
END $$;

CREATE TRIGGER local_entrega_historico AFTER INSERT OR UPDATE OR DELETE
    ON norva_mat.local_entrega FOR EACH ROW EXECUTE FUNCTION norva_hist.local_entrega_grava();

-- The session's workstation, as the client names it.
CREATE FUNCTION norva.pkg_norva__set_estacao(estacao TEXT) RETURNS VOID LANGUAGE sql AS $$
    SELECT norva.set_session_value('estacao', estacao)
$$;
CREATE FUNCTION norva.pkg_norva__get_estacao() RETURNS TEXT LANGUAGE sql STABLE AS $$
    SELECT norva.session_value('estacao')
$$;

-- Hand the history to its role. Handing over takes being a member of it: a login that is
-- already one (the administrator made it a member for the installation, and takes that back
-- afterwards) hands over as it is; one that may create roles makes itself a member only for this,
-- so it keeps no way into the history afterwards.
DO $$
DECLARE
    member BOOLEAN := (SELECT rolsuper OR pg_has_role(current_user, 'norva_historico', 'MEMBER')
                            FROM pg_roles WHERE rolname = current_user);
BEGIN
    IF NOT member THEN
        EXECUTE format('GRANT norva_historico TO %I', current_user);
    END IF;
    ALTER SCHEMA norva_hist OWNER TO norva_historico;
    ALTER SEQUENCE norva_hist.sq_evento OWNER TO norva_historico;
    ALTER TABLE norva_hist.local_entrega OWNER TO norva_historico;
    ALTER FUNCTION norva_hist.local_entrega_grava() OWNER TO norva_historico;
    ALTER FUNCTION norva_hist.pkg_historico__aplica_retencao() OWNER TO norva_historico;
    IF NOT member THEN
        EXECUTE format('REVOKE norva_historico FROM %I', current_user);
    END IF;
END $$;
