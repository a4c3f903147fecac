-- Demo business: two companies collecting through ten banks, with clients,
-- titles, invoices and pending instructions for every account, so that each
-- writer and reader has data to work on. Fictitious names and documents
-- (with valid check digits). Plain INSERTs with explicit keys: the same file
-- runs on both engines. Dates are ISO literals. {PASTA_DEMO} stands for the
-- demo's folder on this machine: the loader puts the real one in its place.
--
-- Accounts that answer the real return files of the test fixtures (their
-- numbers, agencies and codes come from those files' records):
--   1  Banco do Brasil   agency 3344-8, account 1121-3, 7-digit convênio 1112245  001-brasil-a
--   2  Bradesco          agency 1467, account 19669-P, company code 4540691       237-bradesco-a
--   3  Itaú              agency 6799, account 27267-1                             341-itau-a
--   4  Santander         agency 4980, account 11105333, transmission code         033-santander-a
--   5  Caixa             agency 6799, beneficiary code / account 272671           104-caixa-a
--   6  Sicredi           account / cedente code 99999                            748-sicredi-a
--   8  Banco do Nordeste agency 9999, account 999-9                               004-nordeste-a
--   9  Fibra             company identification 000000000000 (credits account 11) 224-fibra-a
--   10 Daycoval          company code 49801110533315798292 (pledged collection)   707-daycoval-a
--   11 Bradesco          agency 6799, account 726711-0 (sends a guarantor)         237-bradesco-b
-- Accounts on CNAB 240 (layout index 0): 14 Banco do Brasil through the generic
-- cnab240 writer, 15 Sicoob through its own writer.
-- Account 16, Santander (agency 4980, account 13000123-4), has numeric nosso
-- números so that its batches generate (account 4's answer a return file's
-- letters).
-- and titles whose bank numbers are the nosso-números of those files.

-- ----------------------------------------------------------------------
-- Companies, settings, users

INSERT INTO orvex_fis.empresa (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, TIPO_PESSOA, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, CEP, LOGOTIPO) VALUES
  (1, 'Metalúrgica Horizonte Azul Ltda', 'Horizonte Azul', '17.346.182/0001-50', 'J', 'Rua das Acácias', '1500', 'Distrito Industrial', 'Contagem', 'MG', '32210-130', NULL),
  (2, 'Distribuidora Vale Verde Comércio de Alimentos Ltda', 'Vale Verde', '28.455.739/0001-07', 'J', 'Avenida Getúlio Vargas', '2200', 'Centro', 'Chapecó', 'SC', '89801-000', NULL);

INSERT INTO orvex_fis.filial (CODIGO_EMPRESA_FILIAL, CODIGO_EMPRESA) VALUES
  (1, 2);

INSERT INTO orvex.config_orvex (ID_CONFIG_ORVEX, APROVACAO_PAGAMENTO, CALCULO_MORA, CALCULO_MULTA) VALUES
  (1, 0, 'METODO_C', 'METODO_A');

INSERT INTO orvex.direito_usuario (USERNAME, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES
  ('COBRANCA', 0, 0, 0),
  ('ESTAGIARIO', 1, 1, 1);

INSERT INTO orvex.empresa_usuario (USERNAME, CODIGO_EMPRESA) VALUES
  ('COBRANCA', 1),
  ('COBRANCA', 2),
  ('ESTAGIARIO', 2);

INSERT INTO orvex_rh.funcionario (CODIGO_FUNCIONARIO, NOME, USERNAME, PERMITE_DESFAZER_REMESSA_BANC) VALUES
  (1, 'Renata Albuquerque Siqueira', 'COBRANCA', 1),
  (2, 'Thiago Menezes Prado', 'ESTAGIARIO', 0);

INSERT INTO orvex.processo_notificacao (ID_PROCESSO_NOTIFICACAO, DESCRICAO, REMETENTE_DEFAULT) VALUES
  (1, 'Envio de XML de NF-e ao banco', 'cobranca@horizonteazul.com.br'),
  (2, 'Aviso sem remetente', NULL);

INSERT INTO orvex.auto_texto (ID_AUTO_TEXTO, DESCRICAO, ASSUNTO, MENSAGEM, ID_PROCESSO_NOTIFICACAO) VALUES
  (1, 'XML das notas da remessa', 'Remessa de <DATA_REMESSA> - conta <CONTA_REMESSA> agência <AGENCIA_REMESSA>', 'Prezados,

Seguem os XML das notas fiscais da remessa de <DATA_REMESSA> (conta <CONTA_REMESSA>, agência <AGENCIA_REMESSA>).

Anexo: <LISTA_ANEXO>

Atenciosamente,
Departamento de Cobrança', 1),
  (2, 'Texto sem remetente', 'Remessa <DATA_REMESSA>', 'Anexo: <LISTA_ANEXO>', 2);

-- The demo's document server is the loopback one scripts/demo starts
-- (cobranca-edoc-fake, serving db/demo/nfe/).
INSERT INTO orvex_nfe.parametros (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, EDOC_USUARIO, EDOC_SENHA, EDOC_DELIMITADOR, EDOC_SERIE_SCAN, EDOC_MOTIVOS_CONTINGENCIA, IMPRESSORAS_EDOC, VERSAO_CTE_MODAL, SERVICO_CONTINGENCIA, QTD_DIAS_NOTIFICACAO) VALUES
  (1, '127.0.0.1', '18080', 'HORIZONTE', 'integracao', 'demo-senha-1', '|', '900', NULL, NULL, '3.00', 'SVC-AN', NULL),
  (2, '127.0.0.1', '18080', 'VALEVERDE', 'integracao', 'demo-senha-2', '|', '900', NULL, NULL, '3.00', 'SVC-RS', 30);

-- ----------------------------------------------------------------------
-- Banks, agencies, accounts

INSERT INTO orvex_fin.banco (CODIGO_BANCO, NOME, LAYOUT_ARQUIVO_REMESSA, REMESSA_COBRANCA_ELETRONICA, PREFIXO_REMESSA, EXTENSAO_REMESSA, RETORNO_COBRANCA_ELETRONICA, PREFIXO_RETORNO, EXTENSAO_RETORNO, SEQ_CONTA_CREDITO, COBRANCA_CAUCIONADA, RETORNO_DATA_BAIXA_TITULO, DIAS_CREDITO_CAUCIONADA, VALIDA_PREFIXO_EXT_RETORNO, UTILIZA_COBREBEMX, OBSERVACAO_BOLETO, SEQ_CONTA_PADRAO, DENSIDADE_GRAVACAO, VERSAO_LEIAUTE_ARQUIVO, VERSAO_LEIAUTE_LOTE) VALUES
  (1, 'Banco do Brasil S.A.', 'CNAB400', 'ex_gera_remessa_cobranca_brasil', 'CBR', 'REM', 'ex_importa_retorno_cobranca_brasil', 'CBR', 'RET', NULL, 0, 'C', 0, 0, 0, NULL, NULL, '01600', '083', '042'),
  (4, 'Banco do Nordeste do Brasil S.A.', 'CNAB400', 'ex_gera_remessa_cobranca_banconordeste', 'BNB', 'REM', 'ex_importa_retorno_cobranca_banconordeste', 'BNB', 'RET', NULL, 0, 'C', 0, 0, 0, NULL, NULL, '01600', '087', '045'),
  (33, 'Banco Santander (Brasil) S.A.', 'CNAB400', 'ex_gera_remessa_cobranca_santander', 'SANT', 'REM', 'ex_importa_retorno_cobranca_santander', 'SANT', 'RET', NULL, 0, 'C', 0, 0, 0, NULL, NULL, '01600', '040', '030'),
  (104, 'Caixa Econômica Federal', 'CNAB400', 'ex_gera_remessa_cobranca_caixav2', 'E<DIA><MES><NUMERADOR>', 'REM', 'ex_importa_retorno_cobranca_caixav2', 'R', 'RET', NULL, 0, 'C', 0, 0, 0, 'Referente à NF <numero nota>. Não receber após 30 dias do vencimento.', NULL, '01600', '101', '060'),
  (224, 'Banco Fibra S.A.', 'CNAB400', 'ex_gera_remessa_cobranca_fibra', 'FIBRA', 'REM', 'ex_importa_retorno_cobranca_fibra', 'FIBRA', 'RET', NULL, 0, 'C', 0, 0, 0, NULL, NULL, '01600', '087', '045'),
  (237, 'Banco Bradesco S.A.', 'CNAB400', 'ex_gera_remessa_cobranca_bradesco', 'CB<DIA><MES><NUMERADOR>', 'REM', 'ex_importa_retorno_cobranca_bradesco', 'CB', 'RET', NULL, 0, 'C', 0, 0, 0, NULL, NULL, '01600', '084', '042'),
  (341, 'Itaú Unibanco S.A.', 'CNAB400', 'ex_gera_remessa_cobranca_itau', 'ITAU', 'REM', 'ex_importa_retorno_cobranca_itau_jan00', 'ITAU', 'RET', NULL, 0, 'C', 0, 0, 0, NULL, NULL, '01600', '040', '030'),
  (707, 'Banco Daycoval S.A.', 'CNAB400', 'ex_gera_remessa_cobranca_daycoval', 'DAYC', 'REM', 'ex_importa_retorno_cobranca_daycoval', 'DAYC', 'RET', NULL, 0, 'C', 0, 0, 0, NULL, NULL, '01600', '087', '045'),
  (748, 'Banco Cooperativo Sicredi S.A.', 'CNAB400', 'ex_gera_remessa_cobranca_sicredi', '<NUMERADOR>', 'CRM', 'ex_importa_retorno_cobranca_sicredi', '', 'CRT', NULL, 0, 'C', 0, 0, 0, 'NF <numero nota> - Pedido <numero pedido> - Cliente <codigo cliente> - Repres. <codigo agente> - Abatimento R$ <valor abatimento>', NULL, '01600', '087', '045'),
  (756, 'Banco Cooperativo Sicoob S.A.', 'CNAB400', 'ex_gera_remessa_cobranca_sicoob', 'SICOOB', 'REM', 'ex_importa_retorno_cobranca_sicoob', 'SICOOB', 'RET', NULL, 0, 'C', 0, 0, 0, NULL, NULL, '01600', '081', '040');

INSERT INTO orvex_fin.agencia (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO_AGENCIA, NOME_AGENCIA, CNPJ_AGENCIA) VALUES
  (1, 1, '3344', '8', 'Contagem Industrial', '00.000.000/3344-80'),
  (2, 237, '1467', '3', 'Contagem Centro', '60.446.048/0146-14'),
  (3, 341, '6799', '0', 'Belo Horizonte Savassi', '60.701.900/0679-34'),
  (4, 33, '4980', '1', 'Betim', '90.400.926/0498-40'),
  (5, 104, '6799', '5', 'Contagem Eldorado', '00.360.405/0679-87'),
  (6, 748, '0101', '2', 'Cooperativa Oeste Catarinense', '01.381.850/0010-30'),
  (7, 756, '4321', '0', 'Cooperativa Chapecó', '02.938.342/0001-82'),
  (8, 4, '9999', '7', 'Fortaleza Aldeota', '07.337.860/0999-42'),
  (9, 224, '0001', '0', 'Matriz São Paulo', '58.416.348/0001-44'),
  (10, 707, '0001', '9', 'Matriz São Paulo', '62.623.454/0001-76'),
  (11, 237, '6799', '8', 'Chapecó Centro', '60.446.048/0679-04');

INSERT INTO orvex_fin.conta_corrente (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME_CONTA_CORRENTE, ATIVA, TIPO_REMESSA, NUMERACAO_REMESSA_ANUAL, LAYOUT_REMESSA, DIRETORIO_REMESSA_CONTA, REMESSA_COBRANCA_ELETRONICA, RETORNO_COBRANCA_ELETRONICA, LAYOUT_ARQUIVO_REMESSA, PREFIXO_REMESSA, EXTENSAO_REMESSA, PREFIXO_REMESSA_SEM_PONTO, IGNORAR_PREFIXO_REMESSA, IGNORAR_EXTENSAO_REMESSA, SEQ_CONTA_CREDITO, COBRANCA_CAUCIONADA, RETORNO_DATA_BAIXA_TITULO, DIAS_CREDITO_CAUCIONADA, VALIDA_PREFIXO_EXT_RETORNO, PREFIXO_RETORNO, EXTENSAO_RETORNO, UTILIZA_COBREBEMX, CODIGO_CEDENTE, DIGITO_CEDENTE, CODIGO_EMPRESA_BANCO, IDENTIFICACAO_EMPRESA_COBRANCA, POSTO_AGENCIA, PREFIXO_BOLETO, ACEITE_COBRANCA, USO_BANCO_COBRANCA, TIPO_CNPJ_REMESSA, DIAS_RECEB_APOS_VENCIMENTO, NOME_EMPRESA_MAE, NOME_BENEFICIARIO, IMPRIME_SACADOR_AVALISTA, SACADOR_AVALISTA, TIPO_PESSOA_AVALISTA, CPF_CNPJ_AVALISTA, EMAIL_NOTIFICACAO, GERAR_REMESSA_XML_NFE, ID_AUTO_TEXTO) VALUES
  (11, 2, 11, '726711', '0', 'Bradesco Chapecó - cobrança com sacador', 'S', 'SM', 0, 1, NULL, 'ex_gera_remessa_cobranca_bradesco_sacador', 'ex_importa_retorno_cobranca_bradesco', NULL, NULL, NULL, NULL, 0, 0, NULL, 0, NULL, 0, 0, NULL, NULL, 0, NULL, NULL, '4980111', NULL, NULL, '09', 'S', NULL, 'S', 0, 'Vale Verde Participações S.A.', 'Distribuidora Vale Verde', 1, 'Vale Verde Participações S.A.', 'J', '39.566.840/0001-51', NULL, 0, NULL),
  (1, 1, 1, '1121', '3', 'BB Contagem - carteira 17', 'S', 'SM', 1, 1, '{PASTA_DEMO}/remessa/bb', 'ex_gera_remessa_cobranca_brasil', 'ex_importa_retorno_cobranca_brasil', NULL, NULL, NULL, NULL, 0, 0, NULL, 0, NULL, 0, 0, 'CBR', 'RET', 0, NULL, NULL, '1112245', NULL, NULL, '1112245', 'N', NULL, NULL, 30, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL),
  (2, 1, 2, '19669', 'P', 'Bradesco Contagem - carteira 09', 'S', 'SM', 0, 1, NULL, 'ex_gera_remessa_cobranca_bradesco', 'ex_importa_retorno_cobranca_bradesco', NULL, 'CB<DIA><MES>', 'REM', 'CB', 0, 0, NULL, 0, NULL, 0, 0, 'CB', 'RET', 0, NULL, NULL, '4540691', NULL, NULL, '09', 'N', '', NULL, 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL),
  (3, 1, 3, '27267', '1', 'Itaú Savassi - carteira 109', 'S', 'SM', 0, 1, NULL, 'ex_gera_remessa_cobranca_itau', 'ex_importa_retorno_cobranca_itau_jan00', NULL, NULL, NULL, NULL, 0, 0, NULL, 0, NULL, 0, 0, NULL, NULL, 0, NULL, NULL, '27267', NULL, NULL, NULL, 'A', NULL, NULL, 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL),
  (4, 1, 4, '11105333', '3', 'Santander Betim', 'S', 'SM', 0, 1, NULL, 'ex_gera_remessa_cobranca_santander', 'ex_importa_retorno_cobranca_santander', NULL, NULL, NULL, NULL, 0, 0, NULL, 0, NULL, 0, 0, NULL, NULL, 0, NULL, NULL, '49801110533315798292', '4980.1110533.3157.98292', NULL, NULL, 'N', NULL, NULL, 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL),
  (5, 1, 5, '272671', '0', 'Caixa Eldorado - SIGCB', 'S', 'SM', 0, 1, NULL, 'ex_gera_remessa_cobranca_caixav2', 'ex_importa_retorno_cobranca_caixav2', NULL, NULL, NULL, NULL, 0, 0, NULL, 0, NULL, 0, 0, NULL, NULL, 0, '272671', '0', '272671', NULL, NULL, NULL, 'N', NULL, 'E', 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL),
  (6, 2, 6, '99999', '0', 'Sicredi Oeste - cobrança', 'S', 'SM', 0, 1, NULL, 'ex_gera_remessa_cobranca_sicredi', 'ex_importa_retorno_cobranca_sicredi', NULL, NULL, NULL, NULL, 0, 0, NULL, 0, NULL, 0, 0, NULL, NULL, 0, '99999', '5', '99999', NULL, '06', NULL, 'S', NULL, NULL, 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL),
  (7, 2, 7, '1234567', '4', 'Sicoob Chapecó', 'S', 'SM', 0, 1, NULL, 'ex_gera_remessa_cobranca_sicoob', 'ex_importa_retorno_cobranca_sicoob', NULL, NULL, NULL, NULL, 0, 0, NULL, 0, NULL, 0, 1, 'SICOOB', 'RET', 0, '123456', '7', '123456', NULL, NULL, NULL, 'N', NULL, NULL, 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL),
  (8, 2, 8, '999', '9', 'Nordeste Aldeota', 'S', 'SM', 0, 1, NULL, 'ex_gera_remessa_cobranca_banconordeste', 'ex_importa_retorno_cobranca_banconordeste', NULL, NULL, NULL, NULL, 0, 0, NULL, 0, NULL, 0, 0, NULL, NULL, 0, NULL, NULL, '9999000000999', NULL, NULL, NULL, 'N', NULL, NULL, 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL),
  (9, 2, 9, '1874', '2', 'Fibra - cobrança (crédito no Bradesco)', 'S', 'SM', 0, 1, NULL, 'ex_gera_remessa_cobranca_fibra', 'ex_importa_retorno_cobranca_fibra', NULL, NULL, NULL, NULL, 0, 0, 11, 0, NULL, 0, 0, NULL, NULL, 0, NULL, NULL, '4512', '000000000000', NULL, NULL, 'N', NULL, NULL, 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL),
  (10, 2, 10, '702233', '5', 'Daycoval - cobrança caucionada', 'S', 'SM', 0, 1, NULL, 'ex_gera_remessa_cobranca_daycoval', 'ex_importa_retorno_cobranca_daycoval', NULL, NULL, NULL, NULL, 0, 0, NULL, 1, NULL, 2, 0, NULL, NULL, 0, NULL, NULL, '49801110533315798292', NULL, NULL, NULL, 'N', NULL, NULL, 0, NULL, NULL, 0, NULL, NULL, NULL, 'cobranca@daycoval.exemplo.com.br;fidc@valeverde.exemplo.com.br', 1, 1),
  (12, 1, 3, '44501', '6', 'Itaú Savassi - registro online', 'S', 'PM', 0, 1, NULL, 'ex_gera_remessa_cobranca_itau', 'ex_importa_retorno_cobranca_itau_jan00', NULL, NULL, NULL, NULL, 0, 0, NULL, 0, NULL, 0, 0, NULL, NULL, 0, NULL, NULL, '44501', NULL, NULL, NULL, 'N', NULL, NULL, 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL),
  (13, 2, 1, '87020', '1', 'BB - conta encerrada', 'N', 'SM', 0, 1, NULL, 'ex_gera_remessa_cobranca_brasil_cbr641_7pos', 'ex_importa_retorno_cobranca_brasil', NULL, NULL, NULL, NULL, 0, 0, NULL, 0, NULL, 0, 0, NULL, NULL, 0, NULL, NULL, '2233445', NULL, NULL, NULL, 'N', NULL, NULL, 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL),
  (14, 2, 1, '55203', 'X', 'BB - CNAB 240', 'S', 'SM', 1, 0, NULL, 'ex_gera_remessa_cobranca_cnab240', 'ex_importa_retorno_cobranca_cnab240', 'CNAB240', NULL, NULL, NULL, 0, 0, NULL, 0, NULL, 0, 0, NULL, NULL, 0, NULL, NULL, '3128557', NULL, NULL, '3128557', 'N', NULL, NULL, 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL),
  (15, 2, 7, '7654321', '0', 'Sicoob Chapecó - CNAB 240', 'S', 'SM', 0, 0, NULL, 'ex_gera_remessa_cobranca_sicoob', 'ex_importa_retorno_cobranca_sicoob', 'CNAB240', NULL, NULL, NULL, 0, 0, NULL, 0, NULL, 0, 0, NULL, NULL, 0, '765432', '1', '765432', NULL, NULL, NULL, 'N', NULL, NULL, 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL),
  (16, 1, 4, '13000123', '4', 'Santander Betim - carteira 101', 'S', 'SM', 0, 1, NULL, 'ex_gera_remessa_cobranca_santander', 'ex_importa_retorno_cobranca_santander', NULL, NULL, NULL, NULL, 0, 0, NULL, 0, NULL, 0, 0, NULL, NULL, 0, NULL, NULL, '49800000130001234', '49800000130001234', NULL, NULL, 'N', NULL, NULL, 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL);

-- Default accounts of the banks (set once the accounts exist).
UPDATE orvex_fin.banco SET SEQ_CONTA_PADRAO = 1 WHERE CODIGO_BANCO = 1;
UPDATE orvex_fin.banco SET SEQ_CONTA_PADRAO = 2 WHERE CODIGO_BANCO = 237;
UPDATE orvex_fin.banco SET SEQ_CONTA_PADRAO = 3 WHERE CODIGO_BANCO = 341;
UPDATE orvex_fin.banco SET SEQ_CONTA_PADRAO = 4 WHERE CODIGO_BANCO = 33;
UPDATE orvex_fin.banco SET SEQ_CONTA_PADRAO = 5 WHERE CODIGO_BANCO = 104;
UPDATE orvex_fin.banco SET SEQ_CONTA_PADRAO = 6 WHERE CODIGO_BANCO = 748;
UPDATE orvex_fin.banco SET SEQ_CONTA_PADRAO = 7 WHERE CODIGO_BANCO = 756;
UPDATE orvex_fin.banco SET SEQ_CONTA_PADRAO = 8 WHERE CODIGO_BANCO = 4;
UPDATE orvex_fin.banco SET SEQ_CONTA_PADRAO = 9 WHERE CODIGO_BANCO = 224;
UPDATE orvex_fin.banco SET SEQ_CONTA_PADRAO = 10 WHERE CODIGO_BANCO = 707;

INSERT INTO orvex_fin.historico_bancario (CODIGO_HISTORICO, DESCRICAO, CODIGO_ESPECIE_MOVIMENTO) VALUES
  (101, 'Recebimento de cobrança bancária', 'CR'),
  (102, 'Recebimento em conta de liquidação', 'CRL');

INSERT INTO orvex_fin.conta_corrente_retorno (SEQUENCIAL_CONTA_CORRENTE, CARTEIRA_BANCO, SEQUENCIAL_CONTA_LIQUIDACAO, CODIGO_HISTORICO, CODIGO_TIPO_BAIXA, CODIGO_CARTEIRA) VALUES
  (8, 0, 11, 102, 2, 8);

-- ----------------------------------------------------------------------
-- Instruction types and their codes per bank

INSERT INTO orvex_fin.instrucao_cobranca (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, GERA_REMESSA, TIPO_COMPLEMENTO, CAMPO_MODIFICACAO, ATUALIZA_TITULO, TIPO_MODIFICACAO, OCORRENCIA_PLUGBOLETO) VALUES
  (1, 'Entrada de título', 1, NULL, NULL, 0, NULL, 99),
  (2, 'Pedido de baixa', 1, NULL, NULL, 0, NULL, 98),
  (4, 'Concessão de abatimento', 1, 'N', 'A', 1, 'A', 2),
  (5, 'Cancelamento de abatimento', 1, 'N', NULL, 0, NULL, NULL),
  (6, 'Alteração de vencimento', 1, 'D', NULL, 1, 'U', 0),
  (7, 'Alteração do valor nominal', 1, 'N', NULL, 1, 'U', 1),
  (9, 'Protestar', 1, NULL, NULL, 0, NULL, NULL),
  (10, 'Sustar protesto e baixar', 1, NULL, NULL, 0, NULL, NULL),
  (11, 'Não protestar', 1, NULL, NULL, 0, NULL, NULL),
  (51, 'Entrada confirmada', 0, NULL, NULL, 0, NULL, NULL),
  (52, 'Entrada rejeitada', 0, NULL, NULL, 0, NULL, NULL),
  (53, 'Liquidação', 0, NULL, NULL, 0, NULL, NULL),
  (54, 'Baixa confirmada', 0, NULL, NULL, 0, NULL, NULL),
  (55, 'Abatimento concedido', 0, NULL, NULL, 0, NULL, NULL),
  (56, 'Vencimento alterado', 0, NULL, NULL, 0, NULL, NULL),
  (57, 'Liquidação em cartório', 0, NULL, NULL, 0, NULL, NULL),
  (58, 'Título protestado', 0, NULL, NULL, 0, NULL, NULL),
  (59, 'Instrução rejeitada', 0, NULL, NULL, 0, NULL, NULL),
  (60, 'Tarifa de cobrança', 0, NULL, NULL, 0, NULL, NULL),
  (61, 'Liquidação após baixa', 0, NULL, NULL, 0, NULL, NULL);

INSERT INTO orvex_fin.instrucao_banco (ID_INSTRUCAO_BANCO, CODIGO_BANCO, CODIGO_INSTRUCAO_COBRANCA, CODIGO_INSTRUCAO, NAO_ENVIAR, AGUARDA_CONFIRMACAO_ENTRADA, INSTRUCAO_CONFIRMACAO_ENTRADA, LIQUIDA_TITULO, RETORNA_TIT_CARTEIRA_COBRANCA, TIPO_COBRANCA1, TIPO_COBRANCA2) VALUES
  (1, 1, 1, 1, 0, 0, NULL, 0, 0, NULL, NULL),
  (2, 1, 2, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (3, 1, 4, 4, 0, 0, NULL, 0, 0, NULL, NULL),
  (4, 1, 5, 5, 0, 0, NULL, 0, 0, NULL, NULL),
  (5, 1, 6, 6, 0, 0, NULL, 0, 0, NULL, NULL),
  (6, 1, 7, 22, 0, 0, NULL, 0, 0, NULL, NULL),
  (7, 1, 9, 9, 0, 0, NULL, 0, 0, NULL, NULL),
  (8, 1, 10, 10, 0, 0, NULL, 0, 0, NULL, NULL),
  (9, 1, 11, 7, 0, 0, NULL, 0, 0, NULL, NULL),
  (10, 1, 51, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (11, 1, 52, 3, 0, 0, NULL, 0, 0, NULL, NULL),
  (12, 1, 53, 5, 0, 0, NULL, 1, 0, NULL, NULL),
  (13, 1, 53, 6, 0, 0, NULL, 1, 0, NULL, NULL),
  (14, 1, 53, 7, 0, 0, NULL, 1, 0, NULL, NULL),
  (15, 1, 53, 8, 0, 0, NULL, 1, 0, NULL, NULL),
  (16, 1, 54, 9, 0, 0, NULL, 0, 0, NULL, NULL),
  (17, 1, 54, 10, 0, 0, NULL, 0, 0, NULL, NULL),
  (18, 1, 55, 12, 0, 0, NULL, 0, 0, NULL, NULL),
  (19, 1, 56, 14, 0, 0, NULL, 0, 0, NULL, NULL),
  (20, 1, 57, 15, 0, 0, NULL, 1, 0, NULL, NULL),
  (21, 4, 1, 1, 0, 0, NULL, 0, 0, NULL, NULL),
  (22, 4, 2, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (23, 4, 4, 4, 0, 0, NULL, 0, 0, NULL, NULL),
  (24, 4, 5, 5, 0, 0, NULL, 0, 0, NULL, NULL),
  (25, 4, 6, 6, 0, 0, NULL, 0, 0, NULL, NULL),
  (26, 4, 7, 7, 0, 0, NULL, 0, 0, NULL, NULL),
  (27, 4, 9, 9, 0, 0, NULL, 0, 0, NULL, NULL),
  (28, 4, 10, 18, 0, 0, NULL, 0, 0, NULL, NULL),
  (29, 4, 11, 10, 0, 0, NULL, 0, 0, NULL, NULL),
  (30, 4, 51, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (31, 4, 52, 3, 0, 0, NULL, 0, 0, NULL, NULL),
  (32, 4, 53, 6, 0, 0, NULL, 1, 0, NULL, NULL),
  (33, 4, 53, 7, 0, 0, NULL, 1, 0, NULL, NULL),
  (34, 4, 53, 8, 0, 0, NULL, 1, 0, NULL, NULL),
  (35, 4, 54, 9, 0, 0, NULL, 0, 0, NULL, NULL),
  (36, 4, 54, 10, 0, 0, NULL, 0, 0, NULL, NULL),
  (37, 4, 55, 12, 0, 0, NULL, 0, 0, NULL, NULL),
  (38, 4, 56, 14, 0, 0, NULL, 0, 0, NULL, NULL),
  (39, 33, 1, 1, 0, 0, NULL, 0, 0, NULL, NULL),
  (40, 33, 2, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (41, 33, 4, 4, 0, 0, NULL, 0, 0, NULL, NULL),
  (42, 33, 5, 5, 0, 0, NULL, 0, 0, NULL, NULL),
  (43, 33, 6, 6, 0, 0, NULL, 0, 0, NULL, NULL),
  (44, 33, 7, 7, 0, 0, NULL, 0, 0, NULL, NULL),
  (45, 33, 9, 9, 0, 0, NULL, 0, 0, NULL, NULL),
  (46, 33, 10, 18, 0, 0, NULL, 0, 0, NULL, NULL),
  (47, 33, 11, 10, 0, 0, NULL, 0, 0, NULL, NULL),
  (48, 33, 51, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (49, 33, 52, 3, 0, 0, NULL, 0, 0, NULL, NULL),
  (50, 33, 53, 6, 0, 0, NULL, 1, 0, NULL, NULL),
  (51, 33, 53, 7, 0, 0, NULL, 1, 0, NULL, NULL),
  (52, 33, 53, 8, 0, 0, NULL, 1, 0, NULL, NULL),
  (53, 33, 54, 9, 0, 0, NULL, 0, 0, NULL, NULL),
  (54, 33, 54, 10, 0, 0, NULL, 0, 0, NULL, NULL),
  (55, 33, 55, 12, 0, 0, NULL, 0, 0, NULL, NULL),
  (56, 33, 56, 14, 0, 0, NULL, 0, 0, NULL, NULL),
  (57, 33, 57, 16, 0, 0, NULL, 1, 0, NULL, NULL),
  (58, 33, 61, 17, 0, 0, NULL, 1, 0, NULL, NULL),
  (59, 104, 1, 1, 0, 0, NULL, 0, 0, NULL, NULL),
  (60, 104, 2, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (61, 104, 4, 3, 0, 0, NULL, 0, 0, NULL, NULL),
  (62, 104, 5, 4, 0, 0, NULL, 0, 0, NULL, NULL),
  (63, 104, 6, 5, 0, 0, NULL, 0, 0, NULL, NULL),
  (64, 104, 7, 11, 0, 0, NULL, 0, 0, NULL, NULL),
  (65, 104, 9, 9, 0, 0, NULL, 0, 0, NULL, NULL),
  (66, 104, 10, 10, 0, 0, NULL, 0, 0, NULL, NULL),
  (67, 104, 11, 8, 0, 0, NULL, 0, 0, NULL, NULL),
  (68, 104, 51, 1, 0, 0, NULL, 0, 0, NULL, NULL),
  (69, 104, 54, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (70, 104, 52, 3, 0, 0, NULL, 0, 0, NULL, NULL),
  (71, 104, 53, 21, 0, 0, NULL, 1, 0, NULL, NULL),
  (72, 104, 57, 22, 0, 0, NULL, 1, 0, NULL, NULL),
  (73, 104, 58, 23, 0, 0, NULL, 0, 0, NULL, NULL),
  (74, 104, 55, 24, 0, 0, NULL, 0, 0, NULL, NULL),
  (75, 104, 56, 26, 0, 0, NULL, 0, 0, NULL, NULL),
  (76, 224, 1, 1, 0, 0, NULL, 0, 0, NULL, NULL),
  (77, 224, 2, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (78, 224, 4, 4, 0, 0, NULL, 0, 0, NULL, NULL),
  (79, 224, 5, 5, 0, 0, NULL, 0, 0, NULL, NULL),
  (80, 224, 6, 6, 0, 0, NULL, 0, 0, NULL, NULL),
  (81, 224, 7, 7, 0, 0, NULL, 0, 0, NULL, NULL),
  (82, 224, 9, 9, 0, 0, NULL, 0, 0, NULL, NULL),
  (83, 224, 10, 18, 0, 0, NULL, 0, 0, NULL, NULL),
  (84, 224, 11, 10, 0, 0, NULL, 0, 0, NULL, NULL),
  (85, 224, 51, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (86, 224, 52, 3, 0, 0, NULL, 0, 0, NULL, NULL),
  (87, 224, 53, 6, 0, 0, NULL, 1, 0, NULL, NULL),
  (88, 224, 57, 8, 0, 0, NULL, 1, 0, NULL, NULL),
  (89, 224, 54, 9, 0, 0, NULL, 0, 0, NULL, NULL),
  (90, 224, 54, 10, 0, 0, NULL, 0, 0, NULL, NULL),
  (91, 224, 55, 12, 0, 0, NULL, 0, 0, NULL, NULL),
  (92, 224, 56, 14, 0, 0, NULL, 0, 0, NULL, NULL),
  (93, 237, 1, 1, 0, 0, NULL, 0, 0, NULL, NULL),
  (94, 237, 2, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (95, 237, 4, 4, 0, 1, 51, 0, 0, NULL, NULL),
  (96, 237, 5, 5, 0, 0, NULL, 0, 0, NULL, NULL),
  (97, 237, 6, 6, 0, 0, NULL, 0, 0, NULL, NULL),
  (98, 237, 7, 7, 0, 0, NULL, 0, 0, NULL, NULL),
  (99, 237, 9, 9, 0, 0, NULL, 0, 0, NULL, NULL),
  (100, 237, 10, 18, 0, 0, NULL, 0, 0, NULL, NULL),
  (101, 237, 11, 10, 0, 0, NULL, 0, 0, NULL, NULL),
  (102, 237, 51, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (103, 237, 52, 3, 0, 0, NULL, 0, 0, NULL, NULL),
  (104, 237, 53, 6, 0, 0, NULL, 1, 0, NULL, NULL),
  (105, 237, 54, 9, 0, 0, NULL, 0, 0, NULL, NULL),
  (106, 237, 54, 10, 0, 0, NULL, 0, 0, NULL, NULL),
  (107, 237, 55, 12, 0, 0, NULL, 0, 0, NULL, NULL),
  (108, 237, 56, 14, 0, 0, NULL, 0, 0, NULL, NULL),
  (109, 237, 57, 15, 0, 0, NULL, 1, 0, NULL, NULL),
  (110, 237, 61, 17, 0, 0, NULL, 1, 0, NULL, NULL),
  (111, 237, 58, 23, 0, 0, NULL, 0, 0, NULL, NULL),
  (112, 237, 60, 28, 0, 0, NULL, 0, 0, NULL, NULL),
  (113, 341, 1, 1, 0, 0, NULL, 0, 0, NULL, NULL),
  (114, 341, 2, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (115, 341, 4, 4, 0, 0, NULL, 0, 0, NULL, NULL),
  (116, 341, 5, 5, 0, 0, NULL, 0, 0, NULL, NULL),
  (117, 341, 6, 6, 0, 0, NULL, 0, 0, NULL, NULL),
  (118, 341, 7, 7, 0, 0, NULL, 0, 0, NULL, NULL),
  (119, 341, 9, 9, 0, 0, NULL, 0, 0, NULL, NULL),
  (120, 341, 10, 18, 0, 0, NULL, 0, 1, NULL, NULL),
  (121, 341, 11, 10, 0, 0, NULL, 0, 0, NULL, NULL),
  (122, 341, 51, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (123, 341, 52, 3, 0, 0, NULL, 0, 0, NULL, NULL),
  (124, 341, 53, 6, 0, 0, NULL, 1, 0, NULL, NULL),
  (125, 341, 61, 8, 0, 0, NULL, 1, 0, NULL, NULL),
  (126, 341, 54, 9, 0, 0, NULL, 0, 0, NULL, NULL),
  (127, 341, 54, 10, 0, 0, NULL, 0, 0, NULL, NULL),
  (128, 341, 55, 12, 0, 0, NULL, 0, 0, NULL, NULL),
  (129, 341, 56, 14, 0, 0, NULL, 0, 0, NULL, NULL),
  (130, 341, 57, 15, 0, 0, NULL, 1, 0, NULL, NULL),
  (131, 341, 59, 16, 0, 0, NULL, 0, 0, NULL, NULL),
  (132, 707, 1, 1, 0, 0, NULL, 0, 0, NULL, NULL),
  (133, 707, 2, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (134, 707, 4, 4, 0, 0, NULL, 0, 0, NULL, NULL),
  (135, 707, 5, 5, 0, 0, NULL, 0, 0, NULL, NULL),
  (136, 707, 6, 6, 0, 0, NULL, 0, 0, NULL, NULL),
  (137, 707, 7, 7, 0, 0, NULL, 0, 0, NULL, NULL),
  (138, 707, 9, 9, 0, 0, NULL, 0, 0, NULL, NULL),
  (139, 707, 10, 18, 0, 0, NULL, 0, 0, NULL, NULL),
  (140, 707, 11, 10, 0, 0, NULL, 0, 0, NULL, NULL),
  (141, 707, 51, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (142, 707, 52, 3, 0, 0, NULL, 0, 0, NULL, NULL),
  (143, 707, 53, 6, 0, 0, NULL, 1, 0, NULL, NULL),
  (144, 707, 57, 8, 0, 0, NULL, 1, 0, NULL, NULL),
  (145, 707, 54, 9, 0, 0, NULL, 0, 0, NULL, NULL),
  (146, 707, 54, 10, 0, 0, NULL, 0, 0, NULL, NULL),
  (147, 707, 55, 12, 0, 0, NULL, 0, 0, NULL, NULL),
  (148, 707, 56, 14, 0, 0, NULL, 0, 0, NULL, NULL),
  (149, 748, 1, 1, 0, 0, NULL, 0, 0, NULL, NULL),
  (150, 748, 2, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (151, 748, 4, 4, 0, 0, NULL, 0, 0, NULL, NULL),
  (152, 748, 5, 5, 1, 0, NULL, 0, 0, NULL, NULL),
  (153, 748, 6, 6, 0, 0, NULL, 0, 0, NULL, NULL),
  (154, 748, 9, 9, 0, 0, NULL, 0, 0, NULL, NULL),
  (155, 748, 10, 18, 0, 0, NULL, 0, 0, NULL, NULL),
  (156, 748, 11, 11, 0, 0, NULL, 0, 0, NULL, NULL),
  (157, 748, 51, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (158, 748, 52, 3, 0, 0, NULL, 0, 0, NULL, NULL),
  (159, 748, 53, 6, 0, 0, NULL, 1, 0, NULL, NULL),
  (160, 748, 54, 9, 0, 0, NULL, 0, 0, NULL, NULL),
  (161, 748, 54, 10, 0, 0, NULL, 0, 0, NULL, NULL),
  (162, 748, 55, 12, 0, 0, NULL, 0, 0, NULL, NULL),
  (163, 748, 56, 14, 0, 0, NULL, 0, 0, NULL, NULL),
  (164, 748, 57, 15, 0, 0, NULL, 1, 0, NULL, NULL),
  (165, 748, 60, 28, 0, 0, NULL, 0, 0, NULL, NULL),
  (166, 756, 1, 1, 0, 0, NULL, 0, 0, NULL, NULL),
  (167, 756, 2, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (168, 756, 4, 4, 0, 0, NULL, 0, 0, NULL, NULL),
  (169, 756, 5, 5, 0, 0, NULL, 0, 0, NULL, NULL),
  (170, 756, 6, 6, 0, 0, NULL, 0, 0, NULL, NULL),
  (171, 756, 7, 7, 0, 0, NULL, 0, 0, NULL, NULL),
  (172, 756, 9, 9, 0, 0, NULL, 0, 0, NULL, NULL),
  (173, 756, 10, 10, 0, 0, NULL, 0, 0, NULL, NULL),
  (174, 756, 11, 11, 0, 0, NULL, 0, 0, NULL, NULL),
  (175, 756, 51, 2, 0, 0, NULL, 0, 0, NULL, NULL),
  (176, 756, 52, 3, 0, 0, NULL, 0, 0, NULL, NULL),
  (177, 756, 53, 5, 0, 0, NULL, 1, 0, NULL, NULL),
  (178, 756, 53, 6, 0, 0, NULL, 1, 0, NULL, NULL),
  (179, 756, 54, 9, 0, 0, NULL, 0, 0, NULL, NULL),
  (180, 756, 54, 10, 0, 0, NULL, 0, 0, NULL, NULL),
  (181, 756, 55, 12, 0, 0, NULL, 0, 0, NULL, NULL),
  (182, 756, 56, 14, 0, 0, NULL, 0, 0, NULL, NULL),
  (183, 756, 57, 15, 0, 0, NULL, 1, 0, NULL, NULL);

-- ----------------------------------------------------------------------
-- Carteiras, collection kinds, title species

INSERT INTO orvex_fin.carteira (CODIGO_CARTEIRA, DESCRICAO, CARTEIRA_REMESSA, CARTEIRA_IMPRESSAO, VARIACAO, INSTRUCAO_1, INSTRUCAO_2, ESPECIE_BOLETO, TIPO_COBRANCA, IMPRIME_BOLETO, DIAS_PROTESTO, DIAS_DEVOLUCAO) VALUES
  (1, 'BB 17/019 simples - empresa emite', '17', '17', '019', '00', '00', 'DM', 0, 1, 0, 30),
  (2, 'Bradesco 09 - empresa emite', '09', '09', NULL, '06', '00', 'DM', 0, 1, 5, 60),
  (3, 'Itaú 109 - banco emite', '109', '109', NULL, '09', '00', 'DM', 0, 0, 0, 0),
  (4, 'Santander 101 rápida com registro', '5', '101', NULL, '06', '00', 'DM', 0, 1, 10, 45),
  (5, 'Caixa RG - beneficiário emite', '1', '14', NULL, '02', '00', 'DM', 0, 1, 0, 30),
  (6, 'Sicredi A simples', 'A', 'A', NULL, '06', '00', 'DMI', 0, 1, 3, 60),
  (7, 'Sicoob 1/01 simples', '1', '1', '01', '00', '00', 'DM', 0, 1, 0, 30),
  (8, 'Nordeste 21 - banco emite', '', '21', NULL, '00', '00', 'DM', 0, 0, 0, 0),
  (9, 'Fibra 1 caucionada', '1', '1', NULL, '00', '00', 'DM', 1, 0, 0, 0),
  (10, 'Daycoval 3 descontada', '3', '3', '000', '00', '00', 'DM', 2, 1, 0, 0),
  (11, 'Bradesco 09 vinculada - sacador', '09', '09', NULL, '01', '00', 'DS', 4, 1, 0, 30),
  (12, 'Itaú 112 - empresa emite', '112', '112', NULL, '00', '00', 'NP', 0, 1, 0, 0),
  (13, 'BB 31 descontada (CNAB 240)', '31', '31', '019', '00', '00', 'DM', 2, 1, 0, 30);

INSERT INTO orvex_fin.especie_cobranca (ID_ESPECIE_COBRANCA, DESCRICAO, IMPRESSAO_VENCIMENTO_FAT, COBRANCA_REGISTRADA, CODIGO_CARTEIRA) VALUES
  (1, 'Boleto Banco do Brasil', 'A', 1, 1),
  (2, 'Boleto Bradesco', 'A', 1, 2),
  (3, 'Cobrança Itaú (banco emite)', 'A', 1, 3),
  (4, 'Boleto Santander', 'O', 1, 4),
  (5, 'Boleto Caixa', 'A', 1, 5),
  (6, 'Boleto Sicredi', 'A', 1, 6),
  (7, 'Boleto Sicoob', 'A', 1, 7),
  (8, 'Cobrança Nordeste (banco emite)', 'A', 1, 8),
  (9, 'Cobrança Fibra caucionada', 'A', 1, 9),
  (10, 'Cobrança Daycoval descontada', 'A', 1, 10),
  (11, 'Boleto Bradesco com sacador', 'A', 1, 11),
  (12, 'Boleto Itaú (empresa emite)', 'O', 0, 12),
  (13, 'Boleto BB CNAB 240', 'A', 1, 13),
  (14, 'Carteira própria (sem banco)', 'A', 0, NULL);

INSERT INTO orvex_fin.especie_titulo (CODIGO_ESPECIE, DESCRICAO, REMESSA_BANCARIA) VALUES
  ('DM', 'Duplicata mercantil', 1),
  ('DS', 'Duplicata de serviço', 1),
  ('NP', 'Nota promissória', 1),
  ('CH', 'Cheque', 0);

-- ----------------------------------------------------------------------
-- Cities, postal codes, clients, parties

INSERT INTO orvex_fin.cidade (CODIGO_CIDADE, NOME_CIDADE, UF) VALUES
  (3118601, 'Contagem', 'MG'),
  (3106200, 'Belo Horizonte', 'MG'),
  (3550308, 'São Paulo', 'SP'),
  (4204202, 'Chapecó', 'SC'),
  (4314902, 'Porto Alegre', 'RS'),
  (2304400, 'Fortaleza', 'CE'),
  (3304557, 'Rio de Janeiro', 'RJ');

INSERT INTO orvex_fin.cep (CEP, CODIGO_CIDADE) VALUES
  ('32210130', 3118601),
  ('32041000', 3118601),
  ('30140071', 3106200),
  ('01310100', 3550308),
  ('89801000', 4204202),
  ('89802112', 4204202),
  ('90010150', 4314902),
  ('60150160', 2304400),
  ('20040002', 3304557);

INSERT INTO orvex_fin.cliente (CODIGO_CLIENTE, RAZAO_SOCIAL, TIPO_PESSOA, CNPJ_CPF, ENDERECO, NUMERO, BAIRRO, CEP, UF, FONE, EMAIL, ENDERECO_COBRANCA, NUMERO_COBRANCA, BAIRRO_COBRANCA, CIDADE_COBRANCA, UF_COBRANCA, CEP_COBRANCA, FONE_COBRANCA) VALUES
  (101, 'Ferragens São Jorge Ltda', 'J', '45.892.136/0001-91', 'Avenida João César de Oliveira', '3400', 'Eldorado', '32041-000', 'MG', '(31) 3352-1020', 'financeiro@ferragenssaojorge.exemplo.com.br', NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (102, 'Construtora Pedra Branca S.A.', 'J', '67.230.415/0001-22', 'Rua da Bahia', '1148', 'Centro', '30140-071', 'MG', '(31) 3214-5500', NULL, 'Avenida Paulista', '1578', 'Bela Vista', 'São Paulo', 'SP', '01310-100', '(11) 3171-2200'),
  (103, 'Mariana Costa Figueiredo', 'F', '529.982.247-25', 'Rua dos Andradas', '950', 'Centro Histórico', '90010-150', 'RS', '(51) 99874-1203', 'mariana.figueiredo@exemplo.com.br', NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (104, 'Supermercados Oeste Forte Ltda', 'J', '81.357.246/0001-17', 'Rua Marechal Deodoro', '455', 'Centro', '89802-112', 'SC', '(49) 3322-8090', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (105, 'José Antônio DÁvila', 'F', 'CPF 390.533.447-05', 'Avenida Santos Dumont', '1789', 'Aldeota', '60150-160', 'CE', '(85) 3261-4477', NULL, 'Rua Barão do Rio Branco', '1071', 'Centro', 'Fortaleza', 'CE', '60025-061', '(85) 3231-0099'),
  (106, 'Padaria e Confeitaria Bom Grão Eireli', 'J', '04.921.687/0001-59', 'Avenida Rio Branco', '156', 'Centro', '20040-002', 'RJ', '(21) 2262-3344', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (107, 'Cooperativa Agroindustrial Alvorada', 'J', '16.039.825/0001-50', 'Rodovia SC-480', 'S/N', 'Zona Rural', '89801-000', 'SC', '(49) 3361-0000', NULL, 'Caixa Postal 118', '', 'Centro', NULL, 'SC', '89801-970', NULL),
  (108, 'Associação Beneficente Luz do Vale', 'E', '12345', 'Rua das Palmeiras', '77', 'Jardim', '32210-130', 'MG', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);

INSERT INTO orvex_ven.entidade (ID_ENTIDADE, NOME, CPF_CNPJ, ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF) VALUES
  (1, 'Vale Verde Participações S.A.', '39566840000151', 'Rua Nereu Ramos', '75', 'Centro', '89801023', 'Chapecó', 'SC'),
  (2, 'Metalúrgica Horizonte Azul Ltda', '17346182000150', 'Rua das Acácias', '1500', 'Distrito Industrial', '32210130', 'Contagem', 'MG');

INSERT INTO orvex_ven.representante (CODIGO_REPRESENTANTE, NOME) VALUES
  (11, 'Carlos Eduardo Fonseca Representações'),
  (12, 'Luciana Prates Vendas');

-- ----------------------------------------------------------------------
-- Financial parameters

INSERT INTO orvex_fin.parametros (CODIGO_EMPRESA, BANCO_PADRAO, DIRETORIO_REMESSA, CODIGO_INSTRUCAO_BAIXA_BANCO, CODIGO_HISTORICO, CODIGO_TIPO_BAIXA, CONTA_ACRESCIMO1, CONTA_DESCONTO1, TIPO_DESCONTO_COBRANCA, INSTRUCAO_ABATIMENTO_COBRANCA) VALUES
  (1, 237, '{PASTA_DEMO}/remessa', 2, 101, 1, 310105, 410102, 'I', 4),
  (2, 748, '{PASTA_DEMO}/remessa', 2, 101, 1, 310105, 410102, 'D', NULL);

INSERT INTO orvex_fin.bordero (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, DATA_BORDERO) VALUES
  (501, 1, '2025-03-03'),
  (502, 2, '2025-03-05');

-- ----------------------------------------------------------------------
-- Orders, manifests, invoices, NF-e

INSERT INTO orvex_ven.pedido (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, DATA_PEDIDO) VALUES
  (701, 45120, 1, 101, '2025-02-20'),
  (702, 45121, 1, 102, '2025-02-21'),
  (703, 45122, 1, 103, '2025-02-24'),
  (704, 9101, 2, 104, '2025-02-25'),
  (705, 9102, 2, 107, '2025-02-26'),
  (706, 9103, 2, 106, '2025-02-27');

INSERT INTO orvex_ven.romaneio (SEQUENCIAL_ROMANEIO, DATA_BAIXA) VALUES
  (801, '2025-03-01'),
  (802, NULL);

INSERT INTO orvex_ven.item_romaneio (SEQUENCIAL_ITEM_ROMANEIO, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO) VALUES
  (8011, 801, 701),
  (8012, 801, 704),
  (8021, 802, 702);

INSERT INTO orvex_mat.nota_saida (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, DATA_EMISSAO, VALOR_TOTAL, SITUACAO, SEQUENCIAL_PEDIDO, CODIGO_CLIENTE) VALUES
  (601, 1, 12001, '1', '2025-02-28', 4850.0, 'N', 701, 101),
  (602, 1, 12002, '1', '2025-02-28', 12600.0, 'N', 702, 102),
  (603, 1, 12003, '1', '2025-03-01', 980.4, 'N', 703, 103),
  (604, 2, 3301, '2', '2025-03-02', 7320.0, 'N', 704, 104),
  (605, 2, 3302, '2', '2025-03-02', 15400.0, 'N', 705, 107),
  (606, 2, 3303, '2', '2025-03-03', 2210.0, 'C', 706, 106),
  (607, 1, 12004, '1', '2025-03-03', 3150.0, 'N', 702, 102),
  (608, 2, 3304, '2', '2025-03-04', 1890.0, 'N', NULL, 104);

INSERT INTO orvex_mat.nota_entrada (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, NUMERO_NOTA, DATA_ENTRADA, ORIGEM) VALUES
  (901, 2, 3401, '2025-03-10', 'D');

INSERT INTO orvex_mat.nota_entrada_documentos (ID_NOTA_ENTRADA_DOCUMENTO, SEQUENCIAL_NOTA_ENTRADA, NOTA_SAIDA_RELACIONADA) VALUES
  (9011, 901, 604);

INSERT INTO orvex_ven.boletim_ocorrencia_dev (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_ENTRADA) VALUES
  (951, 704, 901);

INSERT INTO orvex_nfe.nota_fiscal (SEQUENCIAL_NOTA_FISCAL, CODIGO_EMPRESA, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_NOTA_ENTRADA, NUMERO_DOCUMENTO, SERIE, CHAVE_ACESSO, SITUACAO, FORMA_EMISSAO, DATA_EMISSAO) VALUES
  (1001, 1, 601, NULL, 12001, '1', '31250217346182000150550010000120011100120010', 'A', 1, '2025-02-28'),
  (1002, 1, 602, NULL, 12002, '1', '31250217346182000150550010000120021100120026', 'A', 1, '2025-02-28'),
  (1003, 1, 603, NULL, 12003, '1', '31250317346182000150550010000120031100120035', 'A', 1, '2025-03-01'),
  (1004, 2, 604, NULL, 3301, '2', '42250328455739000107550020000033011100033011', 'A', 1, '2025-03-02'),
  (1005, 2, 605, NULL, 3302, '2', '42250328455739000107550020000033021100033027', 'A', 1, '2025-03-02'),
  (1006, 2, 606, NULL, 3303, '2', '42250328455739000107550020000033031100033032', 'C', 1, '2025-03-03'),
  (1007, 1, 607, NULL, 12004, '1', '31250317346182000150550010000120041100120040', 'A', 1, '2025-03-03'),
  (1008, 2, 608, NULL, 3304, '2', '42250328455739000107550020000033041100033048', 'P', 1, '2025-03-04'),
  (1100, 2, NULL, 901, 3401, '2', '42250328455739000107550020000034011100034013', 'A', 1, '2025-03-10');

-- ----------------------------------------------------------------------
-- Titles

INSERT INTO orvex_fin.titulo_receber (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, ID_INTEGRACAO_PLUGBOLETO, DATA_EMISSAO, VALOR, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, NUMERO_TITULO_BANCO, NOSSO_NUMERO_BCOCORRESPONDENTE, HOMOLOGACAO, DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, ID_ESPECIE_COBRANCA, CODIGO_ESPECIE, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SITUACAO_APROVACAO, DATA_BAIXA, CODIGO_BANCO, BANCO_CORRESPONDENTE, CODIGO_INDICE, SEQUENCIAL_CONTA_CORRENTE, SEQ_CONTA_CORRESPONDENTE, SEQUENCIAL_BORDERO, TIPO_REMESSA, MORA_DIARIA, MULTA, DESCONTO, DATA_DESCONTO, ABATIMENTO, OBSERVACAO, IDENTIFICADOR_TITULO_BANCO) VALUES
  (1001, '12001-1', NULL, '2015-08-01', 25.0, 1, 1, '11122450000000290', NULL, 0, '2015-09-08', '2015-09-08', 1, 'DM', 101, 11, NULL, NULL, 1, NULL, 1, 1, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1002, '12001-2', NULL, '2025-02-28', 2425.0, 1, 1, '11122450000000301', NULL, 0, '2025-03-30', '2025-03-30', 1, 'DM', 101, 11, NULL, NULL, 1, NULL, 1, 1, NULL, NULL, NULL, 0.033, 2.0, 3.0, '2025-03-20', 0, 'Pedido 45120 - entrega parcial', NULL),
  (1003, '12003-1', NULL, '2025-03-01', 980.4, 1, 1, '11122450000000302', NULL, 0, '2025-04-01', '2025-04-01', 1, 'DS', 103, NULL, NULL, NULL, 1, NULL, 1, 1, NULL, NULL, NULL, 0.05, 2.0, 0, NULL, 0, NULL, NULL),
  (1004, '12010-1', NULL, '2025-03-05', 310.0, 1, 1, '.', NULL, 0, '2025-04-05', '2025-04-05', 1, 'DM', 105, NULL, NULL, NULL, 1, NULL, 1, 1, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1010, '0030', NULL, '2015-05-04', 1450.0, 1, 1, '00000000030', NULL, 0, '2015-05-25', '2015-05-25', 2, 'DM', 102, NULL, NULL, NULL, 237, NULL, 1, 2, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1011, '1146', NULL, '2015-05-04', 180.0, 1, 1, '51350000004', NULL, 0, '2015-05-25', '2015-05-25', 2, 'DM', 102, NULL, NULL, NULL, 237, NULL, 1, 2, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1012, '1053', NULL, '2015-04-10', 200.0, 1, 1, '50980000002', NULL, 0, '2015-05-06', '2015-05-06', 2, 'DM', 102, NULL, NULL, NULL, 237, NULL, 1, 2, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1013, '12002-1', NULL, '2025-02-28', 6300.0, 1, 1, '51350000120', NULL, 0, '2025-03-28', '2025-03-28', 2, 'DM', 102, 12, NULL, NULL, 237, NULL, 1, 2, NULL, 501, NULL, 0.033, 2.0, 2.0, '2025-03-20', 0, NULL, NULL),
  (1014, '12002-2', NULL, '2025-02-28', 6300.0, 1, 1, '51350000121', NULL, 0, '2025-04-28', '2025-04-28', 2, 'DM', 102, 12, NULL, NULL, 237, NULL, 1, 2, NULL, 501, NULL, 0.033, 2.0, 0, NULL, 0, NULL, NULL),
  (1015, '12004-1', NULL, '2025-03-03', 3150.0, 1, 1, '51350000122', NULL, 0, '2025-04-02', '2025-04-02', 2, 'DM', 102, NULL, 'A', NULL, 237, NULL, 1, 2, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, 998877),
  (1021, '59723666-D', NULL, '2022-11-11', 1793.71, 1, 1, 'OCRJN6Z9', NULL, 0, '2022-12-14', '2022-12-14', 3, 'DM', 106, NULL, NULL, NULL, 341, NULL, 1, 3, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1022, '12020-1', NULL, '2025-03-02', 1200.0, 1, 1, '.', NULL, 0, '2025-04-01', '2025-04-01', 3, 'DM', 101, NULL, NULL, NULL, 341, NULL, 1, 3, NULL, NULL, NULL, 0.04, 1.0, 0, NULL, 0, NULL, NULL),
  (1023, '12021-1', NULL, '2025-03-02', 75.9, 1, 1, '.', NULL, 0, '2025-03-17', '2025-03-17', 3, 'NP', 103, NULL, NULL, NULL, 341, NULL, 1, 3, NULL, NULL, NULL, 0, 10.0, 0, NULL, 0, NULL, NULL),
  (1031, '59723666-D', NULL, '2022-11-11', 1793.71, 1, 1, 'OCRJN6Z9', NULL, 0, '2022-12-14', '2022-12-14', 4, 'DM', 106, NULL, NULL, NULL, 33, NULL, 1, 4, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1032, '26063121-K', NULL, '2022-11-11', 9125.63, 1, 1, 'FHRYKGOG', NULL, 0, '2022-12-12', '2022-12-12', 4, 'DM', 106, NULL, NULL, NULL, 33, NULL, 1, 4, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1033, '12030-1', NULL, '2025-03-03', 4200.0, 1, 1, '00012345', NULL, 0, '2025-04-15', '2025-04-02', 4, 'DM', 102, NULL, NULL, NULL, 33, NULL, 1, 4, NULL, NULL, NULL, 0.033, 2.0, 0, NULL, 0, NULL, NULL),
  (1041, '59723666-D', NULL, '2022-11-11', 1793.71, 1, 1, '11OCRJN6Z90W', NULL, 0, '2022-12-14', '2022-12-14', 5, 'DM', 106, NULL, NULL, NULL, 104, NULL, 1, 5, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1042, '12040-1', NULL, '2025-03-03', 530.0, 1, 1, '14000000000012040', NULL, 0, '2025-04-03', '2025-04-03', 5, 'DM', 105, NULL, NULL, NULL, 104, NULL, 1, 5, NULL, NULL, NULL, 0.033, 2.0, 5.0, '2025-03-25', 0, NULL, NULL),
  (1051, '162000017', NULL, '2016-11-20', 5.0, 2, 2, '162000017', NULL, 0, '2016-12-05', '2016-12-05', 6, 'DM', 104, NULL, NULL, NULL, 748, NULL, 1, 6, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1052, '3301-1', NULL, '2025-03-02', 3660.0, 2, 2, '251000018', NULL, 0, '2025-04-01', '2025-04-01', 6, 'DM', 104, 11, NULL, NULL, 748, NULL, 1, 6, NULL, NULL, NULL, 0.033, 2.0, 0, NULL, 0, NULL, NULL),
  (1053, '3301-2', NULL, '2025-03-02', 3660.0, 2, 2, '251000026', NULL, 0, '2025-05-01', '2025-05-01', 6, 'DM', 104, 11, NULL, NULL, 748, NULL, 1, 6, NULL, NULL, NULL, 0.033, 2.0, 0, NULL, 60.0, NULL, NULL),
  (1061, '3302-1', NULL, '2025-03-02', 7700.0, 2, 2, '0000123', NULL, 0, '2025-04-01', '2025-04-01', 7, 'DM', 107, NULL, NULL, NULL, 756, NULL, 1, 7, NULL, NULL, NULL, 0.033, 2.0, 0, NULL, 0, NULL, NULL),
  (1062, '3302-2', NULL, '2025-03-02', 7700.0, 2, 2, '0000124', NULL, 0, '2025-05-01', '2025-05-01', 7, 'DM', 107, NULL, NULL, NULL, 756, NULL, 1, 7, NULL, 502, NULL, 0.033, 2.0, 0, NULL, 0, NULL, NULL),
  (1071, '12530/01', NULL, '2017-02-20', 442.81, 2, 2, '09908714', NULL, 0, '2017-03-28', '2017-03-28', 8, 'DM', 108, NULL, NULL, NULL, 4, NULL, 1, 8, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1072, '12285/01', NULL, '2017-02-01', 2345.25, 2, 2, '09907980', NULL, 0, '2017-03-07', '2017-03-07', 8, 'DM', 108, NULL, NULL, NULL, 4, NULL, 1, 8, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1073, '3304-1', NULL, '2025-03-04', 1890.0, 2, 2, '.', NULL, 0, '2025-04-04', '2025-04-04', 8, 'DM', 104, NULL, NULL, NULL, 4, NULL, 1, 8, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1081, '11482', NULL, '2022-12-14', 58590.0, 2, 2, '00113365', NULL, 0, '2023-01-13', '2023-01-13', 9, 'DM', 104, NULL, NULL, NULL, 224, NULL, 1, 9, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1082, '12489-1', NULL, '2023-01-09', 21324.6, 2, 2, '00114045', NULL, 0, '2023-02-08', '2023-02-08', 9, 'DM', 104, NULL, NULL, NULL, 224, NULL, 1, 9, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1083, '3305-1', NULL, '2025-03-05', 5000.0, 2, 2, '.', NULL, 0, '2025-04-04', '2025-04-04', 9, 'DM', 107, NULL, NULL, NULL, 224, NULL, 1, 9, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1091, '59723666-D', NULL, '2022-11-11', 1793.71, 2, 2, 'OCRJN6Z9', NULL, 0, '2022-12-14', '2022-12-14', 10, 'DM', 106, NULL, NULL, NULL, 707, NULL, 1, 10, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1092, '3306-1', NULL, '2025-03-02', 15400.0, 2, 2, '00000310', NULL, 0, '2025-04-16', '2025-04-16', 10, 'DM', 107, NULL, NULL, NULL, 707, NULL, 1, 10, NULL, NULL, NULL, 0.033, 2.0, 0, NULL, 0, NULL, NULL),
  (1101, '59723666-D', NULL, '2022-11-11', 1793.71, 2, 2, 'OCRJN6Z90W', NULL, 0, '2022-12-14', '2022-12-14', 11, 'DM', 106, NULL, NULL, NULL, 237, NULL, 1, 11, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1102, '3303-1', NULL, '2025-03-03', 2210.0, 2, 2, '00000000501', NULL, 0, '2025-04-02', '2025-04-02', 11, 'DS', 106, NULL, NULL, NULL, 237, NULL, 1, 11, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1103, '3307-1', NULL, '2025-03-06', 990.0, 2, 2, '00000000502', '00000000502', 0, '2025-04-07', '2025-04-07', 11, 'DM', 104, NULL, NULL, NULL, 237, 237, 1, 11, 11, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1111, '12050-1', '4kQ7bT2x', '2025-03-06', 1500.0, 1, 1, '00000051', NULL, 0, '2025-04-06', '2025-04-06', 12, 'DM', 101, NULL, NULL, NULL, 341, NULL, 1, 12, NULL, NULL, 'PM', 0.033, 2.0, 0, NULL, 0, NULL, NULL),
  (1112, '12051-1', '9pLm3Wc0', '2025-03-06', 2750.0, 1, 1, '00000052', NULL, 0, '2025-04-20', '2025-04-20', 12, 'DM', 102, NULL, NULL, NULL, 341, NULL, 1, 12, NULL, NULL, 'PM', 0, 0, 0, NULL, 0, NULL, NULL),
  (1121, '3308-1', NULL, '2025-03-06', 4100.0, 2, 2, '31285570000000011', NULL, 0, '2025-04-05', '2025-04-05', 13, 'DM', 107, NULL, NULL, NULL, 1, NULL, 1, 14, NULL, NULL, NULL, 0.033, 2.0, 0, NULL, 0, NULL, NULL),
  (1141, '3290-1', NULL, '2024-11-04', 640.0, 2, 2, '22334450000000007', NULL, 0, '2024-12-04', '2024-12-04', 1, 'DM', 104, NULL, NULL, NULL, 1, NULL, 1, 13, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1131, '12060-1', NULL, '2025-01-10', 450.0, 1, 1, '51350000099', NULL, 0, '2025-02-10', '2025-02-10', 2, 'DM', 101, NULL, NULL, '2025-02-10', 237, NULL, 1, 2, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1132, '12061-1', NULL, '2025-03-01', 95.0, 1, 1, '.', NULL, 0, '2025-03-31', '2025-03-31', 14, 'DM', 103, NULL, NULL, NULL, 237, NULL, 1, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1133, '12062-1', NULL, '2025-03-01', 800.0, 1, 1, '11122450000000303', NULL, 0, '2025-03-31', '2025-03-31', 1, 'CH', 101, NULL, NULL, NULL, 1, NULL, 1, 1, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1151, '3309-1', NULL, '2025-03-05', 1250.0, 2, 2, '0000131', NULL, 0, '2025-04-04', '2025-04-04', 7, 'DM', 104, NULL, NULL, NULL, 756, NULL, 1, 15, NULL, NULL, NULL, 0.033, 2.0, 0, NULL, 0, NULL, NULL),
  (1152, '3309-2', NULL, '2025-03-05', 1250.0, 2, 2, '0000132', NULL, 0, '2025-05-04', '2025-05-04', 7, 'DM', 103, NULL, NULL, NULL, 756, NULL, 1, 15, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL),
  (1161, '12150-1', NULL, '2025-03-03', 1250.0, 1, 1, '00012346', NULL, 0, '2025-04-15', '2025-04-15', 4, 'DM', 102, NULL, NULL, NULL, 33, NULL, 1, 16, NULL, NULL, NULL, 0.033, 2.0, 0, NULL, 0, NULL, NULL),
  (1162, '12151-1', NULL, '2025-03-04', 250.0, 1, 1, '00012347', NULL, 0, '2025-04-20', '2025-04-20', 4, 'DM', 101, NULL, NULL, NULL, 33, NULL, 1, 16, NULL, NULL, NULL, 0, 0, 0, NULL, 0, NULL, NULL);

INSERT INTO orvex_fin.recebimento_titulo (SEQUENCIAL_RECEBIMENTO, SEQUENCIAL_TITULO_RECEBER, DATA_RECEBIMENTO, VALOR_RECEBIDO) VALUES
  (1, 1014, '2025-03-10', 1000.0),
  (2, 1131, '2025-02-10', 450.0);

INSERT INTO orvex_fin.relacionamento_titulo_receber (ID_RELACIONAMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES
  (1, 1002, 601, 701),
  (2, 1003, 603, 703),
  (3, 1013, 602, 702),
  (4, 1014, 602, 702),
  (5, 1015, 607, 702),
  (6, 1052, 604, 704),
  (7, 1053, 604, 704),
  (8, 1061, 605, 705),
  (9, 1062, 605, 705),
  (10, 1092, 605, 705),
  (11, 1102, 606, 706),
  (12, 1073, 608, NULL),
  (13, 1022, 601, 701),
  (14, 1022, 603, 703);

INSERT INTO orvex_fin.titulo_receber_boleto (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER, DATA_CRIACAO, MENSAGEM_COMPLETA) VALUES
  (1, 1013, '2025-02-28 10:15:00', 'Não receber após 30 dias do vencimento.
Juros de 1% ao mês após o vencimento.'),
  (2, 1013, '2025-03-02 16:40:00', 'Protestar 5 dias após o vencimento*Cobrar multa de 2%*Desconto de 2% até 20/03/2025');

INSERT INTO orvex_fin.conversao_titulo_receber (SEQUENCIAL_CONVERSAO, SEQUENCIAL_TITULO_DESTINO) VALUES
  (1, 1102);

INSERT INTO orvex_fin.item_conversao_receber (SEQUENCIAL_ITEM_CONVERSAO, SEQUENCIAL_CONVERSAO, SEQUENCIAL_TITULO_ORIGEM) VALUES
  (1, 1, 1131);

-- ----------------------------------------------------------------------
-- Batches and instructions

INSERT INTO orvex_fin.remessa (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, DATA, NUMERO_REMESSA, NOME_ARQUIVO, DATA_ENVIO, USUARIO, ID_LAYOUT_REM, SEQUENCIAL_CONTA_CORRENTE, SITUACAO, ARQUIVO, MENSAGEM) VALUES
  (1, 1, 237, '2025-02-12 09:30:00', 1, '{PASTA_DEMO}/remessa/CB1202001.REM', '2025-02-12', 'COBRANCA', NULL, 2, NULL, NULL, NULL),
  (2, 1, 237, '2025-03-10 08:00:00', 2, 'CB1003002.REM', NULL, 'COBRANCA', NULL, 2, NULL, NULL, NULL),
  (3, 1, 341, '2025-03-07 14:20:00', 1, 'Remessa Automatica 3', '2025-03-07', 'COBRANCA', NULL, 12, 'E', NULL, 'Remessa Encaminhada ao Banco');

INSERT INTO orvex_fin.parametros_cobranca (ID_PARAMETROS_COBRANCA, SEQUENCIAL_REMESSA, DESCRICAO) VALUES
  (1, 2, 'Remessa de março - Bradesco');

INSERT INTO orvex_fin.instrucao_titulo (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, USUARIO, COMPLEMENTO, SEQUENCIAL_BORDERO, SITUACAO_APROVACAO, ID_BOLETIM_OCORRENCIA_DEV) VALUES
  (5001, 1, 1, 1131, '2025-01-10 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5002, 1, 1, 1013, '2025-02-28 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5003, 3, 1, 1111, '2025-03-06 11:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5004, NULL, 51, 1013, '2025-03-02 07:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5005, NULL, 1, 1001, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5006, NULL, 1, 1002, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5007, NULL, 1, 1003, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5008, NULL, 1, 1004, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5009, NULL, 1, 1010, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5010, NULL, 1, 1011, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5011, NULL, 1, 1012, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5012, NULL, 1, 1014, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5013, NULL, 1, 1015, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5014, NULL, 1, 1021, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5015, NULL, 1, 1022, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5016, NULL, 1, 1023, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5017, NULL, 1, 1031, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5018, NULL, 1, 1032, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5019, NULL, 1, 1033, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5020, NULL, 1, 1041, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5021, NULL, 1, 1042, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5022, NULL, 1, 1051, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5023, NULL, 1, 1052, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5024, NULL, 1, 1053, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5025, NULL, 1, 1061, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5026, NULL, 1, 1062, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5027, NULL, 1, 1071, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5028, NULL, 1, 1072, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5029, NULL, 1, 1073, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5030, NULL, 1, 1081, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5031, NULL, 1, 1082, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5032, NULL, 1, 1083, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5033, NULL, 1, 1091, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5034, NULL, 1, 1092, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5035, NULL, 1, 1101, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5036, NULL, 1, 1102, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5037, NULL, 1, 1103, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5038, NULL, 1, 1112, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5039, NULL, 1, 1121, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5040, NULL, 1, 1141, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5041, NULL, 1, 1132, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5042, NULL, 1, 1133, '2025-03-07 08:00:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5043, NULL, 4, 1013, '2025-03-08 09:00:00', 'COBRANCA', '150,00', NULL, 'A', NULL),
  (5044, NULL, 6, 1014, '2025-03-08 09:05:00', 'COBRANCA', '15/05/2025', NULL, 'A', NULL),
  (5045, NULL, 6, 1002, '2025-03-08 09:10:00', 'COBRANCA', '10/04/2025', NULL, 'A', NULL),
  (5046, NULL, 9, 1002, '2025-03-08 09:12:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5047, NULL, 2, 1031, '2025-03-08 09:15:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5048, NULL, 4, 1042, '2025-03-08 09:20:00', 'COBRANCA', '30,00', NULL, 'A', NULL),
  (5049, NULL, 5, 1052, '2025-03-08 09:25:00', 'COBRANCA', '60,00', NULL, 'A', NULL),
  (5050, NULL, 9, 1061, '2025-03-08 09:30:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5051, NULL, 2, 1071, '2025-03-08 09:35:00', 'COBRANCA', NULL, NULL, NULL, NULL),
  (5052, NULL, 10, 1083, '2025-03-08 09:40:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5053, NULL, 7, 1092, '2025-03-08 09:45:00', 'COBRANCA', '15200,00', NULL, 'A', NULL),
  (5054, NULL, 11, 1102, '2025-03-08 09:50:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5055, NULL, 6, 1112, '2025-03-08 09:55:00', 'COBRANCA', '30/04/2025', NULL, 'A', NULL),
  (5056, NULL, 6, 1121, '2025-03-08 10:00:00', 'COBRANCA', '20/04/2025', NULL, 'A', NULL),
  (5057, NULL, 2, 1053, '2025-03-09 10:05:00', 'COBRANCA', NULL, NULL, 'A', 951),
  (5058, NULL, 1, 1062, '2025-03-09 10:10:00', 'COBRANCA', NULL, 502, 'A', NULL),
  (5059, NULL, 1, 1151, '2025-03-09 10:15:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5060, NULL, 1, 1152, '2025-03-09 10:15:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5061, NULL, 1, 1161, '2025-03-09 10:20:00', 'COBRANCA', NULL, NULL, 'A', NULL),
  (5062, NULL, 1, 1162, '2025-03-09 10:20:00', 'COBRANCA', NULL, NULL, 'A', NULL);

-- ----------------------------------------------------------------------
-- Homologation records (in homologation: the first generation stores the key)

INSERT INTO orvex_fin.homologacao_boleto (ID_HOMOLOGACAO_BOLETO, HOMOLOGADO, CHAVE_REMESSA_RETORNO, DATA_CHAVE_REMESSA_RET, USUARIO_CHAVE_REMESSA_RET, VERSAO_CHAVE_REMESSA_RET, ID_ESPECIE_COBRANCA, SEQUENCIAL_CONTA_CORRENTE, VERSAO_PATCH) VALUES
  (1, 0, NULL, NULL, NULL, NULL, 1, 1, '1.0.0'),
  (2, NULL, NULL, NULL, NULL, NULL, 2, 2, '1.0.0'),
  (3, 0, NULL, NULL, NULL, NULL, 3, 3, '1.0.0'),
  (4, NULL, NULL, NULL, NULL, NULL, 4, 4, '1.0.0'),
  (5, 0, NULL, NULL, NULL, NULL, 5, 5, '1.0.0'),
  (6, NULL, NULL, NULL, NULL, NULL, 6, 6, '1.0.0'),
  (7, 0, NULL, NULL, NULL, NULL, 7, 7, '1.0.0'),
  (8, NULL, NULL, NULL, NULL, NULL, 8, 8, '1.0.0'),
  (9, 0, NULL, NULL, NULL, NULL, 9, 9, '1.0.0'),
  (10, NULL, NULL, NULL, NULL, NULL, 10, 10, '1.0.0'),
  (11, 0, NULL, NULL, NULL, NULL, 11, 11, '1.0.0'),
  (12, NULL, NULL, NULL, NULL, NULL, 12, 12, '1.0.0'),
  (13, 0, NULL, NULL, NULL, NULL, 1, 13, '1.0.0'),
  (14, NULL, NULL, NULL, NULL, NULL, 13, 14, '1.0.0'),
  (15, NULL, NULL, NULL, NULL, NULL, 7, 15, '1.0.0'),
  (16, NULL, NULL, NULL, NULL, NULL, 4, 16, '1.0.0');

-- ----------------------------------------------------------------------
-- Sequences past the keys above

SELECT setval('orvex_fin.sq_remessa', 3);
