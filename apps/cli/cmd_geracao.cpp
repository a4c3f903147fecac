// cobranca remessa gerar LOTE [--arquivo PATH] [--sim] | remessa escritores
#include <functional>
#include <iostream>
#include <memory>

#include "catalogue/registry.hpp"
#include "commands.hpp"
#include "output.hpp"
#include "remessa/arquivo_detalhe_arquivo.hpp"
#include "remessa/arquivo_remessa.hpp"
#include "remessa/arquivo_remessa_detalhe.hpp"
#include "remessa/homologacao_telas.hpp"

namespace cobranca::cli {
namespace {

// Answers the screens of generation from the flags: --arquivo answers the
// save dialog (the whole path) or the confirmation screen (its file name;
// the account's folder stays), --sim the confirmations. Without --arquivo
// the confirmation screen keeps the proposed name and the save dialog is
// cancelled. The batch detail is worked by onDetalhe; the divergence report
// of a refused homologation key is printed to stderr.
class GeracaoUi : public StderrUi {
 public:
  GeracaoUi(std::string arquivo, bool sim) : arquivo_(std::move(arquivo)), sim_(sim) {}
  using Ui::message;
  Answer message(MessageKind kind, std::string_view caption, std::string_view text, Buttons buttons) override {
    std::string t(text);
    for (char& c : t)
      if (c == '\r') c = '\n';
    std::string clean;
    for (std::size_t i = 0; i < t.size(); ++i)
      if (!(t[i] == '\n' && i + 1 < t.size() && t[i + 1] == '\n')) clean += t[i];
    std::cerr << caption << ' ' << clean << '\n';
    if (kind == MessageKind::confirmacao) return sim_ ? Answer::yes : Answer::no;
    return buttons == Buttons::ok ? Answer::ok : Answer::cancel;
  }
  std::optional<std::string> chooseSaveFile(const SaveRequest&) override {
    if (arquivo_.empty()) return std::nullopt;
    return arquivo_;
  }
  bool runModal(Screen& screen) override {
    if (auto* detalhe = dynamic_cast<remessa::ArquivoRemessaDetalhe*>(&screen)) {
      if (onDetalhe) onDetalhe(*detalhe);
      return false;
    }
    if (auto* relatorio = dynamic_cast<remessa::TF_Rel_DivergenciaHomologacaoRemessa*>(&screen)) {
      std::cerr << relatorio->caption() << '\n';
      printTable(std::cerr, relatorio->Q_DivergenciaHomologacaoBoleto);
      return false;
    }
    auto* tela = dynamic_cast<remessa::TF_ArquivoRemessaDetalheArquivo*>(&screen);
    if (!tela) return false;
    if (!arquivo_.empty()) {
      const auto p = arquivo_.find_last_of('/');
      tela->fNomeArquivo = p == std::string::npos ? arquivo_ : arquivo_.substr(p + 1);
    }
    return tela->btnOKClick(*this);
  }

  std::function<void(remessa::ArquivoRemessaDetalhe&)> onDetalhe;

 private:
  std::string arquivo_;
  bool sim_;
};

CLI::App* remessaGroup(CLI::App& app) {
  const auto found = app.get_subcommands([](const CLI::App* a) { return a->get_name() == "remessa"; });
  if (!found.empty()) return const_cast<CLI::App*>(found.front());
  auto* g = app.add_subcommand("remessa", "Remessas de cobrança");
  g->require_subcommand(1);
  return g;
}

}  // namespace

void addGeracaoCommands(CLI::App& app, Context& ctx) {
  auto* remessa = remessaGroup(app);

  auto* gerar = remessa->add_subcommand("gerar", "Gera o arquivo de remessa de um lote (como \"Gerar Arquivo\")");
  static double lote = 0;
  static std::string arquivo;
  gerar->add_option("LOTE", lote, "Chave da remessa (SEQUENCIAL_REMESSA)")->required();
  gerar->add_option("--arquivo", arquivo,
                    "Caminho do arquivo (diálogo de salvar) ou nome do arquivo na pasta da conta");
  gerar->callback([&ctx] {
    auto& g = ctx.session();
    auto ui = std::make_shared<GeracaoUi>(arquivo, ctx.yes);
    setUi(ui);
    // The batch list opened on the batch, its detail, and "Gerar Arquivo".
    remessa::ArquivoRemessa lista(g);
    lista.show();
    if (!lista.abrirRemessa(lote)) throw CliError("Remessa " + Value(lote).display() + " não encontrada.");
    if (!lista.alteraHabilitado()) throw CliError("O usuário não tem permissão para alterar remessas.");
    bool gerado = false;
    std::string nome;
    long registros = 0;
    ui->onDetalhe = [&](remessa::ArquivoRemessaDetalhe& d) {
      // "Gerar Arquivo" is enabled only while the batch has no sending date.
      if (!d.b_EnviarHabilitado)
        throw CliError("A remessa já foi gerada (" + lista.Main.field("NOME_ARQUIVO").asString() +
                       "); desfaça a geração para gerar de novo.");
      d.gerarArquivo();
      gerado = d.arquivoGerado;
      nome = d.nome_arquivo;
      registros = d.registrosArquivo;
    };
    lista.alterar();
    // The place was cancelled: nothing was written or recorded.
    if (!gerado) throw CliError("Arquivo de remessa não gerado.");
    if (ctx.json) {
      std::cout << nlohmann::json{{"remessa", static_cast<long long>(lote)}, {"arquivo", nome}, {"registros", registros}}
                       .dump(2)
                << '\n';
    } else {
      std::cout << nome << '\n' << registros << " registros\n";
    }
  });

  auto* escritores = remessa->add_subcommand("escritores", "Escritores de arquivo de remessa registrados");
  escritores->callback([&ctx] {
    Dataset rows({"ESCRITOR"});
    for (const auto& e : registeredExports())
      if (e.kind == ExportKind::writer) rows.appendRow({std::string(e.name)});
    printRows(std::cout, rows, ctx.json);
  });
}

}  // namespace cobranca::cli
