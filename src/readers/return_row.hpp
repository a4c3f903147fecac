#pragma once
// The return row: one row of the host's return-import dataset
// (ORVEX_FIN.ARQUIVO_RETORNO), as the readers and row completion fill it.
// A reader builds the row here and hands it to the screen in one go, so a
// record that fails half-way never leaves a half-filled row with the host.
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#include "session/value.hpp"

namespace cobranca::readers {

// The columns the library writes, in the order the host shows them.
enum class Col : std::uint8_t {
  LINHA,
  SEU_NUMERO,
  NOSSO_NUMERO,
  NOSSO_NUMERO_CORRESPONDENTE,
  SEQUENCIAL_TITULO_RECEBER,
  SEQUENCIAL_CONTA_CORRENTE,
  SEQUENCIAL_CONTA_ORIGINAL,
  CODIGO_EMPRESA_BANCO,
  IDENTIFICACAO_EMPRESA,
  CARTEIRA_BANCO,
  CODIGO_OCORRENCIA,
  DATA_MOVIMENTO,
  DATA_OPERACAO,
  DATA_CREDITO,
  DATA_VENCIMENTO,
  VALOR_PAGO,
  VALOR_DESPESA,
  VALOR_DESCONTO,
  VALOR_ENCARGOS,
  TIPO_COBRANCA1,
  TIPO_COBRANCA2,
  NUMERO_TITULO,
  IDENTIFICADOR_TITULO_BANCO,
  MOTIVO_REJEICAO,
  EXECUTA_RET_INSTRUCAO,
  EXECUTA_MOV_BANCARIO,
  VENCIDO,
  CARTEIRA_TITULO,
  DESCRICAO_OCORRENCIA,
  OBS_IMPORTACAO,
  CODIGO_EMPRESA,
  CONTA_ACRESCIMO1,
  CONTA_DESCONTO1,
  CODIGO_TIPO_BAIXA,
  CODIGO_HISTORICO,
  CODIGO_ESPECIE_MOVIMENTO,
  ATUALIZA_NOSSO_NUMERO,
  VALOR_TITULO,
  VALOR_ACRESCIMO,
  VALOR_BRUTO,
  NUMERO_CONTA_CORRENTE,
  DIGITO_CONTA_CORRENTE,
  NUMERO_AGENCIA,
  DIGITO_AGENCIA,
};
inline constexpr std::size_t kColumnCount = static_cast<std::size_t>(Col::DIGITO_AGENCIA) + 1;

std::string_view columnName(Col c);
const std::array<std::string_view, kColumnCount>& columnNames();

class ReturnRow {
 public:
  void set(Col c, Value v) { write(c) = std::move(v); }
  // The cell of a column, marked as written, to be written in place.
  Value& write(Col c) {
    written_ |= bit(c);
    return values_[static_cast<std::size_t>(c)];
  }
  // Null when the column was not written.
  const Value& get(Col c) const { return values_[static_cast<std::size_t>(c)]; }
  bool written(Col c) const { return (written_ & bit(c)) != 0; }
  // Every column in order, null where nothing was written.
  const std::array<Value, kColumnCount>& values() const { return values_; }
  // Back to nothing written. Only a written cell can hold anything, so a
  // reader that reuses one row per record empties the dozen or so it wrote
  // rather than every column.
  void clear() {
    for (std::uint64_t w = written_; w != 0; w &= w - 1) values_[static_cast<std::size_t>(std::countr_zero(w))] = Value();
    written_ = 0;
  }

 private:
  static_assert(kColumnCount <= 64, "the written columns are one bit each of a 64-bit word");
  static std::uint64_t bit(Col c) { return std::uint64_t{1} << static_cast<std::size_t>(c); }
  std::array<Value, kColumnCount> values_{};
  std::uint64_t written_ = 0;
};

}  // namespace cobranca::readers
