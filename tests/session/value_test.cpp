// The 16-byte cell and the block-stored table: every kind survives copies,
// moves and reassignment across the inline/shared boundaries, and a table
// keeps its rows through blocks, added fields, edits and cancels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/dataset.hpp"
#include "session/value.hpp"

namespace cobranca {
namespace {

TEST(Value, EveryKindReadsBackAfterCopyMoveAndReassignment) {
  const std::string text14(14, 'a'), text15(15, 'b'), text16(16, 'c'), longText(5000, 'x');
  const std::vector<Value> cases = {Value(),
                                    Value(42),
                                    Value(-7LL),
                                    Value(2.5),
                                    Value(""),
                                    Value(text14),
                                    Value(text15),
                                    Value(text16),
                                    Value(longText),
                                    Value(std::string("com\0zero", 8)),
                                    Value(DateTime{2025, 5, 15}),
                                    Value(DateTime{2025, 5, 15, 23, 59, 58}),
                                    Value(DateTime{40000, 1, 2})};  // a year past the inline form
  for (const Value& original : cases) {
    SCOPED_TRACE(original.asString().substr(0, 20));
    Value copy = original;
    EXPECT_EQ(copy, original);
    EXPECT_EQ(copy.asString(), original.asString());
    Value moved = std::move(copy);
    EXPECT_EQ(moved, original);
    EXPECT_TRUE(copy.isNull());  // NOLINT: a moved-from cell is null
    Value assigned(1.0);
    assigned = moved;
    assigned = assigned;  // self-assignment keeps the value
    EXPECT_EQ(assigned, original);
    EXPECT_EQ(assigned.isText(), original.isText());
    EXPECT_EQ(assigned.isDate(), original.isDate());
  }
  EXPECT_EQ(Value(text16).textView(), text16);
  EXPECT_EQ(Value(std::string("com\0zero", 8)).textView().size(), 8u);
  EXPECT_EQ(Value(DateTime{40000, 1, 2}).asDate()->year, 40000);
  EXPECT_EQ(Value(DateTime{2025, 5, 15, 23, 59, 58}).asString(), "2025-05-15 23:59:58");
}

TEST(Value, SharedLongTextOutlivesTheCellItCameFrom) {
  std::vector<Value> copies;
  {
    const Value first(std::string(100, 'z') + "fim");
    for (int i = 0; i < 3; ++i) copies.push_back(first);
  }
  copies.erase(copies.begin());
  for (const Value& v : copies) EXPECT_EQ(v.asString(), std::string(100, 'z') + "fim");
}

TEST(Value, ComparisonsAndConversionsKeepTheirMeaning) {
  EXPECT_EQ(Value(3), Value(3.0));
  EXPECT_FALSE(Value("3") == Value(3));
  EXPECT_FALSE(Value() == Value(""));
  EXPECT_EQ(Value(), Value());
  EXPECT_EQ(Value("2025-05-15"), Value(DateTime{2025, 5, 15}));
  EXPECT_DOUBLE_EQ(Value(" +12.5").asDouble(), 12.5);
  EXPECT_EQ(Value("abc").asDouble(-1), -1);
  EXPECT_EQ(Value(2.6).asInt(), 3);
  EXPECT_EQ(Value(12.0).asString(), "12");
  EXPECT_EQ(Value(0.1).display(), "0.1");
  EXPECT_TRUE(Value(42).textView().empty());
}

TEST(DatasetStorage, RowsSurviveBlocksFieldsEditsAndCancels) {
  Dataset ds({"A", "B"});
  // Ten whole blocks: the first from the heap, the rest from large regions,
  // with text long enough to be held outside the cell.
  constexpr int kRows = 2560;
  auto text = [](int i) { return "linha de retorno " + std::to_string(i); };
  // The first half appended whole, the second written in place; a row's
  // cells stay where they are while rows are added after it.
  std::span<Value> early;
  for (int i = 0; i < kRows; ++i) {
    if (i < kRows / 2) {
      ds.appendRow(std::vector<Value>{Value(i), Value(text(i))});
      continue;
    }
    const std::span<Value> cells = ds.appendEmptyRow();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_TRUE(cells[0].isNull() && cells[1].isNull());
    if (i == kRows / 2) {
      early = cells;  // written once the rest are in
      continue;
    }
    cells[0] = Value(i);
    cells[1] = Value(text(i));
  }
  early[0] = Value(kRows / 2);
  early[1] = Value(text(kRows / 2));
  ASSERT_EQ(ds.size(), static_cast<std::size_t>(kRows));
  EXPECT_EQ(ds.at(kRows / 2, "B").asString(), text(kRows / 2));
  ds.cellsOf(10)[1] = Value(text(10) + " alterada");
  EXPECT_EQ(ds.at(10, "B").asString(), text(10) + " alterada");
  ds.cellsOf(10)[1] = Value(text(10));
  EXPECT_THROW(ds.cellsOf(kRows), std::out_of_range);
  EXPECT_EQ(ds.at(999, "b").asString(), text(999));
  EXPECT_EQ(ds.at(kRows - 1, "b").asString(), text(kRows - 1));

  // A field added afterwards is null on every row held.
  EXPECT_EQ(ds.addField("C"), 2);
  EXPECT_TRUE(ds.at(500, "C").isNull());
  EXPECT_EQ(ds.at(500, "A").asInt(), 500);
  EXPECT_EQ(ds.at(2000, "B").asString(), text(2000));
  EXPECT_EQ(ds.row(700).size(), 3u);

  // Edits undone by cancel, inserts dropped by cancel.
  ds.moveTo(2100);
  ds.set("B", Value("mudou"));
  ds.cancel();
  EXPECT_EQ(ds.at(2100, "B").asString(), text(2100));
  ds.append();  // a block of its own, given back by cancel
  ds.set("A", Value(-1));
  ds.cancel();
  EXPECT_EQ(ds.size(), static_cast<std::size_t>(kRows));
  EXPECT_EQ(ds.at(kRows - 1, "A").asInt(), kRows - 1);

  // Copies are independent; a moved-from table is empty.
  Dataset copy = ds;
  copy.moveTo(0);
  copy.set("A", Value(77));
  copy.post();
  EXPECT_EQ(ds.at(0, "A").asInt(), 0);
  EXPECT_EQ(copy.at(kRows - 1, "B").asString(), text(kRows - 1));
  ds.appendRow(std::vector<Value>{Value(kRows), Value(text(kRows))});  // the given-back space again
  EXPECT_EQ(ds.at(kRows, "B").asString(), text(kRows));
  Dataset moved = std::move(copy);
  EXPECT_EQ(moved.at(0, "A").asInt(), 77);
  EXPECT_TRUE(copy.empty());  // NOLINT
  EXPECT_THROW(ds.row(kRows + 1), std::out_of_range);
  ds.clear();
  EXPECT_TRUE(ds.empty());
  ds.appendRow(std::vector<Value>{Value(1)});
  EXPECT_TRUE(ds.at(0, "C").isNull());
}

TEST(DatasetStorage, RowsKeepTheMemoryMadeAheadForThemAfterTheRestIsGivenBack) {
  // Two-column rows take a large region of their own past their first
  // blocks; the memory made ahead offers several.
  constexpr int kRows = 20000;
  auto text = [](int i) { return "memoria preparada " + std::to_string(i); };
  auto fill = [&](Dataset& ds) {
    for (int i = 0; i < kRows; ++i) ds.appendRow(std::vector<Value>{Value(i), Value(text(i))});
  };
  auto check = [&](const Dataset& ds) {
    ASSERT_EQ(ds.size(), static_cast<std::size_t>(kRows));
    for (int i : {0, 1500, kRows / 2, kRows - 1}) {
      EXPECT_EQ(ds.at(static_cast<std::size_t>(i), "A").asInt(), i);
      EXPECT_EQ(ds.at(static_cast<std::size_t>(i), "B").asString(), text(i));
    }
  };
  Dataset taken({"A", "B"});
  {
    const CellMemoryAhead ahead(std::size_t{64} << 20);
    fill(taken);
  }  // what the table did not take is unmapped; what it took stays its own
  check(taken);
  Dataset after({"A", "B"});
  fill(after);
  check(after);
  // Ended before it could make everything: nothing is left behind.
  { const CellMemoryAhead cut(std::size_t{1} << 30); }
  check(taken);
}

}  // namespace
}  // namespace cobranca
