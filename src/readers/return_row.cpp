/*
 * Holds the host's text name for each column of the return row and gives it either as a whole list
 * or by Col. The enum value is the index into the list, so Col::NOSSO_NUMERO, which is 2, gives
 * the third name.
 */
#include "readers/return_row.hpp"

namespace cobranca::readers {

const std::array<std::string_view, kColumnCount>& columnNames() {
  // Must keep the order of Col entry for entry. The array size refuses a name too many, but a name
  // too few leaves an empty one at the end without an error.
  static constexpr std::array<std::string_view, kColumnCount> names = {
      "LINHA",
      "SEU_NUMERO",
      "NOSSO_NUMERO",
      "NOSSO_NUMERO_CORRESPONDENTE",
      "SEQUENCIAL_TITULO_RECEBER",
      "SEQUENCIAL_CONTA_CORRENTE",
      "SEQUENCIAL_CONTA_ORIGINAL",
      "CODIGO_EMPRESA_BANCO",
      "IDENTIFICACAO_EMPRESA",
      "CARTEIRA_BANCO",
      "CODIGO_OCORRENCIA",
      "DATA_MOVIMENTO",
      "DATA_OPERACAO",
      "DATA_CREDITO",
      "DATA_VENCIMENTO",
      "VALOR_PAGO",
      "VALOR_DESPESA",
      "VALOR_DESCONTO",
      "VALOR_ENCARGOS",
      "TIPO_COBRANCA1",
      "TIPO_COBRANCA2",
      "NUMERO_TITULO",
      "IDENTIFICADOR_TITULO_BANCO",
      "MOTIVO_REJEICAO",
      "EXECUTA_RET_INSTRUCAO",
      "EXECUTA_MOV_BANCARIO",
      "VENCIDO",
      "CARTEIRA_TITULO",
      "DESCRICAO_OCORRENCIA",
      "OBS_IMPORTACAO",
      "CODIGO_EMPRESA",
      "CONTA_ACRESCIMO1",
      "CONTA_DESCONTO1",
      "CODIGO_TIPO_BAIXA",
      "CODIGO_HISTORICO",
      "CODIGO_ESPECIE_MOVIMENTO",
      "ATUALIZA_NOSSO_NUMERO",
      "VALOR_TITULO",
      "VALOR_ACRESCIMO",
      "VALOR_BRUTO",
      "NUMERO_CONTA_CORRENTE",
      "DIGITO_CONTA_CORRENTE",
      "NUMERO_AGENCIA",
      "DIGITO_AGENCIA",
  };
  return names;
}

std::string_view columnName(Col c) { return columnNames()[static_cast<std::size_t>(c)]; }

}  // namespace cobranca::readers
