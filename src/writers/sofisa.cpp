// Banco Sofisa CNAB 400/444 writer (sofisa): header "637SOFISA S/A", one
// detail per row with the correspondent bank's nosso número at 63-70 and the
// bank's own at 71-83, names and addresses in letters and digits only, and
// a trailer with the record number. The records are in sofisa.hpp.
#include "writers/sofisa.hpp"

#include "session/text.hpp"
#include "writers/rule_text.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace sofisa_rules {
namespace {

bool enviaSacador(const Row& row) { return row.integer("IMPRIME_SACADOR_AVALISTA") == 1; }

// Length of the UTF-8 sequence that starts with byte b.
std::size_t utf8Length(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 1;
}

bool letraOuDigito(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string tipoInscricao(const Row& row) {
  return row.text(enviaSacador(row) ? "TIPO_INSCRICAO_SACADOR" : "TIPO_INSCRICAO_EMPRESA");
}

std::string nossoNumero(const Row& row) {
  if (rule_text::trimmed(row.text("NOSSO_NUMERO")) == "341") return row.text("NUMERO_TITULO_BANCO");
  return row.text("NOSSO_NUMERO");
}

std::string filtrado(std::string_view text) {
  const std::string plain = RemoveAcentos(text);
  std::string out;
  out.reserve(plain.size());
  for (std::size_t i = 0; i < plain.size();) {
    const std::size_t n = utf8Length(static_cast<unsigned char>(plain[i]));
    out += n == 1 && letraOuDigito(plain[i]) ? plain[i] : ' ';
    i += n;
  }
  return out;
}

std::string enderecoFiltrado(const Row& row) { return filtrado(row.text("ENDERECO_CLIENTE")); }
std::string bairroFiltrado(const Row& row) { return filtrado(row.text("BAIRRO_CLIENTE")); }
std::string cidadeFiltrada(const Row& row) { return filtrado(row.text("CIDADE_CLIENTE")); }
std::string sacadorFiltrado(const Row& row) {
  return enviaSacador(row) ? filtrado(row.text("SACADOR_AVALISTA")) : std::string();
}

}  // namespace sofisa_rules

const WriterDef sofisa = {
    .bankText = "o Banco Sofisa",
    .layouts = {{.indexes = {1, 2},
                 .header = sofisa_layout::kHeader,
                 .perRow = {{sofisa_layout::kDetail, sofisa_layout::cnab400},
                            {sofisa_layout::kDetail444, sofisa_layout::cnab444}},
                 .trailer = sofisa_layout::kTrailer,
                 .numbering = Numbering::writerCounter}}};

}  // namespace cobranca::writers
