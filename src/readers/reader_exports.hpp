#pragma once
// The reader exports: export name and the routine that serves it. The C
// exports of libcobranca.so and the registry are generated from this list.
//
//   X(export name, routine)

#define COBRANCA_READER_EXPORTS(X) \
  X(ex_importa_retorno_cobranca_abc_brasil, cobranca::readers::abc_brasil) \
  X(ex_importa_retorno_cobranca_athena, cobranca::readers::athena) \
  X(ex_importa_retorno_cobranca_banconordeste, cobranca::readers::banconordeste) \
  X(ex_importa_retorno_cobranca_banespa, cobranca::readers::banespa) \
  X(ex_importa_retorno_cobranca_banestes, cobranca::readers::banestes) \
  X(ex_importa_retorno_cobranca_bic, cobranca::readers::bic) \
  X(ex_importa_retorno_cobranca_bocombbm, cobranca::readers::bocombbm) \
  X(ex_importa_retorno_cobranca_bradesco, cobranca::readers::bradesco) \
  X(ex_importa_retorno_cobranca_brasil, cobranca::readers::brasil) \
  X(ex_importa_retorno_cobranca_caixa, cobranca::readers::caixa) \
  X(ex_importa_retorno_cobranca_caixav2, cobranca::readers::caixav2) \
  X(ex_importa_retorno_cobranca_citibank, cobranca::readers::citibank) \
  X(ex_importa_retorno_cobranca_cnab240, cobranca::readers::cnab240) \
  X(ex_importa_retorno_cobranca_correspondente_autbank, cobranca::readers::correspondente_autbank) \
  X(ex_importa_retorno_cobranca_creditpartners, cobranca::readers::creditpartners) \
  X(ex_importa_retorno_cobranca_cruzeirodosul, cobranca::readers::cruzeirodosul) \
  X(ex_importa_retorno_cobranca_daycoval, cobranca::readers::daycoval) \
  X(ex_importa_retorno_cobranca_daycoval_102018, cobranca::readers::daycoval_102018) \
  X(ex_importa_retorno_cobranca_factoring_na, cobranca::readers::factoring_na) \
  X(ex_importa_retorno_cobranca_fibra, cobranca::readers::fibra) \
  X(ex_importa_retorno_cobranca_fibrav3, cobranca::readers::fibrav3) \
  X(ex_importa_retorno_cobranca_fibrav4, cobranca::readers::fibrav4) \
  X(ex_importa_retorno_cobranca_fidcs_exodus, cobranca::readers::fidcs_exodus) \
  X(ex_importa_retorno_cobranca_hsbc, cobranca::readers::hsbc) \
  X(ex_importa_retorno_cobranca_industrial_brasil, cobranca::readers::industrial_brasil) \
  X(ex_importa_retorno_cobranca_indusval, cobranca::readers::indusval) \
  X(ex_importa_retorno_cobranca_itau_jan00, cobranca::readers::itau_jan00) \
  X(ex_importa_retorno_cobranca_kobold, cobranca::readers::kobold) \
  X(ex_importa_retorno_cobranca_paulista, cobranca::readers::paulista) \
  X(ex_importa_retorno_cobranca_pine, cobranca::readers::pine) \
  X(ex_importa_retorno_cobranca_prosper, cobranca::readers::prosper) \
  X(ex_importa_retorno_cobranca_qi_quata, cobranca::readers::qi_quata) \
  X(ex_importa_retorno_cobranca_rendimento, cobranca::readers::rendimento) \
  X(ex_importa_retorno_cobranca_rural, cobranca::readers::rural) \
  X(ex_importa_retorno_cobranca_safra, cobranca::readers::safra) \
  X(ex_importa_retorno_cobranca_safrav1, cobranca::readers::safrav1) \
  X(ex_importa_retorno_cobranca_santander, cobranca::readers::santander) \
  X(ex_importa_retorno_cobranca_sicoob, cobranca::readers::sicoob) \
  X(ex_importa_retorno_cobranca_sicredi, cobranca::readers::sicredi) \
  X(ex_importa_retorno_cobranca_sifra_opiniao, cobranca::readers::sifra_opiniao) \
  X(ex_importa_retorno_cobranca_sofisa, cobranca::readers::sofisa) \
  X(ex_importa_retorno_cobranca_sofisa_v2, cobranca::readers::sofisa_v2) \
  X(ex_importa_retorno_cobranca_sulinvest, cobranca::readers::sulinvest) \
  X(ex_importa_retorno_cobranca_trend_bank, cobranca::readers::trend_bank) \
  X(ex_importa_retorno_cobranca_ubspactual, cobranca::readers::ubspactual) \
  X(ex_importa_retorno_cobranca_unibanco, cobranca::readers::unibanco) \
  X(ex_importa_retorno_cobranca_uy3, cobranca::readers::uy3) \
  X(ex_importa_retorno_cobranca_vale_cred, cobranca::readers::vale_cred) \
  X(ex_importa_retorno_cobranca_voiter, cobranca::readers::voiter) \
  X(ex_importa_retorno_cobranca_votorantim, cobranca::readers::votorantim) \
  X(ex_importa_retorno_RedFactoring, cobranca::readers::RedFactoring)
