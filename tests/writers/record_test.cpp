// The record machinery: tables checked at compile time, the emission steps,
// the Windows-1252 file encoding and the two numbering conventions.
#include <gtest/gtest.h>

#include <array>

#include "writers/emit.hpp"
#include "writers/record.hpp"
#include "writers/windows1252.hpp"

namespace cobranca::writers {
namespace {

// --- Tables that cannot build -------------------------------------------

template <std::size_t N>
constexpr std::string_view fault(const Field (&f)[N], int width) {
  std::array<Field, N> a{};
  for (std::size_t i = 0; i < N; ++i) a[i] = f[i];
  return layoutError(a, width);
}

static_assert(fault({{1, 1, lit("0")}, {2, 9, blanks()}}, 10).empty());
static_assert(fault({{1, 1, lit("0")}, {3, 8, blanks()}}, 10) == "gap before field");
static_assert(fault({{1, 2, lit("01")}, {2, 9, blanks()}}, 10) == "overlapping field");
static_assert(fault({{1, 1, lit("0")}, {2, 8, blanks()}}, 10) == "wrong total width");
static_assert(fault({{1, 3, lit("0")}, {4, 7, blanks()}}, 10) == "literal of the wrong length");
static_assert(fault({{1, 3, lit("ção")}, {4, 7, blanks()}}, 10).empty(), "widths count characters, not bytes");
static_assert(fault({{1, 4, col("X")}, {5, 6, blanks()}}, 10) == "column without padding");
static_assert(fault({{1, 4, col("X").first(5).zeros()}, {5, 6, blanks()}}, 10) == "cut wider than the field");
static_assert(fault({{1, 5, counter()}, {6, 5, counter()}}, 10) == "more than one counter");

// record<>() refuses the same tables by not compiling: the ctest cases
// record_table_refused_* compile tests/writers/compile_fail/bad_table.cc and
// expect the compiler to fail.
static_assert(record<10>({{1, 1, lit("0")}, {2, 9, blanks()}}).fields.size() == 2);

// --- Emission steps ------------------------------------------------------

Dataset oneRow(const std::string& column, Value v) {
  Dataset ds({column, "NUMERO_TITULO"});
  ds.appendRow({std::move(v), "123-1"});
  return ds;
}

std::string emit(const Field& f, Value v, int counter = 1) {
  Dataset ds = oneRow("C", std::move(v));
  return fromWindows1252(emitField(f, Row(ds, 0), counter));
}

TEST(FieldEmission, StepsRunInTheLayoutsOrder) {
  struct Case {
    Field field;
    Value value;
    std::string expected;
  } cases[] = {
      // Cut first, then upper-case (a to z only), then plain: ã stays lower
      // case and becomes a lower-case a.
      {{1, 10, col("C").first(10).upper().blanks().plain()}, "João da Silva", "JOaO DA SI"},
      {{1, 8, col("C").zeros()}, "1234", "00001234"},
      // Plain ASCII takes the same steps: cut, upper case, padding.
      {{1, 8, col("C").first(6).upper().blanks().plain()}, "Joao da Silva", "JOAO D  "},
      // The plain form drops quotes; without it they stay.
      {{1, 8, col("C").blanks().plain()}, "O'Neil", "O Neil  "},
      {{1, 8, col("C").blanks()}, "O'Neil", "O'Neil  "},
      {{1, 20, col("C").blanks()}, "Rua das Flores, 123~", "Rua das Flores, 123~"},
      {{1, 20, col("C").blanks()}, "Rua das Flores, 1\x7F" "3", "Rua das Flores, 1 3 "},
      {{1, 8, col("C").blanks()}, "AB", "AB      "},
      {{1, 4, col("C").first(4).zeros()}, "123456", "1234"},
      {{1, 6, col("C").numeric(6)}, "  42 ", "000042"},
      {{1, 6, col("C").alpha(6)}, "  ab  ", "ab    "},
      {{1, 5, col("C").zeros()}, nullptr, "00000"},
      {{1, 5, col("C").blanks()}, nullptr, "     "},
      {{1, 5, col("C").zeros()}, 7.0, "00007"},
      // A line break inside a value would split the record in two.
      {{1, 7, col("C").blanks()}, "RUA\r\nA", "RUA  A "},
      // An alphanumeric value the layout does not cut is cut at the width.
      {{1, 5, col("C").blanks()}, "ABCDEFGH", "ABCDE"},
      {{1, 6, counter()}, nullptr, "000001"},
  };
  for (const auto& c : cases) EXPECT_EQ(emit(c.field, c.value), c.expected) << c.value.asString();
}

TEST(FieldEmission, NumericValueTooLongIsRefusedNotCut) {
  const Field f{4, 14, col("C").zeros()};
  try {
    emit(f, "123456789012345");
    FAIL() << "no overflow";
  } catch (const FieldOverflow& e) {
    EXPECT_EQ(e.from, 4);
    EXPECT_EQ(e.width, 14);
    EXPECT_EQ(e.source, "C");
    EXPECT_EQ(e.value, "123456789012345");
  }
  EXPECT_THROW(emit({1, 6, counter()}, nullptr, 1000000), FieldOverflow);
}

TEST(FieldEmission, MissingColumnIsRefusedWhenBound) {
  constexpr auto r = record<5>({{1, 5, col("NAO_EXISTE").blanks()}});
  Dataset ds({"C"});
  EXPECT_THROW(BoundRecord(r, ds), std::logic_error);
}

TEST(FieldEmission, RecordIsExactlyItsWidthWithAnyText) {
  constexpr auto r = record<20>({
      {1, 1, lit("1")},
      {2, 10, col("C").first(10).upper().blanks().plain()},
      {12, 3, lit("ÇÃO")},
      {15, 6, counter()},
  });
  for (const char* text : {"", "Ação→ Ünïcode 中文 texto longo demais", "\xff\xfe broken utf-8"}) {
    Dataset ds = oneRow("C", text);
    std::string out;
    BoundRecord(r, ds).emit(Row(ds, 0), 42, out);
    EXPECT_EQ(out.size(), 20u) << text;
    EXPECT_EQ(out.substr(14), "000042");
  }
  // Past the last row (an empty batch) every column reads as null.
  Dataset empty({"C"});
  std::string out;
  BoundRecord(r, empty).emit(Row(empty, 0), 1, out);
  EXPECT_EQ(out, "1          \xC7\xC3O000001");
}

// --- Windows-1252 --------------------------------------------------------

TEST(Windows1252, OneByteForEachCharacter) {
  EXPECT_EQ(toWindows1252("Ação"), "A\xE7\xE3o");
  EXPECT_EQ(toWindows1252("€Šœž Ÿ"), "\x80\x8A\x9C\x9E \x9F");
  // Characters the code page lacks keep the width with one replacement.
  EXPECT_EQ(toWindows1252("a→b中c😀"), "a?b?c?");
  // Malformed UTF-8: one replacement per bad byte; overlong forms too.
  EXPECT_EQ(toWindows1252("x\xC3"), "x?");
  EXPECT_EQ(toWindows1252("\xC0\xAF"), "??");
  EXPECT_EQ(fromWindows1252(toWindows1252("Ünïcode ç º ª €")), "Ünïcode ç º ª €");
  EXPECT_EQ(fromWindows1252("\x81"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace cobranca::writers
