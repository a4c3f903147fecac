#pragma once
// Rules of the CNAB 400 writers of the smaller banks and of Factoring NA
// (intercap, indusval, rural, voiter, prosper, votorantim, paulista,
// factoring_na), each over the current row or the emission.
#include <string>
#include <vector>

#include "session/text.hpp"
#include "writers/emit.hpp"

namespace cobranca::writers {

struct WriterContext;

namespace bancos_400 {
// count characters (not bytes) of a UTF-8 text from the 0-based character
// from; past the end, what there is.
inline std::string trecho(std::string_view text, std::size_t from, std::size_t count = std::u32string::npos) {
  const std::u32string cps = utf8::decode(text);
  return from < cps.size() ? utf8::encode(std::u32string_view(cps).substr(from, count)) : std::string();
}
// The number of characters of a UTF-8 text.
inline std::size_t caracteres(std::string_view text) { return utf8::decode(text).size(); }
}  // namespace bancos_400

namespace indusval_rules {
// Positions 157-158: "07" (abatement instruction) when the title has an
// abatement, else "00".
std::string instrucaoAbatimento(const Row& row);
}  // namespace indusval_rules

namespace rural_rules {
// Header 47-76: the company's registered name (Q_Parametros), header 77-79
// and detail 140-142: the bank code (Q_Banco). Without those screens open,
// the first row's company name and bank code.
std::string razaoSocial(const Emission& e);
std::string codigoBanco(const Emission& e);
// Positions 140-146: the bank code (3) and the agency prefix (4).
std::string bancoAgencia(const Emission& e);
// Positions 63-70: a nosso número shorter than 9 characters (trimmed) goes
// as its first 8 characters as read; a longer one as its last 8.
std::string nossoNumero(const Row& row);
// Positions 148-149: "01" when the company prints the boleto, else "21".
std::string especie(const Row& row);
// Position 150: "A" when ACEITE_COBRANCA is "S", else "B".
std::string aceite(const Row& row);
}  // namespace rural_rules

namespace voiter_rules {
// Positions 111-120: the last 10 characters of the title number.
std::string numeroTitulo(const Row& row);
// Positions 161-173: the daily interest read as a number, as an integer.
std::string moraDiaria(const Row& row);
}  // namespace voiter_rules

namespace votorantim_rules {
// Positions 126-127: "05" without protest days, "81" with.
std::string instrucaoProtesto(const Row& row);
}  // namespace votorantim_rules

namespace paulista_rules {
// Header 47-76: the company's name when the account sends the company's
// CNPJ (TIPO_CNPJ_REMESSA "E"), else the bank's.
std::string nomeEmpresa(const Row& row);
// Positions 38-58: characters 3-10 and 13-25 of the seu número (the parts
// Paulista reads; the others are separators of the company's numbering).
std::string seuNumero(const Row& row);
// Position 150: "A" when ACEITE_COBRANCA starts with "S" or "s".
std::string aceite(const Row& row);
// Positions 161-173: the daily interest without its first character when
// that is a leading zero (the field is one shorter than the row's amount);
// a first digit that is not zero is kept, so the amount never changes.
std::string moraDiaria(const Row& row);
// The boleto message of each title of the batch, looked up once per file
// through WriterContext::Q_MensagemBoleto: the newest stored message, line
// breaks as "*", split at "*" into at most five lines. Per row: a flag
// ("1" with a message) and the five lines.
FileValues mensagens(const WriterContext& ctx, const Row& first);
// The message record follows the detail of a title that has a message.
bool comMensagem(const Emission& e);
std::string linha1(const Emission& e);
std::string linha2(const Emission& e);
std::string linha3(const Emission& e);
std::string linha4(const Emission& e);
std::string linha5(const Emission& e);
// The message text as stored, as up to five lines.
std::vector<std::string> linhasMensagem(const std::string& mensagem);
}  // namespace paulista_rules

namespace factoring_na_rules {
// Positions 63-79: the nosso número cut to 12, or twelve zeros when it is
// empty, "." or "0".
std::string nossoNumero(const Row& row);
// Position 83: "2" when the company prints the boleto, else "1".
std::string emissaoBoleto(const Row& row);
// Positions 370-385: the guarantor's registration kind and CNPJ/CPF when the
// account sends a guarantor, else zeros.
std::string tipoInscricaoAvalista(const Row& row);
std::string cpfCnpjAvalista(const Row& row);
}  // namespace factoring_na_rules

}  // namespace cobranca::writers
