// The writer engine with small writers of its own: presentation steps,
// derived records, the numbering conventions, the CNAB 240 lot counters and
// the amount total.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/remittance_check.hpp"
#include "support/scripted_ui.hpp"
#include "writers/bank_text.hpp"
#include "writers/writer.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;

// --- Presentation steps and plain text ------------------------------------

std::string emitOne(const Field& f, Value v) {
  // The field under test reads column C, so each case changes only the value placed there, and the
  // field is emitted alone, without a record or a file around it.
  Dataset ds({"C", "NUMERO_TITULO"});
  ds.appendRow({std::move(v), "9-1"});
  return emitField(f, Row(ds, 0), 1);
}

TEST(Presentation, AmountsPercentagesAndDates) {
  // Amounts are scaled to cents and filled with zeros on the left: 1234.56 becomes 123456 in 13
  // positions. 0.125 is 12.5 cents and has to round up to 13. The argument of percent is the
  // number of decimals kept, so 2.0 gives 200 with two and 20000 with four. A null amount or date
  // is written as zeros, and a date may also arrive as ISO text.
  struct {
    Field field;
    Value value;
    const char* expected;
  } cases[] = {
      {{1, 13, col("C").cents()}, 1234.56, "0000000123456"},
      {{1, 13, col("C").cents()}, 0.125, "0000000000013"},
      {{1, 13, col("C").cents()}, nullptr, "0000000000000"},
      {{1, 6, col("C").percent(2)}, 2.0, "000200"},
      {{1, 13, col("C").percent(4)}, 2.0, "0000000020000"},
      {{1, 6, col("C").ddmmyy()}, DateTime{2024, 4, 10, 0, 0, 0}, "100424"},
      {{1, 8, col("C").ddmmyyyy()}, DateTime{2024, 4, 10, 0, 0, 0}, "10042024"},
      {{1, 8, col("C").ddmmyyyy()}, "2024-04-10", "10042024"},
      {{1, 6, col("C").ddmmyy()}, nullptr, "000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(emitOne(c.field, c.value), c.expected) << c.value.asString();
  // One cent below zero is already refused, and so is a negative amount that arrives as text. In
  // the last case 100.0 is 10000 cents, five digits for four positions, which must throw rather
  // than lose a digit.
  EXPECT_THROW(emitOne({1, 13, col("C").cents()}, -0.01), NegativeAmount);
  EXPECT_THROW(emitOne({1, 13, col("C").zeros().money()}, "-100"), NegativeAmount);
  EXPECT_THROW(emitOne({1, 4, col("C").cents()}, 100.0), FieldOverflow);
}

TEST(BankText, OnlyPlainCharactersReachTheFile) {
  // Each character gives exactly one byte, so later positions in a record do not shift: the
  // ellipsis becomes a single full stop, and carriage return and line feed become two blanks.
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"“Müller” – Ação", "\"Muller\" - Acao"},
      {"Łódź 中文", " od    "},  // outside the code page: a blank each, width kept
      {"Nº 5 — ok…", "No 5 - ok."},
      {"a\tb\r\nc", "a b  c"},
  };
  for (const auto& c : cases) {
    std::string out;
    appendBankText(out, c.in);
    EXPECT_EQ(out, c.out) << c.in;
  }
  // The counter is an int because an unsigned char would wrap before reaching 256 and the loop
  // would not end. Bytes are tried one at a time, so half of a multi-byte character is covered
  // too.
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    bankTextInPlace(one);
    EXPECT_TRUE(isBankByte(one[0])) << b;
  }
}

// Rules ask for columns by name on every row: the names are remembered by
// where they are, but a buffer that holds another name the next time (same
// place, same length) still reads its own column, and an unknown one is
// refused.
TEST(ColumnMemo, ANameIsFoundByItsPlaceAndCheckedByItsText) {
  Dataset ds({"CAMPO_1", "CAMPO_2", "CAMPO_3"});
  ds.appendRow({"um", "dois", "tres"});
  ColumnMemo memo(ds);
  const Row row(ds, 0, &memo);
  const char* const values[] = {"um", "dois", "tres"};
  // One writable buffer is reused for all the lookups, so the address and length stay the same
  // while the text changes. Going 1, 2, 3 and back to 2, 1 also asks again for names seen earlier,
  // after the buffer has held something else.
  char name[] = "CAMPO_?";
  for (const char digit : {'1', '2', '3', '2', '1'}) {
    name[6] = digit;
    EXPECT_EQ(row.text(name), values[digit - '1']) << name;
  }
  // The same name from a literal, at another address than the buffer, must find the same column.
  EXPECT_EQ(row.text("CAMPO_2"), "dois");
  EXPECT_THROW(row.text("CAMPO_4"), std::out_of_range);
}

// --- Derived records ---------------------------------------------------------

constexpr auto kBase = record<20>({{1, 1, lit("1")}, {2, 4, lit("AAAA")}, {6, 5, lit("BBBBB")}, {11, 4, blanks()},
                                   {15, 6, sequence()}});
// The nine-position change covers both AAAA and BBBBB, so two of the five base fields give way to
// one, and the blanks are swapped one for one: 5 - 2 + 1 = 4 fields.
constexpr auto kDerived = derive(kBase, {{2, 9, lit("XXXXXXXXX")}, {11, 4, lit("0000")}});
constexpr auto kWider = extend<24>(kBase, {{21, 4, lit("ZZZZ")}});
// Adjacent changes may split one base field (BBBBB into 2 + 3 positions).
constexpr auto kSplit = derive(kBase, {{6, 2, lit("XY")}, {8, 3, blanks()}});
// Checked at compile time. The split turns one field into two (5 - 1 + 2 = 6) without changing the
// width, while the extension adds a sixth field and four positions.
static_assert(kDerived.count == 4 && kDerived.width == 20);
static_assert(kSplit.count == 6 && kSplit.width == 20);
static_assert(kWider.count == 6 && kWider.width == 24);

TEST(DerivedRecords, ChangesReplaceTheFieldsTheyCover) {
  // The row set stays empty because none of these fields reads a column. The 7 passed to emit is
  // what the sequence field prints as 000007.
  Dataset ds({"C"});
  std::string out;
  BoundRecord(RecordRef(kDerived), ds).emit(Row(ds, 0), 7, out);
  EXPECT_EQ(out, "1XXXXXXXXX0000000007");
  out.clear();
  BoundRecord(RecordRef(kWider), ds).emit(Row(ds, 0), 7, out);
  EXPECT_EQ(out, "1AAAABBBBB    000007ZZZZ");
  out.clear();
  BoundRecord(RecordRef(kSplit), ds).emit(Row(ds, 0), 7, out);
  EXPECT_EQ(out, "1AAAAXY       000007");
}

// --- Whole files through the engine -------------------------------------------

struct EngineRun : testing::Test {
  fs::path dir;
  test::ScriptedUi ui;
  WriterContext ctx;
  // Three titles with a header and a trailer make five records, hence line numbers 000002 to
  // 000004 and a total of 000005. Tests that change these rows must keep the numbers in step with
  // the expected lines.
  Dataset rows{{"VALOR_TITULO", "SEQUENCIAL_LINHA", "TOTAL_LINHAS", "EXTRA"}};
  void SetUp() override {
    // mkdtemp writes the generated name over the X characters, so the template has to be a
    // writable array and not a pointer to a literal.
    char t[] = "/tmp/cobranca-engine.XXXXXX";
    dir = ::mkdtemp(t);
    ctx.nome_arquivo = (dir / "R.REM").string();
    ctx.ui = &ui;
    ctx.qryRemessaCNAB400 = &rows;
    rows.appendRow({10.0, "000002", "000005", 1.0});
    rows.appendRow({20.5, "000003", "000005", 0.0});
    rows.appendRow({0.25, "000004", "000005", 1.0});
  }
  void TearDown() override { fs::remove_all(dir); }
  // Reads in binary mode so that line endings reach the check unchanged. checkRemittance serves
  // here to split the file into lines; its result is not used, and the tests compare the lines
  // themselves.
  std::vector<std::string> lines() {
    std::ifstream in(ctx.nome_arquivo, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::vector<std::string> l;
    test::checkRemittance(s.str(), {{0}}, &l);
    return l;
  }
};

constexpr auto kH = record<12>({{1, 1, lit("0")}, {2, 5, blanks()}, {7, 6, sequence()}});
constexpr auto kD = record<12>({{1, 1, lit("1")}, {2, 5, counter(CounterKind::detail)}, {7, 6, sequence()}});
constexpr auto kE = record<12>({{1, 1, lit("2")}, {2, 5, blanks()}, {7, 6, sequence()}});
constexpr auto kT = record<12>({{1, 1, lit("9")}, {2, 5, counter(CounterKind::details)}, {7, 6, sequence()}});

// True for the first and third rows of the fixture, so a record with this condition appears twice
// in a file of three titles.
bool extra(const Emission& e) { return e.row.integer("EXTRA") == 1; }

TEST_F(EngineRun, NumberingConventions) {
  // With rowSet the expected numbers equal the rows' SEQUENCIAL_LINHA, and the trailer's equals
  // TOTAL_LINHAS. With writerCounter the extra records take numbers of their own, which pushes the
  // trailer to 7, yet the detail counter still ends at 3. With fromFirstRow the header and the
  // first detail both carry 1, so the trailer ends at 4.
  struct {
    Numbering numbering;
    bool withExtra;
    std::vector<std::string> expected;
  } cases[] = {
      {Numbering::rowSet, false, {"0     000001", "100001000002", "100002000003", "100003000004", "900003000005"}},
      {Numbering::writerCounter,
       true,
       {"0     000001", "100001000002", "2     000003", "100002000004", "100003000005", "2     000006",
        "900003000007"}},
      {Numbering::fromFirstRow, false, {"0     000001", "100001000001", "100002000002", "100003000003", "900003000004"}},
  };
  for (const auto& c : cases) {
    WriterDef def{.bankText = "o Banco Teste",
                  .layouts = {{.indexes = {1}, .header = kH, .trailer = kT, .numbering = c.numbering}}};
    def.layouts[0].perRow = {{kD}};
    if (c.withExtra) def.layouts[0].perRow.push_back({kE, extra});
    ctx.rgLayout = 1;
    runWriter(def, ctx);
    EXPECT_EQ(lines(), c.expected);
    // registros counts every record written, header, extras and trailer included: 5, 7 and 5 for
    // the three cases.
    EXPECT_EQ(ctx.registros, static_cast<long>(c.expected.size()));
  }
}

// A value derived once per file (a lookup by the first row) that the rules
// of every record read; a rule's refusal of a value names the title.
int prepared = 0;
// Counts its calls so the test can tell one call per file from one per row. The first row's 000002
// gives P000002, which exactly fills the seven positions of its field in kP.
FileValues prepareOnce(const WriterContext&, const Row& first) {
  ++prepared;
  return {"P" + first.text("SEQUENCIAL_LINHA")};
}
// Falls back to a dash when the file has no prepared values, whether the pointer is null or the
// list is empty.
std::string fileValue(const Emission& e) { return e.file && !e.file->empty() ? e.file->front() : "-"; }
std::string refuseThird(const Row& row) {
  if (row.text("SEQUENCIAL_LINHA") == "000004") throw RowRefused{"o valor \"x\" não serve", true};
  return "1";
}
constexpr auto kP = record<12>({{1, 1, lit("1")}, {2, 7, rule(fileValue, "valor do arquivo").blanks()},
                                {9, 1, rule(refuseThird, "teste").zeros()}, {10, 3, blanks()}});

TEST_F(EngineRun, PerFileValuesAndRefusalsNamingTheTitle) {
  // Assigning to rows keeps the object in place, so the pointer stored in ctx during SetUp now
  // reads these rows.
  rows = Dataset({"SEQUENCIAL_LINHA", "NUMERO_TITULO"});
  rows.appendRow({"000002", "T-1"});
  rows.appendRow({"000003", "T-2"});
  WriterDef def{.bankText = "o Banco Teste",
                .layouts = {{.indexes = {1}, .header = kH, .perRow = {{kP}}, .trailer = kH}},
                .prepare = prepareOnce};
  ctx.rgLayout = 1;
  prepared = 0;
  runWriter(def, ctx);
  EXPECT_EQ(prepared, 1);
  const auto l = lines();
  ASSERT_EQ(l.size(), 4u);
  // Both details show the first row's number, although the second row carries 000003: the value
  // belongs to the file, not to the row.
  EXPECT_EQ(l[1], "1P000002" "1   ");
  EXPECT_EQ(l[2], "1P000002" "1   ");

  // Only this row makes refuseThird throw, so the same definition that has just succeeded now
  // fails after two good rows. The earlier file is removed first, so the empty folder at the end
  // speaks for the failed run alone.
  rows.appendRow({"000004", "T-3"});
  fs::remove(ctx.nome_arquivo);
  EXPECT_THROW(runWriter(def, ctx), Abort);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text,
            "Não foi possível gerar o arquivo de remessa: o valor \"x\" não serve do registro 4.\rTítulo: T-3");
  EXPECT_TRUE(fs::is_empty(dir));
}

// CNAB 240: one lot, three segments a row.
constexpr auto kFileHeader = record<16>({{1, 8, lit("0001000 ")}, {9, 8, zeros()}});
constexpr auto kLotHeader = record<16>({{1, 4, counter(CounterKind::lot)}, {5, 4, lit("1   ")}, {9, 8, zeros()}});
// The two counters differ by one because the lot header is already record 1 of the lot: the first
// segment is segment 1 and record 2.
constexpr auto kSegment = record<16>({{1, 4, lit("3   ")},
                                      {5, 5, counter(CounterKind::segmentInLot)},
                                      {10, 5, counter(CounterKind::recordInLot)},
                                      {15, 2, blanks()}});
constexpr auto kLotTrailer =
    record<16>({{1, 4, lit("5   ")}, {5, 6, counter(CounterKind::recordInLot)}, {11, 6, zeros()}});
constexpr auto kFileTrailer = record<16>({{1, 8, lit("0009999 ")},
                                          {9, 2, counter(CounterKind::lots)},
                                          {11, 6, counter(CounterKind::record)}});
constexpr auto kAmounts = record<16>({{1, 1, lit("9")}, {2, 15, totalAmount()}});

TEST_F(EngineRun, LotCountersAndAmountTotal) {
  WriterDef def{.bankText = "o Banco Teste",
                .layouts = {{.indexes = {0},
                             .header = kFileHeader,
                             .lotHeader = kLotHeader,
                             .perRow = {{kSegment}, {kSegment}, {kSegment}},
                             .lotTrailer = kLotTrailer,
                             .trailer = kFileTrailer}}};
  ctx.rgLayout = 0;
  runWriter(def, ctx);
  const auto l = lines();
  // Three rows of three segments, plus the header and trailer of the file and of the lot, make 13
  // records.
  ASSERT_EQ(l.size(), 3u * 3 + 4);
  EXPECT_EQ(l[1], "0001" "1   " "00000000");
  EXPECT_EQ(l[2], "3   " "00001" "00002" "  ");
  EXPECT_EQ(l[10], "3   " "00009" "00010" "  ");  // 3n
  EXPECT_EQ(l[11], "5   " "000011" "000000");     // 3n + 2 records in the lot
  EXPECT_EQ(l[12], "0009999 " "01" "000013");     // 3n + 4 records in the file

  WriterDef totals{.bankText = "o Banco Teste",
                   .layouts = {{.indexes = {1}, .header = kH, .perRow = {{kD}}, .trailer = kAmounts,
                                .amountColumn = "VALOR_TITULO"}}};
  ctx.rgLayout = 1;
  runWriter(totals, ctx);
  // 10.00 + 20.50 + 0.25 = 30.75, written as 3075 cents in the 15 positions after the leading 9.
  EXPECT_EQ(lines().back(), "9000000000003075");
  // A layout index the writer lacks: the CNAB 240 message, nothing written.
  ctx.rgLayout = 0;
  // The file from the successful run has to go first, or the check for an empty folder would find
  // it.
  fs::remove(ctx.nome_arquivo);
  EXPECT_THROW(runWriter(totals, ctx), Abort);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "Layout \"CNAB240\" não disponível para o Banco Teste.");
  EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
}  // namespace cobranca::writers
