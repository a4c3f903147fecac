// The CNAB 240 return readers: the generic reader and Sicoob's index 0.
// Real returns of three banks (../shared/fixtures/retorno/cnab240, from the
// public test suites of open-source CNAB libraries; see the folder's README
// for each file's origin) read field by field; the bank and layout rules;
// and titles whose T and U segments do not pair up, which are reported and
// never posted half or merged into another title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "readers/fields.hpp"
#include "readers/reader_engine.hpp"
#include "readers/readers.hpp"
#include "support/fixtures.hpp"
#include "support/scripted_ui.hpp"

namespace cobranca::readers {
namespace {

namespace fs = std::filesystem;

std::string shared(const std::string& name) {
  return std::string(COBRANCA_SHARED_DIR) + "/fixtures/retorno/cnab240/" + name;
}
std::string own(const std::string& name) {
  return std::string(COBRANCA_SOURCE_DIR) + "/tests/fixtures/retorno/cnab240/" + name;
}

// Records what the reader asks of the database; completion fails for a
// chosen amount paid (a U segment whose completion breaks).
struct Recording : ParseOnlyLookups {
  std::vector<std::tuple<std::string, double, int>> titles;  // nosso, key, bank
  std::vector<AccountQuery> accounts;
  double caucionada = 0;
  double failOnPaid = -1;
  bool nameAccepted = true;
  bool validaArquivoRetorno(const std::string&, int) override { return nameAccepted; }
  double buscaTitulo(std::string_view nosso, double, double key, int bank) override {
    titles.emplace_back(std::string(nosso), key, bank);
    return 0;
  }
  AccountMatch buscaContaCorrente(const AccountQuery& q, double& c) override {
    accounts.push_back(q);
    c = caucionada;
    return {};
  }
  bool completaRetorno(ReturnRow& row, const CompletionSwitches&, double, double, double) override {
    if (row.get(Col::VALOR_PAGO).asDouble() == failOnPaid) throw std::runtime_error("falha simulada");
    return false;
  }
};

struct Imported {
  MemoryReturnScreen screen;
  Recording lookups;
  ImportReport report;
  test::ScriptedUi ui;
  const Value& at(std::size_t row, std::string_view col) const { return screen.cdsRetorno.at(row, col); }
  std::vector<long> droppedLines() const {
    std::vector<long> v;
    for (const auto& d : report.dropped) v.push_back(d.line);
    return v;
  }
};

std::unique_ptr<Imported> import(const std::string& reader, const std::string& path, double bank, int layout = 0,
                                 double caucionada = 0, double failOnPaid = -1) {
  auto r = std::make_unique<Imported>();
  r->screen.file = path;
  r->screen.layoutIndex = layout;
  r->screen.bank = bank;
  r->screen.currentBatch = {bank, 0};
  r->lookups.caucionada = caucionada;
  r->lookups.failOnPaid = failOnPaid;
  const ReaderDef* def = findReader(reader);
  EXPECT_NE(def, nullptr) << reader;
  r->report = importReturn(*def, r->screen, r->lookups, reasonTexts(), r->ui);
  return r;
}

// A CNAB 240 record: blanks, with fields put by 1-based position.
struct Rec {
  std::string s = std::string(240, ' ');
  Rec& put(int pos, std::string_view v) {
    s.replace(static_cast<std::size_t>(pos - 1), v.size(), v);
    return *this;
  }
};
std::string seq(int n) {
  std::string t = std::to_string(n);
  return std::string(5 - t.size(), '0') + t;
}
std::string header() { return Rec().put(1, "00100000").s; }
std::string lotHeader(std::string_view date) { return Rec().put(1, "00100011T").put(200, date).s; }
std::string segT(int n, std::string_view occurrence) {
  // Distinct digits over 18–57, so that every cut of the account number and
  // the nosso número tells where it was read.
  return Rec()
      .put(1, "00100013")
      .put(9, seq(n))
      .put(14, "T")
      .put(16, occurrence)
      .put(18, "1234567890123456789012345678901234567890")
      .put(106, "0000000042000000000000777")
      .s;
}
std::string segU(int n, std::string_view occurrence, std::string_view paid, std::string_view movement,
                 std::string_view credit) {
  return Rec()
      .put(1, "00100013")
      .put(9, seq(n))
      .put(14, "U")
      .put(16, occurrence)
      .put(18, std::string(60, '0'))
      .put(78, paid)
      .put(93, std::string(45, '0'))
      .put(108, "000000000000250")
      .put(138, movement)
      .put(146, credit)
      .s;
}
std::string segY(int n) { return Rec().put(1, "00100013").put(9, seq(n)).put(14, "Y").put(16, "06").s; }
std::string lotTrailer() { return Rec().put(1, "00100015").s; }
std::string trailer(int records) {
  return Rec().put(1, "00199999").put(18, "000001").put(24, "0" + seq(records)).s;
}

class Cnab240 : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/cobranca-cnab240-ret.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string write(const std::vector<std::string>& lines) {
    const std::string path = (dir_ / "retorno.ret").string();
    std::ofstream out(path, std::ios::binary);
    for (const auto& l : lines) out << l << "\r\n";
    return path;
  }
  fs::path dir_;
};

std::optional<DateTime> d(int y, int m, int day) { return DateTime{y, m, day}; }

struct Title {
  std::string nosso, seu;
  int occurrence;
  double paid, charges;
  std::optional<DateTime> movement, credit;
  bool settles;
};
struct FileCase {
  std::string file;
  double bank;
  std::vector<Title> titles;  // every title of the file, in order
};

class RealCnab240Files : public testing::TestWithParam<FileCase> {};

TEST_P(RealCnab240Files, EveryTitleReadFromItsTAndUSegments) {
  const FileCase& c = GetParam();
  COBRANCA_REQUIRE_FIXTURE(shared(c.file));
  auto r = import("cnab240", shared(c.file), c.bank);
  ASSERT_EQ(r->screen.cdsRetorno.size(), c.titles.size()) << testing::PrintToString(r->report.summary());
  EXPECT_TRUE(r->report.dropped.empty()) << testing::PrintToString(r->report.summary());
  EXPECT_FALSE(r->report.damaged()) << testing::PrintToString(r->report.summary());
  EXPECT_EQ(r->report.headerLine, 1);
  EXPECT_EQ(r->report.trailerLine, r->report.lines);
  EXPECT_EQ(r->report.records, static_cast<long>(2 * c.titles.size()));
  EXPECT_TRUE(r->ui.shown.empty());
  ASSERT_EQ(r->lookups.titles.size(), c.titles.size());
  for (std::size_t i = 0; i < c.titles.size(); ++i) {
    const Title& t = c.titles[i];
    SCOPED_TRACE(c.file + " title " + std::to_string(i + 1));
    EXPECT_EQ(r->at(i, "LINHA").asInt(), static_cast<long long>(i + 1));
    EXPECT_EQ(r->at(i, "NOSSO_NUMERO").asString(), t.nosso);
    EXPECT_EQ(r->at(i, "SEU_NUMERO").asString(), t.seu);
    EXPECT_EQ(r->at(i, "CODIGO_OCORRENCIA").asInt(), t.occurrence);
    EXPECT_DOUBLE_EQ(r->at(i, "VALOR_PAGO").asDouble(), t.paid);
    EXPECT_DOUBLE_EQ(r->at(i, "VALOR_DESPESA").asDouble(), t.charges);
    EXPECT_EQ(r->at(i, "DATA_MOVIMENTO").asDate(), t.movement);
    EXPECT_EQ(r->at(i, "DATA_CREDITO").asDate(), t.credit);
    EXPECT_EQ(r->at(i, "MOTIVO_REJEICAO").asString(), "");
    EXPECT_EQ(r->at(i, "EXECUTA_RET_INSTRUCAO").asInt(), 1);
    EXPECT_EQ(r->at(i, "EXECUTA_MOV_BANCARIO").asInt(), t.settles ? 1 : 0);
    EXPECT_EQ(std::get<0>(r->lookups.titles[i]), t.nosso);
    EXPECT_EQ(std::get<2>(r->lookups.titles[i]), static_cast<int>(c.bank));
  }
}

Title paid6(std::string nosso, double paid, std::optional<DateTime> mov, std::optional<DateTime> cred,
            std::string seu = "") {
  return {std::move(nosso), std::move(seu), 6, paid, 0, mov, cred, true};
}

INSTANTIATE_TEST_SUITE_P(
    Banks, RealCnab240Files,
    testing::Values(
        FileCase{"001-brasil-a.ret",
                 1,
                 {paid6("32948600000000196", 40.00, d(2011, 3, 21), d(2011, 3, 23)),
                  paid6("32948600000000236", 30.00, d(2011, 3, 21), d(2011, 3, 23)),
                  paid6("32948600000000244", 15.00, d(2011, 3, 21), d(2011, 3, 23)),
                  paid6("32948600000000249", 15.00, d(2011, 3, 21), d(2011, 3, 23)),
                  paid6("32948600000005048", 28.80, d(2011, 3, 21), d(2011, 3, 23))}},
        FileCase{"033-santander-a.ret",
                 33,
                 {{"00000000010401", "00200", 17, 11.00, 0, d(2014, 6, 4), d(2014, 6, 5), true}}},
        FileCase{"104-caixa-a.ret",
                 104,
                 {paid6("240000000111369979", 80.00, d(2014, 1, 6), d(2014, 1, 7), "000000000000000"),
                  paid6("240000000111381979", 80.00, d(2014, 1, 6), d(2014, 1, 7), "000000000000000"),
                  paid6("240000000111378897", 70.00, d(2014, 1, 6), d(2014, 1, 7), "000000000000000"),
                  paid6("240000000111371256", 70.00, d(2014, 1, 6), d(2014, 1, 7), "000000000000000"),
                  paid6("240000000000222473", 70.00, d(2014, 1, 6), d(2014, 1, 7), "000000000000000"),
                  paid6("240000000111369162", 70.00, d(2014, 1, 6), d(2014, 1, 7), "000000000000000"),
                  paid6("240000000111368980", 80.00, d(2014, 1, 6), d(2014, 1, 7), "000000000000000"),
                  paid6("240000000000319990", 420.00, d(2014, 1, 6), d(2014, 1, 7), "000000000000000"),
                  paid6("240000000000305727", 70.00, d(2014, 1, 6), d(2014, 1, 7), "000000000000000")}}),
    [](const testing::TestParamInfo<FileCase>& i) { return "bank" + std::to_string(static_cast<int>(i.param.bank)); });

// Where the nosso número and the account number are read, which bank the
// searches get and which occurrence settles, per export, bank and layout.
TEST_F(Cnab240, BankAndLayoutRules) {
  struct Case {
    std::string reader;
    double screenBank;
    int layout;
    std::string occurrence;
    int nossoFrom, nossoTo, accountFrom, accountTo;
    int searchBank;
    bool settles;
  } cases[] = {
      {"cnab240", 1, 0, "08", 38, 57, 24, 35, 1, false},   // 8 settles only for Itaú
      {"cnab240", 341, 0, "08", 41, 49, 31, 35, 341, true},  // Itaú settles at T
      {"cnab240", 341, 0, "32", 41, 49, 31, 35, 341, true},
      {"cnab240", 1, 0, "09", 38, 57, 24, 35, 1, true},    // settles at U
      {"cnab240", 1, 0, "25", 38, 57, 24, 35, 1, true},
      {"cnab240", 1, 0, "02", 38, 57, 24, 35, 1, false},
      {"cnab240", 1, 1, "02", 47, 57, 24, 35, 1, false},   // index 1 still reads CNAB 240 positions
      {"cnab240", 341, 1, "06", 47, 57, 31, 35, 341, true},
      {"sicoob", 0, 0, "06", 38, 57, 24, 35, 756, true},
      {"sicoob", 0, 0, "25", 38, 57, 24, 35, 756, false},  // 25 does not settle for Sicoob
      {"sicoob", 341, 0, "08", 38, 57, 24, 35, 756, false},
  };
  const std::string t = segT(1, "00");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reader + " bank " + std::to_string(static_cast<int>(c.screenBank)) + " layout " +
                 std::to_string(c.layout) + " occurrence " + c.occurrence);
    const std::string path = write({header(), lotHeader("21032011"), segT(1, c.occurrence),
                                    segU(2, c.occurrence, "000000000012345", "21032011", "23032011"), lotTrailer(),
                                    trailer(6)});
    auto r = import(c.reader, path, c.screenBank, c.layout);
    ASSERT_EQ(r->screen.cdsRetorno.size(), 1u) << testing::PrintToString(r->report.summary());
    EXPECT_TRUE(r->report.dropped.empty());
    EXPECT_EQ(r->at(0, "NOSSO_NUMERO").asString(), std::string(cut(t, c.nossoFrom, c.nossoTo - c.nossoFrom + 1)));
    EXPECT_EQ(r->at(0, "SEU_NUMERO").asString(), "0000000042000000000000777");
    EXPECT_EQ(r->at(0, "CODIGO_OCORRENCIA").asInt(), std::stoi(c.occurrence));
    EXPECT_DOUBLE_EQ(r->at(0, "VALOR_PAGO").asDouble(), 123.45);
    EXPECT_DOUBLE_EQ(r->at(0, "VALOR_DESPESA").asDouble(), 2.50);
    EXPECT_EQ(r->at(0, "EXECUTA_MOV_BANCARIO").asInt(), c.settles ? 1 : 0);
    ASSERT_EQ(r->lookups.titles.size(), 1u);
    EXPECT_EQ(std::get<1>(r->lookups.titles[0]), 777);  // the title key, 116–130
    EXPECT_EQ(std::get<2>(r->lookups.titles[0]), c.searchBank);
    ASSERT_EQ(r->lookups.accounts.size(), 1u);
    EXPECT_EQ(r->lookups.accounts[0].accountKey, 42);  // 106–115
    EXPECT_EQ(r->lookups.accounts[0].identification, "0000000042000000000000777");
    EXPECT_EQ(r->lookups.accounts[0].accountNumber, toNumber(cut(t, c.accountFrom, c.accountTo - c.accountFrom + 1)));
    EXPECT_EQ(r->lookups.accounts[0].bank, c.searchBank);
  }
}

// The credit date: the U segment's, or on a pledged-collection account the
// occurrence date, else the lot header's date.
TEST_F(Cnab240, CreditDateOfPledgedAccounts) {
  struct Case {
    double caucionada;
    std::string movement, credit;
    std::optional<DateTime> expected;
  } cases[] = {
      {0, "04062014", "05062014", d(2014, 6, 5)},
      {0, "04062014", "00000000", std::nullopt},
      {1, "04062014", "05062014", d(2014, 6, 4)},
      {1, "00000000", "00000000", d(2011, 3, 21)},  // the lot's date
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.movement + " " + c.credit + " caucionada " + std::to_string(static_cast<int>(c.caucionada)));
    const std::string path = write({header(), lotHeader("21032011"), segT(1, "06"),
                                    segU(2, "06", "000000000001000", c.movement, c.credit), lotTrailer(), trailer(6)});
    auto r = import("cnab240", path, 1, 0, c.caucionada);
    ASSERT_EQ(r->screen.cdsRetorno.size(), 1u);
    EXPECT_EQ(r->at(0, "DATA_CREDITO").asDate(), c.expected);
  }
}

// A U before any T adds nothing and is reported; a Y after the U is
// skipped and the row keeps the U's amounts.
TEST_F(Cnab240, SegmentsOutOfTheirPlace) {
  const std::string path =
      write({header(), lotHeader("21032011"), segU(1, "06", "000000000009999", "21032011", "23032011"), segT(2, "06"),
             segU(3, "06", "000000000001000", "21032011", "23032011"), segY(4), lotTrailer(), trailer(8)});
  auto r = import("cnab240", path, 1);
  ASSERT_EQ(r->screen.cdsRetorno.size(), 1u);
  EXPECT_DOUBLE_EQ(r->at(0, "VALOR_PAGO").asDouble(), 10.00);
  EXPECT_EQ(r->at(0, "LINHA").asInt(), 1);
  EXPECT_EQ(r->report.skippedByRule, 1);
  ASSERT_EQ(r->droppedLines(), std::vector<long>{3});
  EXPECT_NE(r->report.dropped[0].reason.find("sem o segmento T do seu título"), std::string::npos);
}

// A U whose completion fails posts nothing of its title: no settling row
// without amounts; the title is named with both lines.
TEST_F(Cnab240, FailingUSegmentPostsNothingOfItsTitle) {
  const std::string path =
      write({header(), lotHeader("21032011"), segT(1, "06"), segU(2, "06", "000000000001000", "21032011", "23032011"),
             segT(3, "06"), segU(4, "06", "000000000007777", "21032011", "23032011"), lotTrailer(), trailer(8)});
  auto r = import("cnab240", path, 1, 0, 0, 77.77);
  ASSERT_EQ(r->screen.cdsRetorno.size(), 1u);
  EXPECT_DOUBLE_EQ(r->at(0, "VALOR_PAGO").asDouble(), 10.00);
  ASSERT_EQ(r->droppedLines(), std::vector<long>{6});
  const std::string& why = r->report.dropped[0].reason;
  EXPECT_NE(why.find("segmento T da linha 5"), std::string::npos) << why;
  EXPECT_NE(why.find("falha simulada"), std::string::npos) << why;
  EXPECT_EQ(r->ui.shown.size(), 1u);  // the one warning of records not imported
}

// A T without its U (the next title's T follows it): the title is reported
// at its line and not posted; the titles around it are read whole.
TEST(Cnab240Mends, TSegmentWithoutItsU) {
  auto r = import("cnab240", own("t-sem-u.ret"), 1);
  ASSERT_EQ(r->screen.cdsRetorno.size(), 2u) << testing::PrintToString(r->report.summary());
  EXPECT_EQ(r->at(0, "NOSSO_NUMERO").asString(), "32948600000000196");
  EXPECT_DOUBLE_EQ(r->at(0, "VALOR_PAGO").asDouble(), 40.00);
  EXPECT_EQ(r->at(0, "LINHA").asInt(), 1);
  EXPECT_EQ(r->at(1, "NOSSO_NUMERO").asString(), "32948600000000241");
  EXPECT_DOUBLE_EQ(r->at(1, "VALOR_PAGO").asDouble(), 30.00);
  EXPECT_EQ(r->at(1, "LINHA").asInt(), 3);  // LINHA counts T segments, the lost one too
  ASSERT_EQ(r->droppedLines(), std::vector<long>{5});
  EXPECT_NE(r->report.dropped[0].reason.find("32948600000000236"), std::string::npos);
  EXPECT_NE(r->report.dropped[0].reason.find("sem o seu segmento U"), std::string::npos);
  EXPECT_TRUE(r->report.damaged());
  EXPECT_EQ(r->screen.cdsErros.size(), 1u);
  ASSERT_EQ(r->ui.shown.size(), 1u);
  EXPECT_NE(r->ui.shown[0].text.find("Linha 5"), std::string::npos);
}

// U segments out of order: each names another title than the pending T,
// so none is merged; both Ts left without their U are reported.
TEST(Cnab240Mends, USegmentOutOfOrderIsNeverMerged) {
  auto r = import("cnab240", own("u-fora-de-ordem.ret"), 1);
  ASSERT_EQ(r->screen.cdsRetorno.size(), 1u) << testing::PrintToString(r->report.summary());
  EXPECT_EQ(r->at(0, "NOSSO_NUMERO").asString(), "32948600000000196");
  EXPECT_DOUBLE_EQ(r->at(0, "VALOR_PAGO").asDouble(), 40.00);
  EXPECT_EQ(r->droppedLines(), (std::vector<long>{6, 5, 8, 7}));
  EXPECT_NE(r->report.dropped[0].reason.find("não é do título do segmento T da linha 5"), std::string::npos);
  EXPECT_NE(r->report.dropped[2].reason.find("não é do título do segmento T da linha 7"), std::string::npos);
  EXPECT_TRUE(r->report.damaged());
}

TEST_F(Cnab240, RefusedNameNamesTheScreensBank) {
  const std::string path = write({header(), trailer(2)});
  auto r = std::make_unique<Imported>();
  r->screen.file = path;
  r->screen.layoutIndex = 0;
  r->screen.bank = 341;
  r->lookups.nameAccepted = false;
  r->report = importReturn(*findReader("cnab240"), r->screen, r->lookups, reasonTexts(), r->ui);
  EXPECT_TRUE(r->report.refused);
  EXPECT_EQ(r->ui.texts(), std::vector<std::string>{"Nome do arquivo fora do padrão para o Banco 341.\rVerifique os "
                                                    "prefixos e extensões de retorno, cadastrados no Banco."});
  r->screen.layoutIndex = 2;  // not a layout of the reader: nothing read, nothing said
  r->lookups.nameAccepted = true;
  r->ui.shown.clear();
  r->report = importReturn(*findReader("cnab240"), r->screen, r->lookups, reasonTexts(), r->ui);
  EXPECT_TRUE(r->ui.shown.empty());
  EXPECT_EQ(r->screen.cdsRetorno.size(), 0u);
}

}  // namespace
}  // namespace cobranca::readers
