#include "writers/writer.hpp"

namespace cobranca::writers {
namespace {

Dataset& rowsOf(WriterContext& ctx) {
  if (!ctx.qryRemessaCNAB400) throw std::invalid_argument("Conjunto de linhas da remessa não aberto.");
  return *ctx.qryRemessaCNAB400;
}

std::string titleOf(const Dataset& rows, std::size_t i) {
  if (i >= rows.size()) return {};
  std::string t;
  if (rows.hasField("NUMERO_TITULO")) t = rows.at(i, "NUMERO_TITULO").asString();
  if (rows.hasField("SEQUENCIAL_TITULO_RECEBER"))
    t += " (chave " + rows.at(i, "SEQUENCIAL_TITULO_RECEBER").display() + ")";
  return t;
}

}  // namespace

void refuse(const WriterContext& ctx, std::string_view message) {
  ctx.ExibeMensagem(message, MessageKind::erro);
  throw Abort{};
}

void refuseLayout(const WriterContext& ctx, std::string_view institution, bool cnab240) {
  refuse(ctx, std::string(cnab240 ? "Layout \"CNAB240\" não disponível para " : "Layout não disponível para ") +
                  std::string(institution) + ".");
}

RemessaWriter::RemessaWriter(WriterContext& ctx) : ctx_(ctx), rows_(rowsOf(ctx)), file_(ctx.nome_arquivo) {
  ctx_.registros = 0;
  rows_.first();
}

void RemessaWriter::write(const BoundRecord& record, std::size_t rowIndex) {
  buffer_.clear();
  try {
    record.emit(Row(rows_, rowIndex), counter_, buffer_);
  } catch (const RowRefused& r) {
    refuse(ctx_, r.message);
  } catch (const FieldOverflow& o) {
    std::string msg = "Não foi possível gerar o arquivo de remessa: o valor \"" + o.value +
                      "\" não cabe nas posições " + std::to_string(o.from) + " a " +
                      std::to_string(o.from + o.width - 1) + " (" + o.source + ") do registro " +
                      std::to_string(counter_) + ".";
    const std::string title = titleOf(rows_, rowIndex);
    if (!title.empty()) msg += "\rTítulo: " + title;
    refuse(ctx_, msg);
  }
  file_.write(buffer_);
  ++counter_;
}

void RemessaWriter::finish() {
  file_.commit();
  ctx_.registros = file_.records();
  rows_.first();
}

}  // namespace cobranca::writers
