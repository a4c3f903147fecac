-- Base of the ERP schema on SQLite: each ERP schema is an attached file, the
-- session routines are registered by the library; here the version table and
-- the table that stands in for sequences (read with nextval('name')).
CREATE TABLE orvex.schema_version (
  versao      INTEGER PRIMARY KEY,
  nome        VARCHAR(100) NOT NULL,
  aplicada_em TIMESTAMP NOT NULL
);

CREATE TABLE orvex.sequencia (
  nome  VARCHAR(61) PRIMARY KEY,  -- schema.sequence, lower case
  valor INTEGER NOT NULL DEFAULT 0
);

-- IN-list scratch table (one user per embedded database).
CREATE TABLE orvex.clausula_in (
  chave    INTEGER NOT NULL,
  numero   NUMERIC,
  data     DATE,
  caracter VARCHAR(4000)
);
CREATE INDEX orvex.clausula_in_chave ON clausula_in (chave);

-- Key sequences.
INSERT INTO orvex.sequencia (nome) VALUES
  ('orvex_fin.sq_remessa'),
  ('orvex_fin.sq_historico_homologacao'),
  ('orvex_fin.sq_erros_remessa_plugboleto'),
  ('orvex_fin.sq_log_retorno_erro'),
  ('orvex.sq_notificacao'),
  ('orvex.sq_notificacao_anexo');
