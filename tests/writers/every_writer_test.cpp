// Every registered writer over the demo business's batch: its records bind
// to the unified row set, the file it writes for each layout it accepts
// passes the shared file check, and a refusal leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/registry.hpp"
#include "support/demo_remessa.hpp"
#include "support/remittance_check.hpp"
#include "support/scripted_ui.hpp"
#include "support/test_db.hpp"
#include "writers/remessa_rows.hpp"
#include "writers/writer.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;

// The rows with one column of one row replaced.
Dataset withValue(const Dataset& rows, std::size_t row, std::string_view column, Value v) {
  Dataset out(rows.fieldNames());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::vector<Value> values = rows.row(i);
    if (i == row) values[static_cast<std::size_t>(rows.indexOf(column))] = v;
    out.appendRow(std::move(values));
  }
  return out;
}

class EveryWriter : public test::DbTest {
 protected:
  void SetUp() override {
    withDemo_ = true;
    DbTest::SetUp();
    char t[] = "/tmp/cobranca-writers.XXXXXX";
    dir_ = ::mkdtemp(t);
    rows_ = qryRemessaCNAB400(db(), 1, test::novaRemessaDemo(db()));
    ASSERT_GE(rows_.size(), 2u);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    DbTest::TearDown();
  }

  // Runs the writer as generation does; true when it wrote a file.
  bool run(const RegisteredExport& e, Dataset& rows, int layout) {
    ctx_ = WriterContext{};
    ctx_.nome_arquivo = (dir_ / "REMESSA.REM").string();
    ctx_.qryRemessaCNAB400 = &rows;
    ctx_.rgLayout = layout;
    ctx_.ui = &ui_;
    WriterContext* screen = &ctx_;
    try {
      e.entry(&screen);
      return true;
    } catch (const Abort&) {
      return false;
    }
  }
  std::vector<std::string> leftInFolder() const {
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(dir_)) names.push_back(f.path().filename().string());
    return names;
  }

  fs::path dir_;
  Dataset rows_;
  WriterContext ctx_;
  test::ScriptedUi ui_;
};

TEST_P(EveryWriter, WritesSoundFilesAndRefusesCleanly) {
  std::size_t writers = 0;
  for (const RegisteredExport& e : registeredExports()) {
    if (e.kind != ExportKind::writer) continue;
    ++writers;
    SCOPED_TRACE(std::string(e.name));
    ASSERT_NE(e.writer, nullptr);
    // A misspelt column fails here, not at a customer's generation.
    EXPECT_NO_THROW(checkColumns(*e.writer, rows_));

    for (const LayoutDef& layout : e.writer->layouts)
      for (int index : layout.indexes) {
        SCOPED_TRACE("layout " + std::to_string(index));
        ui_.shown.clear();
        ASSERT_TRUE(run(e, rows_, index)) << (ui_.shown.empty() ? "" : ui_.shown[0].text);
        EXPECT_TRUE(ui_.shown.empty());
        std::vector<std::string> lines;
        const auto faults = test::checkRemittanceFile(ctx_.nome_arquivo, {recordWidths(layout)}, &lines);
        EXPECT_TRUE(faults.empty()) << faults.front();
        EXPECT_EQ(ctx_.registros, static_cast<long>(lines.size()));
        EXPECT_EQ(leftInFolder(), std::vector<std::string>{"REMESSA.REM"});
        fs::remove(ctx_.nome_arquivo);
      }

    // A layout choice no writer knows: the message, and no file.
    ui_.shown.clear();
    EXPECT_FALSE(run(e, rows_, 9));
    ASSERT_EQ(ui_.shown.size(), 1u);
    EXPECT_EQ(ui_.shown[0].text.rfind("Layout não disponível para ", 0), 0u) << ui_.shown[0].text;
    EXPECT_TRUE(leftInFolder().empty());

    // A negative amount on the second row: refused naming the title, nothing left.
    const int accepted = e.writer->layouts.front().indexes.front();
    Dataset negative = withValue(rows_, 1, "VALOR", "-12345");
    ui_.shown.clear();
    EXPECT_FALSE(run(e, negative, accepted));
    ASSERT_EQ(ui_.shown.size(), 1u);
    EXPECT_NE(ui_.shown[0].text.find("negativo"), std::string::npos) << ui_.shown[0].text;
    EXPECT_NE(ui_.shown[0].text.find("Título: " + rows_.at(1, "NUMERO_TITULO").asString()), std::string::npos)
        << ui_.shown[0].text;
    EXPECT_TRUE(leftInFolder().empty());

    // Curly quotes, dashes and letters beyond Latin-1 in a name reach the
    // file as plain characters.
    Dataset odd = withValue(rows_, 0, "RAZAO_SOCIAL_CLIENTE", "“Müller” – Łódź Ünïcode 中文");
    odd = withValue(odd, 0, "SEU_NUMERO", "Nº ção");
    ASSERT_TRUE(run(e, odd, accepted));
    const auto faults = test::checkRemittanceFile(ctx_.nome_arquivo, {recordWidths(e.writer->layouts.front())});
    EXPECT_TRUE(faults.empty()) << faults.front();
    fs::remove(ctx_.nome_arquivo);
  }
  EXPECT_GE(writers, 4u);
}

COBRANCA_DB_TEST_SUITE(EveryWriter);

}  // namespace
}  // namespace cobranca::writers
