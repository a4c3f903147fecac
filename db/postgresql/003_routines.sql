-- The ERP's finance routines on PostgreSQL, under the names the ERP gives
-- them (quoted, in schema public), so that the same SQL runs on both engines.
-- The embedded engine has the same rules in C++ (src/session/
-- finance_routines.cpp, nosso_numero.cpp, finance_rules.cpp); keep both
-- equal: the routine tests run one table of cases against each.
--
-- Texts arrive as the callers pass them; only their digits count where a
-- number is computed, and a null reads as an empty text.

-- ---------------------------------------------------------------- check-digit helpers

CREATE OR REPLACE FUNCTION orvex_fin.nn_digitos(t text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT regexp_replace(COALESCE(t, ''), '[^0-9]', '', 'g') $$;

-- The bank number's digits, zero-padded to the bank's width, never cut.
CREATE OR REPLACE FUNCTION orvex_fin.nn_numero(t text, largura integer) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN length(d) < largura THEN lpad(d, largura, '0') ELSE d END
    FROM (SELECT orvex_fin.nn_digitos(t) AS d) x $$;

-- A fixed-width part (agency, account, carteira): the digits before any "-",
-- zero-padded, or the last `largura` of them.
CREATE OR REPLACE FUNCTION orvex_fin.nn_parte(t text, largura integer) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$
  SELECT right(CASE WHEN length(d) < largura THEN lpad(d, largura, '0') ELSE d END, largura)
    FROM (SELECT orvex_fin.nn_digitos(split_part(COALESCE(t, ''), '-', 1)) AS d) x $$;

-- Sum of the digits times the weights 2, 3 ... base, 2 ... from the right.
CREATE OR REPLACE FUNCTION orvex_fin.nn_soma11(d text, base integer) RETURNS integer
  LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  s integer := 0;
  w integer := 2;
BEGIN
  FOR i IN REVERSE length(d)..1 LOOP
    s := s + CAST(substr(d, i, 1) AS integer) * w;
    w := CASE WHEN w = base THEN 2 ELSE w + 1 END;
  END LOOP;
  RETURN s;
END $$;

-- 11 minus the remainder, 0 when that gives 10 or 11.
CREATE OR REPLACE FUNCTION orvex_fin.nn_dv11(d text, base integer) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN v >= 10 THEN '0' ELSE CAST(v AS text) END
    FROM (SELECT 11 - orvex_fin.nn_soma11(d, base) % 11 AS v) x $$;

-- FEBRABAN modulo 10: weights 2, 1 ... from the right, products summed digit
-- by digit; 10 minus the remainder, 0 for 10.
CREATE OR REPLACE FUNCTION orvex_fin.nn_modulo10(d text) RETURNS integer
  LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  s integer := 0;
  w integer := 2;
  p integer;
BEGIN
  FOR i IN REVERSE length(d)..1 LOOP
    p := CAST(substr(d, i, 1) AS integer) * w;
    s := s + p / 10 + p % 10;
    w := 3 - w;
  END LOOP;
  RETURN (10 - s % 10) % 10;
END $$;

-- ---------------------------------------------------------------- nosso número per bank

-- Banco do Brasil: 7-digit convênio (or any length outside 4 to 6): 17
-- digits, no check digit; convênio of 4 to 6 digits: 11 digits and a digit
-- modulo 11 base 9, "X" for 10.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_brasil"(numero text, tamanho_convenio text)
  RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  l text := orvex_fin.nn_digitos(tamanho_convenio);
  t integer := CASE WHEN length(l) BETWEEN 1 AND 2 THEN CAST(l AS integer) ELSE 0 END;
  nn text;
  v integer;
BEGIN
  IF t < 4 OR t > 6 THEN RETURN orvex_fin.nn_numero(numero, 17); END IF;
  nn := orvex_fin.nn_numero(numero, 11);
  v := 11 - orvex_fin.nn_soma11(nn, 9) % 11;
  RETURN nn || CASE WHEN v = 10 THEN 'X' WHEN v = 11 THEN '0' ELSE CAST(v AS text) END;
END $$;
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_brasil"(numero text, tamanho_convenio numeric)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT public."orvex_fin.pkg_remessa.numero_titulo_brasil"(numero, CAST(CAST(trunc(tamanho_convenio) AS bigint) AS text)) $$;

-- Caixa SIGCB: modality (2) + 15 digits + digit modulo 11 base 9 over the
-- 17; with CobreBemX the modality, the last 14 digits and the same digit.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_banco_cef"(carteira text, numero text,
                                                                              utiliza_cobrebemx text)
  RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  c text := orvex_fin.nn_digitos(carteira);
  modalidade text;
  nn text := orvex_fin.nn_numero(numero, 15);
  d text;
BEGIN
  IF length(c) = 2 THEN modalidade := c;
  ELSIF c = '2' OR upper(COALESCE(carteira, '')) LIKE '%SR%' THEN modalidade := '24';
  ELSE modalidade := '14';
  END IF;
  d := orvex_fin.nn_dv11(modalidade || nn, 9);
  IF orvex_fin.nn_digitos(utiliza_cobrebemx) = '1' THEN RETURN modalidade || right(nn, 14) || d; END IF;
  RETURN modalidade || nn || d;
END $$;
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_banco_cef"(carteira text, numero text,
                                                                              utiliza_cobrebemx numeric)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT public."orvex_fin.pkg_remessa.numero_titulo_banco_cef"(carteira, numero,
           CAST(CAST(trunc(utiliza_cobrebemx) AS bigint) AS text)) $$;

-- Bradesco: 11 digits + modulo 11 base 7 over carteira (2) and the 11;
-- remainder 0 gives "0", remainder 1 gives "P".
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_bradesco"(carteira text, numero text)
  RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  nn text := orvex_fin.nn_numero(numero, 11);
  r integer := orvex_fin.nn_soma11(orvex_fin.nn_parte(carteira, 2) || nn, 7) % 11;
BEGIN
  RETURN nn || CASE WHEN r = 0 THEN '0' WHEN r = 1 THEN 'P' ELSE CAST(11 - r AS text) END;
END $$;

-- QI SCD and UY3 issue through Bradesco: Bradesco's nosso número.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_qi_quata"(carteira text, numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT public."orvex_fin.pkg_remessa.numero_titulo_bradesco"(carteira, numero) $$;
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_uy3"(carteira text, numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT public."orvex_fin.pkg_remessa.numero_titulo_bradesco"(carteira, numero) $$;

-- Voiter: Bradesco's digit rule over the 11 digits alone (no carteira given).
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_voiter"(numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT public."orvex_fin.pkg_remessa.numero_titulo_bradesco"('', numero) $$;

-- Industrial do Brasil, ABC Brasil, Original, Fibra and Pine: 10 digits +
-- modulo 10 over agency (4), carteira (3) and the 10.
CREATE OR REPLACE FUNCTION orvex_fin.nn_agencia_carteira_modulo10(agencia text, carteira text, numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT nn || CAST(orvex_fin.nn_modulo10(orvex_fin.nn_parte(agencia, 4) || orvex_fin.nn_parte(carteira, 3) || nn) AS text)
    FROM (SELECT orvex_fin.nn_numero(numero, 10) AS nn) x $$;
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_industrial"(agencia text, carteira text, numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT orvex_fin.nn_agencia_carteira_modulo10(agencia, carteira, numero) $$;
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_abc_brasil"(agencia text, carteira text, numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT orvex_fin.nn_agencia_carteira_modulo10(agencia, carteira, numero) $$;
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_original"(agencia text, carteira text, numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT orvex_fin.nn_agencia_carteira_modulo10(agencia, carteira, numero) $$;
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_fibra"(agencia text, carteira text, numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT orvex_fin.nn_agencia_carteira_modulo10(agencia, carteira, numero) $$;
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_pine"(agencia text, carteira text, numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT orvex_fin.nn_agencia_carteira_modulo10(agencia, carteira, numero) $$;

-- BIC: 6 digits + modulo 11 base 9 over agency (4) and the 6 (the caller
-- puts a "0" in front).
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_bicbanco"(agencia text, numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT nn || orvex_fin.nn_dv11(orvex_fin.nn_parte(agencia, 4) || nn, 9)
    FROM (SELECT orvex_fin.nn_numero(numero, 6) AS nn) x $$;

-- Unibanco: 9 digits + modulo 11 base 9.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_unibanco"(numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT nn || orvex_fin.nn_dv11(nn, 9) FROM (SELECT orvex_fin.nn_numero(numero, 9) AS nn) x $$;

-- Safra: 8 digits + modulo 11 base 9; remainder 0 gives 1, remainder 1 gives 0.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_safra"(numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT nn || CASE WHEN r = 0 THEN '1' WHEN r = 1 THEN '0' ELSE CAST(11 - r AS text) END
    FROM (SELECT nn, orvex_fin.nn_soma11(nn, 9) % 11 AS r
            FROM (SELECT orvex_fin.nn_numero(numero, 8) AS nn) x) y $$;

-- Rural: identification + 7 digits + modulo 11 base 9 over both.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_rural"(identificacao text, numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT b || orvex_fin.nn_dv11(b, 9)
    FROM (SELECT orvex_fin.nn_digitos(identificacao) || orvex_fin.nn_numero(numero, 7) AS b) x $$;

-- Citibank: 11 digits + modulo 11 base 9.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_citibank"(numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT nn || orvex_fin.nn_dv11(nn, 9) FROM (SELECT orvex_fin.nn_numero(numero, 11) AS nn) x $$;

-- Santander: 7 digits (or more, up to CNAB 240's 12) + modulo 11 base 9;
-- remainders 0 and 1 give 0, remainder 10 gives 1.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_santander"(numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT nn || orvex_fin.nn_dv11(nn, 9) FROM (SELECT orvex_fin.nn_numero(numero, 7) AS nn) x $$;

-- HSBC: 10 digits + modulo 11 base 7.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_hsbc"(numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT nn || orvex_fin.nn_dv11(nn, 7) FROM (SELECT orvex_fin.nn_numero(numero, 10) AS nn) x $$;

-- Sicredi: year, byte and sequence (8 digits) + modulo 11 base 9 over agency
-- (4), posto (2), cedente (5) and the 8.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_sicredi"(agencia text, posto text, cedente text,
                                                                            numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT nn || orvex_fin.nn_dv11(orvex_fin.nn_parte(agencia, 4) || orvex_fin.nn_parte(posto, 2)
                                 || orvex_fin.nn_parte(cedente, 5) || nn, 9)
    FROM (SELECT orvex_fin.nn_numero(numero, 8) AS nn) x $$;

-- Sicoob: 7 digits + digit over cooperative (4), client code with its digit
-- (10) and the 7, weights 3, 1, 9, 7 from the left; 0 for remainders 0, 1.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_sicoob"(agencia text, cedente_com_digito text,
                                                                           numero text)
  RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  nn text := orvex_fin.nn_numero(numero, 7);
  c text := orvex_fin.nn_digitos(cedente_com_digito);
  todos text;
  s integer := 0;
  r integer;
BEGIN
  c := CASE WHEN length(c) < 10 THEN lpad(c, 10, '0') ELSE right(c, 10) END;
  todos := orvex_fin.nn_parte(agencia, 4) || c || nn;
  FOR i IN 1..length(todos) LOOP
    s := s + CAST(substr(todos, i, 1) AS integer) * (ARRAY[3, 1, 9, 7])[((i - 1) % 4) + 1];
  END LOOP;
  r := s % 11;
  RETURN nn || CASE WHEN r <= 1 THEN '0' ELSE CAST(11 - r AS text) END;
END $$;

-- Banestes: 8 digits + two digits modulo 11, base 9 then base 10.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_banestes"(numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT n1 || orvex_fin.nn_dv11(n1, 10)
    FROM (SELECT nn || orvex_fin.nn_dv11(nn, 9) AS n1
            FROM (SELECT orvex_fin.nn_numero(numero, 8) AS nn) x) y $$;

-- Itaú: 8 digits + DAC modulo 10 over agency, account, carteira and the 8;
-- carteiras 126, 131, 146, 150 and 168 over carteira and number only.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_itau"(agencia text, conta text, carteira text,
                                                                         numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT nn || CAST(orvex_fin.nn_modulo10(CASE WHEN cart IN ('126', '131', '146', '150', '168') THEN cart || nn
              ELSE orvex_fin.nn_parte(agencia, 4) || orvex_fin.nn_parte(conta, 5) || cart || nn END) AS text)
    FROM (SELECT orvex_fin.nn_numero(numero, 8) AS nn, orvex_fin.nn_parte(carteira, 3) AS cart) x $$;

-- Kobold: the modulo 10 digit of the joined number.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.numero_titulo_kobold"(numero text)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT CAST(orvex_fin.nn_modulo10(orvex_fin.nn_digitos(numero)) AS text) $$;

-- ---------------------------------------------------------------- other remittance formats

-- Cedente code: Caixa (6) and Sicredi (5) without the check digit the text
-- ends with when longer than the code; other banks as given, trimmed.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.formata_codigo_cedente"(banco numeric, cedente text)
  RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  largura integer := CASE banco WHEN 104 THEN 6 WHEN 748 THEN 5 ELSE 0 END;
  d text;
BEGIN
  IF cedente IS NULL THEN RETURN NULL; END IF;
  IF largura = 0 THEN RETURN btrim(cedente, E' \t\r\n'); END IF;
  d := orvex_fin.nn_digitos(cedente);
  IF length(d) > largura THEN d := left(d, length(d) - 1); END IF;
  IF length(d) < largura THEN d := lpad(d, largura, '0'); END IF;
  RETURN d;
END $$;

-- Batch date: YYYYMMDD for Sicredi, DDMMYY for every other bank.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.formata_data_remessa"(banco numeric, data timestamp)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN banco = 748 THEN to_char(data, 'YYYYMMDD') ELSE to_char(data, 'DDMMYY') END $$;

-- ---------------------------------------------------------------- titles

-- Instalment "/NN": the digits after the last "/" or "-" of the title
-- number (its last two), instalment 1 when there is none.
CREATE OR REPLACE FUNCTION public."orvex_fin.parcela"(titulo numeric) RETURNS text
  LANGUAGE plpgsql STABLE AS $$
DECLARE
  n text;
  p text;
BEGIN
  SELECT NUMERO_TITULO INTO n FROM orvex_fin.titulo_receber WHERE SEQUENCIAL_TITULO_RECEBER = titulo;
  IF n IS NULL THEN RETURN NULL; END IF;
  p := orvex_fin.nn_digitos(substring(n FROM '[-/]([^-/]*)$'));
  IF p = '' THEN p := '1'; END IF;
  IF length(p) < 2 THEN p := lpad(p, 2, '0'); END IF;
  RETURN '/' || right(p, 2);
END $$;

-- Open amount: value less receipts (reversals are negative receipts), never
-- below 0; null for an unknown title.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_titulo_receber.valor_aberto"(titulo numeric) RETURNS numeric
  LANGUAGE sql STABLE AS $$
  SELECT greatest(0, round(t.VALOR - COALESCE((SELECT sum(r.VALOR_RECEBIDO) FROM orvex_fin.recebimento_titulo r
                                               WHERE r.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER), 0), 2))
    FROM orvex_fin.titulo_receber t WHERE t.SEQUENCIAL_TITULO_RECEBER = $1 $$;

-- Reversed amount: the negative receipts as a positive amount.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_remessa.valor_estorno_parcial"(titulo numeric) RETURNS numeric
  LANGUAGE sql STABLE AS $$
  SELECT round(0 - COALESCE((SELECT sum(r.VALOR_RECEBIDO) FROM orvex_fin.recebimento_titulo r
                              WHERE r.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER
                                AND r.VALOR_RECEBIDO < 0), 0), 2)
    FROM orvex_fin.titulo_receber t WHERE t.SEQUENCIAL_TITULO_RECEBER = $1 $$;

-- ---------------------------------------------------------------- instructions of a batch

-- An instruction's complement as an amount: "1.234,56" when it holds a
-- comma, else "1234.56"; anything else 0.
CREATE OR REPLACE FUNCTION orvex_fin.complemento_numero(t text) RETURNS numeric
  LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  s text := btrim(COALESCE(t, ''), E' \t\r\n');
BEGIN
  IF position(',' IN s) > 0 THEN s := replace(replace(s, '.', ''), ',', '.'); END IF;
  IF s ~ '^[+-]?[0-9]*\.?[0-9]*$' AND s ~ '[0-9]' THEN RETURN CAST(s AS numeric); END IF;
  RETURN 0;
END $$;

CREATE OR REPLACE FUNCTION orvex_fin.instrucao_abatimento(codigo numeric) RETURNS boolean
  LANGUAGE sql STABLE AS $$
  SELECT EXISTS (SELECT 1 FROM orvex_fin.instrucao_cobranca
                  WHERE CODIGO_INSTRUCAO_COBRANCA = $1 AND CAMPO_MODIFICACAO = 'A') $$;

-- Abatement of the title in the batch: its approved abatement instructions.
CREATE OR REPLACE FUNCTION public."orvex_fin.valor_abatimento_remessa"(remessa numeric, titulo numeric) RETURNS numeric
  LANGUAGE sql STABLE AS $$
  SELECT round(COALESCE(sum(orvex_fin.complemento_numero(it.COMPLEMENTO)), 0), 2)
    FROM orvex_fin.instrucao_titulo it
    JOIN orvex_fin.instrucao_cobranca ic ON ic.CODIGO_INSTRUCAO_COBRANCA = it.CODIGO_INSTRUCAO_COBRANCA
   WHERE it.SEQUENCIAL_REMESSA = $1 AND it.SEQUENCIAL_TITULO_RECEBER = $2
     AND it.SITUACAO_APROVACAO = 'A' AND ic.CAMPO_MODIFICACAO = 'A' $$;

-- Abatement of one instruction: an abatement its own amount; an entry the
-- title's abatements of the batch (they travel in the entry record); any
-- other instruction none.
CREATE OR REPLACE FUNCTION public."orvex_fin.valor_abatimento_remessa"(remessa numeric, titulo numeric,
                                                                   instrucao numeric, codigo numeric) RETURNS numeric
  LANGUAGE plpgsql STABLE AS $$
DECLARE
  complemento text;
  campo text;
  cod numeric := codigo;
BEGIN
  SELECT it.COMPLEMENTO, ic.CAMPO_MODIFICACAO, it.CODIGO_INSTRUCAO_COBRANCA INTO complemento, campo, cod
    FROM orvex_fin.instrucao_titulo it
    JOIN orvex_fin.instrucao_cobranca ic ON ic.CODIGO_INSTRUCAO_COBRANCA = it.CODIGO_INSTRUCAO_COBRANCA
   WHERE it.SEQUENCIAL_INSTRUCAO_RECEBER = instrucao;
  IF NOT FOUND THEN cod := codigo; END IF;
  IF campo = 'A' THEN RETURN round(orvex_fin.complemento_numero(complemento), 2); END IF;
  IF cod = 1 THEN RETURN public."orvex_fin.valor_abatimento_remessa"(remessa, titulo); END IF;
  RETURN 0;
END $$;

-- 1 when the instruction need not travel on its own: an abatement of a
-- title whose entry (internal code 1) is approved in the same batch.
CREATE OR REPLACE FUNCTION public."orvex_fin.possue_instrucao_remessa"(remessa numeric, titulo numeric, codigo numeric)
  RETURNS integer LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN orvex_fin.instrucao_abatimento($3) AND EXISTS (
           SELECT 1 FROM orvex_fin.instrucao_titulo it
            WHERE it.SEQUENCIAL_REMESSA = $1 AND it.SEQUENCIAL_TITULO_RECEBER = $2
              AND it.SITUACAO_APROVACAO = 'A' AND it.CODIGO_INSTRUCAO_COBRANCA = 1)
         THEN 1 ELSE 0 END $$;

-- 1 when the instruction is an abatement and the title has only
-- abatements (approved) in the batch.
CREATE OR REPLACE FUNCTION public."orvex_fin.apenas_instrucao_abatimento"(remessa numeric, titulo numeric, codigo numeric)
  RETURNS integer LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN orvex_fin.instrucao_abatimento($3) AND NOT EXISTS (
           SELECT 1 FROM orvex_fin.instrucao_titulo it
             JOIN orvex_fin.instrucao_cobranca ic ON ic.CODIGO_INSTRUCAO_COBRANCA = it.CODIGO_INSTRUCAO_COBRANCA
            WHERE it.SEQUENCIAL_REMESSA = $1 AND it.SEQUENCIAL_TITULO_RECEBER = $2
              AND it.SITUACAO_APROVACAO = 'A' AND COALESCE(ic.CAMPO_MODIFICACAO, ' ') <> 'A')
         THEN 1 ELSE 0 END $$;

-- Detach every instruction of the batch; how many.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_instrucao_titulo.remove_instrucao_remessa"(remessa numeric)
  RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE n bigint;
BEGIN
  UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = NULL WHERE SEQUENCIAL_REMESSA = remessa;
  GET DIAGNOSTICS n = ROW_COUNT;
  RETURN n;
END $$;

-- Detach the instructions whose keys are listed under IN-list key 0.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_instrucao_titulo.remove_instrucao_remessa"()
  RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE n bigint;
BEGIN
  UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = NULL
   WHERE SEQUENCIAL_INSTRUCAO_RECEBER IN (SELECT NUMERO FROM orvex.clausula_in WHERE CHAVE = 0);
  GET DIAGNOSTICS n = ROW_COUNT;
  RETURN n;
END $$;

-- "REM": the bank's code for an internal instruction, at least 2 digits;
-- "RET": the internal code of a bank occurrence, return-only types first.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_instrucao_cobranca.troca_instrucao_cobranca"(banco numeric,
                                                                                          codigo numeric,
                                                                                          direcao text)
  RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE v bigint;
BEGIN
  IF direcao = 'REM' THEN
    SELECT CODIGO_INSTRUCAO INTO v FROM orvex_fin.instrucao_banco
     WHERE CODIGO_BANCO = banco AND CODIGO_INSTRUCAO_COBRANCA = codigo AND CODIGO_INSTRUCAO IS NOT NULL
     ORDER BY ID_INSTRUCAO_BANCO LIMIT 1;
    IF v IS NULL THEN RETURN NULL; END IF;
    RETURN CASE WHEN length(CAST(v AS text)) < 2 THEN '0' || CAST(v AS text) ELSE CAST(v AS text) END;
  ELSIF direcao = 'RET' THEN
    SELECT ib.CODIGO_INSTRUCAO_COBRANCA INTO v FROM orvex_fin.instrucao_banco ib
      JOIN orvex_fin.instrucao_cobranca ic ON ic.CODIGO_INSTRUCAO_COBRANCA = ib.CODIGO_INSTRUCAO_COBRANCA
     WHERE ib.CODIGO_BANCO = banco AND ib.CODIGO_INSTRUCAO = codigo
     ORDER BY CASE WHEN COALESCE(ic.GERA_REMESSA, 0) = 0 THEN 0 ELSE 1 END, ib.ID_INSTRUCAO_BANCO LIMIT 1;
    RETURN CAST(v AS text);
  END IF;
  RAISE EXCEPTION 'troca_instrucao_cobranca: direção ''%'' inválida (use REM ou RET)', direcao;
END $$;

-- ---------------------------------------------------------------- account of a returned title

-- The settings row for the account and the bank's carteira, else the
-- account's row for any carteira (0); the carteira falls back to the one of
-- the title's collection kind. Row-returning here; both engines also have
-- one scalar function per column (below), which is what portable SQL uses.
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_conta_corrente.ppl_conta_corrente_retorno"(conta numeric,
                                                                                        titulo numeric,
                                                                                        carteira numeric)
  RETURNS TABLE (SEQUENCIAL_CONTA_LIQUIDACAO bigint, CODIGO_HISTORICO bigint, CODIGO_TIPO_BAIXA bigint,
                 CARTEIRA_TITULO bigint)
  LANGUAGE sql STABLE AS $$
  SELECT r.SEQUENCIAL_CONTA_LIQUIDACAO, r.CODIGO_HISTORICO, r.CODIGO_TIPO_BAIXA,
         COALESCE(r.CODIGO_CARTEIRA, (SELECT ec.CODIGO_CARTEIRA FROM orvex_fin.titulo_receber t
                                        JOIN orvex_fin.especie_cobranca ec ON ec.ID_ESPECIE_COBRANCA = t.ID_ESPECIE_COBRANCA
                                       WHERE t.SEQUENCIAL_TITULO_RECEBER = $2))
    FROM orvex_fin.conta_corrente_retorno r
   WHERE r.SEQUENCIAL_CONTA_CORRENTE = $1 AND r.CARTEIRA_BANCO IN (COALESCE($3, 0), 0)
   ORDER BY r.CARTEIRA_BANCO DESC LIMIT 1 $$;

CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_conta_corrente.conta_liquidacao_retorno"(conta numeric, titulo numeric,
                                                                                      carteira numeric)
  RETURNS bigint LANGUAGE sql STABLE AS $$
  SELECT SEQUENCIAL_CONTA_LIQUIDACAO FROM public."orvex_fin.pkg_conta_corrente.ppl_conta_corrente_retorno"($1, $2, $3) $$;
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_conta_corrente.historico_retorno"(conta numeric, titulo numeric,
                                                                               carteira numeric)
  RETURNS bigint LANGUAGE sql STABLE AS $$
  SELECT CODIGO_HISTORICO FROM public."orvex_fin.pkg_conta_corrente.ppl_conta_corrente_retorno"($1, $2, $3) $$;
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_conta_corrente.tipo_baixa_retorno"(conta numeric, titulo numeric,
                                                                                carteira numeric)
  RETURNS bigint LANGUAGE sql STABLE AS $$
  SELECT CODIGO_TIPO_BAIXA FROM public."orvex_fin.pkg_conta_corrente.ppl_conta_corrente_retorno"($1, $2, $3) $$;
CREATE OR REPLACE FUNCTION public."orvex_fin.pkg_conta_corrente.carteira_retorno"(conta numeric, titulo numeric,
                                                                              carteira numeric)
  RETURNS bigint LANGUAGE sql STABLE AS $$
  SELECT CARTEIRA_TITULO FROM public."orvex_fin.pkg_conta_corrente.ppl_conta_corrente_retorno"($1, $2, $3) $$;
