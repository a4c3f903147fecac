// Sicredi CNAB 400 layout (writers sicredi and sicrediv1): header
// "748SICREDI" version "2.00", a detail of type 1 per row with letter-coded
// collection options, then, in this order, a message record (2) with the
// bank's boleto message, a guarantor record (6) and a discount record (7),
// all numbered by the writer counter. Every record is 400 positions: the
// detail of a boleto the bank prints keeps the positions of the
// company-printed form and fills them with the bank's letters.
#include "writers/sicredi.hpp"

#include <cmath>

#include "writers/mensagem_boleto.hpp"
#include "writers/rule_text.hpp"
#include "writers/writer_list.hpp"

namespace cobranca::writers {

namespace sicredi_rules {

using namespace rule_text;

namespace {
// Registration gates four detail fields at once: positions 2, 3, 150 and 157-158 all depend on
// this test, so a title is sent either registered or unregistered in all of them.
bool registrada(const Row& row) { return row.number("COBRANCA_REGISTRADA") == 1; }
// The bound check is needed because substr throws when from lies past the end; a short or empty
// column gives an empty string instead, and the field's own fill takes over. A count n running
// past the end is simply cut.
std::string caracteres(const std::string& s, std::size_t from, std::size_t n) {
  return from < s.size() ? s.substr(from, n) : std::string();
}
// The template kept with Sicredi's bank row (748).
constexpr long long kBanco = 748;
// Four lines of this width make up the 320 positions of the message field (22-341), so the
// constant cannot change without that field.
constexpr std::size_t kLinha = 80;
}  // namespace

bool impressoPelaEmpresa(const Emission& e) { return e.row.number("IMPRIME_BOLETO") == 1; }
// Defined as the exact negation of impressoPelaEmpresa, so each row meets one of the two detail
// conditions and gets one detail, whatever IMPRIME_BOLETO holds.
bool impressoPeloBanco(const Emission& e) { return !impressoPelaEmpresa(e); }
bool comSacador(const Row& row) { return row.number("IMPRIME_SACADOR_AVALISTA") == 1; }

std::string tipoCobranca(const Row& row) { return registrada(row) ? "A" : "C"; }
std::string tipoCarteira(const Row& row) { return registrada(row) ? "A" : ""; }
std::string aceite(const Row& row) { return registrada(row) ? row.text("ACEITE_COBRANCA") : std::string(); }

// An unregistered title returns two blanks, not an empty string: the field at 157 is declared with
// zeros(), so an empty value would be filled with zeros and read like "00", registered without
// protest.
std::string instrucaoProtesto(const Row& row) {
  if (!registrada(row)) return "  ";
  return row.number("PROTESTAR") == 1 ? "06" : "00";
}

// Reading the column as a number drops leading zeros, so "02" becomes "2" and fits the single
// position 219.
std::string tipoInscricaoCliente(const Row& row) {
  return std::to_string(std::llround(row.number("TIPO_INSCRICAO_CLIENTE")));
}

// Index 1 skips the first character: "12345678901" gives "2345678901" here and "1234567890" in
// numeroTituloV1. A title of one character gives an empty string, which the field fills with
// zeros.
std::string numeroTitulo(const Row& row) { return caracteres(row.text("NUMERO_TITULO"), 1, 10); }
std::string numeroTituloV1(const Row& row) { return caracteres(row.text("NUMERO_TITULO"), 0, 10); }

// The zeros have to be added here because records 6 and 7 place this value in a field of 15 that
// fills with blanks. The detail and record 2 have a field of exactly 9 and leave the filling to
// it.
std::string nossoNumero9(const Row& row) { return retZero(caracteres(row.text("NOSSO_NUMERO"), 0, 9), 9); }

// "1234567" gives "34567"; a code of five characters or fewer is returned whole, and kClienteV1
// fills it with zeros.
std::string codigoClienteV1(const Row& row) {
  const std::string c = row.text("CODIGO_CLIENTE");
  return c.size() > 5 ? c.substr(c.size() - 5) : c;
}

std::string inscricaoSacador(const Row& row) { return row.text("INSCRICAO_EMPRESA"); }

// A column holding only blanks counts as missing and falls back to the company's inscription.
// Trimming serves only the test; a value that is present is returned as it stands.
std::string inscricaoSacadorV1(const Row& row) {
  const std::string s = row.text("INSCRICAO_EMPRESA_SACADOR");
  return trimmed(s).empty() ? row.text("INSCRICAO_EMPRESA") : s;
}

// Without a guarantor the empty result makes the field at 340 all zeros, while the empty name from
// nomeSeSacador makes the one at 354 all blanks.
std::string inscricaoSeSacador(const Row& row) { return comSacador(row) ? inscricaoSacador(row) : std::string(); }
std::string inscricaoSeSacadorV1(const Row& row) {
  return comSacador(row) ? inscricaoSacadorV1(row) : std::string();
}
std::string nomeSeSacador(const Row& row) { return comSacador(row) ? row.text("SACADOR_AVALISTA") : std::string(); }

bool registroMensagem(const Emission& e) { return e.row.number("IMPRIME_BOLETO") == 0; }
bool registroSacador(const Emission& e) { return comSacador(e.row); }
// Governs record 7 only: the detail carries the discount date and value at 174-192 in either case.
bool registroDesconto(const Emission& e) { return e.row.number("VALOR_DESCONTO") > 0; }

std::string mensagem(const Emission& e) { return mensagemDoTitulo(e, kBanco); }

// Characters collect in paragrafo until a line break, then quebra wraps that paragraph into lines
// and empties it. Each paragraph starts a new line, so text from two paragraphs never shares one.
std::vector<std::string> linhasMensagem(const std::string& texto) {
  std::vector<std::string> linhas;
  // Dropping blank lines here keeps them from using up one of the four slots in mensagemV1. Lines
  // that are kept are stored untrimmed.
  auto guarda = [&](const std::string& l) {
    if (!trimmed(l).empty()) linhas.push_back(l);
  };
  std::string paragrafo;
  auto quebra = [&] {
    // Words fill a line up to 80 characters; a longer word is broken at 80.
    std::string linha;
    std::size_t p = 0;
    while (p < paragrafo.size()) {
      // Two blanks in a row yield an empty word, which still adds its separating blank below, so
      // inner runs of blanks survive except at the start of a line.
      std::size_t fim = paragrafo.find(' ', p);
      if (fim == std::string::npos) fim = paragrafo.size();
      std::string palavra = paragrafo.substr(p, fim - p);
      p = fim + 1;
      // The pending line goes out first to keep the text in order. A word of 170 characters then
      // gives two full lines of 80, and its last 10 open the next line, where following words may
      // join them; a word of exactly 80 is not split.
      while (palavra.size() > kLinha) {
        guarda(linha);
        linha.clear();
        guarda(palavra.substr(0, kLinha));
        palavra.erase(0, kLinha);
      }
      if (linha.empty()) {
        linha = palavra;
      } else if (linha.size() + 1 + palavra.size() <= kLinha) {
        linha += ' ' + palavra;
      } else {
        guarda(linha);
        linha = palavra;
      }
    }
    guarda(linha);
    paragrafo.clear();
  };
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (c == '\r' || c == '\n') {
      // Takes CR LF as one break; a lone CR or LF also ends the paragraph.
      if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
      quebra();
    } else {
      paragrafo += c == '\t' ? ' ' : c;
    }
  }
  // The last paragraph usually has no break after it and would be lost without this call. An empty
  // text adds nothing and returns no lines.
  quebra();
  return linhas;
}

// Returns exactly 320 characters: lines after the fourth are dropped and missing ones become 80
// blanks. It starts from mensagemExpandida because linhasMensagem needs the line breaks, which the
// sicredi message already has as blanks.
std::string mensagemV1(const Emission& e) {
  std::string campos;
  const auto linhas = linhasMensagem(mensagemExpandida(e, kBanco));
  for (std::size_t i = 0; i < 4; ++i) {
    std::string l = i < linhas.size() ? linhas[i] : std::string();
    // Padding keeps each line in its own slot: the second starts at position 102 (22 + 80) however
    // short the first is. Nothing is cut, since no line from linhasMensagem passes 80.
    l.resize(kLinha, ' ');
    campos += l;
  }
  return campos;
}

}  // namespace sicredi_rules

namespace {

using namespace sicredi_rules;

using columns::Z;
using columns::nome;

// Each entry is start position, width and source, and each start equals the previous start plus
// width (27 + 5 = 32) up to 400. Keep that when changing a width. Both writers share this header.
constexpr auto kHeader = record<400>({
    {1, 1, lit("0")},
    {2, 1, lit("1")},
    {3, 7, lit("REMESSA")},
    {10, 2, lit("01")},
    {12, 15, lit("COBRANCA       ")},
    {27, 5, col("CODIGO_CEDENTE_FORMATADO").first(5).zeros().plain()},
    {32, 14, Z("INSCRICAO_EMPRESA")},
    {46, 31, blanks()},
    {77, 18, lit("748SICREDI        ")},
    {95, 8, Z("DATA_REMESSA")},
    {103, 8, blanks()},
    {111, 7, Z("NUMERO_REMESSA")},
    {118, 273, blanks()},
    {391, 4, lit("2.00")},
    {395, 6, sequence()},
});

// The detail of a boleto the company prints.
constexpr auto kDetail = record<400>({
    {1, 1, lit("1")},
    {2, 1, rule(tipoCobranca, "COBRANCA_REGISTRADA").blanks()},
    {3, 1, rule(tipoCarteira, "COBRANCA_REGISTRADA").blanks()},
    {4, 1, lit("A")},
    {5, 12, blanks()},
    {17, 1, lit("A")},
    {18, 1, lit("A")},
    {19, 1, lit("A")},
    {20, 28, blanks()},
    {48, 9, col("NOSSO_NUMERO").first(9).zeros()},
    {57, 6, blanks()},
    {63, 8, Z("DATA_INSTRUCAO")},
    {71, 1, blanks()},
    {72, 1, lit("N")},
    {73, 1, blanks()},
    {74, 1, lit("B")},
    {75, 4, lit("0000")},
    {79, 4, blanks()},
    {83, 10, zeros()},
    {93, 4, col("PORCENTAGEM_MULTA").percent(2)},
    {97, 12, blanks()},
    {109, 2, Z("CODIGO_INSTRUCAO_COBRANCA")},
    {111, 10, rule(numeroTitulo, "NUMERO_TITULO").zeros()},
    {121, 6, Z("DATA_VENCIMENTO")},
    {127, 13, Z("VALOR").money()},
    {140, 9, blanks()},
    {149, 1, col("ESPECIE_BOLETO").first(1).zeros()},
    {150, 1, rule(aceite, "ACEITE_COBRANCA").blanks()},
    {151, 6, Z("DATA_EMISSAO")},
    {157, 2, rule(instrucaoProtesto, "PROTESTAR").zeros()},
    {159, 2, Z("DIAS_PROTESTO")},
    {161, 13, Z("VALOR_MORA_DIARIA").money()},
    {174, 6, Z("DATA_DESCONTO")},
    {180, 13, Z("VALOR_DESCONTO").money()},
    {193, 13, zeros()},
    {206, 13, Z("VALOR_ABATIMENTO").money()},
    {219, 1, rule(tipoInscricaoCliente, "TIPO_INSCRICAO_CLIENTE").zeros()},
    {220, 1, lit("0")},
    {221, 14, Z("CPF_CNPJ_CLIENTE")},
    {235, 40, nome("RAZAO_SOCIAL_CLIENTE", 40)},
    {275, 40, nome("ENDERECO_CLIENTE", 40)},
    {315, 5, lit("00000")},
    {320, 6, lit("000000")},
    {326, 1, blanks()},
    {327, 8, Z("CEP_CLIENTE")},
    {335, 5, Z("CODIGO_CLIENTE")},
    {340, 14, rule(inscricaoSeSacador, "INSCRICAO_EMPRESA").zeros()},
    {354, 41, rule(nomeSeSacador, "SACADOR_AVALISTA").first(41).upper().blanks().plain()},
    {395, 6, sequence()},
});

// The detail of a boleto the bank prints and posts: no nosso número (the
// bank numbers it), "S" for posting by the bank, "A" for a boleto issued by
// Sicredi, and the client's city and state where the company-printed form
// sends the guarantor.
constexpr auto kDetailBanco = derive(kDetail, {
    {48, 9, blanks()},
    {72, 1, lit("S")},
    {73, 1, blanks()},
    {74, 1, lit("A")},
    {335, 25, nome("CIDADE_CLIENTE", 25)},
    {360, 2, nome("UF_CLIENTE", 2)},
    {362, 5, Z("CODIGO_CLIENTE")},
    {367, 28, blanks()},
});

// The four 80-character message slots (22-341) are one run of 320.
constexpr auto kMensagem = record<400>({
    {1, 1, lit("2")},
    {2, 11, blanks()},
    {13, 9, col("NOSSO_NUMERO").first(9).zeros()},
    {22, 320, rule(mensagem, "mensagem do boleto").first(320).blanks().plain()},
    {342, 10, col("NUMERO_TITULO").first(10).zeros()},
    {352, 43, blanks()},
    {395, 6, sequence()},
});

// Here sicredi sends the company's inscription at 32 next to the guarantor's name and address;
// kSacadorV1 replaces it.
constexpr auto kSacador = record<400>({
    {1, 1, lit("6")},
    {2, 15, rule(nossoNumero9, "NOSSO_NUMERO").blanks()},
    {17, 10, rule(numeroTitulo, "NUMERO_TITULO").zeros()},
    {27, 5, Z("CODIGO_CLIENTE")},
    {32, 14, Z("INSCRICAO_EMPRESA")},
    {46, 41, nome("SACADOR_AVALISTA", 41)},
    {87, 45, nome("LOGRADOURO_SACADOR", 45)},
    {132, 20, nome("CIDADE_SACADOR", 20)},
    {152, 8, nome("CEP_SACADOR", 8)},
    {160, 2, nome("ESTADO_SACADOR", 2)},
    {162, 233, blanks()},
    {395, 6, sequence()},
});

// Positions 2-26 identify the title just as record 6 does. The two zero pairs at 60 and 79 have
// the same widths, 6 and 13, as the date and value before them.
constexpr auto kDesconto = record<400>({
    {1, 1, lit("7")},
    {2, 15, rule(nossoNumero9, "NOSSO_NUMERO").blanks()},
    {17, 10, rule(numeroTitulo, "NUMERO_TITULO").zeros()},
    {27, 14, Z("INSCRICAO_EMPRESA")},
    {41, 6, Z("DATA_DESCONTO")},
    {47, 13, Z("VALOR_DESCONTO").money()},
    {60, 6, zeros()},
    {66, 13, zeros()},
    {79, 6, zeros()},
    {85, 13, zeros()},
    {98, 297, blanks()},
    {395, 6, sequence()},
});

constexpr auto kTrailer = record<400>({
    {1, 1, lit("9")},
    {2, 1, lit("1")},
    {3, 3, lit("748")},
    {6, 5, Z("CODIGO_CEDENTE")},
    {11, 384, blanks()},
    {395, 6, sequence()},
});

// sicrediv1: the title number from its first character, the client code's
// last five characters, the guarantor's own inscription, and the message
// in lines.
constexpr Source kNumeroV1 = rule(numeroTituloV1, "NUMERO_TITULO").zeros();
// Named once because the client code sits at a different place in each record: 335 in the
// company-printed detail, 362 in the bank-printed one and 27 in record 6.
constexpr Source kClienteV1 = rule(codigoClienteV1, "CODIGO_CLIENTE").zeros();

constexpr auto kDetailV1 = derive(kDetail, {
    {111, 10, kNumeroV1},
    {335, 5, kClienteV1},
    {340, 14, rule(inscricaoSeSacadorV1, "INSCRICAO_EMPRESA_SACADOR").zeros()},
});
// Built from kDetailBanco, where 335-359 hold the city, so the client code is replaced at 362.
// This form sends no guarantor, so no inscription is overridden.
constexpr auto kDetailBancoV1 = derive(kDetailBanco, {{111, 10, kNumeroV1}, {362, 5, kClienteV1}});
// No first(320) is needed, as mensagemV1 already returns the full width.
constexpr auto kMensagemV1 = derive(kMensagem, {{22, 320, rule(mensagemV1, "mensagem do boleto").blanks().plain()}});
constexpr auto kSacadorV1 = derive(kSacador, {
    {17, 10, kNumeroV1},
    {27, 5, kClienteV1},
    {32, 14, rule(inscricaoSacadorV1, "INSCRICAO_EMPRESA_SACADOR").zeros()},
});
// The inscription does not depend on comSacador here: a filled INSCRICAO_EMPRESA_SACADOR is sent
// even when record 6 is not.
constexpr auto kDescontoV1 = derive(kDesconto, {
    {17, 10, kNumeroV1},
    {27, 14, rule(inscricaoSacadorV1, "INSCRICAO_EMPRESA_SACADOR").zeros()},
});

}  // namespace

// The list order is the record order within a row. The two detail conditions exclude each other
// and the other three are tested on their own: a single bank-printed row (IMPRIME_BOLETO 0) with
// guarantor and discount gives header 1, detail 2, message 3, guarantor 4, discount 5 and trailer
// 6.
const WriterDef sicredi = {.bankText = "o Banco Sicredi",
                           .layouts = {{.indexes = {1},
                                        .header = kHeader,
                                        .perRow = {{kDetail, impressoPelaEmpresa},
                                                   {kDetailBanco, impressoPeloBanco},
                                                   {kMensagem, registroMensagem},
                                                   {kSacador, registroSacador},
                                                   {kDesconto, registroDesconto}},
                                        .trailer = kTrailer,
                                        .numbering = Numbering::writerCounter}}};

// Record 2 has no condition here, so company-printed boletos get it too: one such row without
// guarantor or discount ends with trailer 4, where sicredi ends with 3.
const WriterDef sicrediv1 = {.bankText = "o Banco Sicredi",
                             .layouts = {{.indexes = {1},
                                          .header = kHeader,
                                          .perRow = {{kDetailV1, impressoPelaEmpresa},
                                                     {kDetailBancoV1, impressoPeloBanco},
                                                     {kMensagemV1},
                                                     {kSacadorV1, registroSacador},
                                                     {kDescontoV1, registroDesconto}},
                                          .trailer = kTrailer,
                                          .numbering = Numbering::writerCounter}}};

}  // namespace cobranca::writers
