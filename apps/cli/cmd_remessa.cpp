// cobranca remessa listar | nova | mostrar | incluir | remover | excluir | desfazer
//
// Each command works the batch screens as a person would: the list, the
// detail and the title selection, with their rules and messages.
#include <iostream>
#include <memory>

#include "commands.hpp"
#include "online/remessa_plugboleto.hpp"
#include "output.hpp"
#include "remessa/arquivo_remessa.hpp"
#include "remessa/arquivo_remessa_detalhe.hpp"
#include "remessa/selecao_titulos.hpp"
#include "terminal_ui.hpp"

namespace cobranca::cli {
namespace {

using remessa::ArquivoRemessa;
using remessa::ArquivoRemessaDetalhe;
using remessa::ArquivoRemessaDetalheAdiciona;
using remessa::ModoSelecao;

// Makes the terminal the current UI and also hands it back, because the commands go on to set
// onModal on it and read refused from it. Questions go to stderr, which leaves stdout with nothing
// but the result, so --json output can be piped.
std::shared_ptr<TerminalUi> installUi(const Context& ctx) {
  auto ui = std::make_shared<TerminalUi>(ctx.yes, std::cin, std::cerr, TerminalUi::stdinIsTerminal());
  setUi(ui);
  return ui;
}

// --conta names the account by its number, as typed on the batch list.
void exigeConta(const std::string& conta) {
  // The parser's required() is satisfied by a text of blanks, such as "  "; here it counts as
  // missing, like an empty one.
  if (conta.find_first_not_of(' ') == std::string::npos)
    throw CliError("Informe em --conta o número da conta corrente (veja 'cobranca contas').");
}

// A confirmation that went unanswered ends the command with a failure.
void failIfRefused(const TerminalUi& ui) {
  if (ui.refused) throw Abort{};
}

// Copies the named columns in the order given. A column the source lacks comes out as null instead
// of failing, so the printed table and the JSON keep the same shape whatever the query returned.
Dataset pick(const Dataset& from, const std::vector<std::string>& columns) {
  Dataset out(columns);
  for (std::size_t r = 0; r < from.size(); ++r) {
    std::vector<Value> row;
    for (const auto& c : columns) row.push_back(from.hasField(c) ? from.at(r, c) : Value());
    out.appendRow(std::move(row));
  }
  return out;
}

// Takes only the row the dataset's cursor stands on, unlike pick(), which walks the rows. Past the
// end it gives an empty object, not null, so the caller can still add keys to it.
nlohmann::json currentRow(const Dataset& ds, const std::vector<std::string>& columns) {
  nlohmann::json o = nlohmann::json::object();
  if (ds.eof()) return o;
  for (const auto& c : columns) o[c] = toJson(ds.hasField(c) ? ds[c] : Value());
  return o;
}

const std::vector<std::string> kListColumns = {"SEQUENCIAL_REMESSA", "DATA",        "NUMERO_REMESSA", "DESC_TIPO_REMESSA",
                                               "TITULOS",            "VALOR_AGREGADO", "NOME_ARQUIVO",  "DATA_ENVIO",
                                               "USUARIO"};
const std::vector<std::string> kHeaderColumns = {
    "SEQUENCIAL_REMESSA", "CODIGO_EMPRESA", "CODIGO_BANCO", "DATA",       "NUMERO_REMESSA",
    "NUMERO_CONTA",       "NOME_CONTA_CORRENTE", "SEQUENCIAL_CONTA_CORRENTE", "NOME_ARQUIVO", "DATA_ENVIO",
    "USUARIO",            "DESC_TIPO_REMESSA", "IDENTIFICADOR_REMESSA"};
const std::vector<std::string> kInstrucaoColumns = {
    "SEQUENCIAL_INSTRUCAO_RECEBER", "NUMERO_TITULO", "CODIGO_ESPECIE", "RAZAO_SOCIAL", "DATA_EMISSAO",
    "DATA_VENCIMENTO_ORIGINAL", "SITUACAO", "VALOR", "CODIGO_INSTRUCAO_COBRANCA", "DESCRICAO", "NUMERO_TITULO_BANCO",
    "CONTA_CORRENTE_TITULO", "SEQUENCIAL_BORDERO"};

// The batch list opened on a known batch.
void abrir(ArquivoRemessa& lista, double lote) {
  lista.show();
  if (!lista.abrirRemessa(lote)) throw CliError("Remessa " + Value(lote).display() + " não encontrada.");
}

// Opens the batch's detail screen and works it with `work`; the screen is
// then closed as a person closes it.
void comDetalhe(ArquivoRemessa& lista, TerminalUi& ui, const std::function<void(ArquivoRemessaDetalhe&)>& work) {
  // Checked before the screen opens, to give a clear message. "mostrar" comes through here too, so
  // even showing a batch needs the permission to alter it.
  if (!lista.alteraHabilitado()) throw CliError("O usuário não tem permissão para alterar remessas.");
  // The caller's handler is kept because the work may open further screens. "incluir" relies on
  // this: adicionar() opens the title selection while this handler is in place, the cast below
  // fails for it, and the screen is passed on to the handler "incluir" had set.
  auto previous = ui.onModal;
  ui.onModal = [&](Screen& s) {
    auto* d = dynamic_cast<ArquivoRemessaDetalhe*>(&s);
    if (!d) return previous ? previous(s) : false;
    work(*d);
    lista.control.closeDetail();
    return false;
  };
  // The detail screen is shown and worked inside this call, so once it returns the work is done
  // and callers can read the variables their lambda filled.
  lista.alterar();
  ui.onModal = previous;
}

// The names are matched exactly, in lower case; anything else is an error that lists the valid
// ones.
ModoSelecao modoDe(const std::string& m) {
  if (m == "todas") return ModoSelecao::todas;
  if (m == "data") return ModoSelecao::geradasEm;
  if (m == "titulo") return ModoSelecao::tituloAvulso;
  if (m == "pastas") return ModoSelecao::pastasFechadas;
  if (m == "bordero") return ModoSelecao::bordero;
  throw CliError("Modo desconhecido: " + m + " (todas, data, titulo, pastas, bordero).");
}

// The option name serves only the error message, which would otherwise not say which of the two
// dates was wrong. The time of day is dropped, leaving whole days as limits.
DateTime dataDe(const std::string& text, const char* option) {
  auto d = DateTime::parse(text);
  if (!d || !d->valid()) throw CliError(std::string("Data inválida em ") + option + ": " + text);
  return d->dateOnly();
}

// One set of fields serves the whole group, so --conta or LOTE means the same field in each
// subcommand. The defaults matter where an option is not required: "nova" without --modo works as
// "todas".
struct Opcoes {
  std::string conta;
  double lote = 0;
  std::string modo = "todas";
  std::string de, ate, numero, especie;
  bool todas = false;
  std::vector<double> instrucoes;
};

}  // namespace

void addRemessaCommands(CLI::App& app, Context& ctx) {
  auto* cmd = app.add_subcommand("remessa", "Remessas de cobrança: lotes, instruções e títulos");
  cmd->require_subcommand(1);
  // Static because the options keep references to its fields and the callbacks read them after
  // this function has returned. Sharing it is harmless, as exactly one subcommand is accepted per
  // run.
  static Opcoes o;

  auto* listar = cmd->add_subcommand(
      "listar", "Remessas da conta (como a tela: remessas vazias criadas hoje são descartadas ao listar)");
  listar->add_option("--conta", o.conta, "Número da conta corrente")->required();
  listar->callback([&ctx] {
    // Comes before ctx.session(), so a blank account is refused without asking for a session.
    exigeConta(o.conta);
    auto& g = ctx.session();
    auto ui = installUi(ctx);
    ArquivoRemessa lista(g);
    lista.show();
    lista.digitarConta(o.conta);
    lista.sairConta();
    // The account's key is looked at only after the field has been left, as on the screen. Zero or
    // less means no account was settled on, and the command fails instead of printing an empty
    // list.
    if (lista.Sequencial_CT_Corrente <= 0) throw Abort{};
    printRows(std::cout, pick(lista.Main.rows(), kListColumns), ctx.json);
  });

  auto* nova = cmd->add_subcommand(
      "nova",
      "Cria uma remessa para a conta; numa conta PlugBoleto, cria pelo assistente uma remessa por tipo de instrução "
      "com as instruções pendentes escolhidas pelo modo");
  nova->add_option("--conta", o.conta, "Número da conta corrente")->required();
  nova->add_option("--modo", o.modo, "conta PlugBoleto: todas | data | titulo | pastas | bordero (padrão todas)");
  nova->add_option("--de", o.de, "modo data: primeiro dia (dd/mm/aaaa)");
  nova->add_option("--ate", o.ate, "modo data: último dia (dd/mm/aaaa)");
  nova->add_option("--numero", o.numero, "modo titulo: número do título; modo bordero: o borderô");
  nova->add_option("--especie", o.especie, "código da espécie do título (modos todas, data, pastas)");
  nova->callback([&ctx] {
    exigeConta(o.conta);
    auto& g = ctx.session();
    auto ui = installUi(ctx);
    ArquivoRemessa lista(g);
    lista.show();
    if (!lista.buttons().novo) throw CliError("O usuário não tem permissão para incluir remessas.");
    lista.digitarConta(o.conta);
    // Online accounts: the wizard's first step with the mode flags, then
    // its second step's "Concluir". Anything that stops the first step
    // undoes the batches it made ("&Cancela").
    bool assistente = false;
    // The screens are only within reach inside the handler, so it leaves its findings in these two
    // variables: whether the wizard appeared, and the batches it made.
    Dataset criadas;
    // Which screen arrives depends on the account: the wizard's first and then second step, or the
    // ordinary detail screen. The handler answers true when it completed the screen, and false
    // when it cancelled it or does not know it.
    ui->onModal = [&](Screen& s) {
      if (auto* w = dynamic_cast<online::RemessaPlugBoleto*>(&s)) {
        assistente = true;
        try {
          // Read inside the try so that an unknown mode also cancels the wizard. With an ordinary
          // account this line is not reached and --modo has no effect.
          const ModoSelecao modo = modoDe(o.modo);
          w->setModo(modo);
          if (modo == ModoSelecao::geradasEm) {
            if (o.de.empty() || o.ate.empty()) throw CliError("O modo data pede --de e --ate.");
            w->dataInicial = dataDe(o.de, "--de");
            w->dataFinal = dataDe(o.ate, "--ate");
          }
          if (modo == ModoSelecao::tituloAvulso) w->tituloAvulso = o.numero;
          if (modo == ModoSelecao::bordero) w->bordero = o.numero;
          if (!o.especie.empty()) {
            // Whether a species applies depends on the mode, so this can be asked only after
            // setModo(). Refusing is better than ignoring the option, which would select more
            // titles than the person asked for.
            if (!w->especieHabilitada())
              throw CliError("A espécie não se aplica ao modo " + o.modo + ": a tela a desliga nesse modo.");
            w->setEspecie(true);
            w->codigoEspecie = o.especie;
          }
          w->adiciona();
          // Success leaves here with the batches kept; a false answer falls through to the cancel
          // below.
          if (w->proximo()) return true;
        } catch (...) {
          // Cancels first, then passes the same exception on, so the person still gets the
          // original message.
          w->cancela();
          throw;
        }
        w->cancela();
        return false;
      }
      if (auto* passo2 = dynamic_cast<online::RemessaPlugBoletoDetalhe*>(&s)) {
        // Copied before the step is concluded, because the report is printed after novo() has
        // returned and the screen is gone from reach.
        criadas = passo2->Q_Remessas;
        passo2->concluir();
        return true;
      }
      if (!dynamic_cast<ArquivoRemessaDetalhe*>(&s)) return false;
      lista.control.post();  // "&Grava": save and close
      return true;
    };
    try {
      lista.novo();
    } catch (const Abort&) {
      // With the wizard an Abort is not final: the list of batches decides below whether the
      // command failed. Without it there is nothing more to report, so the Abort goes on.
      if (!assistente) throw;
    }
    if (assistente) {
      if (criadas.empty()) throw Abort{};  // the wizard said why
      const Dataset linhas = pick(criadas, {"SEQUENCIAL_REMESSA", "NUMERO_REMESSA", "TIPO_REMESSA", "TITULOS", "VALOR"});
      if (ctx.json) std::cout << nlohmann::json{{"remessas", toJson(linhas)}}.dump(2) << '\n';
      else printTable(std::cout, linhas);
      return;
    }
    // A row still being edited means the save did not go through, and no current row means nothing
    // was created. Either way there is no key to report.
    if (lista.Main.editing() || lista.Main.eof()) throw Abort{};
    const Value seq = lista.Main.field("SEQUENCIAL_REMESSA");
    const Value numero = lista.Main.field("NUMERO_REMESSA");
    if (ctx.json) {
      std::cout << nlohmann::json{{"SEQUENCIAL_REMESSA", toJson(seq)}, {"NUMERO_REMESSA", toJson(numero)}}.dump(2)
                << '\n';
    } else {
      std::cout << "SEQUENCIAL_REMESSA  " << seq.display() << "\nNUMERO_REMESSA      " << numero.display() << '\n';
    }
  });

  auto* mostrar = cmd->add_subcommand("mostrar", "Cabeçalho, instruções, resumo e situação da remessa");
  mostrar->add_option("LOTE", o.lote, "SEQUENCIAL_REMESSA")->required();
  mostrar->callback([&ctx] {
    auto& g = ctx.session();
    auto ui = installUi(ctx);
    ArquivoRemessa lista(g);
    abrir(lista, o.lote);
    // The output is written from inside the work, while the detail screen and its datasets are
    // still open.
    comDetalhe(lista, *ui, [&](ArquivoRemessaDetalhe& d) {
      Dataset instrucoes = pick(d.Q_InstrucaoTitulo, kInstrucaoColumns);
      Dataset situacao = d.Q_SituacaoRemessa;
      if (ctx.json) {
        nlohmann::json out;
        out["remessa"] = currentRow(lista.Main.rows(), kHeaderColumns);
        out["remessa"]["LAYOUT"] = remessa::kLayouts[d.rgLayout];
        out["instrucoes"] = toJson(instrucoes);
        out["resumo"] = toJson(d.Q_Resumo);
        // Only the first row of the situation is used. With no rows an empty object takes its
        // place, so that MENSAGENS can be added on the next line in both cases.
        out["situacao"] = situacao.empty() ? nlohmann::json::object() : toJson(situacao)[0];
        out["situacao"]["MENSAGENS"] = d.LBL_Msgs;
        std::cout << out.dump(2) << '\n';
        return;
      }
      Dataset header({"CAMPO", "VALOR"});
      // A header column the list does not carry is still shown, with a null value, so the rows of
      // this table stay the same from batch to batch.
      for (const auto& c : kHeaderColumns) header.appendRow({c, lista.Main.rows().hasField(c) ? lista.Main.field(c) : Value()});
      header.appendRow({"LAYOUT", remessa::kLayouts[d.rgLayout]});
      printTable(std::cout, header);
      std::cout << "\nInstruções\n";
      printTable(std::cout, instrucoes);
      std::cout << "\nResumo\n";
      printTable(std::cout, d.Q_Resumo);
      std::cout << "\nSituação da Remessa\n";
      printTable(std::cout, pick(situacao, {"DESC_TIPO_REMESSA", "DESC_SITUACAO", "NOME_ARQUIVO", "MENSAGEM"}));
      if (!d.LBL_Msgs.empty()) std::cout << "Mensagens: " << d.LBL_Msgs << '\n';
    });
  });

  auto* incluir = cmd->add_subcommand("incluir", "Inclui na remessa as instruções pendentes escolhidas pelo modo");
  incluir->add_option("LOTE", o.lote, "SEQUENCIAL_REMESSA")->required();
  incluir->add_option("--modo", o.modo, "todas | data | titulo | pastas | bordero")->required();
  incluir->add_option("--de", o.de, "modo data: primeiro dia (dd/mm/aaaa)");
  incluir->add_option("--ate", o.ate, "modo data: último dia (dd/mm/aaaa)");
  incluir->add_option("--numero", o.numero, "modo titulo: número do título; modo bordero: o borderô");
  incluir->add_option("--especie", o.especie, "código da espécie do título (modos todas, data, pastas)");
  incluir->callback([&ctx] {
    auto& g = ctx.session();
    // Resolved before the session is asked for, so a mistyped mode fails before the batch is
    // opened.
    const ModoSelecao modo = modoDe(o.modo);
    auto ui = installUi(ctx);
    ArquivoRemessa lista(g);
    abrir(lista, o.lote);
    // -1 means the selection screen was never confirmed, which ends in a failure. Zero is a valid
    // answer: the selection was confirmed and added no instruction, and the command reports 0.
    long long incluidas = -1;
    // Has to be set before comDetalhe(), which saves it and passes the selection screen on to it.
    ui->onModal = [&](Screen& s) {
      auto* sel = dynamic_cast<ArquivoRemessaDetalheAdiciona*>(&s);
      if (!sel) return false;
      sel->setModo(modo);
      if (modo == ModoSelecao::geradasEm) {
        if (o.de.empty() || o.ate.empty()) throw CliError("O modo data pede --de e --ate.");
        sel->dataInicial = dataDe(o.de, "--de");
        sel->dataFinal = dataDe(o.ate, "--ate");
      }
      if (modo == ModoSelecao::tituloAvulso) sel->Edit2 = o.numero;
      if (modo == ModoSelecao::bordero) sel->Edit3 = o.numero;
      if (!o.especie.empty()) {
        if (!sel->especieHabilitada())
          throw CliError("A espécie não se aplica ao modo " + o.modo + ": a tela a desliga nesse modo.");
        sel->setEspecie(true);
        sel->Edit1 = o.especie;
      }
      // Runs last, once the mode, dates, number and species are filled in, and gives the number of
      // instructions added.
      incluidas = sel->confirmar();
      return true;
    };
    comDetalhe(lista, *ui, [&](ArquivoRemessaDetalhe& d) {
      if (!d.b_AdicionaHabilitado) throw CliError("A remessa já foi gerada: não é possível incluir instruções.");
      d.adicionar();
    });
    if (incluidas < 0) throw Abort{};
    if (ctx.json) std::cout << nlohmann::json{{"SEQUENCIAL_REMESSA", o.lote}, {"INCLUIDAS", incluidas}}.dump(2) << '\n';
    else std::cout << incluidas << " instrução(ões) incluída(s) na remessa " << Value(o.lote).display() << ".\n";
  });

  auto* remover = cmd->add_subcommand("remover", "Retira instruções da remessa");
  remover->add_option("LOTE", o.lote, "SEQUENCIAL_REMESSA")->required();
  auto* todas = remover->add_flag("--todas", o.todas, "Retira todas as instruções");
  auto* instrucao = remover->add_option("--instrucao", o.instrucoes, "SEQUENCIAL_INSTRUCAO_RECEBER a retirar");
  // The parser refuses the two options together; the first check in the callback covers the case
  // where neither was given.
  todas->excludes(instrucao);
  remover->callback([&ctx] {
    if (!o.todas && o.instrucoes.empty()) throw CliError("Informe --todas ou --instrucao.");
    auto& g = ctx.session();
    auto ui = installUi(ctx);
    ArquivoRemessa lista(g);
    abrir(lista, o.lote);
    std::size_t antes = 0, depois = 0;
    comDetalhe(lista, *ui, [&](ArquivoRemessaDetalhe& d) {
      antes = d.Q_InstrucaoTitulo.size();
      // The button is off for two different reasons, and gerada() tells which one to name in the
      // message.
      if (!d.b_ExcluiHabilitado) {
        throw CliError(d.gerada() ? "A remessa já foi gerada: não é possível retirar instruções."
                                  : "A remessa não tem instruções.");
      }
      if (o.todas) {
        d.removerTodos();
      } else {
        // Keys are marked as they are found, but nothing is removed until the whole list has been
        // checked. With 10 in the batch and 99 not, "--instrucao 10 99" marks 10, names 99 in the
        // error and removes neither.
        std::vector<std::string> ausentes;
        for (double key : o.instrucoes) {
          bool achou = false;
          for (std::size_t i = 0; i < d.Q_InstrucaoTitulo.size(); ++i) {
            if (d.Q_InstrucaoTitulo.at(i, "SEQUENCIAL_INSTRUCAO_RECEBER").asDouble() == key) {
              d.marcar(i, true);
              achou = true;
            }
          }
          if (!achou) ausentes.push_back(Value(key).display());
        }
        if (!ausentes.empty()) {
          std::string list;
          for (const auto& a : ausentes) list += (list.empty() ? "" : ", ") + a;
          throw CliError("Instrução(ões) fora da remessa: " + list + ".");
        }
        d.removerSelecionados();
      }
      // Counted again while the detail is open, after the removal, so the figures reported come
      // from the screen and not from what was asked for.
      depois = d.Q_InstrucaoTitulo.size();
    });
    // Stops before the report, so a confirmation that got no answer is not presented as a result.
    failIfRefused(*ui);
    const std::size_t retiradas = antes - depois;
    if (ctx.json)
      std::cout << nlohmann::json{{"SEQUENCIAL_REMESSA", o.lote}, {"RETIRADAS", retiradas}, {"RESTANTES", depois}}.dump(2)
                << '\n';
    else
      std::cout << retiradas << " instrução(ões) retirada(s); " << depois << " na remessa.\n";
    // The counts are printed first and the failure follows: if three keys were asked for and two
    // rows left the batch, the person sees 2 and a script still sees an error.
    if (!o.todas && retiradas < o.instrucoes.size()) throw Abort{};
  });

  auto* excluir = cmd->add_subcommand("excluir", "Exclui uma remessa sem instruções");
  excluir->add_option("LOTE", o.lote, "SEQUENCIAL_REMESSA")->required();
  excluir->callback([&ctx] {
    auto& g = ctx.session();
    auto ui = installUi(ctx);
    ArquivoRemessa lista(g);
    abrir(lista, o.lote);
    // Deleting is done from the list itself, so this command does not open the detail screen and
    // checks the list's own button.
    if (!lista.buttons().exclui) throw CliError("O usuário não tem permissão para excluir remessas.");
    if (!lista.excluir()) throw Abort{};
    if (ctx.json) std::cout << nlohmann::json{{"SEQUENCIAL_REMESSA", o.lote}, {"EXCLUIDA", true}}.dump(2) << '\n';
    else std::cout << "Remessa " << Value(o.lote).display() << " excluída.\n";
  });

  auto* desfazer = cmd->add_subcommand("desfazer", "Desfaz a geração da remessa (limpa a data de envio)");
  desfazer->add_option("LOTE", o.lote, "SEQUENCIAL_REMESSA")->required();
  desfazer->callback([&ctx] {
    auto& g = ctx.session();
    auto ui = installUi(ctx);
    ArquivoRemessa lista(g);
    abrir(lista, o.lote);
    bool feito = false;
    comDetalhe(lista, *ui, [&](ArquivoRemessaDetalhe& d) {
      // The two states have different meanings here: a hidden button is a missing permission, a
      // disabled one a batch not yet generated. Visibility is tested first so that a user without
      // the permission is told so.
      if (!d.b_cancelaVisivel) throw CliError("O usuário não tem permissão para desfazer remessas.");
      if (!d.b_cancelaHabilitado) throw CliError("A remessa ainda não foi gerada.");
      d.desfazer();
      // Read back from the screen instead of assumed, since the call can return with the batch
      // still generated; that case ends as a failure below.
      feito = !d.gerada();
    });
    failIfRefused(*ui);
    if (!feito) throw Abort{};
    if (ctx.json) std::cout << nlohmann::json{{"SEQUENCIAL_REMESSA", o.lote}, {"DESFEITA", true}}.dump(2) << '\n';
    else std::cout << "Remessa " << Value(o.lote).display() << " desfeita.\n";
  });
}

}  // namespace cobranca::cli
