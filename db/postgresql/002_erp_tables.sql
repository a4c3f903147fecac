-- The ERP tables the collection library reads and writes, on PostgreSQL.
-- db/sqlite/002_erp_tables.sql holds the same tables, columns and column
-- order for the embedded engine; change both together.
--
-- Column names are the ERP's, upper case and unquoted. Where the ERP's own
-- name for a value is not known we chose these (use them in queries):
--
--   orvex_fin.agencia       SEQUENCIAL_AGENCIA (key), NOME_AGENCIA, CNPJ_AGENCIA
--   orvex_fin.banco         SEQ_CONTA_PADRAO (the bank's default account)
--   orvex_fin.conta_corrente SEQUENCIAL_AGENCIA (its agency), DIGITO (account
--                           check digit; read it as DIGITO AS DIGITO_CONTA),
--                           PREFIXO_REMESSA_SEM_PONTO (own column; when empty
--                           use the bank's PREFIXO_REMESSA without dots)
--   orvex_fin.bordero       SEQUENCIAL_BORDERO (key), DATA_BORDERO
--   orvex_fin.carteira      CODIGO_CARTEIRA (key, a number), DESCRICAO
--   orvex_fin.especie_cobranca DESCRICAO
--   orvex_fin.especie_titulo   DESCRICAO
--   orvex_fin.cliente       CODIGO_CLIENTE (key), TIPO_PESSOA ('F' person,
--                           'J' legal entity, anything else "other"),
--                           CNPJ_CPF, ENDERECO, NUMERO, BAIRRO, CEP, UF, FONE,
--                           EMAIL, and the billing address ENDERECO_COBRANCA,
--                           NUMERO_COBRANCA, BAIRRO_COBRANCA, CIDADE_COBRANCA,
--                           UF_COBRANCA, CEP_COBRANCA, FONE_COBRANCA (empty
--                           ENDERECO_COBRANCA and NUMERO_COBRANCA = the client
--                           has no billing address). The client's city comes
--                           from its CEP through orvex_fin.cep/cidade.
--   orvex_fin.cep           CEP (key, 8 digits), CODIGO_CIDADE
--   orvex_fin.cidade        CODIGO_CIDADE (key), NOME_CIDADE, UF
--   orvex_fin.conversao_titulo_receber  SEQUENCIAL_CONVERSAO (key),
--                           SEQUENCIAL_TITULO_DESTINO
--   orvex_fin.item_conversao_receber    SEQUENCIAL_ITEM_CONVERSAO (key),
--                           SEQUENCIAL_CONVERSAO, SEQUENCIAL_TITULO_ORIGEM
--   orvex_fin.erros_remessa_plugboleto  DATA_INCLUSAO (the insertion time)
--   orvex_fin.instrucao_banco ID_INSTRUCAO_BANCO (key)
--   orvex_fin.parametros_cobranca ID_PARAMETROS_COBRANCA (key)
--   orvex_fin.relacionamento_titulo_receber ID_RELACIONAMENTO_TITULO (key)
--   orvex_fin.titulo_receber_boleto ID_TITULO_RECEBER_BOLETO (key)
--   orvex_fin.retorno       SEQUENCIAL_RETORNO (key of a return batch)
--   orvex_fin.arquivo_retorno SEQUENCIAL_ARQUIVO_RETORNO (key),
--                           SEQUENCIAL_RETORNO (its batch); host flags
--                           PROCESSADO, REJEITADO, SELECIONA, EXCLUIDO are
--                           0/1 integers, SITUACAO one character
--   orvex_fin.log_retorno   ID_LOG_RETORNO (key, sequence orvex_fin.sq_log_retorno)
--   orvex_fin.log_retorno_erro ID_LOG_RETORNO_ERRO, ID_LOG_RETORNO, LINHA, MENSAGEM
--   orvex_fin.historico_bancario  CODIGO_HISTORICO (key), DESCRICAO,
--                           CODIGO_ESPECIE_MOVIMENTO (parameters' bank history)
--   orvex_fin.recebimento_titulo  SEQUENCIAL_RECEBIMENTO (key),
--                           SEQUENCIAL_TITULO_RECEBER, DATA_RECEBIMENTO,
--                           VALOR_RECEBIDO; QTD_RECEBIMENTO = count of a title's rows
--   orvex_fin.conta_corrente_retorno  settings behind
--                           PKG_CONTA_CORRENTE.PPL_CONTA_CORRENTE_RETORNO: per
--                           account and bank carteira (CARTEIRA_BANCO, 0 = any),
--                           SEQUENCIAL_CONTA_LIQUIDACAO, CODIGO_HISTORICO,
--                           CODIGO_TIPO_BAIXA, CODIGO_CARTEIRA
--   orvex_fis.empresa       CNPJ, TIPO_PESSOA ('F'/'J'), NOME_FANTASIA,
--                           ENDERECO, NUMERO, BAIRRO, CIDADE, UF, CEP
--   orvex_mat.nota_saida    DATA_EMISSAO, VALOR_TOTAL, SEQUENCIAL_PEDIDO,
--                           CODIGO_EMPRESA, CODIGO_CLIENTE
--   orvex_mat.nota_entrada  SEQUENCIAL_NOTA_ENTRADA (key), NUMERO_NOTA,
--                           DATA_ENTRADA, CODIGO_EMPRESA
--   orvex_mat.nota_entrada_documentos ID_NOTA_ENTRADA_DOCUMENTO (key),
--                           SEQUENCIAL_NOTA_ENTRADA; NOTA_SAIDA_RELACIONADA holds
--                           the outgoing invoice's key SEQUENCIAL_NOTA_SAIDA
--   orvex_nfe.nota_fiscal   SEQUENCIAL_NOTA_FISCAL (key), SEQUENCIAL_NOTA_SAIDA,
--                           SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, DATA_EMISSAO
--   orvex_nfe.parametros    SERVICO_CONTINGENCIA (contingency service name)
--   orvex_ven.entidade      ID_ENTIDADE (key), NOME, ENDERECO, NUMERO, BAIRRO,
--                           CEP, CIDADE, UF
--   orvex_ven.representante CODIGO_REPRESENTANTE (key), NOME (sales agents)
--   orvex_ven.romaneio      SEQUENCIAL_ROMANEIO (key)
--   orvex_ven.item_romaneio SEQUENCIAL_ITEM_ROMANEIO (key), SEQUENCIAL_ROMANEIO
--   orvex_ven.boletim_ocorrencia_dev SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_ENTRADA
--   orvex_ven.pedido        CODIGO_EMPRESA, CODIGO_CLIENTE, DATA_PEDIDO
--   orvex_rh.funcionario    CODIGO_FUNCIONARIO (key), NOME
--   orvex.config_orvex      ID_CONFIG_ORVEX (key of the single row)
--   orvex.auto_texto        DESCRICAO; orvex.processo_notificacao DESCRICAO
--   orvex.direito_usuario   USERNAME, NO_INSERT, NO_UPDATE, NO_DELETE (1 = the
--                           user lacks the right; no row = every right)
--   orvex.empresa_usuario   USERNAME, CODIGO_EMPRESA: the companies a user may
--                           see; a user with no row sees every company
--                           (view orvex.empresas_permitidas)
--
-- Long texts (whole files, e-mail bodies, enciphered keys) are TEXT.
-- NUMERO_CONTA, CODIGO_EMPRESA_BANCO and IDENTIFICACAO_EMPRESA_COBRANCA are
-- text, but the return import also compares them as numbers: cast them in
-- the query (CAST(... AS NUMERIC)); the demo keeps the first two digits only.
-- CARTEIRA.CODIGO_CARTEIRA is the ERP's key of a carteira; the bank's codes
-- are CARTEIRA_REMESSA / CARTEIRA_IMPRESSAO (text).
-- COMPLEMENTO of an instruction holds a date as dd/mm/yyyy and an amount
-- with a decimal comma ('150,00'), as the ERP's screens store them.
-- orvex_fin.item_conversao_receber lives in orvex_fin: qualify it.

-- ---------------------------------------------------------------- orvex_fis

CREATE TABLE orvex_fis.empresa (
  CODIGO_EMPRESA  BIGINT PRIMARY KEY,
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
  LOGOTIPO        BYTEA
);

-- Companies listed under a working company: its accounts are offered too.
CREATE TABLE orvex_fis.filial (
  CODIGO_EMPRESA_FILIAL BIGINT NOT NULL REFERENCES orvex_fis.empresa (CODIGO_EMPRESA),
  CODIGO_EMPRESA        BIGINT NOT NULL REFERENCES orvex_fis.empresa (CODIGO_EMPRESA),
  PRIMARY KEY (CODIGO_EMPRESA_FILIAL, CODIGO_EMPRESA)
);

-- ---------------------------------------------------------------- orvex

CREATE TABLE orvex.config_orvex (
  ID_CONFIG_ORVEX     BIGINT PRIMARY KEY,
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
  CODIGO_EMPRESA BIGINT NOT NULL REFERENCES orvex_fis.empresa (CODIGO_EMPRESA),
  PRIMARY KEY (USERNAME, CODIGO_EMPRESA)
);

CREATE TABLE orvex.processo_notificacao (
  ID_PROCESSO_NOTIFICACAO BIGINT PRIMARY KEY,
  DESCRICAO               VARCHAR(100),
  REMETENTE_DEFAULT       VARCHAR(200)
);

CREATE TABLE orvex.auto_texto (
  ID_AUTO_TEXTO           BIGINT PRIMARY KEY,
  DESCRICAO               VARCHAR(100),
  ASSUNTO                 VARCHAR(400),
  MENSAGEM                TEXT,
  ID_PROCESSO_NOTIFICACAO BIGINT REFERENCES orvex.processo_notificacao (ID_PROCESSO_NOTIFICACAO)
);

CREATE TABLE orvex.notificacao (
  ID_NOTIFICACAO          BIGINT PRIMARY KEY,
  ID_PROCESSO_NOTIFICACAO BIGINT REFERENCES orvex.processo_notificacao (ID_PROCESSO_NOTIFICACAO),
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
  CODIGO_EMPRESA          BIGINT REFERENCES orvex_fis.empresa (CODIGO_EMPRESA)
);
CREATE INDEX ix_notificacao_tabela ON orvex.notificacao (TABELA, CHAVE);

CREATE TABLE orvex.notificacao_anexo (
  ID_NOTIFICACAO_ANEXO BIGINT PRIMARY KEY,
  ID_NOTIFICACAO       BIGINT NOT NULL REFERENCES orvex.notificacao (ID_NOTIFICACAO) ON DELETE CASCADE,
  ANEXO                BYTEA,
  NOME_ARQUIVO         VARCHAR(260)
);
CREATE INDEX ix_notificacao_anexo_notif ON orvex.notificacao_anexo (ID_NOTIFICACAO);

-- ---------------------------------------------------------------- orvex_rh

CREATE TABLE orvex_rh.funcionario (
  CODIGO_FUNCIONARIO            BIGINT PRIMARY KEY,
  NOME                          VARCHAR(100),
  USERNAME                      VARCHAR(60),
  PERMITE_DESFAZER_REMESSA_BANC INTEGER
);
CREATE INDEX ix_funcionario_username ON orvex_rh.funcionario (USERNAME);

-- ---------------------------------------------------------------- orvex_fin: banks and accounts

CREATE TABLE orvex_fin.banco (
  CODIGO_BANCO                BIGINT PRIMARY KEY,
  NOME                        VARCHAR(60) NOT NULL,
  LAYOUT_ARQUIVO_REMESSA      VARCHAR(20),
  REMESSA_COBRANCA_ELETRONICA VARCHAR(100),
  PREFIXO_REMESSA             VARCHAR(60),
  EXTENSAO_REMESSA            VARCHAR(10),
  RETORNO_COBRANCA_ELETRONICA VARCHAR(100),
  PREFIXO_RETORNO             VARCHAR(60),
  EXTENSAO_RETORNO            VARCHAR(10),
  SEQ_CONTA_CREDITO           BIGINT,
  COBRANCA_CAUCIONADA         INTEGER,
  RETORNO_DATA_BAIXA_TITULO   VARCHAR(20),
  DIAS_CREDITO_CAUCIONADA     INTEGER,
  VALIDA_PREFIXO_EXT_RETORNO  INTEGER,
  UTILIZA_COBREBEMX           INTEGER,
  OBSERVACAO_BOLETO           VARCHAR(400),
  SEQ_CONTA_PADRAO            BIGINT,
  DENSIDADE_GRAVACAO          VARCHAR(5),
  VERSAO_LEIAUTE_ARQUIVO      VARCHAR(3),
  VERSAO_LEIAUTE_LOTE         VARCHAR(3)
);

CREATE TABLE orvex_fin.agencia (
  SEQUENCIAL_AGENCIA BIGINT PRIMARY KEY,
  CODIGO_BANCO       BIGINT NOT NULL REFERENCES orvex_fin.banco (CODIGO_BANCO),
  CODIGO_AGENCIA     VARCHAR(10) NOT NULL,
  DIGITO_AGENCIA     VARCHAR(2),
  NOME_AGENCIA       VARCHAR(60),
  CNPJ_AGENCIA       VARCHAR(20)
);
CREATE INDEX ix_agencia_banco ON orvex_fin.agencia (CODIGO_BANCO, CODIGO_AGENCIA);

CREATE TABLE orvex_fin.conta_corrente (
  SEQUENCIAL_CONTA_CORRENTE      BIGINT PRIMARY KEY,
  CODIGO_EMPRESA                 BIGINT NOT NULL REFERENCES orvex_fis.empresa (CODIGO_EMPRESA),
  SEQUENCIAL_AGENCIA             BIGINT REFERENCES orvex_fin.agencia (SEQUENCIAL_AGENCIA),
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
  SEQ_CONTA_CREDITO              BIGINT REFERENCES orvex_fin.conta_corrente (SEQUENCIAL_CONTA_CORRENTE),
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
  ID_AUTO_TEXTO                  BIGINT REFERENCES orvex.auto_texto (ID_AUTO_TEXTO)
);
CREATE INDEX ix_conta_corrente_empresa ON orvex_fin.conta_corrente (CODIGO_EMPRESA);
CREATE INDEX ix_conta_corrente_agencia ON orvex_fin.conta_corrente (SEQUENCIAL_AGENCIA);
CREATE INDEX ix_conta_corrente_numero ON orvex_fin.conta_corrente (NUMERO_CONTA);
CREATE INDEX ix_conta_corrente_convenio ON orvex_fin.conta_corrente (CODIGO_EMPRESA_BANCO);

-- Per account and bank carteira: where a returned payment is settled.
CREATE TABLE orvex_fin.conta_corrente_retorno (
  SEQUENCIAL_CONTA_CORRENTE   BIGINT NOT NULL REFERENCES orvex_fin.conta_corrente (SEQUENCIAL_CONTA_CORRENTE),
  CARTEIRA_BANCO              BIGINT NOT NULL DEFAULT 0,
  SEQUENCIAL_CONTA_LIQUIDACAO BIGINT REFERENCES orvex_fin.conta_corrente (SEQUENCIAL_CONTA_CORRENTE),
  CODIGO_HISTORICO            BIGINT,
  CODIGO_TIPO_BAIXA           BIGINT,
  CODIGO_CARTEIRA             BIGINT,
  PRIMARY KEY (SEQUENCIAL_CONTA_CORRENTE, CARTEIRA_BANCO)
);

-- ---------------------------------------------------------------- orvex_fin: instruction types

CREATE TABLE orvex_fin.instrucao_cobranca (
  CODIGO_INSTRUCAO_COBRANCA BIGINT PRIMARY KEY,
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
  ID_INSTRUCAO_BANCO            BIGINT PRIMARY KEY,
  CODIGO_BANCO                  BIGINT NOT NULL REFERENCES orvex_fin.banco (CODIGO_BANCO),
  CODIGO_INSTRUCAO_COBRANCA     BIGINT NOT NULL REFERENCES orvex_fin.instrucao_cobranca (CODIGO_INSTRUCAO_COBRANCA),
  CODIGO_INSTRUCAO              BIGINT,
  NAO_ENVIAR                    INTEGER,
  AGUARDA_CONFIRMACAO_ENTRADA   INTEGER,
  INSTRUCAO_CONFIRMACAO_ENTRADA BIGINT REFERENCES orvex_fin.instrucao_cobranca (CODIGO_INSTRUCAO_COBRANCA),
  LIQUIDA_TITULO                INTEGER,
  RETORNA_TIT_CARTEIRA_COBRANCA INTEGER,
  TIPO_COBRANCA1                BIGINT,
  TIPO_COBRANCA2                BIGINT
);
CREATE INDEX ix_instrucao_banco_interna ON orvex_fin.instrucao_banco (CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA);
CREATE INDEX ix_instrucao_banco_codigo ON orvex_fin.instrucao_banco (CODIGO_BANCO, CODIGO_INSTRUCAO);

-- Online-service occurrence codes the library knows how to send.
CREATE VIEW orvex_fin.v_tipo_instrucao_plugboleto AS
  SELECT 0 AS OCORRENCIA_PLUGBOLETO, 'Alteração de vencimento' AS DESCRICAO
  UNION ALL SELECT 1, 'Alteração de valor'
  UNION ALL SELECT 2, 'Abatimento'
  UNION ALL SELECT 98, 'Baixa'
  UNION ALL SELECT 99, 'Remessa';

-- ---------------------------------------------------------------- orvex_fin: carteiras and species

CREATE TABLE orvex_fin.carteira (
  CODIGO_CARTEIRA    BIGINT PRIMARY KEY,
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
  ID_ESPECIE_COBRANCA      BIGINT PRIMARY KEY,
  DESCRICAO                VARCHAR(60) NOT NULL,
  IMPRESSAO_VENCIMENTO_FAT VARCHAR(1),
  COBRANCA_REGISTRADA      INTEGER,
  CODIGO_CARTEIRA          BIGINT REFERENCES orvex_fin.carteira (CODIGO_CARTEIRA)
);

CREATE TABLE orvex_fin.especie_titulo (
  CODIGO_ESPECIE   VARCHAR(5) PRIMARY KEY,
  DESCRICAO        VARCHAR(60) NOT NULL,
  REMESSA_BANCARIA INTEGER
);

-- ---------------------------------------------------------------- orvex_fin: addresses and clients

CREATE TABLE orvex_fin.cidade (
  CODIGO_CIDADE BIGINT PRIMARY KEY,
  NOME_CIDADE   VARCHAR(60) NOT NULL,
  UF            VARCHAR(2)
);

CREATE TABLE orvex_fin.cep (
  CEP           VARCHAR(8) PRIMARY KEY,
  CODIGO_CIDADE BIGINT NOT NULL REFERENCES orvex_fin.cidade (CODIGO_CIDADE)
);

CREATE TABLE orvex_fin.cliente (
  CODIGO_CLIENTE    BIGINT PRIMARY KEY,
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
  CODIGO_HISTORICO         BIGINT PRIMARY KEY,
  DESCRICAO                VARCHAR(60) NOT NULL,
  CODIGO_ESPECIE_MOVIMENTO VARCHAR(5)
);

CREATE TABLE orvex_fin.parametros (
  CODIGO_EMPRESA                BIGINT PRIMARY KEY REFERENCES orvex_fis.empresa (CODIGO_EMPRESA),
  BANCO_PADRAO                  BIGINT REFERENCES orvex_fin.banco (CODIGO_BANCO),
  DIRETORIO_REMESSA             VARCHAR(260),
  CODIGO_INSTRUCAO_BAIXA_BANCO  BIGINT REFERENCES orvex_fin.instrucao_cobranca (CODIGO_INSTRUCAO_COBRANCA),
  CODIGO_HISTORICO              BIGINT REFERENCES orvex_fin.historico_bancario (CODIGO_HISTORICO),
  CODIGO_TIPO_BAIXA             BIGINT,
  CONTA_ACRESCIMO1              BIGINT,
  CONTA_DESCONTO1               BIGINT,
  TIPO_DESCONTO_COBRANCA        VARCHAR(1),
  INSTRUCAO_ABATIMENTO_COBRANCA BIGINT REFERENCES orvex_fin.instrucao_cobranca (CODIGO_INSTRUCAO_COBRANCA)
);

CREATE TABLE orvex_fin.bordero (
  SEQUENCIAL_BORDERO BIGINT PRIMARY KEY,
  CODIGO_EMPRESA     BIGINT NOT NULL REFERENCES orvex_fis.empresa (CODIGO_EMPRESA),
  DATA_BORDERO       DATE
);

-- ---------------------------------------------------------------- orvex_ven, orvex_mat, orvex_nfe

CREATE TABLE orvex_ven.representante (
  CODIGO_REPRESENTANTE BIGINT PRIMARY KEY,
  NOME                 VARCHAR(100) NOT NULL
);

CREATE TABLE orvex_ven.entidade (
  ID_ENTIDADE BIGINT PRIMARY KEY,
  NOME        VARCHAR(100) NOT NULL,
  CPF_CNPJ    VARCHAR(20),
  ENDERECO    VARCHAR(100),
  NUMERO      VARCHAR(10),
  BAIRRO      VARCHAR(60),
  CEP         VARCHAR(10),
  CIDADE      VARCHAR(60),
  UF          VARCHAR(2)
);
CREATE INDEX ix_entidade_cpf_cnpj ON orvex_ven.entidade (CPF_CNPJ);

CREATE TABLE orvex_ven.pedido (
  SEQUENCIAL_PEDIDO BIGINT PRIMARY KEY,
  NUMERO_PEDIDO     BIGINT,
  CODIGO_EMPRESA    BIGINT,
  CODIGO_CLIENTE    BIGINT,
  DATA_PEDIDO       DATE
);

CREATE TABLE orvex_ven.romaneio (
  SEQUENCIAL_ROMANEIO BIGINT PRIMARY KEY,
  DATA_BAIXA          DATE
);

CREATE TABLE orvex_ven.item_romaneio (
  SEQUENCIAL_ITEM_ROMANEIO BIGINT PRIMARY KEY,
  SEQUENCIAL_ROMANEIO      BIGINT NOT NULL REFERENCES orvex_ven.romaneio (SEQUENCIAL_ROMANEIO),
  SEQUENCIAL_PEDIDO        BIGINT REFERENCES orvex_ven.pedido (SEQUENCIAL_PEDIDO)
);
CREATE INDEX ix_item_romaneio_pedido ON orvex_ven.item_romaneio (SEQUENCIAL_PEDIDO);

CREATE TABLE orvex_mat.nota_saida (
  SEQUENCIAL_NOTA_SAIDA BIGINT PRIMARY KEY,
  CODIGO_EMPRESA        BIGINT,
  NOTA_SAIDA            BIGINT,
  SERIE                 VARCHAR(3),
  DATA_EMISSAO          DATE,
  VALOR_TOTAL           NUMERIC(15,2),
  SITUACAO              VARCHAR(1),
  SEQUENCIAL_PEDIDO     BIGINT REFERENCES orvex_ven.pedido (SEQUENCIAL_PEDIDO),
  CODIGO_CLIENTE        BIGINT
);

CREATE TABLE orvex_mat.nota_entrada (
  SEQUENCIAL_NOTA_ENTRADA BIGINT PRIMARY KEY,
  CODIGO_EMPRESA          BIGINT,
  NUMERO_NOTA             BIGINT,
  DATA_ENTRADA            DATE,
  ORIGEM                  VARCHAR(1)
);

CREATE TABLE orvex_mat.nota_entrada_documentos (
  ID_NOTA_ENTRADA_DOCUMENTO BIGINT PRIMARY KEY,
  SEQUENCIAL_NOTA_ENTRADA   BIGINT NOT NULL REFERENCES orvex_mat.nota_entrada (SEQUENCIAL_NOTA_ENTRADA),
  NOTA_SAIDA_RELACIONADA    BIGINT REFERENCES orvex_mat.nota_saida (SEQUENCIAL_NOTA_SAIDA)
);
CREATE INDEX ix_nota_entrada_doc_saida ON orvex_mat.nota_entrada_documentos (NOTA_SAIDA_RELACIONADA);

CREATE TABLE orvex_ven.boletim_ocorrencia_dev (
  ID_BOLETIM_OCORRENCIA_DEV BIGINT PRIMARY KEY,
  SEQUENCIAL_PEDIDO         BIGINT REFERENCES orvex_ven.pedido (SEQUENCIAL_PEDIDO),
  SEQUENCIAL_NOTA_ENTRADA   BIGINT REFERENCES orvex_mat.nota_entrada (SEQUENCIAL_NOTA_ENTRADA)
);

CREATE TABLE orvex_nfe.nota_fiscal (
  SEQUENCIAL_NOTA_FISCAL  BIGINT PRIMARY KEY,
  CODIGO_EMPRESA          BIGINT,
  SEQUENCIAL_NOTA_SAIDA   BIGINT REFERENCES orvex_mat.nota_saida (SEQUENCIAL_NOTA_SAIDA),
  SEQUENCIAL_NOTA_ENTRADA BIGINT REFERENCES orvex_mat.nota_entrada (SEQUENCIAL_NOTA_ENTRADA),
  NUMERO_DOCUMENTO        BIGINT,
  SERIE                   VARCHAR(3),
  CHAVE_ACESSO            VARCHAR(44),
  SITUACAO                VARCHAR(1),
  FORMA_EMISSAO           INTEGER,
  DATA_EMISSAO            DATE
);
CREATE INDEX ix_nota_fiscal_saida ON orvex_nfe.nota_fiscal (SEQUENCIAL_NOTA_SAIDA);
CREATE INDEX ix_nota_fiscal_entrada ON orvex_nfe.nota_fiscal (SEQUENCIAL_NOTA_ENTRADA);

-- Document-server settings per company.
CREATE TABLE orvex_nfe.parametros (
  CODIGO_EMPRESA            BIGINT PRIMARY KEY REFERENCES orvex_fis.empresa (CODIGO_EMPRESA),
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
  SEQUENCIAL_TITULO_RECEBER     BIGINT PRIMARY KEY,
  NUMERO_TITULO                 VARCHAR(30) NOT NULL,
  ID_INTEGRACAO_PLUGBOLETO      VARCHAR(60),
  DATA_EMISSAO                  DATE,
  VALOR                         NUMERIC(15,2) NOT NULL,
  CODIGO_EMPRESA                BIGINT NOT NULL REFERENCES orvex_fis.empresa (CODIGO_EMPRESA),
  CODIGO_EMPRESA_LOCAL          BIGINT REFERENCES orvex_fis.empresa (CODIGO_EMPRESA),
  NUMERO_TITULO_BANCO           VARCHAR(30),
  NOSSO_NUMERO_BCOCORRESPONDENTE VARCHAR(30),
  HOMOLOGACAO                   INTEGER,
  DATA_VENCIMENTO               DATE,
  DATA_VENCIMENTO_ORIGINAL      DATE,
  ID_ESPECIE_COBRANCA           BIGINT REFERENCES orvex_fin.especie_cobranca (ID_ESPECIE_COBRANCA),
  CODIGO_ESPECIE                VARCHAR(5) REFERENCES orvex_fin.especie_titulo (CODIGO_ESPECIE),
  CODIGO_CLIENTE                BIGINT REFERENCES orvex_fin.cliente (CODIGO_CLIENTE),
  CODIGO_REPRESENTANTE          BIGINT REFERENCES orvex_ven.representante (CODIGO_REPRESENTANTE),
  SITUACAO_APROVACAO            VARCHAR(1),
  DATA_BAIXA                    DATE,
  CODIGO_BANCO                  BIGINT REFERENCES orvex_fin.banco (CODIGO_BANCO),
  BANCO_CORRESPONDENTE          BIGINT REFERENCES orvex_fin.banco (CODIGO_BANCO),
  CODIGO_INDICE                 BIGINT,
  SEQUENCIAL_CONTA_CORRENTE     BIGINT REFERENCES orvex_fin.conta_corrente (SEQUENCIAL_CONTA_CORRENTE),
  SEQ_CONTA_CORRESPONDENTE      BIGINT REFERENCES orvex_fin.conta_corrente (SEQUENCIAL_CONTA_CORRENTE),
  SEQUENCIAL_BORDERO            BIGINT REFERENCES orvex_fin.bordero (SEQUENCIAL_BORDERO),
  TIPO_REMESSA                  VARCHAR(2),
  MORA_DIARIA                   NUMERIC(15,6),
  MULTA                         NUMERIC(15,6),
  DESCONTO                      NUMERIC(15,6),
  DATA_DESCONTO                 DATE,
  ABATIMENTO                    NUMERIC(15,2),
  OBSERVACAO                    VARCHAR(400),
  IDENTIFICADOR_TITULO_BANCO    BIGINT
);
CREATE INDEX ix_titulo_receber_empresa ON orvex_fin.titulo_receber (CODIGO_EMPRESA);
CREATE INDEX ix_titulo_receber_empresa_local ON orvex_fin.titulo_receber (CODIGO_EMPRESA_LOCAL);
CREATE INDEX ix_titulo_receber_numero ON orvex_fin.titulo_receber (NUMERO_TITULO);
CREATE INDEX ix_titulo_receber_banco_num ON orvex_fin.titulo_receber (NUMERO_TITULO_BANCO);
CREATE INDEX ix_titulo_receber_conta ON orvex_fin.titulo_receber (SEQUENCIAL_CONTA_CORRENTE);
CREATE INDEX ix_titulo_receber_cliente ON orvex_fin.titulo_receber (CODIGO_CLIENTE);
CREATE INDEX ix_titulo_receber_bordero ON orvex_fin.titulo_receber (SEQUENCIAL_BORDERO);
CREATE INDEX ix_titulo_receber_plugboleto ON orvex_fin.titulo_receber (ID_INTEGRACAO_PLUGBOLETO);
CREATE INDEX ix_titulo_receber_identificador ON orvex_fin.titulo_receber (IDENTIFICADOR_TITULO_BANCO);

CREATE TABLE orvex_fin.recebimento_titulo (
  SEQUENCIAL_RECEBIMENTO    BIGINT PRIMARY KEY,
  SEQUENCIAL_TITULO_RECEBER BIGINT NOT NULL REFERENCES orvex_fin.titulo_receber (SEQUENCIAL_TITULO_RECEBER),
  DATA_RECEBIMENTO          DATE,
  VALOR_RECEBIDO            NUMERIC(15,2) NOT NULL
);
CREATE INDEX ix_recebimento_titulo ON orvex_fin.recebimento_titulo (SEQUENCIAL_TITULO_RECEBER);

-- A title's links to outgoing invoices and sales orders.
CREATE TABLE orvex_fin.relacionamento_titulo_receber (
  ID_RELACIONAMENTO_TITULO  BIGINT PRIMARY KEY,
  SEQUENCIAL_TITULO_RECEBER BIGINT NOT NULL REFERENCES orvex_fin.titulo_receber (SEQUENCIAL_TITULO_RECEBER),
  SEQUENCIAL_NOTA_SAIDA     BIGINT REFERENCES orvex_mat.nota_saida (SEQUENCIAL_NOTA_SAIDA),
  SEQUENCIAL_PEDIDO         BIGINT REFERENCES orvex_ven.pedido (SEQUENCIAL_PEDIDO)
);
CREATE INDEX ix_relacionamento_titulo ON orvex_fin.relacionamento_titulo_receber (SEQUENCIAL_TITULO_RECEBER);
CREATE INDEX ix_relacionamento_nota ON orvex_fin.relacionamento_titulo_receber (SEQUENCIAL_NOTA_SAIDA);
CREATE INDEX ix_relacionamento_pedido ON orvex_fin.relacionamento_titulo_receber (SEQUENCIAL_PEDIDO);

CREATE TABLE orvex_fin.titulo_receber_boleto (
  ID_TITULO_RECEBER_BOLETO  BIGINT PRIMARY KEY,
  SEQUENCIAL_TITULO_RECEBER BIGINT NOT NULL REFERENCES orvex_fin.titulo_receber (SEQUENCIAL_TITULO_RECEBER),
  DATA_CRIACAO              TIMESTAMP,
  MENSAGEM_COMPLETA         VARCHAR(4000)
);
CREATE INDEX ix_titulo_receber_boleto ON orvex_fin.titulo_receber_boleto (SEQUENCIAL_TITULO_RECEBER);

CREATE TABLE orvex_fin.conversao_titulo_receber (
  SEQUENCIAL_CONVERSAO      BIGINT PRIMARY KEY,
  SEQUENCIAL_TITULO_DESTINO BIGINT NOT NULL REFERENCES orvex_fin.titulo_receber (SEQUENCIAL_TITULO_RECEBER)
);
CREATE INDEX ix_conversao_destino ON orvex_fin.conversao_titulo_receber (SEQUENCIAL_TITULO_DESTINO);

CREATE TABLE orvex_fin.item_conversao_receber (
  SEQUENCIAL_ITEM_CONVERSAO BIGINT PRIMARY KEY,
  SEQUENCIAL_CONVERSAO      BIGINT NOT NULL REFERENCES orvex_fin.conversao_titulo_receber (SEQUENCIAL_CONVERSAO),
  SEQUENCIAL_TITULO_ORIGEM  BIGINT NOT NULL REFERENCES orvex_fin.titulo_receber (SEQUENCIAL_TITULO_RECEBER)
);
CREATE INDEX ix_item_conversao ON orvex_fin.item_conversao_receber (SEQUENCIAL_CONVERSAO);

-- ---------------------------------------------------------------- orvex_fin: remittance batches

CREATE TABLE orvex_fin.remessa (
  SEQUENCIAL_REMESSA        BIGINT PRIMARY KEY,
  CODIGO_EMPRESA            BIGINT NOT NULL REFERENCES orvex_fis.empresa (CODIGO_EMPRESA),
  CODIGO_BANCO              BIGINT REFERENCES orvex_fin.banco (CODIGO_BANCO),
  DATA                      TIMESTAMP NOT NULL,
  NUMERO_REMESSA            BIGINT,
  NOME_ARQUIVO              VARCHAR(400),
  DATA_ENVIO                DATE,
  USUARIO                   VARCHAR(60),
  ID_LAYOUT_REM             BIGINT,
  SEQUENCIAL_CONTA_CORRENTE BIGINT REFERENCES orvex_fin.conta_corrente (SEQUENCIAL_CONTA_CORRENTE),
  SITUACAO                  VARCHAR(1),
  ARQUIVO                   TEXT,
  MENSAGEM                  VARCHAR(4000)
);
CREATE INDEX ix_remessa_empresa_conta ON orvex_fin.remessa (CODIGO_EMPRESA, SEQUENCIAL_CONTA_CORRENTE);
CREATE INDEX ix_remessa_conta ON orvex_fin.remessa (SEQUENCIAL_CONTA_CORRENTE);

CREATE TABLE orvex_fin.parametros_cobranca (
  ID_PARAMETROS_COBRANCA BIGINT PRIMARY KEY,
  SEQUENCIAL_REMESSA     BIGINT REFERENCES orvex_fin.remessa (SEQUENCIAL_REMESSA),
  DESCRICAO              VARCHAR(100)
);
CREATE INDEX ix_parametros_cobranca_remessa ON orvex_fin.parametros_cobranca (SEQUENCIAL_REMESSA);

CREATE TABLE orvex_fin.instrucao_titulo (
  SEQUENCIAL_INSTRUCAO_RECEBER BIGINT PRIMARY KEY,
  SEQUENCIAL_REMESSA           BIGINT REFERENCES orvex_fin.remessa (SEQUENCIAL_REMESSA),
  CODIGO_INSTRUCAO_COBRANCA    BIGINT NOT NULL REFERENCES orvex_fin.instrucao_cobranca (CODIGO_INSTRUCAO_COBRANCA),
  SEQUENCIAL_TITULO_RECEBER    BIGINT NOT NULL REFERENCES orvex_fin.titulo_receber (SEQUENCIAL_TITULO_RECEBER),
  DATA                         TIMESTAMP NOT NULL,
  USUARIO                      VARCHAR(60),
  COMPLEMENTO                  VARCHAR(100),
  SEQUENCIAL_BORDERO           BIGINT REFERENCES orvex_fin.bordero (SEQUENCIAL_BORDERO),
  SITUACAO_APROVACAO           VARCHAR(1),
  ID_BOLETIM_OCORRENCIA_DEV    BIGINT REFERENCES orvex_ven.boletim_ocorrencia_dev (ID_BOLETIM_OCORRENCIA_DEV)
);
CREATE INDEX ix_instrucao_titulo_remessa ON orvex_fin.instrucao_titulo (SEQUENCIAL_REMESSA);
CREATE INDEX ix_instrucao_titulo_titulo ON orvex_fin.instrucao_titulo (SEQUENCIAL_TITULO_RECEBER);
CREATE INDEX ix_instrucao_titulo_data ON orvex_fin.instrucao_titulo (DATA);

-- ---------------------------------------------------------------- orvex_fin: homologation and online service

CREATE TABLE orvex_fin.homologacao_boleto (
  ID_HOMOLOGACAO_BOLETO     BIGINT PRIMARY KEY,
  HOMOLOGADO                INTEGER,
  CHAVE_REMESSA_RETORNO     TEXT,
  DATA_CHAVE_REMESSA_RET    TIMESTAMP,
  USUARIO_CHAVE_REMESSA_RET VARCHAR(60),
  VERSAO_CHAVE_REMESSA_RET  INTEGER,
  ID_ESPECIE_COBRANCA       BIGINT NOT NULL REFERENCES orvex_fin.especie_cobranca (ID_ESPECIE_COBRANCA),
  SEQUENCIAL_CONTA_CORRENTE BIGINT NOT NULL REFERENCES orvex_fin.conta_corrente (SEQUENCIAL_CONTA_CORRENTE),
  VERSAO_PATCH              VARCHAR(20),
  UNIQUE (ID_ESPECIE_COBRANCA, SEQUENCIAL_CONTA_CORRENTE)
);

CREATE TABLE orvex_fin.historico_homologacao (
  ID_HISTORICO_HOMOLOGACAO  BIGINT PRIMARY KEY,
  SEQUENCIAL_CONTA_CORRENTE BIGINT REFERENCES orvex_fin.conta_corrente (SEQUENCIAL_CONTA_CORRENTE),
  ID_ESPECIE_COBRANCA       BIGINT REFERENCES orvex_fin.especie_cobranca (ID_ESPECIE_COBRANCA),
  TIPO                      VARCHAR(1),
  SEQUENCIAL_TITULO_RECEBER BIGINT,
  SEQUENCIAL_REMESSA        BIGINT,
  USUARIO                   VARCHAR(60),
  DATA                      TIMESTAMP
);
CREATE INDEX ix_historico_homologacao_conta ON orvex_fin.historico_homologacao (SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA);

-- Differences found by the last homologation check (rebuilt at every check).
CREATE TABLE orvex_fin.divergencia_homologacao_boleto (
  SEQUENCIAL_CONTA_CORRENTE BIGINT,
  ID_ESPECIE_COBRANCA       BIGINT,
  SEQUENCIAL_TITULO_RECEBER BIGINT,
  CAMPO_ALTERADO            VARCHAR(200),
  VALOR_ANTIGO              VARCHAR(4000),
  VALOR_NOVO                VARCHAR(4000)
);

CREATE TABLE orvex_fin.erros_remessa_plugboleto (
  ID_ERROS_REMESSA_PLUGBOLETO BIGINT PRIMARY KEY,
  SEQUENCIAL_REMESSA          BIGINT REFERENCES orvex_fin.remessa (SEQUENCIAL_REMESSA) ON DELETE CASCADE,
  ERRO                        VARCHAR(4000),
  DATA_INCLUSAO               TIMESTAMP
);
CREATE INDEX ix_erros_plugboleto_remessa ON orvex_fin.erros_remessa_plugboleto (SEQUENCIAL_REMESSA);

-- ---------------------------------------------------------------- orvex_fin: return import (host tables)

CREATE TABLE orvex_fin.retorno (
  SEQUENCIAL_RETORNO        BIGINT PRIMARY KEY,
  CODIGO_EMPRESA            BIGINT REFERENCES orvex_fis.empresa (CODIGO_EMPRESA),
  CODIGO_BANCO              BIGINT REFERENCES orvex_fin.banco (CODIGO_BANCO),
  SEQUENCIAL_CONTA_CORRENTE BIGINT REFERENCES orvex_fin.conta_corrente (SEQUENCIAL_CONTA_CORRENTE),
  DATA                      TIMESTAMP,
  NOME_ARQUIVO              VARCHAR(400),
  USUARIO                   VARCHAR(60)
);

CREATE TABLE orvex_fin.arquivo_retorno (
  SEQUENCIAL_ARQUIVO_RETORNO  BIGINT PRIMARY KEY,
  SEQUENCIAL_RETORNO          BIGINT NOT NULL REFERENCES orvex_fin.retorno (SEQUENCIAL_RETORNO) ON DELETE CASCADE,
  LINHA                       BIGINT,
  SEU_NUMERO                  VARCHAR(30),
  NOSSO_NUMERO                VARCHAR(30),
  NOSSO_NUMERO_CORRESPONDENTE VARCHAR(30),
  SEQUENCIAL_TITULO_RECEBER   BIGINT,
  SEQUENCIAL_CONTA_CORRENTE   BIGINT,
  SEQUENCIAL_CONTA_ORIGINAL   BIGINT,
  CODIGO_EMPRESA_BANCO        VARCHAR(20),
  IDENTIFICACAO_EMPRESA       VARCHAR(30),
  CARTEIRA_BANCO              BIGINT,
  CODIGO_OCORRENCIA           BIGINT,
  DATA_MOVIMENTO              DATE,
  DATA_OPERACAO               DATE,
  DATA_CREDITO                DATE,
  DATA_VENCIMENTO             DATE,
  VALOR_PAGO                  NUMERIC(15,2),
  VALOR_DESPESA               NUMERIC(15,2),
  VALOR_DESCONTO              NUMERIC(15,2),
  VALOR_ENCARGOS              NUMERIC(15,2),
  TIPO_COBRANCA1              BIGINT,
  TIPO_COBRANCA2              BIGINT,
  NUMERO_TITULO               VARCHAR(30),
  IDENTIFICADOR_TITULO_BANCO  VARCHAR(30),
  MOTIVO_REJEICAO             VARCHAR(4000),
  EXECUTA_RET_INSTRUCAO       INTEGER,
  EXECUTA_MOV_BANCARIO        INTEGER,
  VENCIDO                     INTEGER,
  CARTEIRA_TITULO             BIGINT,
  DESCRICAO_OCORRENCIA        VARCHAR(100),
  OBS_IMPORTACAO              VARCHAR(4000),
  CODIGO_EMPRESA              BIGINT,
  CONTA_ACRESCIMO1            BIGINT,
  CONTA_DESCONTO1             BIGINT,
  CODIGO_TIPO_BAIXA           BIGINT,
  CODIGO_HISTORICO            BIGINT,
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
CREATE INDEX ix_arquivo_retorno_retorno ON orvex_fin.arquivo_retorno (SEQUENCIAL_RETORNO);
CREATE INDEX ix_arquivo_retorno_titulo ON orvex_fin.arquivo_retorno (SEQUENCIAL_TITULO_RECEBER);

CREATE TABLE orvex_fin.log_retorno (
  ID_LOG_RETORNO     BIGINT PRIMARY KEY,
  SEQUENCIAL_RETORNO BIGINT REFERENCES orvex_fin.retorno (SEQUENCIAL_RETORNO) ON DELETE CASCADE,
  DATA               TIMESTAMP,
  USUARIO            VARCHAR(60),
  NOME_ARQUIVO       VARCHAR(400)
);

CREATE TABLE orvex_fin.log_retorno_erro (
  ID_LOG_RETORNO_ERRO BIGINT PRIMARY KEY,
  ID_LOG_RETORNO      BIGINT REFERENCES orvex_fin.log_retorno (ID_LOG_RETORNO) ON DELETE CASCADE,
  LINHA               BIGINT,
  MENSAGEM            VARCHAR(4000)
);
CREATE INDEX ix_log_retorno_erro_log ON orvex_fin.log_retorno_erro (ID_LOG_RETORNO);

-- ---------------------------------------------------------------- sequences, views, rights

CREATE SEQUENCE orvex_fin.sq_log_retorno;

-- Companies the current user may see: those granted to the user, or every
-- company when the user has no grant at all.
CREATE VIEW orvex.empresas_permitidas AS
  SELECT e.CODIGO_EMPRESA FROM orvex_fis.empresa e
   WHERE NOT EXISTS (SELECT 1 FROM orvex.empresa_usuario u WHERE upper(u.USERNAME) = upper(session_user))
      OR EXISTS (SELECT 1 FROM orvex.empresa_usuario u
                  WHERE upper(u.USERNAME) = upper(session_user) AND u.CODIGO_EMPRESA = e.CODIGO_EMPRESA);

-- The user's missing rights (1 = lacks it); a user without a row has every right.
CREATE OR REPLACE FUNCTION public."orvex.pkg_orvex.get_no_insert"() RETURNS integer
  LANGUAGE sql STABLE AS $$
  SELECT COALESCE((SELECT NO_INSERT FROM orvex.direito_usuario WHERE upper(USERNAME) = upper(session_user)), 0) $$;
CREATE OR REPLACE FUNCTION public."orvex.pkg_orvex.get_no_update"() RETURNS integer
  LANGUAGE sql STABLE AS $$
  SELECT COALESCE((SELECT NO_UPDATE FROM orvex.direito_usuario WHERE upper(USERNAME) = upper(session_user)), 0) $$;
CREATE OR REPLACE FUNCTION public."orvex.pkg_orvex.get_no_delete"() RETURNS integer
  LANGUAGE sql STABLE AS $$
  SELECT COALESCE((SELECT NO_DELETE FROM orvex.direito_usuario WHERE upper(USERNAME) = upper(session_user)), 0) $$;
