// cobranca db init [--demo] | db info | contas | exports
#include <filesystem>
#include <iostream>

#include "catalogue/registry.hpp"
#include "commands.hpp"
#include "output.hpp"
#include "session/erp_schema.hpp"

namespace cobranca::cli {
namespace {

// Builds the row counts that "db info" shows: it asks the engine's catalogue for the base tables
// of each ERP schema, then runs one count per table. The result follows the order of erpSchemas()
// and, within a schema, the table name. Each count is a query of its own, so the time taken grows
// with the data.
Dataset tableCounts(Db& db) {
  Dataset out({"TABELA", "LINHAS"});
  for (const auto& schema : erpSchemas()) {
    // In SQLite the catalogue is a table inside each schema, so the schema name has to be part of
    // the SQL text, where a bound parameter cannot stand. In information_schema it is an ordinary
    // value to compare, so it is bound as :s.
    Dataset tables =
        db.engine() == Engine::sqlite
            ? db.query("SELECT name FROM " + schema + ".sqlite_master WHERE type = 'table' ORDER BY name")
            : db.query("SELECT table_name FROM information_schema.tables WHERE table_schema = :s "
                       "AND table_type = 'BASE TABLE' ORDER BY table_name",
                       {{"s", schema}});
    for (std::size_t i = 0; i < tables.size(); ++i) {
      const std::string name = schema + "." + tables.row(i)[0].asString();
      out.appendRow({name, db.scalar("SELECT count(*) FROM " + name)});
    }
  }
  return out;
}

}  // namespace

void addDbCommands(CLI::App& app, Context& ctx) {
  auto* db = app.add_subcommand("db", "Banco de dados: criação, atualização e situação");
  db->require_subcommand(1);

  auto* init = db->add_subcommand("init", "Cria ou atualiza o esquema do ERP (e carrega a demonstração)");
  // Static because the parser writes to it after this function has returned; for the same reason
  // the callback can read it without capturing it.
  static bool demo = false;
  init->add_flag("--demo", demo, "Carrega os dados de demonstração");
  init->callback([&ctx] {
    // Set before rawSession() is asked for, so that the flag is in place when the session is
    // obtained.
    ctx.create = true;
    auto& g = ctx.rawSession();
    // Read before upgradeSchema(); read any later, versao_anterior would just repeat versao.
    const int before = schemaVersion(g.db());
    const int applied = upgradeSchema(g.db());
    // Called here by hand, after the schema has been brought up to date and before the demo is
    // looked at.
    g.afterConnect();
    bool loaded = false;
    std::vector<std::string> folders;
    // A second "init --demo" finds the demo present, loads nothing and leaves folders empty, so
    // the command can be repeated.
    if (demo && !hasDemo(g.db())) {
      // The demo's accounts keep their files under this user's data folder,
      // created here so that its first remittance finds its folder.
      folders = loadDemo(g.db(), (std::filesystem::path(userDataFolder()) / "demo").string());
      for (const auto& f : folders) {
        std::error_code ec;
        // A folder that already exists leaves ec clear; only a real failure stops the command.
        std::filesystem::create_directories(f, ec);
        if (ec) throw CliError("Não foi possível criar a pasta " + f + " da demonstração: " + ec.message());
      }
      loaded = true;
    }
    const int after = schemaVersion(g.db());
    if (ctx.json) {
      std::cout << nlohmann::json{{"banco", g.db().connection().describe()},
                                  {"versao_anterior", before},
                                  {"versao", after},
                                  {"migracoes_aplicadas", applied},
                                  {"demonstracao_carregada", loaded},
                                  {"pastas_criadas", folders}}
                       .dump(2)
                << '\n';
    } else {
      std::cout << "Banco: " << g.db().connection().describe() << "\nEsquema: versão " << after << " ("
                << applied << " migração(ões) aplicada(s))\n";
      if (loaded) std::cout << "Dados de demonstração carregados.\n";
      else if (demo) std::cout << "Dados de demonstração já presentes.\n";
      for (const auto& f : folders) std::cout << "Pasta de remessa: " << f << '\n';
    }
  });

  auto* info = db->add_subcommand("info", "Motor, versão do esquema e linhas por tabela");
  info->callback([&ctx] {
    auto& g = ctx.session();
    Db& d = g.db();
    // Counted before anything is printed, so a failing query leaves no half-written answer.
    Dataset counts = tableCounts(d);
    const std::string engine = d.engine() == Engine::sqlite ? "sqlite" : "postgresql";
    if (ctx.json) {
      nlohmann::json tables = nlohmann::json::object();
      for (std::size_t i = 0; i < counts.size(); ++i) tables[counts.row(i)[0].asString()] = counts.row(i)[1].asInt();
      std::cout << nlohmann::json{{"motor", engine},
                                  {"banco", d.connection().describe()},
                                  {"versao_esquema", schemaVersion(d)},
                                  {"empresa", g.empresaAtual()},
                                  {"tabelas", tables}}
                       .dump(2)
                << '\n';
    } else {
      std::cout << "Motor:   " << engine << "\nBanco:   " << d.connection().describe()
                << "\nEsquema: versão " << schemaVersion(d) << "\nEmpresa: " << g.empresaAtual() << "\n\n";
      printTable(std::cout, counts);
    }
  });
}

void addContaCommands(CLI::App& app, Context& ctx) {
  auto* contas = app.add_subcommand("contas", "Contas correntes de cobrança");
  // The left join keeps an account whose agency is not found, with CODIGO_BANCO null. The first
  // column is the key that "retorno importar --conta" takes, whereas the "remessa" commands take
  // the account's number.
  contas->callback([&ctx] {
    auto& g = ctx.session();
    Dataset ds = g.db().query(
        "SELECT c.SEQUENCIAL_CONTA_CORRENTE, c.CODIGO_EMPRESA, a.CODIGO_BANCO, c.NUMERO_CONTA, c.TIPO_REMESSA, "
        "c.REMESSA_COBRANCA_ELETRONICA, c.RETORNO_COBRANCA_ELETRONICA, c.LAYOUT_REMESSA "
        "FROM orvex_fin.conta_corrente c LEFT JOIN orvex_fin.agencia a ON a.SEQUENCIAL_AGENCIA = c.SEQUENCIAL_AGENCIA "
        "ORDER BY c.SEQUENCIAL_CONTA_CORRENTE");
    printRows(std::cout, ds, ctx.json);
  });

  auto* exports = app.add_subcommand("exports", "Escritores e leitores registrados");
  exports->callback([&ctx] {
    Dataset ds({"NOME", "TIPO"});
    for (const auto& e : registeredExports())
      ds.appendRow({std::string(e.name), e.kind == ExportKind::writer ? "remessa" : "retorno"});
    printRows(std::cout, ds, ctx.json);
  });
}

}  // namespace cobranca::cli
