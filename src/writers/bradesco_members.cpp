// The factorings, funds and banks that collect through a Bradesco-style
// CNAB 400 file: each member is the bradesco records with its differences
// (writers/bradesco_family.hpp), its own header bank field and refusal
// texts, and its numbering. Members that may write two records for a title
// (record 7 with the drawer's address, record 4 with the invoice) number
// their records with the writer counter.
#include <cmath>

#include "writers/bradesco_family.hpp"
#include "writers/writer_list.hpp"

#include "writers/rule_text.hpp"

namespace cobranca::writers {
namespace bradesco_rules {
namespace {

using namespace rule_text;


// The first n characters of a UTF-8 text (never half a character).
std::string firstChars(const std::string& s, std::size_t n) {
  // A byte of the form 10xxxxxx continues a character, so it is stepped over without being
  // counted. The loop breaks on the first byte of character n + 1, which makes i the cut point in
  // bytes: "São" with n = 2 stops at i = 3 and gives "Sã". A text of n characters or fewer runs to
  // its end and comes back whole.
  std::size_t chars = 0, i = 0;
  for (; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (chars == n) break;
    ++chars;
  }
  return s.substr(0, i);
}

// A UTF-8 text cut or blank-padded to n characters.
std::string fit(const std::string& s, std::size_t n) {
  // Cutting first keeps chars at n or below, so the unsigned n - chars cannot wrap round.
  std::string out = firstChars(s, n);
  std::size_t chars = 0;
  for (char c : out)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
  // The padding counts characters, not bytes: "São Paulo" has 10 bytes but 9 characters, and gets
  // 11 blanks when n is 20.
  out.append(n - chars, ' ');
  return out;
}


}  // namespace

std::string nossoNumeroBradesco(const Row& row) { return nossoNumeroFrom(row, "NOSSO_NUMERO_BRADESCO"); }

// The phone goes out only when IMPRIME_SACADOR_AVALISTA is 1; for other rows the empty text leaves
// the field to its own padding.
std::string foneCliente(const Row& row) {
  return row.integer("IMPRIME_SACADOR_AVALISTA") == 1 ? row.text("FONE_CLIENTE") : std::string();
}

// Rows that are not descontada pass VALOR through as read. For the others discount and rebate come
// off the amount: 100000 - 5000 - 1000 gives "94000".
std::string valorLiquido(const Row& row) {
  if (!descontada(row)) return row.text("VALOR");
  // The amounts are cent counts: the difference is too. A negative one is
  // refused by the field (money), naming the title.
  const double net = row.number("VALOR") - row.number("VALOR_DESCONTO") - row.number("VALOR_ABATIMENTO");
  // Rounding to an integer before the conversion keeps a decimal point out of the text.
  return std::to_string(std::llround(net));
}

// Uses the same test as valorLiquido: once the discount is taken off the amount, its date must go
// too, or the file would announce the discount a second time. The field pads the empty text to
// zeros.
std::string dataDescontoLiquido(const Row& row) { return descontada(row) ? std::string() : row.text("DATA_DESCONTO"); }

// Changes together with dataDescontoLiquido, so that date and amount are either both sent or both
// zero.
std::string descontoLiquido(const Row& row) { return descontada(row) ? std::string() : row.text("VALOR_DESCONTO"); }

// For a layout that sends one figure for both reductions: 500 and 250 give "750".
std::string somaDescontos(const Row& row) {
  return std::to_string(std::llround(row.number("VALOR_DESCONTO") + row.number("VALOR_ABATIMENTO")));
}

// 26 + 1 + 10 + 1 + 2 characters add up to the 40 positions of the field at 275. The parts are cut
// but not padded, so a short street moves the city to the left.
std::string enderecoCidadeUf(const Row& row) {
  return firstChars(row.text("ENDERECO_CLIENTE"), 26) + " " + firstChars(row.text("CIDADE_CLIENTE"), 10) + " " +
         firstChars(row.text("UF_CLIENTE"), 2);
}

// Decides whether record 4 follows the detail: a note that is blank after trimming counts as none,
// and LAYOUT_REMESSA 2 suppresses the record even when there is a note.
bool comNotaFiscal(const Emission& e) {
  return e.row.integer("LAYOUT_REMESSA") != 2 && !trimmed(e.row.text("NOTA_SAIDA")).empty();
}

// Fills five positions with a leading "2" and four digits of cents: 12.5 becomes 1250 and then
// "21250", 0.75 becomes 75, "0075" and then "20075". Unlike the other amounts here, VALOR_MULTA is
// multiplied by 100 first.
std::string multaValor(const Row& row) {
  const double valor = row.number("VALOR_MULTA");
  // Written as a negated comparison, so zero, negative and not-a-number values all give the
  // no-fine form.
  if (!(valor > 0)) return "00000";
  // Four digits of cents: a larger fine is refused by the field, naming
  // the title, rather than cut to another amount.
  std::string cents = std::to_string(std::llround(valor * 100.0));
  if (cents.size() < 4) cents.insert(0, 4 - cents.size(), '0');
  return "2" + cents;
}

// Used as the prepare step of the members with record 7. It looks up one address, from the first
// row's CPF_CNPJ_AVALISTA, and its single entry is what comRegistro7 and enderecoSacador read for
// each title. An empty result means that the file carries no record 7.
FileValues enderecoRegistro7(const WriterContext& ctx, const Row& first) {
  // Without a lookup function in the context, or without a first row, the file is still written,
  // just without record 7.
  if (!ctx.Q_BradescoRegistro7 || !first.exists()) return {};
  std::string cnpj;
  for (char c : first.text("CPF_CNPJ_AVALISTA"))
    if (c >= '0' && c <= '9') cnpj += c;
  // Only digits go into the lookup key, so a punctuated number finds the same party as a plain
  // one. With no digits there is nothing to look up.
  if (cnpj.empty()) return {};
  const Dataset found = ctx.Q_BradescoRegistro7(cnpj);
  if (found.size() == 0) return {};
  // Each part at its own width, so that a short CEP does not move the city
  // and the state out of their positions.
  std::string cep;
  // Keeps the digits only, so that a hyphen does not take up one of the eight positions.
  for (char c : found.at(0, "cep").asString())
    if (c >= '0' && c <= '9') cep += c;
  // Restores lost leading zeros: "1310-100" becomes "1310100" and then "01310100". A longer code
  // is cut to eight digits below.
  if (cep.size() < 8) cep.insert(0, 8 - cep.size(), '0');
  // The result is 45 + 8 + 20 + 2 = 75 characters whatever the lengths read, so each part starts
  // at a fixed offset.
  const std::string address = fit(found.at(0, "endereco").asString(), 45) + cep.substr(0, 8) +
                              fit(found.at(0, "cidade").asString(), 20) + fit(found.at(0, "uf").asString(), 2);
  // A registered party without any address gives the bank nothing to read.
  if (trimmed(found.at(0, "endereco").asString()).empty() && trimmed(found.at(0, "cidade").asString()).empty())
    return {};
  return {address};
}

// The emptiness test must come before front(), which is undefined on an empty container.
std::string enderecoSacador(const Emission& e) {
  return e.file && !e.file->empty() ? e.file->front() : std::string();
}

// The row is not consulted: the answer is the same for all titles of a file, since the address is
// found once per file.
bool comRegistro7(const Emission& e) { return e.file && !e.file->empty() && !e.file->front().empty(); }

}  // namespace bradesco_rules

namespace {

using namespace bradesco_layout;

// --- Headers ---------------------------------------------------------------

inline constexpr auto kHeaderAthena = derive(kHeader, {{77, 18, lit("000ATHENABANCO    ")}});
// The 18 positions are a three-digit code and a name blank-padded to 15. A new literal must keep
// that total.
inline constexpr auto kHeaderUy3 = derive(kHeader, {{77, 18, lit("457UY3            ")}});
// Besides the bank literal, positions 27 to 46 are replaced by the company's collection
// identification, taken as text.
inline constexpr auto kHeaderQiQuata = derive(kHeader, {
    {27, 20, A("IDENTIFICACAO_EMPRESA_COBRANCA", 20)},
    {77, 18, lit("329QI SCD         ")},
});
// Takes the same identification column as kHeaderQiQuata, but through N instead of A. The code 033
// here has to agree with positions 63 to 65 of kDetailBocom.
inline constexpr auto kHeaderBocom = derive(kHeader, {
    {27, 20, N("IDENTIFICACAO_EMPRESA_COBRANCA")},
    {77, 18, lit("033SANTANDER      ")},
});

// --- Details -----------------------------------------------------------------

inline constexpr auto kDetailFactoring = derive(kDetail, {kEndereco40});
// Base of the 444-position form below, so a change to the first 400 positions reaches both
// lengths.
inline constexpr auto kDetailSacador40 = derive(kDetailSacador, {kEndereco40});
// 401 + 44 - 1 = 444: the access key fills exactly the added positions, and a missing key becomes
// zeros.
inline constexpr auto kDetailSacador40_444 =
    extend<444>(kDetailSacador40, {{401, 44, col("CHAVE_ACESSO_NFE").zeros()}});

// Positions 335 to 394 hold the client's phone, or blanks when foneCliente returns nothing.
inline constexpr auto kDetailSulinvest = derive(kDetail, {
    kEndereco40,
    {335, 60, rule(foneCliente, "FONE_CLIENTE").upper().alpha(60).plain()},
});

// The amount at 127 and the discount fields at 174 and 180 work as a set, all depending on
// descontada. Overriding only one of them would make the record contradict itself.
inline constexpr auto kDetailValeCred = derive(kDetail, {
    {63, 3, lit("237")},
    {127, 13, rule(valorLiquido, "VALOR").trimmed().zeros().money()},
    {174, 6, rule(dataDescontoLiquido, "DATA_DESCONTO").trimmed().zeros()},
    {180, 13, rule(descontoLiquido, "VALOR_DESCONTO").trimmed().zeros().money()},
    kEndereco40,
});

// The rebate is added into the discount at 180, and 193 to 218 are zeros so that it is not stated
// twice. The last four entries split positions 335 to 394 into 15 + 2 + 25 + 18 = 60.
inline constexpr auto kDetailSifraOpiniao = derive(kDetail, {
    {21, 17, zeros()},
    {38, 25, col("FONE_CLIENTE").alpha(25)},
    {66, 5, lit("00000")},
    {93, 1, lit("0")},
    {94, 1, blanks()},
    {95, 10, col("NOTA_FISCAL").alpha(10)},
    {105, 4, blanks()},
    {148, 2, lit("01")},
    {150, 1, lit("N")},
    {180, 13, rule(somaDescontos, "VALOR_DESCONTO").trimmed().zeros().money()},
    {193, 26, zeros()},
    kEndereco40,
    {335, 15, col("CIDADE_CLIENTE").upper().alpha(15).plain()},
    {350, 2, col("UF_CLIENTE").upper().alpha(2).plain()},
    {352, 25, A("SEU_NUMERO", 25).upper()},
    {377, 18, blanks()},
});

// Positions 71 to 82 take NOSSO_NUMERO_BRADESCO, and 21 to 37 are zeroed.
inline constexpr auto kDetailAthena = derive(kDetailSacador, {
    {21, 17, zeros()},
    {71, 12, rule(nossoNumeroBradesco, "NOSSO_NUMERO_BRADESCO").alpha(12)},
    kEndereco40,
});
inline constexpr auto kDetailAthena444 = extend<444>(kDetailAthena, {{401, 44, col("CHAVE_ACESSO_NFE").zeros()}});

// Joins street, city and state in the 40 address positions through enderecoCidadeUf, where most
// details here apply kEndereco40.
inline constexpr auto kDetailSifra = derive(kDetail, {
    {71, 12, rule(nossoNumeroBradesco, "NOSSO_NUMERO_BRADESCO").alpha(12)},
    {95, 10, col("NOTA_SAIDA").alpha(10)},
    {275, 40, rule(enderecoCidadeUf, "ENDERECO_CLIENTE").upper().alpha(40).plain()},
});
inline constexpr auto kDetailSifra444 = extend<444>(kDetailSifra, {{401, 44, col("CHAVE_ACESSO_NFE").zeros()}});

// The invoice of the title: its NF-e access key.
inline constexpr auto kRegistro4 = record<400>({
    {1, 1, lit("4")},
    {2, 44, col("CHAVE_ACESSO_NFE").alpha(44)},
    {46, 2, lit("01")},
    {48, 2, lit("01")},
    {50, 345, blanks()},
    {395, 6, sequence()},
});

inline constexpr auto kDetailUy3_444 = extend<444>(kDetailSacador, {{401, 44, col("CHAVE_ACESSO_NFE").zeros()}});

// The fine at 66 comes from multaValor already as code plus cents, five characters wide, so
// zeros() has nothing to pad.
inline constexpr auto kDetailBocom = derive(kDetailSacador, {
    {2, 19, zeros()},
    {63, 3, lit("033")},
    {66, 5, rule(multaValor, "VALOR_MULTA").zeros()},
    kEndereco40,
});
inline constexpr auto kDetailBocom444 = extend<444>(kDetailBocom, {{401, 44, col("CHAVE_ACESSO_NFE").zeros()}});

// One detail whatever the account's layout: CNAB 400 only.
std::vector<PerRow> only(RecordRef detail) { return {{detail}}; }
// The 400- or 444-position detail by the row's account, then record 7 when
// the drawer's address was found.
std::vector<PerRow> withRegistro7(RecordRef d400, RecordRef d444) {
  return {{d400, cnab400}, {d444, cnab444}, {kRegistro7, comRegistro7}};
}

}  // namespace

// One record per title, so the row set's own numbering is enough.
const WriterDef bradesco_factoring = {
    .bankText = "o Banco Bradesco",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = only(kDetailFactoring),
                 .trailer = kTrailer,
                 .numbering = Numbering::rowSet}}};

// Two details are listed, but they are alternatives chosen by the account's layout, so row-set
// numbering still fits.
const WriterDef bradesco_sacador = {
    .bankText = "o Banco Bradesco",
    .layouts = {{.indexes = {1, 2},
                 .header = kHeader,
                 .perRow = {{kDetailSacador40, cnab400}, {kDetailSacador40_444, cnab444}},
                 .trailer = kTrailer,
                 .numbering = Numbering::rowSet}}};

// Record 7 depends on prepare: without it there is no file value, comRegistro7 is false and the
// record is never written.
const WriterDef bradesco_sacador_registro7 = {
    .bankText = "o Banco Bradesco",
    .layouts = {{.indexes = {1, 2},
                 .header = kHeader,
                 .perRow = withRegistro7(kDetailSacador40, kDetailSacador40_444),
                 .trailer = kTrailer,
                 .numbering = Numbering::writerCounter}},
    .prepare = enderecoRegistro7};

const WriterDef sulinvest = {
    .bankText = "o Banco Bradesco",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = only(kDetailSulinvest),
                 .trailer = kTrailer,
                 .numbering = Numbering::rowSet}}};

const WriterDef vale_cred = {
    .bankText = "a Factoring Vale Cred",
    .cnab240Text = "a factoring Vale Cred",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = only(kDetailValeCred),
                 .trailer = kTrailer,
                 .numbering = Numbering::rowSet}}};

const WriterDef sifra_opiniao = {
    .bankText = "o Banco Sifra - Opiniao",
    .layouts = {{.indexes = {1},
                 .header = kHeader,
                 .perRow = only(kDetailSifraOpiniao),
                 .trailer = kTrailer,
                 .numbering = Numbering::rowSet}}};

const WriterDef athena = {
    .bankText = "o Banco Athena",
    .layouts = {{.indexes = {1, 2},
                 .header = kHeaderAthena,
                 .perRow = {{kDetailAthena, cnab400}, {kDetailAthena444, cnab444}},
                 .trailer = kTrailer,
                 .numbering = Numbering::writerCounter}}};

// Record 4 is listed after the details so that it follows the title it belongs to. As
// comNotaFiscal varies by row, record numbers cannot be derived from row numbers.
const WriterDef sifra_bradesco = {
    .bankText = "o Banco Bradesco",
    .layouts = {{.indexes = {1, 2},
                 .header = kHeader,
                 .perRow = {{kDetailSifra, cnab400}, {kDetailSifra444, cnab444}, {kRegistro4, comNotaFiscal}},
                 .trailer = kTrailer,
                 .numbering = Numbering::writerCounter}}};

const WriterDef qi_quata = {
    .bankText = "o Banco QI SCD",
    .layouts = {{.indexes = {1, 2},
                 .header = kHeaderQiQuata,
                 .perRow = withRegistro7(kDetailSacador40, kDetailSacador40_444),
                 .trailer = kTrailer,
                 .numbering = Numbering::writerCounter}},
    .prepare = enderecoRegistro7};

// Uses kDetailSacador as it stands, without the kEndereco40 override that the other members with
// record 7 apply.
const WriterDef uy3 = {
    .bankText = "o Banco UY3",
    .layouts = {{.indexes = {1, 2},
                 .header = kHeaderUy3,
                 .perRow = withRegistro7(kDetailSacador, kDetailUy3_444),
                 .trailer = kTrailer,
                 .numbering = Numbering::writerCounter}},
    .prepare = enderecoRegistro7};

const WriterDef bocombbm = {
    .bankText = "o Banco Bocom BBM",
    .layouts = {{.indexes = {1, 2},
                 .header = kHeaderBocom,
                 .perRow = withRegistro7(kDetailBocom, kDetailBocom444),
                 .trailer = kTrailer,
                 .numbering = Numbering::writerCounter}},
    .prepare = enderecoRegistro7};

}  // namespace cobranca::writers
