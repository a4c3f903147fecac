// Every CNAB 400 member against its row of the layout table: where it reads
// each field, what it hands to the title and account searches, and which
// occurrence settles a title. One synthetic record per member: pseudo-random
// digits everywhere, valid dates where dates are read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "readers/fields.hpp"
#include "readers/reader_engine.hpp"
#include "readers/readers.hpp"
#include "support/bradesco_return.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_folder.hpp"

namespace cobranca::readers {
namespace {

// Takes the place of the database: each override notes its arguments and answers as if nothing
// were found. The zero from the title searches matters to industrial_brasil, which goes on to its
// second search after a first one that yields 0.
struct Recording : ParseOnlyLookups {
  // The tuple order is what the tests index by: get<0> is the nosso número, get<2> the numeric key
  // and get<3> the bank. Entries stay in call order, so front() is the first search a reader
  // makes.
  std::vector<std::tuple<std::string, double, double, int>> titles;  // nosso, account, key, bank
  std::vector<AccountQuery> accounts;
  std::vector<double> identifiers;
  // Handed back through the output parameter of the account search. CreditDateRules passes 1 here,
  // through runLines, to make the account a pledged one; with 0 the credit date written in the
  // record stands.
  double caucionada = 0;
  std::string failOn;  // a nosso número whose search fails
  double buscaTitulo(std::string_view nosso, double account, double key, int bank) override {
    // The emptiness test comes first because a blank nosso número would equal the default failOn
    // and throw. The throw comes before the entry is stored, so a failed search leaves nothing in
    // titles.
    if (!failOn.empty() && nosso == failOn) throw std::runtime_error("falha simulada");
    titles.emplace_back(std::string(nosso), account, key, bank);
    return 0;
  }
  double buscaTituloIdentificador(double id) override {
    identifiers.push_back(id);
    return 0;
  }
  AccountMatch buscaContaCorrente(const AccountQuery& q, double& c) override {
    accounts.push_back(q);
    c = caucionada;
    return {};
  }
};

// A 400-character detail record. The generator starts from a fixed seed, so any two new Line
// objects hold the same digits and a failure repeats exactly. Having digits everywhere makes a
// field that is cut one position off give a different value in nearly all cases, where blanks
// would hide the slip.
struct Line {
  std::string s;
  Line() {
    unsigned x = 12345;
    for (int i = 0; i < 400; ++i) {
      x = x * 1103515245u + 12345u;
      // The digit is taken from the upper half of x because the low bits of this kind of generator
      // repeat after a few steps; the lowest one merely alternates between 0 and 1.
      s += static_cast<char>('0' + (x >> 16) % 10);
    }
    // The first character is the record type. '1' suits the majority of the readers; tests for the
    // others overwrite it with '7' or '8' after construction.
    s[0] = '1';
  }
  // Positions count from 1, as in the layouts: put(109, "06") overwrites indexes 108 and 109. The
  // length stays at 400 as long as v ends by position 400; a longer v would make the record grow.
  // It returns the record itself so that calls can be chained.
  Line& put(int pos, std::string_view v) {
    s.replace(static_cast<std::size_t>(pos - 1), v.size(), v);
    return *this;
  }
  // Both ends are inclusive, so at(109, 110) gives two characters. It uses the readers' own cut,
  // so expected text is trimmed in the same way as the text a reader takes from the record.
  std::string at(int from, int to) const { return std::string(cut(s, from, to - from + 1)); }
};

// Since positions start at 1, from == 0 can mark a field the member does not use; the checks test
// from before cutting.
struct R {
  int from = 0, to = 0;
};

// One row of kMembers, filled by position. The R fields all have one type, so two ranges written
// in the wrong order still compile and show up only as a failing expectation.
struct MemberCase {
  std::string suffix;
  R seu, nosso, titleKey, accountKey, accountNumber, identification;
  // charges and charges2 are added to give VALOR_DESPESA; a member with one charge field leaves
  // the second empty.
  R charges, charges2, paid;
  R credit;  // {0,0}: the movement date
  // The occurrence that must set EXECUTA_MOV_BANCARIO to 1. With 0, as for bocombbm and uy3, the
  // test writes occurrence 06 and expects the flag to stay 0.
  int settles;
  char type = '1';
  // Set for the members whose VALOR_PAGO is expected to hold the paid field plus the charges,
  // rather than the paid field alone.
  bool plusCharges = false;
};

// Everything one import works on, kept together so that a test can look at the rows, the recorded
// searches and the report after runLines has returned. It lives on the heap, so the objects lent
// to importReturn by reference keep their address.
struct Run {
  MemoryReturnScreen screen;
  Recording lk;
  test::ScriptedUi ui;
  ImportReport report;
};

// Writes the lines to a temporary file, imports it with the named reader and returns what the
// import left behind. The name must be one findReader knows, because its result is dereferenced
// without a test.
std::unique_ptr<Run> runLines(const std::string& reader, const std::vector<std::string>& lines, double caucionada = 0) {
  // The reference year is shared state that decides the century of two-digit years. Setting it on
  // each run keeps the dates independent of the order of the tests and of the current year.
  setCenturyReferenceYear(2025);
  auto r = std::make_unique<Run>();
  const test::TempFolder folder;
  const auto path = folder / ("cobranca_member_" + reader + ".ret");
  {
    // The inner block closes the stream, and so writes out its buffer, before the import opens the
    // file. Binary mode keeps "\r\n" as exactly two bytes on Windows too.
    std::ofstream f(path, std::ios::binary);
    for (const auto& l : lines) f << l << "\r\n";
  }
  r->screen.file = path.string();
  r->lk.caucionada = caucionada;
  r->report = importReturn(*findReader(reader), r->screen, r->lk, reasonTexts(), r->ui);
  std::filesystem::remove(path);
  return r;
}

// The rows of the layout table (R{} = the member passes nothing there).
const std::vector<MemberCase> kMembers = {
    {"bradesco", {38, 62}, {71, 81}, {48, 62}, {38, 47}, {31, 36}, {21, 37}, {176, 188}, {189, 201}, {254, 266}, {296, 301}, 6},
    {"athena", {38, 62}, {71, 81}, {48, 62}, {38, 47}, {31, 36}, {21, 37}, {176, 188}, {189, 201}, {254, 266}, {296, 301}, 15},
    {"bocombbm", {38, 62}, {71, 82}, {48, 62}, {38, 47}, {31, 36}, {21, 37}, {176, 188}, {189, 201}, {254, 266}, {296, 301}, 0},
    {"qi_quata", {38, 62}, {71, 81}, {48, 62}, {38, 47}, {31, 36}, {21, 37}, {176, 188}, {189, 201}, {254, 266}, {296, 301}, 17},
    {"uy3", {38, 62}, {71, 81}, {48, 62}, {38, 47}, {31, 36}, {21, 37}, {176, 188}, {189, 201}, {254, 266}, {296, 301}, 0},
    {"sulinvest", {38, 62}, {71, 81}, {48, 62}, {38, 47}, {31, 36}, {21, 37}, {176, 188}, {189, 201}, {254, 266}, {296, 301}, 92},
    {"vale_cred", {38, 62}, {71, 81}, {48, 62}, {38, 47}, {31, 36}, {21, 37}, {176, 188}, {189, 201}, {254, 266}, {296, 301}, 6},
    {"RedFactoring", {38, 62}, {71, 81}, {48, 62}, {38, 47}, {31, 36}, {21, 37}, {176, 188}, {189, 201}, {254, 266}, {}, 17},
    {"factoring_na", {38, 62}, {63, 79}, {48, 62}, {38, 47}, {31, 36}, {}, {176, 188}, {}, {254, 266}, {296, 301}, 53},
    {"sifra_opiniao", {38, 62}, {127, 141}, {48, 62}, {38, 47}, {31, 36}, {18, 28}, {}, {}, {254, 266}, {}, 28},
    {"brasil", {39, 63}, {64, 80}, {49, 63}, {39, 48}, {23, 30}, {39, 63}, {182, 188}, {189, 201}, {254, 266}, {176, 181}, 7, '7'},
    {"fidcs_exodus", {38, 62}, {63, 77}, {48, 62}, {38, 47}, {18, 28}, {38, 62}, {182, 188}, {189, 201}, {254, 266}, {176, 181}, 68},
    {"sicoob", {38, 62}, {63, 73}, {48, 62}, {38, 47}, {23, 30}, {38, 62}, {182, 188}, {189, 201}, {254, 266}, {176, 181}, 10},
    {"voiter", {117, 126}, {63, 70}, {48, 62}, {38, 47}, {24, 28}, {18, 29}, {176, 188}, {}, {254, 266}, {296, 301}, 17, '1', true},
    {"itau_jan00", {117, 126}, {63, 70}, {48, 62}, {38, 47}, {24, 28}, {18, 29}, {176, 188}, {}, {254, 266}, {296, 301}, 8, '1', true},
    {"kobold", {139, 148}, {63, 72}, {41, 55}, {31, 40}, {}, {23, 30}, {}, {}, {253, 265}, {279, 284}, 66},
    {"ubspactual", {117, 126}, {63, 70}, {48, 62}, {38, 47}, {}, {18, 29}, {176, 188}, {}, {254, 266}, {296, 301}, 8},
    {"prosper", {38, 62}, {63, 74}, {48, 62}, {38, 47}, {}, {18, 29}, {176, 188}, {}, {254, 266}, {}, 7},
    {"pine", {117, 126}, {63, 76}, {48, 62}, {38, 47}, {}, {18, 37}, {189, 201}, {}, {254, 266}, {386, 391}, 7},
    {"unibanco", {38, 62}, {63, 72}, {48, 62}, {38, 47}, {}, {18, 28}, {176, 188}, {189, 201}, {254, 266}, {}, 17},
    {"rural", {38, 62}, {63, 69}, {48, 62}, {38, 47}, {}, {18, 31}, {176, 188}, {}, {254, 266}, {296, 301}, 16},
    {"safra", {38, 62}, {63, 70}, {48, 62}, {38, 47}, {}, {18, 31}, {176, 188}, {189, 201}, {254, 266}, {296, 301}, 41},
    {"safrav1", {38, 62}, {63, 70}, {48, 62}, {38, 47}, {}, {18, 31}, {176, 188}, {189, 201}, {254, 266}, {296, 301}, 41},
    {"abc_brasil", {38, 62}, {95, 107}, {48, 62}, {38, 47}, {}, {18, 37}, {176, 188}, {}, {254, 266}, {386, 391}, 8},
    {"indusval", {38, 62}, {63, 82}, {39, 62}, {}, {63, 82}, {18, 37}, {176, 188}, {}, {254, 266}, {315, 320}, 8},
    {"banespa", {38, 62}, {63, 70}, {48, 62}, {38, 47}, {}, {18, 37}, {176, 188}, {189, 201}, {254, 266}, {296, 301}, 15},
    {"santander", {38, 62}, {63, 70}, {48, 62}, {38, 47}, {22, 29}, {18, 37}, {176, 188}, {189, 201}, {254, 266}, {296, 301}, 16},
    {"banestes", {38, 62}, {127, 134}, {48, 62}, {38, 47}, {}, {18, 37}, {176, 188}, {}, {254, 266}, {}, 9},
    {"paulista", {38, 58}, {59, 69}, {46, 58}, {38, 45}, {}, {18, 31}, {176, 188}, {}, {254, 266}, {296, 301}, 9},
    {"daycoval", {38, 62}, {63, 70}, {48, 62}, {38, 47}, {}, {18, 37}, {176, 188}, {}, {254, 266}, {}, 8},
    {"daycoval_102018", {38, 62}, {95, 107}, {48, 62}, {38, 47}, {}, {18, 37}, {176, 188}, {}, {254, 266}, {}, 6},
    {"fibra", {38, 62}, {63, 70}, {48, 62}, {38, 47}, {}, {18, 29}, {176, 188}, {}, {254, 266}, {296, 301}, 8},
    {"fibrav3", {38, 62}, {63, 70}, {48, 62}, {38, 47}, {}, {18, 37}, {176, 188}, {}, {254, 266}, {386, 391}, 8},
    {"fibrav4", {38, 62}, {63, 73}, {48, 62}, {38, 47}, {}, {18, 37}, {176, 188}, {}, {254, 266}, {386, 391}, 6},
    {"cruzeirodosul", {117, 126}, {63, 74}, {48, 62}, {38, 47}, {32, 36}, {21, 37}, {176, 188}, {}, {254, 266}, {}, 7},
    {"sofisa", {38, 62}, {95, 107}, {48, 62}, {38, 47}, {}, {18, 37}, {176, 188}, {}, {254, 266}, {386, 391}, 10, '8'},
    {"sofisa_v2", {38, 62}, {95, 107}, {48, 62}, {38, 47}, {}, {18, 37}, {176, 188}, {}, {254, 266}, {386, 391}, 17, '7'},
    {"bic", {38, 62}, {127, 134}, {48, 62}, {38, 47}, {}, {18, 27}, {176, 188}, {189, 201}, {254, 266}, {293, 298}, 15, '8'},
    {"banconordeste", {38, 62}, {63, 70}, {48, 62}, {38, 47}, {24, 30}, {38, 62}, {176, 188}, {189, 201}, {254, 266}, {296, 301}, 8},
    {"rendimento", {38, 62}, {95, 107}, {48, 62}, {38, 47}, {31, 36}, {18, 37}, {176, 188}, {189, 201}, {254, 266}, {386, 391}, 15},
    {"correspondente_autbank", {38, 62}, {63, 70}, {48, 62}, {38, 47}, {}, {18, 37}, {176, 188}, {}, {254, 266}, {386, 391}, 8},
    {"industrial_brasil", {38, 62}, {127, 134}, {48, 62}, {38, 47}, {}, {18, 37}, {176, 188}, {}, {254, 266}, {386, 391}, 8},
};

// Builds one record per row of kMembers and compares what the reader stored and searched with the
// same positions cut from the record. Expected values are cut after the last put, so they include
// the occurrence and dates written over the random digits.
TEST(ReaderMembers, FieldsSearchesAndSettlementFollowTheLayoutTable) {
  for (const MemberCase& m : kMembers) {
    SCOPED_TRACE(m.suffix);
    ASSERT_NE(findReader(m.suffix), nullptr);
    Line line;
    line.s[0] = m.type;
    // The occurrence must fill both positions 109 and 110: 6 becomes "06" and 15 stays "15".
    line.put(109, m.settles ? (m.settles < 10 ? "0" + std::to_string(m.settles) : std::to_string(m.settles)) : "06");
    // The movement date is 15 May and the credit date 16 May, so a reader that takes one for the
    // other fails the DATA_CREDITO check below.
    line.put(111, "150525");
    if (m.credit.from) line.put(m.credit.from, "160525");
    auto r = runLines(m.suffix, {"02RETORNO", line.s, "9"});
    // A dropped record leaves no row, so the first drop reason is printed with the failure; the
    // later at(0, ...) calls need this row to exist.
    ASSERT_EQ(r->screen.cdsRetorno.size(), 1u) << (r->report.dropped.empty() ? "" : r->report.dropped[0].reason);
    const Dataset& ds = r->screen.cdsRetorno;
    EXPECT_EQ(ds.at(0, "SEU_NUMERO").asString(), line.at(m.seu.from, m.seu.to));
    ASSERT_FALSE(r->lk.titles.empty());
    // Only the first search is compared with the row. The second one that industrial_brasil makes
    // is checked in SearchesThatDifferInKind.
    const auto& [nosso, account, key, bank] = r->lk.titles.front();
    EXPECT_EQ(nosso, line.at(m.nosso.from, m.nosso.to));
    EXPECT_EQ(key, toNumber(line.at(m.titleKey.from, m.titleKey.to)));
    ASSERT_EQ(r->lk.accounts.size(), 1u);
    const AccountQuery& q = r->lk.accounts.front();
    // A range the member does not use must arrive as 0, or as an empty text in the case of the
    // identification. Indusval, for example, passes no account key, and kobold no account number.
    EXPECT_EQ(q.accountKey, m.accountKey.from ? toNumber(line.at(m.accountKey.from, m.accountKey.to)) : 0);
    EXPECT_EQ(q.accountNumber, m.accountNumber.from ? toNumber(line.at(m.accountNumber.from, m.accountNumber.to)) : 0);
    EXPECT_EQ(q.identification, m.identification.from ? line.at(m.identification.from, m.identification.to) : "");
    const double charges = (m.charges.from ? toAmount(line.at(m.charges.from, m.charges.to)) : 0) +
                           (m.charges2.from ? toAmount(line.at(m.charges2.from, m.charges2.to)) : 0);
    // The tolerance is half a cent: adding two amounts held as doubles may be off in the last
    // bits, while a difference of one cent still fails.
    EXPECT_NEAR(ds.at(0, "VALOR_DESPESA").asDouble(), charges, 0.005);
    EXPECT_NEAR(ds.at(0, "VALOR_PAGO").asDouble(),
                toAmount(line.at(m.paid.from, m.paid.to)) + (m.plusCharges && charges > 0 ? charges : 0), 0.005);
    // Members with no credit range, such as unibanco, are expected to show the movement date, 15
    // May, in this column.
    EXPECT_EQ(ds.at(0, "DATA_CREDITO").asDate(), (m.credit.from ? DateTime{2025, 5, 16} : DateTime{2025, 5, 15}));
    EXPECT_EQ(ds.at(0, "EXECUTA_MOV_BANCARIO").asInt(), m.settles ? 1 : 0);
  }
}

TEST(ReaderMembers, EveryExportHasItsReader) {
  std::vector<std::string_view> names;
  for (const ReaderDef* d : allReaders()) names.push_back(d->exportName);
  EXPECT_EQ(names.size(), 51u);  // the 51 names of the host's table
  // These are full export names, whereas findReader takes the short suffix. The prefix is not
  // uniform: the RedFactoring name has no "cobranca_" part, so it cannot be built from the suffix
  // by one rule.
  for (const char* n : {"ex_importa_retorno_cobranca_fibrav4", "ex_importa_retorno_RedFactoring",
                        "ex_importa_retorno_cobranca_sofisa_v2", "ex_importa_retorno_cobranca_correspondente_autbank"})
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
}

// Members whose searches differ in kind, not in position.
TEST(ReaderMembers, SearchesThatDifferInKind) {
  // One record serves all the readers below. The fields they read in different places hold the
  // same digits throughout, so differences in the searches come from the reader and not from the
  // data.
  Line line;
  line.put(109, "06").put(111, "150525");
  // Citibank and TrendBank search no title: the key read is the title.
  auto citi = runLines("citibank", {line.s});
  EXPECT_TRUE(citi->lk.titles.empty());
  // With no search made, the number at 48–62 goes straight into the title column. Trend reads its
  // number at 41–55 instead.
  EXPECT_EQ(citi->screen.cdsRetorno.at(0, "SEQUENCIAL_TITULO_RECEBER").asDouble(), toNumber(line.at(48, 62)));
  auto trend = runLines("trend_bank", {line.s});
  EXPECT_EQ(trend->screen.cdsRetorno.at(0, "SEQUENCIAL_TITULO_RECEBER").asDouble(), toNumber(line.at(41, 55)));
  // Trend still searches for the account, but with bank 0 and the literal identification "0"
  // rather than digits from the record.
  EXPECT_EQ(trend->lk.accounts.at(0).bank, 0);
  EXPECT_EQ(trend->lk.accounts.at(0).identification, "0");
  // Credit Partners: by the bank's identifier, then by nosso número at 341, and no account search.
  auto cp = runLines("creditpartners", {line.s});
  // The identifier search yields 0 in Recording, so the search by nosso número follows it; both
  // are recorded by this one run.
  EXPECT_EQ(cp->lk.identifiers.at(0), toNumber(line.at(189, 197)));
  EXPECT_EQ(std::get<3>(cp->lk.titles.at(0)), 341);
  EXPECT_TRUE(cp->lk.accounts.empty());
  // Industrial do Brasil tries 127–134, then 63–72.
  auto ind = runLines("industrial_brasil", {line.s});
  // Two entries appear because Recording answers 0 to the first search. The assertion also guards
  // the index 1 used next.
  ASSERT_EQ(ind->lk.titles.size(), 2u);
  EXPECT_EQ(std::get<0>(ind->lk.titles[1]), line.at(63, 72));
  // The row keeps the number of the second attempt, not the one at 127–134 that was tried first.
  EXPECT_EQ(ind->screen.cdsRetorno.at(0, "NOSSO_NUMERO").asString(), line.at(63, 72));
  // Banestes: name check with 21, searches with 604; the QI reader searches titles at 237, accounts at 329.
  EXPECT_EQ(std::get<3>(runLines("banestes", {line.s})->lk.titles.at(0)), 604);
  auto qi = runLines("qi_quata", {line.s});
  // The title and the account of the same record are looked up under two different banks, so the
  // two bank numbers must not be merged into one setting.
  EXPECT_EQ(std::get<3>(qi->lk.titles.at(0)), 237);
  EXPECT_EQ(qi->lk.accounts.at(0).bank, 329);
}

// Caixa keeps the account number of its header: the beneficiary code at
// 31–37, not 6–10 (which lies in the literal "RETORNO").
TEST(ReaderMembers, CaixaTakesTheAccountFromTheHeadersBeneficiaryCode) {
  // In the header below, the ten digits fill positions 27–36. Positions 31–37 therefore hold
  // "272671" and a blank, which reads as 272671.
  Line detail;
  detail.put(109, "21").put(111, "150525");
  const std::string header = "02RETORNO01COBRANCA       6799272671          EMPRESA";
  for (const char* reader : {"caixa", "caixav2"}) {
    auto r = runLines(reader, {header, detail.s});
    ASSERT_EQ(r->lk.accounts.size(), 1u);
    EXPECT_EQ(r->lk.accounts[0].accountNumber, 272671) << reader;
    // The title key of both Caixa readers is at 117–126, not at 48–62 where many of the table's
    // members have it.
    EXPECT_EQ(std::get<2>(r->lk.titles.at(0)), toNumber(detail.at(117, 126))) << reader;
  }
}

TEST(ReaderMembers, CreditDateRules) {
  Line line;
  // Positions 296–301 are Bradesco's credit date. The record is changed step by step from here on,
  // so each check depends on the puts before it.
  line.put(109, "06").put(111, "150525").put(296, "      ");
  // Blank credit date: the header's; a pledged account: the occurrence date.
  auto header = runLines("bradesco", {std::string(379, ' ').replace(0, 2, "02") + "170525", line.s});
  // The header is built with 379 characters before the date, so "170525" lies at 380–385. The 17th
  // differs from the occurrence date, which shows where the value came from.
  EXPECT_EQ(header->screen.cdsRetorno.at(0, "DATA_CREDITO").asDate(), (DateTime{2025, 5, 17}));
  // This file has no header record either, so neither place offers a date and the column stays
  // null.
  line.put(296, "000000");
  EXPECT_TRUE(runLines("bradesco", {line.s})->screen.cdsRetorno.at(0, "DATA_CREDITO").isNull());
  // The record now has a valid credit date, the 16th. For the pledged account the 15th is expected
  // all the same, so the occurrence date wins over a date that is present.
  line.put(296, "160525");
  auto pledged = runLines("bradesco", {line.s}, 1);
  EXPECT_EQ(pledged->screen.cdsRetorno.at(0, "DATA_CREDITO").asDate(), (DateTime{2025, 5, 15}));
  // A date that does not exist leaves the column null and the row is still added.
  line.put(296, "311399");
  auto bad = runLines("bradesco", {line.s});
  ASSERT_EQ(bad->screen.cdsRetorno.size(), 1u);
  EXPECT_TRUE(bad->screen.cdsRetorno.at(0, "DATA_CREDITO").isNull());
  // Cruzeiro do Sul: the occurrence date, for occurrences 6 to 8 only.
  line.put(109, "09");
  EXPECT_TRUE(runLines("cruzeirodosul", {line.s})->screen.cdsRetorno.at(0, "DATA_CREDITO").isNull());
  // Sicredi: YYYYMMDD at 329–336.
  line.put(109, "06").put(329, "20250518");
  EXPECT_EQ(runLines("sicredi", {line.s})->screen.cdsRetorno.at(0, "DATA_CREDITO").asDate(), (DateTime{2025, 5, 18}));
}

// The codes a reader cuts and asks the reason lookup for.
struct Recorder : ReasonLookup {
  // Mutable because text() is const in the interface, yet has to note each call.
  mutable std::vector<std::pair<int, std::string>> asked;
  std::optional<std::string_view> text(const ReasonTable&, std::size_t, int occurrence, std::string_view,
                                       std::string_view code) const override {
    // The code is copied into a string, since a string_view does not keep the characters it points
    // to alive until the test compares them.
    asked.emplace_back(occurrence, std::string(code));
    // One code is known and the rest are not, so the expected texts also show what an unlisted
    // code leaves behind in the joined reason.
    return code == "17" ? std::optional<std::string_view>("CEP INVALIDO") : std::nullopt;
  }
};

TEST(ReaderMembers, ReasonCodesAreCutAsTheLayoutsSay) {
  struct Case {
    std::string reader;
    // Width is the whole length of the reason field, which is blanked before the shorter field
    // text is written over its start.
    int position, width;
    std::string field;
    std::string occurrence;
    // The codes in the order the reader asks for them. In flag fields the code is the place of the
    // flag: rural's "01" asks for "2", and sixteen zeros and a 1 ask banconordeste for "17".
    std::vector<std::string> codes;
    std::string text;
  };
  const std::vector<Case> cases = {
      // Bradesco joins "separator first": a code the table lacks still adds ", ".
      {"bradesco", 319, 20, "  1700", "03", {"17", "00"}, "CEP INVALIDO, "},
      {"itau_jan00", 378, 8, "0017", "03", {"00", "17"}, "CEP INVALIDO"},
      {"brasil", 87, 2, "17", "03", {"17"}, "CEP INVALIDO"},
      {"banestes", 109, 2, "17", "17", {"17"}, "CEP INVALIDO"},
      {"caixa", 80, 3, "117", "03", {"17"}, "CEP INVALIDO"},
      {"rural", 334, 61, "01", "03", {"2"}, ""},
      {"banconordeste", 280, 77, "00000000000000001", "03", {"17"}, "CEP INVALIDO"},
      {"hsbc", 302, 2, "17", "03", {}, ""},  // occurrence 6 only
      {"prosper", 378, 8, "17  01", "03", {}, "-, -"},
  };
  // This loop does not use runLines because that helper passes the real reason texts, while here
  // the Recorder must take their place.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reader);
    Line line;
    line.s[0] = c.reader == "brasil" ? '7' : '1';
    // Without the blanks the rest of the field would keep its pseudo-random digits, and the reader
    // would ask for those as further codes.
    line.put(c.position, std::string(static_cast<std::size_t>(c.width), ' '));
    line.put(c.position, c.field).put(109, c.occurrence).put(111, "150525");
    setCenturyReferenceYear(2025);
    MemoryReturnScreen screen;
    const test::TempFolder folder;
    const auto path = folder / "cobranca_reasons.ret";
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the import reads it.
    std::ofstream(path, std::ios::binary) << line.s << "\r\n";
    screen.file = path.string();
    Recorder rec;
    Recording lk;
    test::ScriptedUi ui;
    importReturn(*findReader(c.reader), screen, lk, rec, ui);
    std::vector<std::string> codes;
    for (const auto& a : rec.asked) codes.push_back(a.second);
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(screen.cdsRetorno.at(0, "MOTIVO_REJEICAO").asString(), c.text);
  }
}

// A record that fails is dropped so that the import goes on, but it leaves
// its line and error in the report, an error row and one warning.
TEST(ReaderFrame, FailedAndShortRecordsLeaveATrace) {
  Line good, failing, shortLine;
  good.put(109, "06").put(111, "150525").put(71, "00000000001");
  // Copied after good has its occurrence and date, so the two records differ only in the nosso
  // número at 71–81, the value failOn looks for.
  failing = good;
  failing.put(71, "00000000666");
  shortLine.s = good.s.substr(0, 250);
  setCenturyReferenceYear(2025);
  MemoryReturnScreen screen;
  // An arbitrary log number, expected again in the ID_LOG_RETORNO column of the error rows.
  screen.log = 77;
  const test::TempFolder folder;
  const auto path = folder / "cobranca_dropped.ret";
  std::ofstream(path, std::ios::binary) << "02RETORNO\r\n" << good.s << "\r\n" << failing.s << "\r\n" << shortLine.s
                                        << "\r\n" << good.s << "\r\n";
  screen.file = path.string();
  Recording lk;
  lk.failOn = "00000000666";
  test::ScriptedUi ui;
  const ImportReport rep = importReturn(*findReader("bradesco"), screen, lk, reasonTexts(), ui);
  // The header is not counted: four detail records were read, of which two became rows and two
  // were dropped.
  EXPECT_EQ(rep.records, 4);
  EXPECT_EQ(rep.rows, 2);
  ASSERT_EQ(rep.dropped.size(), 2u);
  EXPECT_EQ(rep.dropped[0].line, 3);
  EXPECT_EQ(rep.dropped[0].reason, "falha simulada");
  EXPECT_EQ(rep.dropped[1].line, 4);
  EXPECT_EQ(rep.dropped[1].reason, "registro de detalhe com 250 caracteres, curto demais: o leitor lê até a posição 400");
  ASSERT_EQ(screen.cdsErros.size(), 2u);
  EXPECT_EQ(screen.cdsErros.at(0, "LINHA").asInt(), 3);
  EXPECT_EQ(screen.cdsErros.at(0, "ID_LOG_RETORNO").asInt(), 77);
  EXPECT_EQ(screen.cdsErros.at(0, "MENSAGEM").asString(), "Registro não importado (linha 3): falha simulada");
  // Two records were dropped but a single message is shown; it gives the count and then the
  // dropped lines.
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, MessageKind::alerta);
  EXPECT_NE(ui.shown[0].text.find("2 registro(s) do arquivo não foram importados:\rLinha 3: falha simulada"),
            std::string::npos);

  // A host without an error dataset still gets the warning.
  MemoryReturnScreen bare;
  // lk still has failOn set, so the same two records are dropped again. The error dataset must
  // stay empty while the warning is shown as before.
  bare.keepsErrors = false;
  bare.file = path.string();
  test::ScriptedUi ui2;
  importReturn(*findReader("bradesco"), bare, lk, reasonTexts(), ui2);
  EXPECT_EQ(bare.cdsErros.size(), 0u);
  EXPECT_EQ(ui2.shown.size(), 1u);
  std::filesystem::remove(path);
}

// Sicoob's index 1 is its CNAB 400 path (index 0, its CNAB 240 path, is
// read in cnab240_reader_test.cpp): a CNAB 400 file on index 1 reads as before.
TEST(ReaderFrame, SicoobIndexOneReadsCnab400) {
  const test::TempFolder folder;
  const auto path = folder / "cobranca_sicoob_400.ret";
  // The record is number 2 of the file, written at 395–400 between the header and a trailer
  // numbered 3. Its other fields stay pseudo-random, so the test looks at the row count and not at
  // values.
  std::ofstream(path, std::ios::binary) << test::bradescoHeader() << "\r\n" << Line().put(395, "000002").s << "\r\n"
                                        << test::bradescoTrailer(3) << "\r\n";
  MemoryReturnScreen screen;
  screen.file = path.string();
  screen.layoutIndex = 1;
  Recording lk;
  test::ScriptedUi ui;
  const ImportReport rep = importReturn(*findReader("sicoob"), screen, lk, reasonTexts(), ui);
  EXPECT_FALSE(rep.refused);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(screen.cdsRetorno.size(), 1u);
  std::filesystem::remove(path);
}

TEST(FieldConversions, DatesNumbersAndAmounts) {
  setCenturyReferenceYear(2025);
  // With 2025 as the reference, two-digit years fall between 1975 and 2074: 74 becomes 2074 and 75
  // becomes 1975.
  EXPECT_EQ(dateDdMmYy("311299"), (DateTime{1999, 12, 31}));
  EXPECT_EQ(dateDdMmYy("010174"), (DateTime{2074, 1, 1}));
  EXPECT_EQ(dateDdMmYy("010175"), (DateTime{1975, 1, 1}));
  // An invalid date gives an empty result, not an exception: zeros, month 13, blanks, a letter
  // among the digits, or five digits where six are needed.
  for (const char* bad : {"000000", "311399", "", "  ", "3112x9", "29022"}) EXPECT_FALSE(dateDdMmYy(bad)) << bad;
  EXPECT_EQ(dateDdMmYyyy("29022024"), (DateTime{2024, 2, 29}));
  EXPECT_FALSE(dateDdMmYyyy("00000000"));
  EXPECT_EQ(dateYyyyMmDd("20161207"), (DateTime{2016, 12, 7}));
  // Numbers are read eight digits at a time where they can be: every
  // length around eight and sixteen, and a character that is not a digit
  // in each place of the first eight.
  const std::pair<const char*, double> numbers[] = {
      {" 0012 ", 12}, {"0000000051350000004P", 0}, {"", 0}, {"   ", 0}, {"7", 7}, {"1234567", 1234567},
      {"12345678", 12345678}, {"00000000", 0}, {"99999999", 99999999}, {"10000000", 10000000},
      {"123456789", 123456789}, {"098765432101234", 98765432101234}, {"999999999999999", 999999999999999},
      {"1234567890123456", 1234567890123456}, {"-12345678", -12345678}, {"+0000000012", 12}, {"12345678,5", 12345678.5},
      {"a2345678", 0}, {"1a345678", 0}, {"12/45678", 0}, {"123:5678", 0}, {"1234 678", 0}, {"12345\78", 0},
      {"123456\x7f" "8", 0}, {"1234567\xff", 0}, {"12345678x", 0}, {"1234567890-", 0}};
  // A number is taken whole or not at all: "12345678x" gives 0, not 12345678. Outer blanks, a sign
  // and a decimal comma are accepted. In the table, "\x7f" and "8" are separate literals because a
  // hex escape would otherwise take in the 8.
  for (const auto& [text, want] : numbers) EXPECT_EQ(toNumber(text), want) << '"' << text << '"';
  // The last two digits are the cents. The comparison is exact, so the conversion must give the
  // double nearest to 9359.38.
  EXPECT_EQ(toAmount("0000000935938"), 9359.38);
  // The start counts from 1 and a width past the end is cut short: positions 4 to 8 hold two
  // blanks and "def", and the blanks are trimmed. A start beyond the text gives an empty result.
  EXPECT_EQ(cut("abc  def", 4, 10), "def");
  EXPECT_EQ(cut("abc", 5, 2), "");
  // Byte 0x80 is the euro sign in code page 1252 but a control character in Latin-1, so this also
  // tells the two encodings apart. The result is UTF-8.
  EXPECT_EQ(fromCp1252("S\xC3O JO\xC3O \x80"), "SÃO JOÃO €");
}

}  // namespace
}  // namespace cobranca::readers
