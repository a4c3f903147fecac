-- Bank code 999: the code factoring companies send in their files. The
-- ERP keeps one bank row for it; each factoring account names its own
-- writer and reader (Factoring NA account 166, Credit Partners account 200).
INSERT INTO orvex_fin.banco (CODIGO_BANCO, NOME, LAYOUT_ARQUIVO_REMESSA, REMESSA_COBRANCA_ELETRONICA, PREFIXO_REMESSA, EXTENSAO_REMESSA, RETORNO_COBRANCA_ELETRONICA, PREFIXO_RETORNO, EXTENSAO_RETORNO, SEQ_CONTA_CREDITO, COBRANCA_CAUCIONADA, RETORNO_DATA_BAIXA_TITULO, DIAS_CREDITO_CAUCIONADA, VALIDA_PREFIXO_EXT_RETORNO, UTILIZA_COBREBEMX, OBSERVACAO_BOLETO, SEQ_CONTA_PADRAO, DENSIDADE_GRAVACAO, VERSAO_LEIAUTE_ARQUIVO, VERSAO_LEIAUTE_LOTE) VALUES
  (999, 'Credit Partners Fomento Mercantil', 'CNAB400', 'ex_gera_remessa_cobranca_creditpartners', 'CP', 'REM', 'ex_importa_retorno_cobranca_creditpartners', 'CP', 'RET', NULL, 0, 'C', 0, 0, 0, NULL, NULL, '01600', '087', '045');
