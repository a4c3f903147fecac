// cobranca retorno importar | retorno leitores
#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "commands.hpp"
#include "output.hpp"
#include "readers/reader_engine.hpp"
#include "readers/readers.hpp"
#include "readers/return_services.hpp"
#include "readers/return_store.hpp"
#include "session/erp_schema.hpp"
#include "terminal_ui.hpp"

namespace cobranca::cli {
namespace {

using namespace cobranca::readers;

struct ImportOptions {
  std::string reader, file;
  double account = 0, bank = 0;
  int layout = 1;
  bool store = false, parseOnly = false, force = false;
};

// The command line's screen: each row is written out (and stored) as the
// reader posts it and then let go, so memory does not grow with the file;
// the error rows, a few, are kept.
class StreamingScreen : public MemoryReturnScreen {
 public:
  std::function<void(const std::vector<Value>&)> onRow;

  void append(ScreenDataset ds) override {
    if (ds != ScreenDataset::retorno) return MemoryReturnScreen::append(ds);
    std::fill(row_.begin(), row_.end(), Value());
  }
  void edit(ScreenDataset ds) override {
    if (ds != ScreenDataset::retorno) MemoryReturnScreen::edit(ds);
  }
  void set(ScreenDataset ds, std::string_view field, const Value& v) override {
    if (ds != ScreenDataset::retorno) return MemoryReturnScreen::set(ds, field, v);
    const auto it = index_.find(field);
    if (it == index_.end()) throw std::out_of_range("Field '" + std::string(field) + "' not found");
    row_[it->second] = v;
  }
  void post(ScreenDataset ds) override {
    if (ds != ScreenDataset::retorno) return MemoryReturnScreen::post(ds);
    onRow(row_);
  }
  void cancel(ScreenDataset ds) override {
    if (ds != ScreenDataset::retorno) MemoryReturnScreen::cancel(ds);
  }
  // A finished row by position, as append, set and post would write it.
  void addRow(const ReturnRow& row) override {
    for (std::size_t c = 0; c < kColumnCount; ++c) {
      const Col col = static_cast<Col>(c);
      row_[c] = row.written(col) ? row.get(col) : Value();
    }
    onRow(row_);
  }

 private:
  std::vector<Value> row_ = std::vector<Value>(kColumnCount);
  std::unordered_map<std::string_view, std::size_t> index_ = [] {
    std::unordered_map<std::string_view, std::size_t> m;
    for (std::size_t c = 0; c < kColumnCount; ++c) m.emplace(columnNames()[c], c);
    return m;
  }();
};

// Where the rows go in the JSON answer until they are written out.
constexpr std::string_view kRowsMark = "\"linhas\": \"@linhas@\"";

nlohmann::json summaryJson(const ImportReport& rep) {
  nlohmann::json dropped = nlohmann::json::array();
  for (const auto& d : rep.dropped) dropped.push_back({{"linha", d.line}, {"motivo", d.reason}});
  nlohmann::json other = nlohmann::json::object();
  for (const auto& [type, lines] : rep.otherTypes) other[fromCp1252(std::string(1, type))] = lines;
  nlohmann::json irregular = nlohmann::json::array();
  for (const auto& i : rep.irregular) irregular.push_back({{"linha", i.line}, {"problema", i.what}});
  auto lineOrNull = [](long l) { return l ? nlohmann::json(l) : nlohmann::json(); };
  return {{"leitor", rep.reader},
          {"recusado", rep.refused},
          {"codificacao", rep.encoding},
          {"linhas_arquivo", rep.lines},
          {"linha_header", lineOrNull(rep.headerLine)},
          {"linha_trailer", lineOrNull(rep.trailerLine)},
          {"linhas_vazias", rep.blankLines},
          {"fora_do_leiaute", irregular},
          {"divergencias", rep.mismatches},
          {"danificado", rep.damaged()},
          {"sha256", rep.contentHash},
          {"registros_lidos", rep.records},
          {"linhas_retorno", rep.rows},
          {"titulos_encontrados", rep.titlesFound},
          {"titulos_nao_encontrados", rep.titlesNotFound},
          {"ignorados_pelo_leiaute", rep.skippedByRule},
          {"descartados", dropped},
          {"linhas_de_outros_tipos", other},
          {"avisos", rep.notices}};
}

void runImport(Context& ctx, const ImportOptions& o) {
  const ReaderDef* def = findReader(o.reader);
  if (!def) throw CliError("Leitor desconhecido: " + o.reader + " (veja 'cobranca retorno leitores').");
  if (o.layout < 0 || o.layout > 3) throw CliError("--layout vai de 0 a 3.");
  if (o.store && o.parseOnly) throw CliError("--gravar precisa das consultas ao banco; não use --sem-consultas.");

  StreamingScreen screen;
  screen.file = o.file;
  screen.layoutIndex = o.layout;
  screen.account = o.account;
  const int readerBank = def->nameBank > 0 ? def->nameBank : 0;
  screen.bank = o.bank > 0 ? o.bank : readerBank;
  // Without --conta the batch has no account, and the file-name check does not run.
  screen.currentBatch = {screen.bank, o.account};

  // A reader's question (another account named in the file, say) is asked
  // on the terminal or answered by --sim, as every other command's.
  auto ui = std::make_shared<TerminalUi>(ctx.yes, std::cin, std::cerr, TerminalUi::stdinIsTerminal());
  setUi(ui);

  ImportReport report;
  StoredBatch stored;
  std::string notStored;  // why --gravar stored nothing
  std::optional<Transaction> tx;

  const std::vector<std::string> names(columnNames().begin(), columnNames().end());
  std::optional<SpooledJsonRows> jsonRows;
  std::optional<SpooledTable> table;
  if (ctx.json) jsonRows.emplace(names);
  else table.emplace(names);
  std::optional<ReturnRowStore> rowStore;
  std::string storeError;  // the first row the database refused
  screen.onRow = [&](const std::vector<Value>& values) {
    if (rowStore) {
      try {
        rowStore->add(values);
      } catch (const std::exception& e) {
        if (storeError.empty()) storeError = e.what();
        throw;
      }
    }
    if (jsonRows) jsonRows->add(values);
    else table->add(values);
  };
  if (o.parseOnly) {
    ParseOnlyLookups none;
    report = importReturn(*def, screen, none);
  } else {
    auto& g = ctx.session();
    if (o.account != 0 &&
        g.db().scalar("SELECT count(*) FROM orvex_fin.conta_corrente WHERE SEQUENCIAL_CONTA_CORRENTE = :c",
                      {{"c", o.account}}).asInt() == 0)
      throw CliError("Conta corrente " + Value(o.account).display() +
                     " não cadastrada: --conta é o SEQUENCIAL_CONTA_CORRENTE da conta (veja 'cobranca contas').");
    // Storing keeps the batch and its rows together. Without it the import
    // only reads, and on the server a transaction around it would let one
    // record's database error end it for every record after.
    if (o.store) {
      // Storing keeps the file's fingerprint, in a table of a newer schema.
      const int version = schemaVersion(g.db()), latest = latestSchemaVersion(g.db().engine());
      if (version < latest)
        throw CliError("O esquema do banco está na versão " + std::to_string(version) + " e esta versão grava retornos "
                       "na versão " + std::to_string(latest) + ": execute 'cobranca db init' para atualizá-lo.");
      tx.emplace(g.db());
      stored = openReturnBatch(g, screen.currentBatch, o.file);
      screen.log = stored.log;
      rowStore.emplace(g.db(), stored);
    }
    report = importWithDatabase(*def, screen, g);
    // A row the database refused, or one a failed record took back with it,
    // stores nothing.
    if (o.store &&
        (!storeError.empty() ||
         g.db().scalar("SELECT COUNT(*) FROM orvex_fin.arquivo_retorno WHERE SEQUENCIAL_RETORNO = :r",
                       {{"r", stored.retorno}}).asInt() != report.rows))
      throw CliError("Nem todas as linhas puderam ser gravadas" +
                     (storeError.empty() ? std::string() : " (" + storeError + ")") + ": nada foi gravado.");
    if (o.store && !report.refused) {
      const std::optional<double> earlier = storedReturnWith(g.db(), screen.currentBatch, report.contentHash);
      if (report.damaged() && !o.force) {
        notStored = "O arquivo de retorno não está como o leiaute diz (veja \"Linhas fora do leiaute\" e as "
                    "divergências no resumo): nada foi gravado. Corrija o arquivo, ou use --forcar para gravá-lo "
                    "assim mesmo.";
      } else if (earlier && !o.force) {
        notStored = "Este arquivo (o mesmo conteúdo, para a mesma conta) já foi gravado no retorno " +
                    Value(*earlier).display() + ": nada foi gravado. Use --forcar para gravá-lo de novo.";
      } else {
        storeReturnErrors(g.db(), screen.cdsErros, stored);
        recordReturnContents(g.db(), stored, screen.currentBatch, report.contentHash,
                             report.bytes, earlier.has_value());
      }
    }
  }
  const bool storedNow = o.store && !report.refused && notStored.empty();

  // The output is built whole before anything is committed (the rows in
  // their temporary file), so that nothing can fail between a commit and
  // the answer that says what was stored.
  std::string head, text;
  if (ctx.json) {
    nlohmann::json out{{"linhas", "@linhas@"}, {"erros", toJson(screen.cdsErros)}, {"resumo", summaryJson(report)}};
    if (storedNow)
      out["gravado"] = {{"sequencial_retorno", stored.retorno}, {"id_log_retorno", stored.log},
                        {"linhas", stored.rows}, {"erros", stored.errors}};
    if (!notStored.empty()) out["nao_gravado"] = notStored;
    // Text from a bank's file is never allowed to make the answer fail.
    text = out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // Quotes inside a JSON text are escaped, so the mark is found only where it was put.
    const std::size_t at = text.find(kRowsMark);
    head = text.substr(0, at) + "\"linhas\": ";
    text.erase(0, at + kRowsMark.size());
  } else {
    std::ostringstream os;
    os << '\n';
    for (const auto& line : report.summary()) os << forTerminal(line, true) << '\n';
    if (storedNow)
      os << "Gravado no retorno " << Value(stored.retorno).display() << ": " << stored.rows << " linha(s), "
         << stored.errors << " erro(s).\n";
    text = os.str();
  }
  if (storedNow) tx->commit();
  std::cout << head;
  if (jsonRows) jsonRows->print(std::cout);
  else if (table->size()) table->print(std::cout);
  std::cout << text << std::flush;

  if (!notStored.empty()) throw CliError(notStored);
  // A file that was refused, damaged or lost records does not end as a success.
  if (report.refused || report.damaged() || !report.dropped.empty()) throw Abort{};
}

}  // namespace

void addRetornoCommands(CLI::App& app, Context& ctx) {
  auto* retorno = app.add_subcommand("retorno", "Arquivos de retorno dos bancos");
  retorno->require_subcommand(1);

  static ImportOptions o;
  auto* imp = retorno->add_subcommand("importar", "Lê um arquivo de retorno em linhas de retorno");
  imp->add_option("--leitor", o.reader, "Leitor: nome da exportação ou o sufixo (bradesco, brasil ...)")->required();
  imp->add_option("--arquivo", o.file, "Arquivo de retorno")->required()->check(CLI::ExistingFile);
  imp->add_option("--conta", o.account, "Conta corrente do retorno (sem ela o nome do arquivo não é conferido)");
  imp->add_option("--banco", o.bank, "Banco do retorno (padrão: o do leitor)");
  imp->add_option("--layout", o.layout, "0 CNAB240 Febraban, 1 CNAB 400 (padrão), 2 CNAB 444, 3 CNAB240 Autbank");
  imp->add_flag("--gravar", o.store, "Grava as linhas num retorno (orvex_fin.retorno / arquivo_retorno)");
  imp->add_flag("--forcar", o.force,
                "Grava mesmo um arquivo já gravado antes para a mesma conta, ou um arquivo fora do leiaute");
  imp->add_flag("--sem-consultas", o.parseOnly, "Só lê o arquivo, sem procurar títulos e contas no banco");
  imp->callback([&ctx] { runImport(ctx, o); });

  auto* list = retorno->add_subcommand("leitores", "Leitores de retorno registrados");
  list->callback([&ctx] {
    Dataset ds({"LEITOR", "EXPORTACAO", "BANCO", "LEIAUTES", "TIPOS_DETALHE"});
    for (const ReaderDef* d : allReaders()) {
      std::string layouts;
      for (int l : d->layouts) layouts += (layouts.empty() ? "" : ",") + std::to_string(l);
      ds.appendRow({std::string(d->suffix), std::string(d->exportName),
                    d->nameBank < 0 ? Value("do retorno") : Value(d->nameBank), layouts,
                    std::string(d->detailTypes)});
    }
    printRows(std::cout, ds, ctx.json);
  });
}

}  // namespace cobranca::cli
