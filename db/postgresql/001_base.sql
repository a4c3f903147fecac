-- Base of the ERP schema on PostgreSQL: the schemas, the role the session
-- switches to, the version table, and the session routines (working company,
-- formats, clock, user) under the ERP's own names.
CREATE SCHEMA IF NOT EXISTS orvex;
CREATE SCHEMA IF NOT EXISTS orvex_fin;
CREATE SCHEMA IF NOT EXISTS orvex_fis;
CREATE SCHEMA IF NOT EXISTS orvex_mat;
CREATE SCHEMA IF NOT EXISTS orvex_nfe;
CREATE SCHEMA IF NOT EXISTS orvex_ven;
CREATE SCHEMA IF NOT EXISTS orvex_rh;

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'orvex_user') THEN
    CREATE ROLE orvex_user NOLOGIN;
  END IF;
  EXECUTE format('GRANT orvex_user TO %I', session_user);
END
$$;

DO $$
DECLARE s text;
BEGIN
  FOREACH s IN ARRAY ARRAY['orvex','orvex_fin','orvex_fis','orvex_mat','orvex_nfe','orvex_ven','orvex_rh'] LOOP
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO orvex_user', s);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO orvex_user', s);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO orvex_user', s);
  END LOOP;
END
$$;

CREATE TABLE orvex.schema_version (
  versao      INTEGER PRIMARY KEY,
  nome        VARCHAR(100) NOT NULL,
  aplicada_em TIMESTAMP NOT NULL
);

-- Server clock as the ERP reads it (SYSDATE): local time, whole seconds.
CREATE OR REPLACE FUNCTION public.sysdate() RETURNS timestamp
  LANGUAGE sql STABLE AS $$ SELECT localtimestamp(0) $$;

-- The database user of the session (the login, not the role it switched to).
CREATE OR REPLACE FUNCTION public."orvex.user"() RETURNS text
  LANGUAGE sql STABLE AS $$ SELECT session_user::text $$;

-- Working company: session state, kept in a custom setting of the session.
CREATE OR REPLACE FUNCTION public."orvex.pkg_orvex.set_empresa"(empresa numeric) RETURNS void
  LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('orvex.empresa', coalesce(empresa, 0)::bigint::text, false);
END $$;

CREATE OR REPLACE FUNCTION public."orvex.pkg_orvex.get_empresa"() RETURNS bigint
  LANGUAGE sql STABLE AS $$ SELECT coalesce(nullif(current_setting('orvex.empresa', true), ''), '0')::bigint $$;

-- Date and number formats of the session.
CREATE OR REPLACE FUNCTION public."orvex.set_nls_parameters"() RETURNS void
  LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('DateStyle', 'ISO, DMY', false);
  PERFORM set_config('lc_numeric', 'C', false);
END $$;

CREATE OR REPLACE FUNCTION public."orvex.so_numero"(texto text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT regexp_replace(texto, '[^0-9]', '', 'g') $$;

-- Replication bracket around title updates: a session flag.
CREATE OR REPLACE FUNCTION public."orvex.pkg_rpl.enable_replication_mode"() RETURNS void
  LANGUAGE plpgsql AS $$ BEGIN PERFORM set_config('orvex.replication_mode', '1', false); END $$;
CREATE OR REPLACE FUNCTION public."orvex.pkg_rpl.disable_replication_mode"() RETURNS void
  LANGUAGE plpgsql AS $$ BEGIN PERFORM set_config('orvex.replication_mode', '0', false); END $$;

-- IN-list scratch table. Several users share a server, so each session sees
-- and deletes only its own rows: the ERP's name is a view over the rows of
-- the current backend, and inserts through it are stamped with it.
CREATE TABLE orvex.clausula_in_sessao (
  sessao   INTEGER NOT NULL DEFAULT pg_backend_pid(),
  chave    INTEGER NOT NULL,
  numero   NUMERIC,
  data     DATE,
  caracter VARCHAR(4000)
);
CREATE INDEX clausula_in_sessao_chave ON orvex.clausula_in_sessao (sessao, chave);
CREATE VIEW orvex.clausula_in AS
  SELECT chave, numero, data, caracter FROM orvex.clausula_in_sessao WHERE sessao = pg_backend_pid();

-- Key sequences.
CREATE SEQUENCE orvex_fin.sq_remessa;
CREATE SEQUENCE orvex_fin.sq_historico_homologacao;
CREATE SEQUENCE orvex_fin.sq_erros_remessa_plugboleto;
CREATE SEQUENCE orvex_fin.sq_log_retorno_erro;
CREATE SEQUENCE orvex.sq_notificacao;
CREATE SEQUENCE orvex.sq_notificacao_anexo;
