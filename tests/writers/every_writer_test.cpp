// Every registered writer over the demo business's batch: its records bind
// to its row set (the unified one, or the older one it reads), the file it
// writes for each layout it accepts passes the shared file check, and a
// refusal leaves nothing behind. A writer that a demo account sends on a
// layout index writes that account's own batch there (its bank's carteiras
// and numbers); the others write the Banco do Brasil batch.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "catalogue/registry.hpp"
#include "support/demo_remessa.hpp"
#include "support/remittance_check.hpp"
#include "support/scripted_ui.hpp"
#include "support/test_db.hpp"
#include "writers/older_rows.hpp"
#include "writers/remessa_rows.hpp"
#include "writers/writer.hpp"

namespace cobranca::writers {
namespace {

namespace fs = std::filesystem;

// The rows with one column of one row replaced (unchanged when the row set
// has no such column: the older row sets name theirs otherwise).
Dataset withValue(const Dataset& rows, std::size_t row, std::string_view column, Value v) {
  if (rows.indexOf(column) < 0) return rows;
  Dataset out(rows.fieldNames());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto cells = rows.row(i);
    std::vector<Value> values(cells.begin(), cells.end());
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
    // The Banco do Brasil batch's nosso números have 17 digits; the
    // narrowest layout (banespa) has 8 and refuses a longer one, naming the
    // title. Every layout cuts or pads an 8-digit one.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const std::string n = rows_.at(i, "NOSSO_NUMERO").asString();
      rows_ = withValue(rows_, i, "NOSSO_NUMERO", n.size() > 8 ? n.substr(n.size() - 8) : n);
    }
    // Record 7's lookup of the drawer's address (writers that send it).
    registro7_ = Dataset({"endereco", "cep", "cidade", "uf"});
    registro7_.appendRow({"Rua Nereu Ramos, 75, Centro                  ", "89801023", "Chapecó             ", "SC"});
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
    ctx_.Q_ArquivoItau = &rows;
    ctx_.Q_ArquivoReal = &rows;
    ctx_.rgLayout = layout;
    ctx_.ui = &ui_;
    ctx_.Q_BradescoRegistro7 = [this](const std::string&) { return registro7_; };
    WriterContext* screen = &ctx_;
    try {
      e.entry(&screen);
      return true;
    } catch (const Abort&) {
      return false;
    }
  }
  // The batch of the demo account that sends this writer's files on this
  // layout index, when it has at least minRows rows; else the Banco do
  // Brasil batch. Of several accounts the latest: Santander account 4
  // keeps a return file's nosso números (letters, which the writer refuses
  // naming the title), account 16 is the one whose batches are sent.
  Dataset& rowsFor(const RegisteredExport& e, int index, std::size_t minRows = 1) {
    const Dataset accounts = db().query(
        "SELECT cc.SEQUENCIAL_CONTA_CORRENTE, ag.CODIGO_BANCO FROM orvex_fin.conta_corrente cc "
        "JOIN orvex_fin.agencia ag ON ag.SEQUENCIAL_AGENCIA = cc.SEQUENCIAL_AGENCIA "
        "WHERE cc.REMESSA_COBRANCA_ELETRONICA = :nome AND cc.LAYOUT_REMESSA = :layout "
        "ORDER BY cc.SEQUENCIAL_CONTA_CORRENTE DESC",
        {{"nome", std::string(e.name)}, {"layout", static_cast<long long>(index)}});
    if (accounts.empty()) return rows_;
    const long long conta = accounts.at(0, "SEQUENCIAL_CONTA_CORRENTE").asInt();
    auto found = ownRows_.find(conta);
    if (found == ownRows_.end()) {
      const double chave = test::novaRemessaDemo(db(), conta, "2025-03-10 08:00:00", 50 + conta);
      found = ownRows_.emplace(conta, rowSetOf(*e.writer, accounts.at(0, "CODIGO_BANCO").asInt(), chave)).first;
    }
    return found->second.size() >= minRows || !readsUnifiedRows(*e.writer) ? found->second : rows_;
  }
  static bool readsUnifiedRows(const WriterDef& w) { return w.rows == &WriterContext::qryRemessaCNAB400; }
  // The row set the writer reads, over a batch.
  Dataset rowSetOf(const WriterDef& w, long long banco, double chave) {
    if (w.rows == &WriterContext::Q_ArquivoReal) return Q_ArquivoReal(db(), chave);
    if (w.rows == &WriterContext::Q_ArquivoItau) return Q_ArquivoItau(db(), chave);
    return qryRemessaCNAB400(db(), banco, chave);
  }
  // The layout indexes a writer is run on: those it accepts, or the CNAB
  // 400 choice for a writer that takes any.
  static std::vector<int> indexesOf(const LayoutDef& l) { return l.indexes.empty() ? std::vector<int>{1} : l.indexes; }
  std::vector<std::string> leftInFolder() const {
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(dir_)) names.push_back(f.path().filename().string());
    return names;
  }

  fs::path dir_;
  Dataset rows_;
  Dataset registro7_;
  std::map<long long, Dataset> ownRows_;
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
    const int accepted = e.writer->layouts.empty() ? 1 : indexesOf(e.writer->layouts.front()).front();
    EXPECT_NO_THROW(checkColumns(*e.writer, readsUnifiedRows(*e.writer) ? rows_ : rowsFor(e, accepted)));

    for (const LayoutDef& layout : e.writer->layouts)
      for (int index : indexesOf(layout)) {
        SCOPED_TRACE("layout " + std::to_string(index));
        ui_.shown.clear();
        ASSERT_TRUE(run(e, rowsFor(e, index), index)) << (ui_.shown.empty() ? "" : ui_.shown[0].text);
        EXPECT_TRUE(ui_.shown.empty());
        std::vector<std::string> lines;
        const auto faults = test::checkRemittanceFile(ctx_.nome_arquivo, {recordWidths(layout)}, &lines);
        EXPECT_TRUE(faults.empty()) << faults.front();
        EXPECT_EQ(ctx_.registros, static_cast<long>(lines.size()));
        EXPECT_EQ(leftInFolder(), std::vector<std::string>{"REMESSA.REM"});
        fs::remove(ctx_.nome_arquivo);
      }

    // A layout choice no writer knows: the message, and no file (a writer
    // that checks no layout choice writes its one layout).
    if (e.writer->layouts.empty() || !e.writer->layouts.front().indexes.empty()) {
      ui_.shown.clear();
      EXPECT_FALSE(run(e, rows_, 9));
      ASSERT_EQ(ui_.shown.size(), 1u);
      EXPECT_EQ(ui_.shown[0].text.rfind("Layout não disponível para ", 0), 0u) << ui_.shown[0].text;
      EXPECT_TRUE(leftInFolder().empty());
    }
    // A writer that offers no layout refuses every choice, as just checked.
    if (e.writer->layouts.empty()) continue;

    // A negative amount on the second row: refused naming the title, nothing left.
    const Dataset& own = rowsFor(e, accepted, 2);
    // (every amount a layout may read as the title's value).
    Dataset negative = withValue(withValue(own, 1, "VALOR", "-12345"), 1, "VALOR_ABERTO", "-12345");
    ui_.shown.clear();
    EXPECT_FALSE(run(e, negative, accepted));
    ASSERT_EQ(ui_.shown.size(), 1u);
    EXPECT_NE(ui_.shown[0].text.find("negativo"), std::string::npos) << ui_.shown[0].text;
    EXPECT_NE(ui_.shown[0].text.find("Título: " + own.at(1, "NUMERO_TITULO").asString()), std::string::npos)
        << ui_.shown[0].text;
    EXPECT_TRUE(leftInFolder().empty());

    // Curly quotes, dashes and letters beyond Latin-1 in a name reach the
    // file as plain characters.
    Dataset odd = withValue(own, 0, "RAZAO_SOCIAL_CLIENTE", "“Müller” – Łódź Ünïcode 中文");
    odd = withValue(odd, 0, "RAZAO_SOCIAL", "“Müller” – Łódź Ünïcode 中文");
    odd = withValue(odd, 0, "SEU_NUMERO", "Nº ção");
    ASSERT_TRUE(run(e, odd, accepted));
    const auto faults = test::checkRemittanceFile(ctx_.nome_arquivo, {recordWidths(e.writer->layouts.front())});
    EXPECT_TRUE(faults.empty()) << faults.front();
    fs::remove(ctx_.nome_arquivo);
  }
  EXPECT_GE(writers, 18u);
}

COBRANCA_DB_TEST_SUITE(EveryWriter);

}  // namespace
}  // namespace cobranca::writers
