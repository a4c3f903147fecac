// cobranca remessa xml LOTE: the batch list's "&XML" button. Fetches the NF-e
// XML of the batch's invoices from the company's document server, packs them
// into one ZIP archive and queues the e-mail; reports each invoice, the
// archive and the queued notification.
#include <iostream>
#include <memory>

#include "commands.hpp"
#include "online/xml_remessa.hpp"
#include "output.hpp"
#include "remessa/arquivo_remessa.hpp"
#include "terminal_ui.hpp"

namespace cobranca::cli {
namespace {

using online::XmlRemessa;

// The switch has no default, so a compiler that checks enum switches can point out a new state.
// Pendente breaks out to the last return, the text for invoices the run never reached.
const char* situacao(XmlRemessa::Nota::Situacao s) {
  switch (s) {
    case XmlRemessa::Nota::Situacao::obtida: return "obtida";
    case XmlRemessa::Nota::Situacao::falhou: return "falhou";
    case XmlRemessa::Nota::Situacao::pendente: break;
  }
  return "não buscada";
}

// Called after a finished run and after an aborted one, so the notes may be a mix of fetched,
// failed and untouched. The text form gives bytes only for a fetched invoice; the JSON form gives
// every field for each note, plus null for the archive when nothing was sent.
void relatar(const XmlRemessa& x, double lote, bool enviado, bool json) {
  if (json) {
    nlohmann::json notas = nlohmann::json::array();
    for (const auto& n : x.notas)
      notas.push_back({{"CHAVE_ACESSO", n.chave},
                       {"NUMERO_DOCUMENTO", n.numero},
                       {"SERIE", n.serie},
                       {"SITUACAO", situacao(n.situacao)},
                       {"BYTES", n.bytes},
                       {"ERRO", n.erro}});
    // The batch key is held as a double; the cast prints 123 instead of 123.0.
    nlohmann::json out{{"SEQUENCIAL_REMESSA", static_cast<long long>(lote)}, {"notas", notas}, {"enviado", enviado}};
    out["arquivo"] = enviado ? nlohmann::json{{"nome", x.nomeArquivo}, {"bytes", x.tamanhoArquivo}} : nlohmann::json();
    out["ID_NOTIFICACAO"] = x.idNotificacao ? nlohmann::json(static_cast<long long>(*x.idNotificacao)) : nlohmann::json();
    std::cout << out.dump(2) << '\n';
    return;
  }
  for (const auto& n : x.notas) {
    std::cout << "Nota " << n.numero << " série " << n.serie << " (" << n.chave << "): " << situacao(n.situacao);
    if (n.situacao == XmlRemessa::Nota::Situacao::obtida) std::cout << ", " << n.bytes << " bytes";
    std::cout << '\n';
  }
  // An empty list proves that there were no invoices only when the run succeeded. After an abort
  // it may simply not have been filled yet.
  if (x.notas.empty() && enviado) std::cout << "Nenhuma nota autorizada ligada aos títulos da remessa.\n";
  if (enviado) {
    std::cout << "Arquivo " << x.nomeArquivo << ": " << x.tamanhoArquivo << " bytes\n";
    if (x.idNotificacao)
      std::cout << "Notificação " << static_cast<long long>(*x.idNotificacao) << " na fila de e-mail\n";
  }
}

}  // namespace

void addXmlCommands(CLI::App& app, Context& ctx) {
  auto* remessa = app.get_subcommand("remessa");
  auto* xml = remessa->add_subcommand(
      "xml", "Envia por e-mail os XML das NF-e dos títulos da remessa (como \"&XML\" da lista de remessas)");
  // Static because the parser writes to it and the callback reads it after this function has
  // returned.
  static double lote = 0;
  xml->add_option("LOTE", lote, "Chave da remessa (SEQUENCIAL_REMESSA)")->required();
  xml->callback([&ctx] {
    auto& g = ctx.session();
    // Dialogs get std::cerr and the report goes to std::cout, so the JSON can be piped on its own.
    auto ui = std::make_shared<TerminalUi>(ctx.yes, std::cin, std::cerr, TerminalUi::stdinIsTerminal());
    setUi(ui);
    remessa::ArquivoRemessa lista(g);
    lista.show();
    if (!lista.abrirRemessa(lote)) throw CliError("Remessa " + Value(lote).display() + " não encontrada.");
    XmlRemessa x(g);
    bool enviado = false;
    try {
      // Works on the batch that abrirRemessa has just opened in the list, so that call must come
      // first.
      enviado = x.B_XMLClick(lista);
    } catch (const Abort&) {
      // What was done before the abort is still reported; the rethrow then lets main end with exit
      // code 1.
      relatar(x, lote, false, ctx.json);
      throw;
    }
    relatar(x, lote, enviado, ctx.json);
    if (!enviado) throw Abort{};
  });
}

}  // namespace cobranca::cli
