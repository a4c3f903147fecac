// cobranca remessa gerar LOTE [--arquivo PATH] [--sim] | remessa escritores
#include <filesystem>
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
#include "terminal_ui.hpp"

namespace cobranca::cli {
namespace {

namespace fs = std::filesystem;

bool sameFile(const fs::path& a, const fs::path& b) {
  std::error_code ea, eb;
  const fs::path ca = fs::weakly_canonical(a, ea), cb = fs::weakly_canonical(b, eb);
  return !ea && !eb && ca == cb;
}

// Answers the screens of generation from the flags, asking on the terminal
// what the flags do not answer (--sim answers yes). --arquivo answers the
// save dialog of an account without a folder (the whole path) or the
// confirmation screen of an account with one: there only a bare name is
// taken, since the account's folder changes only in the account's settings;
// a path elsewhere is refused rather than moved. Writing over a file that is
// not this batch's own earlier file is asked first. The batch detail is
// worked by onDetalhe; the divergence report of a refused homologation key is
// printed to stderr.
class GeracaoUi : public TerminalUi {
 public:
  GeracaoUi(std::string arquivo, bool sim)
      : TerminalUi(sim, std::cin, std::cerr, TerminalUi::stdinIsTerminal()), arquivo_(std::move(arquivo)) {}

  std::optional<std::string> chooseSaveFile(const SaveRequest&) override {
    if (arquivo_.empty()) {
      recusa = "A conta não tem pasta de remessa no Cadastro de Conta Corrente: informe o caminho do arquivo em "
               "--arquivo.";
      return std::nullopt;
    }
    std::error_code ec;
    const fs::path caminho = fs::absolute(arquivo_, ec);
    if (ec || !podeGravar(caminho)) return std::nullopt;
    return caminho.string();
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
    const fs::path pasta(tela->fDiretorioArquivo);
    if (!arquivo_.empty()) {
      const fs::path pedido(arquivo_);
      if (pedido.has_parent_path() && !sameFile(fs::absolute(pedido).parent_path(), pasta)) {
        recusa = "A conta grava as remessas na pasta " + tela->fDiretorioArquivo +
                 ", que só muda no Cadastro de Conta Corrente: informe em --arquivo só o nome do arquivo.";
        return false;
      }
      tela->fNomeArquivo = pedido.filename().string();
    }
    const std::string nome = tela->fNomeArquivo;
    if (nome == "." || nome == ".." || nome.find('/') != std::string::npos) {
      recusa = "Nome de arquivo inválido: " + nome + ".";
      return false;
    }
    if (!nome.empty() && !podeGravar(pasta / nome)) return false;
    return tela->btnOKClick(*this);
  }

  std::function<void(remessa::ArquivoRemessaDetalhe&)> onDetalhe;
  // The batch's own earlier file, which generation may write again freely.
  std::string anterior;
  // Why the file was refused, when it was.
  std::string recusa;

 private:
  // An existing file that is not the batch's own is written over only when
  // the person says so.
  bool podeGravar(const fs::path& caminho) {
    std::error_code ec;
    if (fs::is_directory(caminho, ec)) {
      recusa = caminho.string() + " é uma pasta, não um arquivo.";
      return false;
    }
    if (!fs::exists(caminho, ec) || (fs::path(anterior).is_absolute() && sameFile(caminho, anterior))) return true;
    const std::string pergunta = "O arquivo " + caminho.string() + " já existe.\rDeseja substituí-lo?";
    if (message(MessageKind::confirmacao, pergunta, Buttons::yesNo) == Answer::yes) return true;
    recusa = "O arquivo " + caminho.string() + " já existe e não foi substituído.";
    return false;
  }

  std::string arquivo_;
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
    bool online = false;
    Dataset situacao, falhas;
    ui->onDetalhe = [&](remessa::ArquivoRemessaDetalhe& d) {
      // "Gerar Arquivo" is enabled only while the batch has no sending date.
      if (!d.b_EnviarHabilitado)
        throw CliError("A remessa já foi gerada (" + lista.Main.field("NOME_ARQUIVO").asString() +
                       "); desfaça a geração para gerar de novo.");
      ui->anterior = lista.Main.field("NOME_ARQUIVO").asString();
      d.gerarArquivo();
      gerado = d.arquivoGerado;
      nome = d.nome_arquivo;
      registros = d.registrosArquivo;
      const std::string tipo = d.TipoRemessaConta();
      online = tipo == "PM" || tipo == "PA";
      if (online) {
        // Sent to the boleto web service: the outcome it recorded.
        d.AtualizaMensagensRemessa();
        situacao = d.Q_SituacaoRemessa;
        falhas = d.Q_ErrosRemessa;
      }
    };
    try {
      lista.alterar();
    } catch (const Abort&) {
      if (!ui->recusa.empty()) throw CliError(ui->recusa + " Arquivo de remessa não gerado.");
      throw;
    }
    if (online) {
      const Value& desc = situacao.empty() ? Value() : situacao["DESC_SITUACAO"];
      const std::string arquivo = situacao.empty() ? std::string() : situacao["NOME_ARQUIVO"].asString();
      const std::string mensagem = situacao.empty() ? std::string() : situacao["MENSAGEM"].asString();
      std::vector<std::string> erros;
      for (std::size_t i = 0; i < falhas.size(); ++i) erros.push_back(falhas.at(i, "ERRO").asString());
      const bool enviada = !desc.isNull();
      if (ctx.json) {
        std::cout << nlohmann::json{{"remessa", static_cast<long long>(lote)}, {"situacao", toJson(desc)},
                                    {"arquivo", arquivo}, {"mensagem", mensagem}, {"falhas", erros}}
                         .dump(2)
                  << '\n';
      } else {
        std::cout << "Situação: " << (enviada ? desc.asString() : std::string("não enviada")) << '\n';
        if (!arquivo.empty()) std::cout << "Arquivo: " << arquivo << '\n';
        if (!mensagem.empty()) std::cout << "Mensagem: " << mensagem << '\n';
        for (const auto& e : erros) std::cout << "Falha: " << e << '\n';
      }
      // A refused boleto or an unsent batch is a failure for a script.
      if (!enviada || !erros.empty()) throw Abort{};
      return;
    }
    // The place was cancelled: nothing was written or recorded.
    if (!gerado) throw CliError((ui->recusa.empty() ? std::string() : ui->recusa + " ") + "Arquivo de remessa não gerado.");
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
