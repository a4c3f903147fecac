-- The ERP tables the collection library reads and writes, on SQLite: the
-- same tables, columns and column order as db/postgresql/002_erp_tables.sql
-- (whose header lists the column names we chose where the ERP's are not
-- known); change both together.
--
-- Each ERP schema is an attached database file, so foreign keys are declared
-- only between tables of one schema, and indexes are named in the schema of
-- their table. Sequences are rows of orvex.sequencia. The rights routines
-- (orvex.pkg_orvex.get_no_insert ...) are registered by the library.

-- ---------------------------------------------------------------- orvex_fis

CREATE TABLE orvex_fis.empresa (
  CODIGO_EMPRESA  INTEGER PRIMARY KEY,
  RAZAO_SOCIAL    VARCHAR(100) NOT NULL,
  NOME_FANTASIA   VARCHAR(60),
  CNPJ            VARCHAR(20),
  TIPO_PESSOA     VARCHAR(1),
  ENDERECO        VARCHAR(100),
  NUMERO          VARCHAR(10),
  BAIRRO          VARCHAR(60),
  CIDADE          VARCHAR(60),
  UF              VARCHAR(2),
  CEP             VARCHAR(10),
  LOGOTIPO        BLOB
);

-- Companies listed under a working company: its accounts are offered too.
CREATE TABLE orvex_fis.filial (
  CODIGO_EMPRESA_FILIAL INTEGER NOT NULL REFERENCES empresa (CODIGO_EMPRESA),
  CODIGO_EMPRESA        INTEGER NOT NULL REFERENCES empresa (CODIGO_EMPRESA),
  PRIMARY KEY (CODIGO_EMPRESA_FILIAL, CODIGO_EMPRESA)
);

-- ---------------------------------------------------------------- orvex

CREATE TABLE orvex.config_orvex (
  ID_CONFIG_ORVEX     INTEGER PRIMARY KEY,
  APROVACAO_PAGAMENTO INTEGER NOT NULL DEFAULT 0,
  CALCULO_MORA        VARCHAR(10),
  CALCULO_MULTA       VARCHAR(10)
);

CREATE TABLE orvex.direito_usuario (
  USERNAME  VARCHAR(60) PRIMARY KEY,
  NO_INSERT INTEGER,
  NO_UPDATE INTEGER,
  NO_DELETE INTEGER
);

CREATE TABLE orvex.empresa_usuario (
  USERNAME       VARCHAR(60) NOT NULL,
  CODIGO_EMPRESA INTEGER NOT NULL,
  PRIMARY KEY (USERNAME, CODIGO_EMPRESA)
);

CREATE TABLE orvex.processo_notificacao (
  ID_PROCESSO_NOTIFICACAO INTEGER PRIMARY KEY,
  DESCRICAO               VARCHAR(100),
  REMETENTE_DEFAULT       VARCHAR(200)
);

CREATE TABLE orvex.auto_texto (
  ID_AUTO_TEXTO           INTEGER PRIMARY KEY,
  DESCRICAO               VARCHAR(100),
  ASSUNTO                 VARCHAR(400),
  MENSAGEM                TEXT,
  ID_PROCESSO_NOTIFICACAO INTEGER REFERENCES processo_notificacao (ID_PROCESSO_NOTIFICACAO)
);

CREATE TABLE orvex.notificacao (
  ID_NOTIFICACAO          INTEGER PRIMARY KEY,
  ID_PROCESSO_NOTIFICACAO INTEGER REFERENCES processo_notificacao (ID_PROCESSO_NOTIFICACAO),
  DATA_CRIACAO            DATE,
  USUARIO_CRIACAO         VARCHAR(60),
  TIPO                    VARCHAR(1),
  REMETENTE               VARCHAR(200),
  DESTINATARIO            VARCHAR(2000),
  ASSUNTO                 VARCHAR(400),
  MENSAGEM                TEXT,
  ENVIADO                 INTEGER NOT NULL DEFAULT 0,
  TABELA                  VARCHAR(61),
  CHAVE                   VARCHAR(100),
  CODIGO_EMPRESA          INTEGER
);
CREATE INDEX orvex.ix_notificacao_tabela ON notificacao (TABELA, CHAVE);

CREATE TABLE orvex.notificacao_anexo (
  ID_NOTIFICACAO_ANEXO INTEGER PRIMARY KEY,
  ID_NOTIFICACAO       INTEGER NOT NULL REFERENCES notificacao (ID_NOTIFICACAO) ON DELETE CASCADE,
  ANEXO                BLOB,
  NOME_ARQUIVO         VARCHAR(260)
);
CREATE INDEX orvex.ix_notificacao_anexo_notif ON notificacao_anexo (ID_NOTIFICACAO);

-- ---------------------------------------------------------------- orvex_rh

CREATE TABLE orvex_rh.funcionario (
  CODIGO_FUNCIONARIO            INTEGER PRIMARY KEY,
  NOME                          VARCHAR(100),
  USERNAME                      VARCHAR(60),
  PERMITE_DESFAZER_REMESSA_BANC INTEGER
);
CREATE INDEX orvex_rh.ix_funcionario_username ON funcionario (USERNAME);

-- ---------------------------------------------------------------- orvex_fin: banks and accounts

CREATE TABLE orvex_fin.banco (
  CODIGO_BANCO                INTEGER PRIMARY KEY,
  NOME                        VARCHAR(60) NOT NULL,
  LAYOUT_ARQUIVO_REMESSA      VARCHAR(20),
  REMESSA_COBRANCA_ELETRONICA VARCHAR(100),
  PREFIXO_REMESSA             VARCHAR(60),
  EXTENSAO_REMESSA            VARCHAR(10),
  RETORNO_COBRANCA_ELETRONICA VARCHAR(100),
  PREFIXO_RETORNO             VARCHAR(60),
  EXTENSAO_RETORNO            VARCHAR(10),
  SEQ_CONTA_CREDITO           INTEGER,
  COBRANCA_CAUCIONADA         INTEGER,
  RETORNO_DATA_BAIXA_TITULO   VARCHAR(20),
  DIAS_CREDITO_CAUCIONADA     INTEGER,
  VALIDA_PREFIXO_EXT_RETORNO  INTEGER,
  UTILIZA_COBREBEMX           INTEGER,
  OBSERVACAO_BOLETO           VARCHAR(400),
  SEQ_CONTA_PADRAO            INTEGER,
  DENSIDADE_GRAVACAO          VARCHAR(5),
  VERSAO_LEIAUTE_ARQUIVO      VARCHAR(3),
  VERSAO_LEIAUTE_LOTE         VARCHAR(3)
);

CREATE TABLE orvex_fin.agencia (
  SEQUENCIAL_AGENCIA INTEGER PRIMARY KEY,
  CODIGO_BANCO       INTEGER NOT NULL REFERENCES banco (CODIGO_BANCO),
  CODIGO_AGENCIA     VARCHAR(10) NOT NULL,
  DIGITO_AGENCIA     VARCHAR(2),
  NOME_AGENCIA       VARCHAR(60),
  CNPJ_AGENCIA       VARCHAR(20)
);
CREATE INDEX orvex_fin.ix_agencia_banco ON agencia (CODIGO_BANCO, CODIGO_AGENCIA);

CREATE TABLE orvex_fin.conta_corrente (
  SEQUENCIAL_CONTA_CORRENTE      INTEGER PRIMARY KEY,
  CODIGO_EMPRESA                 INTEGER NOT NULL,
  SEQUENCIAL_AGENCIA             INTEGER REFERENCES agencia (SEQUENCIAL_AGENCIA),
  NUMERO_CONTA                   VARCHAR(20) NOT NULL,
  DIGITO                         VARCHAR(2),
  NOME_CONTA_CORRENTE            VARCHAR(60),
  ATIVA                          VARCHAR(1) NOT NULL DEFAULT 'S',
  TIPO_REMESSA                   VARCHAR(2),
  NUMERACAO_REMESSA_ANUAL        INTEGER,
  LAYOUT_REMESSA                 INTEGER,
  DIRETORIO_REMESSA_CONTA        VARCHAR(260),
  REMESSA_COBRANCA_ELETRONICA    VARCHAR(100),
  RETORNO_COBRANCA_ELETRONICA    VARCHAR(100),
  LAYOUT_ARQUIVO_REMESSA         VARCHAR(20),
  PREFIXO_REMESSA                VARCHAR(60),
  EXTENSAO_REMESSA               VARCHAR(10),
  PREFIXO_REMESSA_SEM_PONTO      VARCHAR(60),
  IGNORAR_PREFIXO_REMESSA        INTEGER,
  IGNORAR_EXTENSAO_REMESSA       INTEGER,
  SEQ_CONTA_CREDITO              INTEGER REFERENCES conta_corrente (SEQUENCIAL_CONTA_CORRENTE),
  COBRANCA_CAUCIONADA            INTEGER,
  RETORNO_DATA_BAIXA_TITULO      VARCHAR(20),
  DIAS_CREDITO_CAUCIONADA        INTEGER,
  VALIDA_PREFIXO_EXT_RETORNO     INTEGER,
  PREFIXO_RETORNO                VARCHAR(60),
  EXTENSAO_RETORNO               VARCHAR(10),
  UTILIZA_COBREBEMX              INTEGER,
  CODIGO_CEDENTE                 VARCHAR(20),
  DIGITO_CEDENTE                 VARCHAR(2),
  CODIGO_EMPRESA_BANCO           VARCHAR(20),
  IDENTIFICACAO_EMPRESA_COBRANCA VARCHAR(30),
  POSTO_AGENCIA                  VARCHAR(5),
  PREFIXO_BOLETO                 VARCHAR(20),
  ACEITE_COBRANCA                VARCHAR(1),
  USO_BANCO_COBRANCA             VARCHAR(30),
  TIPO_CNPJ_REMESSA              VARCHAR(1),
  DIAS_RECEB_APOS_VENCIMENTO     INTEGER,
  NOME_EMPRESA_MAE               VARCHAR(100),
  NOME_BENEFICIARIO              VARCHAR(100),
  IMPRIME_SACADOR_AVALISTA       INTEGER,
  SACADOR_AVALISTA               VARCHAR(100),
  TIPO_PESSOA_AVALISTA           VARCHAR(1),
  CPF_CNPJ_AVALISTA              VARCHAR(20),
  EMAIL_NOTIFICACAO              VARCHAR(400),
  GERAR_REMESSA_XML_NFE          INTEGER,
  ID_AUTO_TEXTO                  INTEGER
);
CREATE INDEX orvex_fin.ix_conta_corrente_empresa ON conta_corrente (CODIGO_EMPRESA);
CREATE INDEX orvex_fin.ix_conta_corrente_agencia ON conta_corrente (SEQUENCIAL_AGENCIA);
CREATE INDEX orvex_fin.ix_conta_corrente_numero ON conta_corrente (NUMERO_CONTA);
CREATE INDEX orvex_fin.ix_conta_corrente_convenio ON conta_corrente (CODIGO_EMPRESA_BANCO);

-- Per account and bank carteira: where a returned payment is settled.
CREATE TABLE orvex_fin.conta_corrente_retorno (
  SEQUENCIAL_CONTA_CORRENTE   INTEGER NOT NULL REFERENCES conta_corrente (SEQUENCIAL_CONTA_CORRENTE),
  CARTEIRA_BANCO              INTEGER NOT NULL DEFAULT 0,
  SEQUENCIAL_CONTA_LIQUIDACAO INTEGER REFERENCES conta_corrente (SEQUENCIAL_CONTA_CORRENTE),
  CODIGO_HISTORICO            INTEGER,
  CODIGO_TIPO_BAIXA           INTEGER,
  CODIGO_CARTEIRA             INTEGER,
  PRIMARY KEY (SEQUENCIAL_CONTA_CORRENTE, CARTEIRA_BANCO)
);

-- ---------------------------------------------------------------- orvex_fin: instruction types

CREATE TABLE orvex_fin.instrucao_cobranca (
  CODIGO_INSTRUCAO_COBRANCA INTEGER PRIMARY KEY,
  DESCRICAO                 VARCHAR(100) NOT NULL,
  GERA_REMESSA              INTEGER,
  TIPO_COMPLEMENTO          VARCHAR(1),
  CAMPO_MODIFICACAO         VARCHAR(1),
  ATUALIZA_TITULO           INTEGER,
  TIPO_MODIFICACAO          VARCHAR(1),
  OCORRENCIA_PLUGBOLETO     INTEGER
);

-- A bank's code and settings for an internal instruction type.
CREATE TABLE orvex_fin.instrucao_banco (
  ID_INSTRUCAO_BANCO            INTEGER PRIMARY KEY,
  CODIGO_BANCO                  INTEGER NOT NULL REFERENCES banco (CODIGO_BANCO),
  CODIGO_INSTRUCAO_COBRANCA     INTEGER NOT NULL REFERENCES instrucao_cobranca (CODIGO_INSTRUCAO_COBRANCA),
  CODIGO_INSTRUCAO              INTEGER,
  NAO_ENVIAR                    INTEGER,
  AGUARDA_CONFIRMACAO_ENTRADA   INTEGER,
  INSTRUCAO_CONFIRMACAO_ENTRADA INTEGER REFERENCES instrucao_cobranca (CODIGO_INSTRUCAO_COBRANCA),
  LIQUIDA_TITULO                INTEGER,
  RETORNA_TIT_CARTEIRA_COBRANCA INTEGER,
  TIPO_COBRANCA1                INTEGER,
  TIPO_COBRANCA2                INTEGER
);
CREATE INDEX orvex_fin.ix_instrucao_banco_interna ON instrucao_banco (CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA);
CREATE INDEX orvex_fin.ix_instrucao_banco_codigo ON instrucao_banco (CODIGO_BANCO, CODIGO_INSTRUCAO);

-- Online-service occurrence codes the library knows how to send.
CREATE VIEW orvex_fin.v_tipo_instrucao_plugboleto AS
  SELECT 0 AS OCORRENCIA_PLUGBOLETO, 'Alteração de vencimento' AS DESCRICAO
  UNION ALL SELECT 1, 'Alteração de valor'
  UNION ALL SELECT 2, 'Abatimento'
  UNION ALL SELECT 98, 'Baixa'
  UNION ALL SELECT 99, 'Remessa';

-- ---------------------------------------------------------------- orvex_fin: carteiras and species

CREATE TABLE orvex_fin.carteira (
  CODIGO_CARTEIRA    INTEGER PRIMARY KEY,
  DESCRICAO          VARCHAR(60),
  CARTEIRA_REMESSA   VARCHAR(5),
  CARTEIRA_IMPRESSAO VARCHAR(5),
  VARIACAO           VARCHAR(5),
  INSTRUCAO_1        VARCHAR(2),
  INSTRUCAO_2        VARCHAR(2),
  ESPECIE_BOLETO     VARCHAR(5),
  TIPO_COBRANCA      INTEGER,
  IMPRIME_BOLETO     INTEGER NOT NULL DEFAULT 0,
  DIAS_PROTESTO      INTEGER,
  DIAS_DEVOLUCAO     INTEGER
);

CREATE TABLE orvex_fin.especie_cobranca (
  ID_ESPECIE_COBRANCA      INTEGER PRIMARY KEY,
  DESCRICAO                VARCHAR(60) NOT NULL,
  IMPRESSAO_VENCIMENTO_FAT VARCHAR(1),
  COBRANCA_REGISTRADA      INTEGER,
  CODIGO_CARTEIRA          INTEGER REFERENCES carteira (CODIGO_CARTEIRA)
);

CREATE TABLE orvex_fin.especie_titulo (
  CODIGO_ESPECIE   VARCHAR(5) PRIMARY KEY,
  DESCRICAO        VARCHAR(60) NOT NULL,
  REMESSA_BANCARIA INTEGER
);

-- ---------------------------------------------------------------- orvex_fin: addresses and clients

CREATE TABLE orvex_fin.cidade (
  CODIGO_CIDADE INTEGER PRIMARY KEY,
  NOME_CIDADE   VARCHAR(60) NOT NULL,
  UF            VARCHAR(2)
);

CREATE TABLE orvex_fin.cep (
  CEP           VARCHAR(8) PRIMARY KEY,
  CODIGO_CIDADE INTEGER NOT NULL REFERENCES cidade (CODIGO_CIDADE)
);

CREATE TABLE orvex_fin.cliente (
  CODIGO_CLIENTE    INTEGER PRIMARY KEY,
  RAZAO_SOCIAL      VARCHAR(100) NOT NULL,
  TIPO_PESSOA       VARCHAR(1),
  CNPJ_CPF          VARCHAR(20),
  ENDERECO          VARCHAR(100),
  NUMERO            VARCHAR(10),
  BAIRRO            VARCHAR(60),
  CEP               VARCHAR(10),
  UF                VARCHAR(2),
  FONE              VARCHAR(20),
  EMAIL             VARCHAR(200),
  ENDERECO_COBRANCA VARCHAR(100),
  NUMERO_COBRANCA   VARCHAR(10),
  BAIRRO_COBRANCA   VARCHAR(60),
  CIDADE_COBRANCA   VARCHAR(60),
  UF_COBRANCA       VARCHAR(2),
  CEP_COBRANCA      VARCHAR(10),
  FONE_COBRANCA     VARCHAR(20)
);

-- ---------------------------------------------------------------- orvex_fin: company parameters

CREATE TABLE orvex_fin.historico_bancario (
  CODIGO_HISTORICO         INTEGER PRIMARY KEY,
  DESCRICAO                VARCHAR(60) NOT NULL,
  CODIGO_ESPECIE_MOVIMENTO VARCHAR(5)
);

CREATE TABLE orvex_fin.parametros (
  CODIGO_EMPRESA                INTEGER PRIMARY KEY,
  BANCO_PADRAO                  INTEGER REFERENCES banco (CODIGO_BANCO),
  DIRETORIO_REMESSA             VARCHAR(260),
  CODIGO_INSTRUCAO_BAIXA_BANCO  INTEGER REFERENCES instrucao_cobranca (CODIGO_INSTRUCAO_COBRANCA),
  CODIGO_HISTORICO              INTEGER REFERENCES historico_bancario (CODIGO_HISTORICO),
  CODIGO_TIPO_BAIXA             INTEGER,
  CONTA_ACRESCIMO1              INTEGER,
  CONTA_DESCONTO1               INTEGER,
  TIPO_DESCONTO_COBRANCA        VARCHAR(1),
  INSTRUCAO_ABATIMENTO_COBRANCA INTEGER REFERENCES instrucao_cobranca (CODIGO_INSTRUCAO_COBRANCA)
);

CREATE TABLE orvex_fin.bordero (
  SEQUENCIAL_BORDERO INTEGER PRIMARY KEY,
  CODIGO_EMPRESA     INTEGER NOT NULL,
  DATA_BORDERO       DATE
);

-- ---------------------------------------------------------------- orvex_ven, orvex_mat, orvex_nfe

CREATE TABLE orvex_ven.representante (
  CODIGO_REPRESENTANTE INTEGER PRIMARY KEY,
  NOME                 VARCHAR(100) NOT NULL
);

CREATE TABLE orvex_ven.entidade (
  ID_ENTIDADE INTEGER PRIMARY KEY,
  NOME        VARCHAR(100) NOT NULL,
  CPF_CNPJ    VARCHAR(20),
  ENDERECO    VARCHAR(100),
  NUMERO      VARCHAR(10),
  BAIRRO      VARCHAR(60),
  CEP         VARCHAR(10),
  CIDADE      VARCHAR(60),
  UF          VARCHAR(2)
);
CREATE INDEX orvex_ven.ix_entidade_cpf_cnpj ON entidade (CPF_CNPJ);

CREATE TABLE orvex_ven.pedido (
  SEQUENCIAL_PEDIDO INTEGER PRIMARY KEY,
  NUMERO_PEDIDO     INTEGER,
  CODIGO_EMPRESA    INTEGER,
  CODIGO_CLIENTE    INTEGER,
  DATA_PEDIDO       DATE
);

CREATE TABLE orvex_ven.romaneio (
  SEQUENCIAL_ROMANEIO INTEGER PRIMARY KEY,
  DATA_BAIXA          DATE
);

CREATE TABLE orvex_ven.item_romaneio (
  SEQUENCIAL_ITEM_ROMANEIO INTEGER PRIMARY KEY,
  SEQUENCIAL_ROMANEIO      INTEGER NOT NULL REFERENCES romaneio (SEQUENCIAL_ROMANEIO),
  SEQUENCIAL_PEDIDO        INTEGER REFERENCES pedido (SEQUENCIAL_PEDIDO)
);
CREATE INDEX orvex_ven.ix_item_romaneio_pedido ON item_romaneio (SEQUENCIAL_PEDIDO);

CREATE TABLE orvex_mat.nota_saida (
  SEQUENCIAL_NOTA_SAIDA INTEGER PRIMARY KEY,
  CODIGO_EMPRESA        INTEGER,
  NOTA_SAIDA            INTEGER,
  SERIE                 VARCHAR(3),
  DATA_EMISSAO          DATE,
  VALOR_TOTAL           NUMERIC(15,2),
  SITUACAO              VARCHAR(1),
  SEQUENCIAL_PEDIDO     INTEGER,
  CODIGO_CLIENTE        INTEGER
);

CREATE TABLE orvex_mat.nota_entrada (
  SEQUENCIAL_NOTA_ENTRADA INTEGER PRIMARY KEY,
  CODIGO_EMPRESA          INTEGER,
  NUMERO_NOTA             INTEGER,
  DATA_ENTRADA            DATE,
  ORIGEM                  VARCHAR(1)
);

CREATE TABLE orvex_mat.nota_entrada_documentos (
  ID_NOTA_ENTRADA_DOCUMENTO INTEGER PRIMARY KEY,
  SEQUENCIAL_NOTA_ENTRADA   INTEGER NOT NULL REFERENCES nota_entrada (SEQUENCIAL_NOTA_ENTRADA),
  NOTA_SAIDA_RELACIONADA    INTEGER REFERENCES nota_saida (SEQUENCIAL_NOTA_SAIDA)
);
CREATE INDEX orvex_mat.ix_nota_entrada_doc_saida ON nota_entrada_documentos (NOTA_SAIDA_RELACIONADA);

CREATE TABLE orvex_ven.boletim_ocorrencia_dev (
  ID_BOLETIM_OCORRENCIA_DEV INTEGER PRIMARY KEY,
  SEQUENCIAL_PEDIDO         INTEGER REFERENCES pedido (SEQUENCIAL_PEDIDO),
  SEQUENCIAL_NOTA_ENTRADA   INTEGER
);

CREATE TABLE orvex_nfe.nota_fiscal (
  SEQUENCIAL_NOTA_FISCAL  INTEGER PRIMARY KEY,
  CODIGO_EMPRESA          INTEGER,
  SEQUENCIAL_NOTA_SAIDA   INTEGER,
  SEQUENCIAL_NOTA_ENTRADA INTEGER,
  NUMERO_DOCUMENTO        INTEGER,
  SERIE                   VARCHAR(3),
  CHAVE_ACESSO            VARCHAR(44),
  SITUACAO                VARCHAR(1),
  FORMA_EMISSAO           INTEGER,
  DATA_EMISSAO            DATE
);
CREATE INDEX orvex_nfe.ix_nota_fiscal_saida ON nota_fiscal (SEQUENCIAL_NOTA_SAIDA);
CREATE INDEX orvex_nfe.ix_nota_fiscal_entrada ON nota_fiscal (SEQUENCIAL_NOTA_ENTRADA);

-- Document-server settings per company.
CREATE TABLE orvex_nfe.parametros (
  CODIGO_EMPRESA            INTEGER PRIMARY KEY,
  EDOC_HOST                 VARCHAR(100),
  EDOC_PORTA                VARCHAR(10),
  EDOC_GRUPO                VARCHAR(60),
  EDOC_USUARIO              VARCHAR(60),
  EDOC_SENHA                VARCHAR(100),
  EDOC_DELIMITADOR          VARCHAR(10),
  EDOC_SERIE_SCAN           VARCHAR(10),
  EDOC_MOTIVOS_CONTINGENCIA VARCHAR(400),
  IMPRESSORAS_EDOC          VARCHAR(400),
  VERSAO_CTE_MODAL          VARCHAR(10),
  SERVICO_CONTINGENCIA      VARCHAR(60),
  QTD_DIAS_NOTIFICACAO      INTEGER
);

-- ---------------------------------------------------------------- orvex_fin: titles

CREATE TABLE orvex_fin.titulo_receber (
  SEQUENCIAL_TITULO_RECEBER     INTEGER PRIMARY KEY,
  NUMERO_TITULO                 VARCHAR(30) NOT NULL,
  ID_INTEGRACAO_PLUGBOLETO      VARCHAR(60),
  DATA_EMISSAO                  DATE,
  VALOR                         NUMERIC(15,2) NOT NULL,
  CODIGO_EMPRESA                INTEGER NOT NULL,
  CODIGO_EMPRESA_LOCAL          INTEGER,
  NUMERO_TITULO_BANCO           VARCHAR(30),
  NOSSO_NUMERO_BCOCORRESPONDENTE VARCHAR(30),
  HOMOLOGACAO                   INTEGER,
  DATA_VENCIMENTO               DATE,
  DATA_VENCIMENTO_ORIGINAL      DATE,
  ID_ESPECIE_COBRANCA           INTEGER REFERENCES especie_cobranca (ID_ESPECIE_COBRANCA),
  CODIGO_ESPECIE                VARCHAR(5) REFERENCES especie_titulo (CODIGO_ESPECIE),
  CODIGO_CLIENTE                INTEGER REFERENCES cliente (CODIGO_CLIENTE),
  CODIGO_REPRESENTANTE          INTEGER,
  SITUACAO_APROVACAO            VARCHAR(1),
  DATA_BAIXA                    DATE,
  CODIGO_BANCO                  INTEGER REFERENCES banco (CODIGO_BANCO),
  BANCO_CORRESPONDENTE          INTEGER REFERENCES banco (CODIGO_BANCO),
  CODIGO_INDICE                 INTEGER,
  SEQUENCIAL_CONTA_CORRENTE     INTEGER REFERENCES conta_corrente (SEQUENCIAL_CONTA_CORRENTE),
  SEQ_CONTA_CORRESPONDENTE      INTEGER REFERENCES conta_corrente (SEQUENCIAL_CONTA_CORRENTE),
  SEQUENCIAL_BORDERO            INTEGER REFERENCES bordero (SEQUENCIAL_BORDERO),
  TIPO_REMESSA                  VARCHAR(2),
  MORA_DIARIA                   NUMERIC(15,6),
  MULTA                         NUMERIC(15,6),
  DESCONTO                      NUMERIC(15,6),
  DATA_DESCONTO                 DATE,
  ABATIMENTO                    NUMERIC(15,2),
  OBSERVACAO                    VARCHAR(400),
  IDENTIFICADOR_TITULO_BANCO    INTEGER
);
CREATE INDEX orvex_fin.ix_titulo_receber_empresa ON titulo_receber (CODIGO_EMPRESA);
CREATE INDEX orvex_fin.ix_titulo_receber_empresa_local ON titulo_receber (CODIGO_EMPRESA_LOCAL);
CREATE INDEX orvex_fin.ix_titulo_receber_numero ON titulo_receber (NUMERO_TITULO);
CREATE INDEX orvex_fin.ix_titulo_receber_banco_num ON titulo_receber (NUMERO_TITULO_BANCO);
CREATE INDEX orvex_fin.ix_titulo_receber_conta ON titulo_receber (SEQUENCIAL_CONTA_CORRENTE);
CREATE INDEX orvex_fin.ix_titulo_receber_cliente ON titulo_receber (CODIGO_CLIENTE);
CREATE INDEX orvex_fin.ix_titulo_receber_bordero ON titulo_receber (SEQUENCIAL_BORDERO);
CREATE INDEX orvex_fin.ix_titulo_receber_plugboleto ON titulo_receber (ID_INTEGRACAO_PLUGBOLETO);
CREATE INDEX orvex_fin.ix_titulo_receber_identificador ON titulo_receber (IDENTIFICADOR_TITULO_BANCO);

CREATE TABLE orvex_fin.recebimento_titulo (
  SEQUENCIAL_RECEBIMENTO    INTEGER PRIMARY KEY,
  SEQUENCIAL_TITULO_RECEBER INTEGER NOT NULL REFERENCES titulo_receber (SEQUENCIAL_TITULO_RECEBER),
  DATA_RECEBIMENTO          DATE,
  VALOR_RECEBIDO            NUMERIC(15,2) NOT NULL
);
CREATE INDEX orvex_fin.ix_recebimento_titulo ON recebimento_titulo (SEQUENCIAL_TITULO_RECEBER);

-- A title's links to outgoing invoices and sales orders.
CREATE TABLE orvex_fin.relacionamento_titulo_receber (
  ID_RELACIONAMENTO_TITULO  INTEGER PRIMARY KEY,
  SEQUENCIAL_TITULO_RECEBER INTEGER NOT NULL REFERENCES titulo_receber (SEQUENCIAL_TITULO_RECEBER),
  SEQUENCIAL_NOTA_SAIDA     INTEGER,
  SEQUENCIAL_PEDIDO         INTEGER
);
CREATE INDEX orvex_fin.ix_relacionamento_titulo ON relacionamento_titulo_receber (SEQUENCIAL_TITULO_RECEBER);
CREATE INDEX orvex_fin.ix_relacionamento_nota ON relacionamento_titulo_receber (SEQUENCIAL_NOTA_SAIDA);
CREATE INDEX orvex_fin.ix_relacionamento_pedido ON relacionamento_titulo_receber (SEQUENCIAL_PEDIDO);

CREATE TABLE orvex_fin.titulo_receber_boleto (
  ID_TITULO_RECEBER_BOLETO  INTEGER PRIMARY KEY,
  SEQUENCIAL_TITULO_RECEBER INTEGER NOT NULL REFERENCES titulo_receber (SEQUENCIAL_TITULO_RECEBER),
  DATA_CRIACAO              TIMESTAMP,
  MENSAGEM_COMPLETA         VARCHAR(4000)
);
CREATE INDEX orvex_fin.ix_titulo_receber_boleto ON titulo_receber_boleto (SEQUENCIAL_TITULO_RECEBER);

CREATE TABLE orvex_fin.conversao_titulo_receber (
  SEQUENCIAL_CONVERSAO      INTEGER PRIMARY KEY,
  SEQUENCIAL_TITULO_DESTINO INTEGER NOT NULL REFERENCES titulo_receber (SEQUENCIAL_TITULO_RECEBER)
);
CREATE INDEX orvex_fin.ix_conversao_destino ON conversao_titulo_receber (SEQUENCIAL_TITULO_DESTINO);

CREATE TABLE orvex_fin.item_conversao_receber (
  SEQUENCIAL_ITEM_CONVERSAO INTEGER PRIMARY KEY,
  SEQUENCIAL_CONVERSAO      INTEGER NOT NULL REFERENCES conversao_titulo_receber (SEQUENCIAL_CONVERSAO),
  SEQUENCIAL_TITULO_ORIGEM  INTEGER NOT NULL REFERENCES titulo_receber (SEQUENCIAL_TITULO_RECEBER)
);
CREATE INDEX orvex_fin.ix_item_conversao ON item_conversao_receber (SEQUENCIAL_CONVERSAO);

-- ---------------------------------------------------------------- orvex_fin: remittance batches

CREATE TABLE orvex_fin.remessa (
  SEQUENCIAL_REMESSA        INTEGER PRIMARY KEY,
  CODIGO_EMPRESA            INTEGER NOT NULL,
  CODIGO_BANCO              INTEGER REFERENCES banco (CODIGO_BANCO),
  DATA                      TIMESTAMP NOT NULL,
  NUMERO_REMESSA            INTEGER,
  NOME_ARQUIVO              VARCHAR(400),
  DATA_ENVIO                DATE,
  USUARIO                   VARCHAR(60),
  ID_LAYOUT_REM             INTEGER,
  SEQUENCIAL_CONTA_CORRENTE INTEGER REFERENCES conta_corrente (SEQUENCIAL_CONTA_CORRENTE),
  SITUACAO                  VARCHAR(1),
  ARQUIVO                   TEXT,
  MENSAGEM                  VARCHAR(4000)
);
CREATE INDEX orvex_fin.ix_remessa_empresa_conta ON remessa (CODIGO_EMPRESA, SEQUENCIAL_CONTA_CORRENTE);
CREATE INDEX orvex_fin.ix_remessa_conta ON remessa (SEQUENCIAL_CONTA_CORRENTE);

CREATE TABLE orvex_fin.parametros_cobranca (
  ID_PARAMETROS_COBRANCA INTEGER PRIMARY KEY,
  SEQUENCIAL_REMESSA     INTEGER REFERENCES remessa (SEQUENCIAL_REMESSA),
  DESCRICAO              VARCHAR(100)
);
CREATE INDEX orvex_fin.ix_parametros_cobranca_remessa ON parametros_cobranca (SEQUENCIAL_REMESSA);

CREATE TABLE orvex_fin.instrucao_titulo (
  SEQUENCIAL_INSTRUCAO_RECEBER INTEGER PRIMARY KEY,
  SEQUENCIAL_REMESSA           INTEGER REFERENCES remessa (SEQUENCIAL_REMESSA),
  CODIGO_INSTRUCAO_COBRANCA    INTEGER NOT NULL REFERENCES instrucao_cobranca (CODIGO_INSTRUCAO_COBRANCA),
  SEQUENCIAL_TITULO_RECEBER    INTEGER NOT NULL REFERENCES titulo_receber (SEQUENCIAL_TITULO_RECEBER),
  DATA                         TIMESTAMP NOT NULL,
  USUARIO                      VARCHAR(60),
  COMPLEMENTO                  VARCHAR(100),
  SEQUENCIAL_BORDERO           INTEGER REFERENCES bordero (SEQUENCIAL_BORDERO),
  SITUACAO_APROVACAO           VARCHAR(1),
  ID_BOLETIM_OCORRENCIA_DEV    INTEGER
);
CREATE INDEX orvex_fin.ix_instrucao_titulo_remessa ON instrucao_titulo (SEQUENCIAL_REMESSA);
CREATE INDEX orvex_fin.ix_instrucao_titulo_titulo ON instrucao_titulo (SEQUENCIAL_TITULO_RECEBER);
CREATE INDEX orvex_fin.ix_instrucao_titulo_data ON instrucao_titulo (DATA);

-- ---------------------------------------------------------------- orvex_fin: homologation and online service

CREATE TABLE orvex_fin.homologacao_boleto (
  ID_HOMOLOGACAO_BOLETO     INTEGER PRIMARY KEY,
  HOMOLOGADO                INTEGER,
  CHAVE_REMESSA_RETORNO     TEXT,
  DATA_CHAVE_REMESSA_RET    TIMESTAMP,
  USUARIO_CHAVE_REMESSA_RET VARCHAR(60),
  VERSAO_CHAVE_REMESSA_RET  INTEGER,
  ID_ESPECIE_COBRANCA       INTEGER NOT NULL REFERENCES especie_cobranca (ID_ESPECIE_COBRANCA),
  SEQUENCIAL_CONTA_CORRENTE INTEGER NOT NULL REFERENCES conta_corrente (SEQUENCIAL_CONTA_CORRENTE),
  VERSAO_PATCH              VARCHAR(20),
  UNIQUE (ID_ESPECIE_COBRANCA, SEQUENCIAL_CONTA_CORRENTE)
);

CREATE TABLE orvex_fin.historico_homologacao (
  ID_HISTORICO_HOMOLOGACAO  INTEGER PRIMARY KEY,
  SEQUENCIAL_CONTA_CORRENTE INTEGER REFERENCES conta_corrente (SEQUENCIAL_CONTA_CORRENTE),
  ID_ESPECIE_COBRANCA       INTEGER REFERENCES especie_cobranca (ID_ESPECIE_COBRANCA),
  TIPO                      VARCHAR(1),
  SEQUENCIAL_TITULO_RECEBER INTEGER,
  SEQUENCIAL_REMESSA        INTEGER,
  USUARIO                   VARCHAR(60),
  DATA                      TIMESTAMP
);
CREATE INDEX orvex_fin.ix_historico_homologacao_conta ON historico_homologacao (SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA);

-- Differences found by the last homologation check (rebuilt at every check).
CREATE TABLE orvex_fin.divergencia_homologacao_boleto (
  SEQUENCIAL_CONTA_CORRENTE INTEGER,
  ID_ESPECIE_COBRANCA       INTEGER,
  SEQUENCIAL_TITULO_RECEBER INTEGER,
  CAMPO_ALTERADO            VARCHAR(200),
  VALOR_ANTIGO              VARCHAR(4000),
  VALOR_NOVO                VARCHAR(4000)
);

CREATE TABLE orvex_fin.erros_remessa_plugboleto (
  ID_ERROS_REMESSA_PLUGBOLETO INTEGER PRIMARY KEY,
  SEQUENCIAL_REMESSA          INTEGER REFERENCES remessa (SEQUENCIAL_REMESSA) ON DELETE CASCADE,
  ERRO                        VARCHAR(4000),
  DATA_INCLUSAO               TIMESTAMP
);
CREATE INDEX orvex_fin.ix_erros_plugboleto_remessa ON erros_remessa_plugboleto (SEQUENCIAL_REMESSA);

-- ---------------------------------------------------------------- orvex_fin: return import (host tables)

CREATE TABLE orvex_fin.retorno (
  SEQUENCIAL_RETORNO        INTEGER PRIMARY KEY,
  CODIGO_EMPRESA            INTEGER,
  CODIGO_BANCO              INTEGER REFERENCES banco (CODIGO_BANCO),
  SEQUENCIAL_CONTA_CORRENTE INTEGER REFERENCES conta_corrente (SEQUENCIAL_CONTA_CORRENTE),
  DATA                      TIMESTAMP,
  NOME_ARQUIVO              VARCHAR(400),
  USUARIO                   VARCHAR(60)
);

CREATE TABLE orvex_fin.arquivo_retorno (
  SEQUENCIAL_ARQUIVO_RETORNO  INTEGER PRIMARY KEY,
  SEQUENCIAL_RETORNO          INTEGER NOT NULL REFERENCES retorno (SEQUENCIAL_RETORNO) ON DELETE CASCADE,
  LINHA                       INTEGER,
  SEU_NUMERO                  VARCHAR(30),
  NOSSO_NUMERO                VARCHAR(30),
  NOSSO_NUMERO_CORRESPONDENTE VARCHAR(30),
  SEQUENCIAL_TITULO_RECEBER   INTEGER,
  SEQUENCIAL_CONTA_CORRENTE   INTEGER,
  SEQUENCIAL_CONTA_ORIGINAL   INTEGER,
  CODIGO_EMPRESA_BANCO        VARCHAR(20),
  IDENTIFICACAO_EMPRESA       VARCHAR(30),
  CARTEIRA_BANCO              INTEGER,
  CODIGO_OCORRENCIA           INTEGER,
  DATA_MOVIMENTO              DATE,
  DATA_OPERACAO               DATE,
  DATA_CREDITO                DATE,
  DATA_VENCIMENTO             DATE,
  VALOR_PAGO                  NUMERIC(15,2),
  VALOR_DESPESA               NUMERIC(15,2),
  VALOR_DESCONTO              NUMERIC(15,2),
  VALOR_ENCARGOS              NUMERIC(15,2),
  TIPO_COBRANCA1              INTEGER,
  TIPO_COBRANCA2              INTEGER,
  NUMERO_TITULO               VARCHAR(30),
  IDENTIFICADOR_TITULO_BANCO  VARCHAR(30),
  MOTIVO_REJEICAO             VARCHAR(4000),
  EXECUTA_RET_INSTRUCAO       INTEGER,
  EXECUTA_MOV_BANCARIO        INTEGER,
  VENCIDO                     INTEGER,
  CARTEIRA_TITULO             INTEGER,
  DESCRICAO_OCORRENCIA        VARCHAR(100),
  OBS_IMPORTACAO              VARCHAR(4000),
  CODIGO_EMPRESA              INTEGER,
  CONTA_ACRESCIMO1            INTEGER,
  CONTA_DESCONTO1             INTEGER,
  CODIGO_TIPO_BAIXA           INTEGER,
  CODIGO_HISTORICO            INTEGER,
  CODIGO_ESPECIE_MOVIMENTO    VARCHAR(5),
  ATUALIZA_NOSSO_NUMERO       INTEGER,
  VALOR_TITULO                NUMERIC(15,2),
  VALOR_ACRESCIMO             NUMERIC(15,2),
  VALOR_BRUTO                 NUMERIC(15,2),
  NUMERO_CONTA_CORRENTE       VARCHAR(20),
  DIGITO_CONTA_CORRENTE       VARCHAR(2),
  NUMERO_AGENCIA              VARCHAR(10),
  DIGITO_AGENCIA              VARCHAR(2),
  PROCESSADO                  INTEGER,
  REJEITADO                   INTEGER,
  SELECIONA                   INTEGER,
  SITUACAO                    VARCHAR(1),
  EXCLUIDO                    INTEGER
);
CREATE INDEX orvex_fin.ix_arquivo_retorno_retorno ON arquivo_retorno (SEQUENCIAL_RETORNO);
CREATE INDEX orvex_fin.ix_arquivo_retorno_titulo ON arquivo_retorno (SEQUENCIAL_TITULO_RECEBER);

CREATE TABLE orvex_fin.log_retorno (
  ID_LOG_RETORNO     INTEGER PRIMARY KEY,
  SEQUENCIAL_RETORNO INTEGER REFERENCES retorno (SEQUENCIAL_RETORNO) ON DELETE CASCADE,
  DATA               TIMESTAMP,
  USUARIO            VARCHAR(60),
  NOME_ARQUIVO       VARCHAR(400)
);

CREATE TABLE orvex_fin.log_retorno_erro (
  ID_LOG_RETORNO_ERRO INTEGER PRIMARY KEY,
  ID_LOG_RETORNO      INTEGER REFERENCES log_retorno (ID_LOG_RETORNO) ON DELETE CASCADE,
  LINHA               INTEGER,
  MENSAGEM            VARCHAR(4000)
);
CREATE INDEX orvex_fin.ix_log_retorno_erro_log ON log_retorno_erro (ID_LOG_RETORNO);

-- ---------------------------------------------------------------- sequences, views, rights

INSERT INTO orvex.sequencia (nome) VALUES ('orvex_fin.sq_log_retorno');

-- Companies the user may see: those granted to the user in
-- orvex.empresa_usuario, or every company when the user has no grant. A view
-- here cannot read another schema's tables, so the library's routine works
-- the list out and the view unpacks it.
CREATE VIEW orvex.empresas_permitidas AS
  SELECT CAST(value AS INTEGER) AS CODIGO_EMPRESA FROM json_each("orvex.empresas_permitidas"());
