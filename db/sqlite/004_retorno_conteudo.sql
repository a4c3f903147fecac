-- The contents of each stored return file, by their SHA-256, so that the
-- same file is not stored twice for the same account (a second import of a
-- return would post its payments twice). A deliberate second store is marked
-- FORCADO = 1 and left out of the unique rule.
CREATE TABLE orvex_fin.retorno_conteudo (
  SEQUENCIAL_RETORNO        INTEGER PRIMARY KEY REFERENCES retorno (SEQUENCIAL_RETORNO) ON DELETE CASCADE,
  CODIGO_BANCO              INTEGER NOT NULL DEFAULT 0,
  SEQUENCIAL_CONTA_CORRENTE INTEGER NOT NULL DEFAULT 0,
  HASH_CONTEUDO             VARCHAR(64) NOT NULL,
  TAMANHO                   INTEGER,
  FORCADO                   INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX orvex_fin.ux_retorno_conteudo ON retorno_conteudo (CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, HASH_CONTEUDO)
  WHERE FORCADO = 0;
CREATE INDEX orvex_fin.ix_retorno_conteudo_hash ON retorno_conteudo (HASH_CONTEUDO);
