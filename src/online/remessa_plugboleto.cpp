/*
 * Runs a two-step modal wizard that gathers an account's pending collection instructions into new
 * batches, one per instruction code, and lets the user keep or undo the result. Step one validates
 * the filters, creates the batches and shows their instructions in a grid; step two lists the
 * batches and, when concluded, sets the flag that step one reads to know it is done. The run's
 * memory lives in the database: batch keys under IN-list key 99 and batch numbers under 77, which
 * the grid, removal, undo and step two queries join against. Those keys must therefore outlive
 * every query of the run and are emptied only at the start, on conclusion and on cancelling. The
 * last function hooks the wizard and the online sending into the remittance module.
 */
#include "online/remessa_plugboleto.hpp"

#include "forms/typed_fields.hpp"
#include "forms/ui.hpp"
#include "online/plugboleto.hpp"
#include "remessa/geracao.hpp"
#include "remessa/mensagem.hpp"
#include "session/global_library.hpp"

namespace cobranca::online {

namespace {

// The approval rule of the ERP: with APROVACAO_PAGAMENTO = 1 only approved
// instructions count.
const char* const kAprovacao =
    "((SELECT COALESCE(MAX(CFG.APROVACAO_PAGAMENTO), 0) FROM orvex.config_orvex CFG) <> 1"
    " OR I.SITUACAO_APROVACAO = 'A')";

// Feeds the grid from the batches under key 99, so it shows this run's instructions and no others.
// SELECIONA is a constant 0: marks exist in the loaded dataset alone. The LEFT JOINs keep an
// instruction whose title has no client, species or account; without an account of its own, the
// title shows the default account of its bank. The due date is the original one only when the
// collection species has IMPRESSAO_VENCIMENTO_FAT = 'O'.
const std::string kInstrucoesSql =
    std::string("SELECT 0 SELECIONA, I.SEQUENCIAL_INSTRUCAO_RECEBER, I.SEQUENCIAL_REMESSA, I.CODIGO_INSTRUCAO_COBRANCA, "
                "I.SEQUENCIAL_TITULO_RECEBER, I.DATA, I.USUARIO, I.COMPLEMENTO, T.NUMERO_TITULO, "
                "T.ID_INTEGRACAO_PLUGBOLETO, T.DATA_EMISSAO, "
                "CASE WHEN EC.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN T.DATA_VENCIMENTO_ORIGINAL ELSE T.DATA_VENCIMENTO "
                "END DATA_VENCIMENTO_ORIGINAL, T.VALOR, T.CODIGO_EMPRESA, CL.RAZAO_SOCIAL, IC.DESCRICAO, "
                "T.NUMERO_TITULO_BANCO, T.CODIGO_ESPECIE, T.SEQUENCIAL_BORDERO, "
                "COALESCE(CC.NUMERO_CONTA, CP.NUMERO_CONTA) CONTA_CORRENTE_TITULO, T.NOSSO_NUMERO_BCOCORRESPONDENTE "
                "FROM orvex_fin.instrucao_titulo I "
                "JOIN orvex_fin.titulo_receber T ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER "
                "JOIN orvex_fin.instrucao_cobranca IC ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA "
                "LEFT JOIN orvex_fin.cliente CL ON CL.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
                "LEFT JOIN orvex_fin.especie_cobranca EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
                "LEFT JOIN orvex_fin.conta_corrente CC ON CC.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE "
                "LEFT JOIN orvex_fin.banco B ON B.CODIGO_BANCO = T.CODIGO_BANCO "
                "LEFT JOIN orvex_fin.conta_corrente CP ON CP.SEQUENCIAL_CONTA_CORRENTE = B.SEQ_CONTA_PADRAO "
                "WHERE I.SEQUENCIAL_REMESSA IN (SELECT K.NUMERO FROM orvex.clausula_in K WHERE K.CHAVE = 99) AND ") +
    kAprovacao + " ORDER BY I.SEQUENCIAL_REMESSA, T.NUMERO_TITULO, I.SEQUENCIAL_INSTRUCAO_RECEBER";

// True for an empty text and for one made of spaces; a tab counts as content.
bool vazio(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Does not return: Abort unwinds to the caller's caller, so a filter that must be cleared has to
// be cleared before this is called.
[[noreturn]] void atencao(const char* texto) {
  ui().message(MessageKind::alerta, msg::kAtencaoWizard, texto, Buttons::ok);
  throw Abort{};
}

}  // namespace

// ---- Step one -----------------------------------------------------------------

RemessaPlugBoleto::RemessaPlugBoleto(remessa::ArquivoRemessa& l) : lista(l), lib_(l.lib()), db_(l.db()) {
  // Both lists start empty, since a key left from an earlier run would bring that run's batches
  // into this grid and into its undo.
  lib_.limpaClausulaIn(77);
  lib_.limpaClausulaIn(99);
  ConcluiuWizard = false;
}

// Keys 77 and 99 are left alone here, so showing the screen again still finds the batches already
// created by this run. On the first showing they are empty and so is the grid.
void RemessaPlugBoleto::show() {
  lib_.limpaClausulaIn(1);
  lib_.limpaClausulaIn(2);
  lib_.insereClausulaIn(1, lista.Codigo_Banco);
  lib_.insereClausulaIn(2, lista.empresa);
  dataRemessa = DateTime::now().dateOnly();
  contaLabel = lista.DescricaoContaBanco;
  setModo(Modo::todas);
  recarregaInstrucoes();
  modalResult = ModalResult::none;
}

// The mode is stored first because especieHabilitada reads it. Clearing the dates matters beyond
// the screen: AdicionaInstrucoesPlugBoleto passes on whatever dates are set, whichever the mode.
void RemessaPlugBoleto::setModo(Modo modo) {
  modo_ = modo;
  if (modo == Modo::geradasEm) {
    dataInicial = dataFinal = DateTime::now().dateOnly();
  } else {
    dataInicial.reset();
    dataFinal.reset();
  }
  if (!especieHabilitada()) {
    especie = false;
    codigoEspecie.clear();
  }
}

// Ignored, without a message, in the two modes that name a single title or borderô, where the
// species filter does not apply.
void RemessaPlugBoleto::setEspecie(bool marcado) {
  if (!especieHabilitada()) return;
  especie = marcado;
}

// A reload drops all marks, because the query returns SELECIONA as 0 for every row.
void RemessaPlugBoleto::recarregaInstrucoes() {
  Q_Instrucoes = db_.query(kInstrucoesSql);
  forms::asNumbers(Q_Instrucoes, {"SELECIONA", "VALOR"});
  forms::asDates(Q_Instrucoes, {"DATA", "DATA_EMISSAO", "DATA_VENCIMENTO_ORIGINAL"});
}

// Moves the dataset's current row to the given line and leaves it there; code that depends on the
// current row must not assume it is kept.
void RemessaPlugBoleto::marcar(std::size_t linha, bool marcado) {
  Q_Instrucoes.moveTo(linha);
  Q_Instrucoes.edit();
  Q_Instrucoes.set("SELECIONA", marcado ? 1 : 0);
  Q_Instrucoes.post();
}

void RemessaPlugBoleto::selecionarTodos() {
  for (std::size_t i = 0; i < Q_Instrucoes.size(); ++i) marcar(i, true);
}
void RemessaPlugBoleto::desmarcarTodos() {
  for (std::size_t i = 0; i < Q_Instrucoes.size(); ++i) marcar(i, false);
}
// Tests the mark by row index before marcar moves to that row. Any value other than 1 counts as
// unmarked and becomes 1.
void RemessaPlugBoleto::inverterSelecao() {
  for (std::size_t i = 0; i < Q_Instrucoes.size(); ++i) marcar(i, Q_Instrucoes.at(i, "SELECIONA").asInt() != 1);
}

// Stops at the first filter that fails, clearing the offending input before the message because
// atencao throws. Only the inputs of the current mode are checked.
void RemessaPlugBoleto::ValidaFiltros() {
  if (modo_ == Modo::geradasEm) {
    if (!dataInicial || !dataFinal) {
      dataInicial.reset();
      dataFinal.reset();
      atencao(msg::kInformeDatas);
    }
    // Compared by day, without the time. Equal dates pass, so a range from 10/03 to 10/03 selects
    // one day, while 11/03 to 10/03 is refused and both dates are cleared.
    if (dataInicial->dateOnly().iso() > dataFinal->dateOnly().iso()) {
      dataInicial.reset();
      dataFinal.reset();
      atencao(msg::kDataInicialMaior);
    }
  }
  if (modo_ == Modo::tituloAvulso && vazio(tituloAvulso)) {
    tituloAvulso.clear();
    atencao(msg::kInformeTitulo);
  }
  if (modo_ == Modo::bordero && vazio(bordero)) {
    bordero.clear();
    atencao(msg::kInformeBordero);
  }
  // A code left in the field is not required, nor used as a filter, while the species box is off.
  if (especie && especieHabilitada() && vazio(codigoEspecie)) {
    codigoEspecie.clear();
    atencao(msg::kInformeEspecie);
  }
}

void RemessaPlugBoleto::AdicionaInstrucoesPlugBoleto() {
  // 1. Every instruction code the service has an operation for.
  const Dataset codigos = db_.query(
      "SELECT CODIGO_INSTRUCAO_COBRANCA FROM orvex_fin.instrucao_cobranca WHERE OCORRENCIA_PLUGBOLETO IS NOT NULL "
      "ORDER BY CODIGO_INSTRUCAO_COBRANCA");
  // 2. The species typed must exist.
  const bool comEspecie = especie && especieHabilitada();
  // Checked before the loop, so that an unknown species stops the run while no batch has been
  // created yet.
  if (comEspecie &&
      db_.scalar("SELECT COUNT(*) FROM orvex_fin.especie_titulo WHERE CODIGO_ESPECIE = :c", {{"c", codigoEspecie}})
              .asInt() == 0)
    remessa::ExibeMensagemEAborta(remessa::kEspecieInexistente, MessageKind::erro);

  // 3, 4. One batch per code, created through the list's rows (key, number,
  // date, bank, account and company by the list's rules) and given every
  // instruction of that code the mode selects; a batch that received none
  // goes at once. Each batch is one unit of work: a failure leaves the
  // batches made before it, listed under key 99 for "&Cancela".
  for (std::size_t i = 0; i < codigos.size(); ++i) {
    const std::string codigo = codigos.at(i, "CODIGO_INSTRUCAO_COBRANCA").display();
    // Opened inside the loop, so each code commits on its own. Moving it outside would make one
    // failing code take back the batches of all the codes before it.
    Transaction tx(db_);
    lista.Main.insert();
    lista.Main.postApply();
    // Read after postApply, since the key and the number are given to the row by the list's own
    // rules while it is inserted and posted.
    const double chave = lista.Main.field("SEQUENCIAL_REMESSA").asDouble();
    const double numero = lista.Main.field("NUMERO_REMESSA").asDouble();
    lib_.insereClausulaIn(99, chave);
    lib_.insereClausulaIn(77, numero);

    // Describes the batch just created to the same selection code that fills a batch elsewhere,
    // here driven by its fields instead of by a user. The instruction code narrows the selection
    // to this round of the loop.
    remessa::ContextoSelecao ctx;
    ctx.sequencialRemessa = chave;
    ctx.codigoBanco = lista.Codigo_Banco;
    ctx.codigoEmpresa = lista.empresa;
    ctx.empresaSelecionada = lista.empresa;
    ctx.contaCorrente = lista.Sequencial_CT_Corrente;
    ctx.dataRemessa = lista.Main.field("DATA").asDate().value_or(DateTime::now()).dateOnly();
    ctx.tipoRemessa = "PM";  // the batch takes one instruction code
    ctx.possuiInstrucoes = true;
    ctx.instrucaoAtual = codigo;
    remessa::ArquivoRemessaDetalheAdiciona selecao(db_, ctx);
    selecao.setModo(modo_);
    // Dates not set are not passed on, so the selection keeps its own initial values for them.
    if (dataInicial) selecao.dataInicial = *dataInicial;
    if (dataFinal) selecao.dataFinal = *dataFinal;
    selecao.Edit2 = tituloAvulso;
    selecao.Edit3 = bordero;
    selecao.setEspecie(comEspecie);
    selecao.Edit1 = codigoEspecie;
    selecao.confirmar();
    // Part of the same transaction, so an empty batch is never committed. Its key stays listed
    // under 99, where it selects nothing: the queries by that key look for existing instructions
    // or batches.
    if (!RemessaPossuiInstrucoes(chave)) ExcluiRemessa(chave);
    tx.commit();
  }
  // ExcluiRemessa deletes straight in the database, so the list has to be read again to lose those
  // rows.
  if (lista.Main.active()) lista.Main.refresh();
}

void RemessaPlugBoleto::adiciona() {
  aviso = msg::kAdicionando;
  // Clears the notice on the way out even when a filter or a batch aborts with an exception; a
  // plain statement at the end would be skipped then.
  struct Esconde {
    std::string& aviso;
    ~Esconde() { aviso.clear(); }
  } esconde{aviso};
  // A row half edited in the list is dropped first, because the loop that follows inserts its own
  // rows through the same dataset.
  if (lista.Main.editing()) lista.Main.cancel();
  lista.Main.open();
  ValidaFiltros();
  AdicionaInstrucoesPlugBoleto();
  recarregaInstrucoes();
}

bool RemessaPlugBoleto::RemessaPossuiInstrucoes(double sequencialRemessa) {
  return db_.scalar("SELECT COUNT(*) FROM orvex_fin.instrucao_titulo WHERE SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA",
                    {{"SEQUENCIAL_REMESSA", sequencialRemessa}})
             .asInt() > 0;
}

// Deletes the batch row alone. Call it only for a batch that no instruction refers to, as
// RemessaPossuiInstrucoes establishes.
void RemessaPlugBoleto::ExcluiRemessa(double sequencialRemessa) {
  db_.exec("DELETE FROM ORVEX_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA",
           {{"SEQUENCIAL_REMESSA", sequencialRemessa}});
}

// A batch counts as sent once DATA_ENVIO is filled. The check reads the database and not the grid,
// which may have been loaded before the file was generated.
void RemessaPlugBoleto::VerificaRemessaEnviada(double sequencialRemessa, double sequencialInstrucao) {
  const bool enviada = !db_.scalar("SELECT DATA_ENVIO FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = :s",
                                   {{"s", sequencialRemessa}})
                            .isNull();
  if (enviada)
    remessa::ExibeMensagemEAborta("Não é permitida a exclusão da instrução " + Value(sequencialInstrucao).display() +
                                      " pois já foi gerado o arquivo!",
                                  MessageKind::alerta);
}

void RemessaPlugBoleto::remove() {
  if (Q_Instrucoes.empty()) {
    ui().message(MessageKind::alerta, msg::kAtencaoGrade, msg::kSemTitulosRemover, Buttons::ok);
    return;
  }
  if (ui().message(MessageKind::confirmacao, msg::kDesejaRemover, Buttons::yesNo) != Answer::yes) return;
  {
    // Checked whole before anything is detached.
    Transaction tx(db_);
    // The routine called below takes no arguments: the instructions to detach are handed over
    // under key 0. It is emptied first so that leftovers are not detached too, and again
    // afterwards.
    lib_.limpaClausulaIn(0);
    for (std::size_t i = 0; i < Q_Instrucoes.size(); ++i) {
      if (Q_Instrucoes.at(i, "SELECIONA").asInt() != 1) continue;
      const double instrucao = Q_Instrucoes.at(i, "SEQUENCIAL_INSTRUCAO_RECEBER").asDouble();
      // One instruction of a sent batch aborts the whole removal, even if the other marked rows
      // could go: the routine that detaches them runs only after this loop has ended.
      VerificaRemessaEnviada(Q_Instrucoes.at(i, "SEQUENCIAL_REMESSA").asDouble(), instrucao);
      lib_.insereClausulaIn(0, instrucao);
    }
    db_.exec("SELECT \"orvex_fin.pkg_instrucao_titulo.remove_instrucao_remessa\"()");
    lib_.limpaClausulaIn(0);
    // A batch of this run that the removal left empty goes with it: the
    // batch list's clean-up spares batches created a moment ago (another
    // user's, about to be filled), but these are the wizard's own, never sent.
    db_.exec(
        "DELETE FROM orvex_fin.remessa WHERE DATA_ENVIO IS NULL AND SEQUENCIAL_REMESSA IN "
        "(SELECT K.NUMERO FROM orvex.clausula_in K WHERE K.CHAVE = 99) "
        "AND NOT EXISTS (SELECT 1 FROM orvex_fin.instrucao_titulo I WHERE I.SEQUENCIAL_REMESSA = "
        "orvex_fin.remessa.SEQUENCIAL_REMESSA) "
        "AND NOT EXISTS (SELECT 1 FROM orvex_fin.parametros_cobranca P WHERE P.SEQUENCIAL_REMESSA = "
        "orvex_fin.remessa.SEQUENCIAL_REMESSA)");
    tx.commit();
  }
  // The list is read again only after the commit, and the grid last, so both show what the removal
  // and the clean-up really left.
  lista.Main.refresh();
  lista.VerificaEDeletaRemessasZeradas();
  recarregaInstrucoes();
  if (Q_Instrucoes.empty() && lista.Main.editing()) lista.Main.cancel();
}

bool RemessaPlugBoleto::proximo() {
  if (Q_Instrucoes.empty()) {
    ui().message(MessageKind::alerta, msg::kAtencaoGrade, msg::kSemTitulosGerar, Buttons::ok);
    return false;
  }
  lista.Main.refresh();
  lista.VerificaEDeletaRemessasZeradas();
  // Step two holds a reference to this object and reports back through ConcluiuWizard. That flag,
  // not the modal result, decides what happens next, so closing the window in another way counts
  // as going back. Calling voltar a second time changes nothing.
  RemessaPlugBoletoDetalhe passo2(*this);
  passo2.show();
  ui().runModal(passo2);
  if (!ConcluiuWizard) passo2.voltar();
  if (ConcluiuWizard) modalResult = ModalResult::ok;
  return ConcluiuWizard;
}

// Joins the keys to existing batches, so a batch deleted since its creation is not returned. After
// concluir or cancela the answer is empty, as both empty key 99.
std::vector<double> RemessaPlugBoleto::remessasCriadas() const {
  const Dataset d = db_.query(
      "SELECT R.SEQUENCIAL_REMESSA FROM orvex_fin.remessa R WHERE R.SEQUENCIAL_REMESSA IN "
      "(SELECT K.NUMERO FROM orvex.clausula_in K WHERE K.CHAVE = 99) ORDER BY R.NUMERO_REMESSA");
  std::vector<double> out;
  for (std::size_t i = 0; i < d.size(); ++i) out.push_back(d.at(i, "SEQUENCIAL_REMESSA").asDouble());
  return out;
}

void RemessaPlugBoleto::DesfazRemessas() {
  {
    // Only batches of this run that were never sent.
    Transaction tx(db_);
    // The same condition serves both statements below, so the batches that lose their instructions
    // are exactly those deleted. Instructions go first: they are set free for a later batch, and
    // none is left pointing at a deleted one. Neither statement touches a batch with a DATA_ENVIO.
    const std::string desta =
        "SELECT R.SEQUENCIAL_REMESSA FROM orvex_fin.remessa R WHERE R.DATA_ENVIO IS NULL AND R.SEQUENCIAL_REMESSA IN "
        "(SELECT K.NUMERO FROM orvex.clausula_in K WHERE K.CHAVE = 99)";
    db_.exec("UPDATE orvex_fin.instrucao_titulo SET SEQUENCIAL_REMESSA = NULL WHERE SEQUENCIAL_REMESSA IN (" + desta +
             ")");
    db_.exec("DELETE FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA IN (" + desta + ")");
    tx.commit();
  }
  if (lista.Main.editing()) lista.Main.cancel();
  if (lista.Main.active()) lista.Main.refresh();
}

// The undo has to come before the lists are emptied, because DesfazRemessas finds its batches
// through key 99.
void RemessaPlugBoleto::cancela() {
  if (!Q_Instrucoes.empty()) DesfazRemessas();
  lib_.limpaClausulaIn(77);
  lib_.limpaClausulaIn(99);
  Q_Instrucoes = Dataset();
  modalResult = ModalResult::cancel;
}

// ---- Step two -----------------------------------------------------------------

RemessaPlugBoletoDetalhe::RemessaPlugBoletoDetalhe(RemessaPlugBoleto& anterior) : FormularioAnterior(anterior) {}

void RemessaPlugBoletoDetalhe::show() {
  dataRemessa = FormularioAnterior.dataRemessa;
  contaLabel = FormularioAnterior.contaLabel;
  const DateTime hoje = DateTime::now().dateOnly();
  auto& lista = FormularioAnterior.lista;
  // Batches are found here by number (key 77), narrowed by account, company, bank and day. The day
  // is a half-open range: a batch stamped 23:59 today is in, one at 00:00 tomorrow is out. MIN
  // reduces the descriptions to the single value a subquery may return; each batch holds one code.
  // TITULOS counts instructions, so a title with two of them in a batch counts twice, in the sum
  // as well. A batch without instructions shows 0.
  Q_Remessas = lista.db().query(
      "SELECT R.SEQUENCIAL_REMESSA, R.NUMERO_REMESSA, "
      "(SELECT MIN(IC.DESCRICAO) FROM orvex_fin.instrucao_titulo I JOIN orvex_fin.instrucao_cobranca IC "
      "ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA WHERE I.SEQUENCIAL_REMESSA = R.SEQUENCIAL_REMESSA) "
      "TIPO_REMESSA, "
      "(SELECT COUNT(*) FROM orvex_fin.instrucao_titulo I WHERE I.SEQUENCIAL_REMESSA = R.SEQUENCIAL_REMESSA) TITULOS, "
      "(SELECT COALESCE(SUM(T.VALOR), 0) FROM orvex_fin.instrucao_titulo I JOIN orvex_fin.titulo_receber T "
      "ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER WHERE I.SEQUENCIAL_REMESSA = R.SEQUENCIAL_REMESSA) "
      "VALOR "
      "FROM orvex_fin.remessa R WHERE R.SEQUENCIAL_CONTA_CORRENTE = :CONTA AND R.CODIGO_EMPRESA = :EMPRESA "
      "AND R.CODIGO_BANCO = :BANCO AND R.DATA >= :HOJE AND R.DATA < :AMANHA "
      "AND R.NUMERO_REMESSA IN (SELECT K.NUMERO FROM orvex.clausula_in K WHERE K.CHAVE = 77) "
      "ORDER BY R.NUMERO_REMESSA",
      {{"CONTA", lista.Sequencial_CT_Corrente},
       {"EMPRESA", lista.empresa},
       {"BANCO", lista.Codigo_Banco},
       {"HOJE", hoje},
       {"AMANHA", hoje.addDays(1)}});
  forms::asNumbers(Q_Remessas, {"TITULOS", "VALOR"});
  modalResult = ModalResult::none;
}

void RemessaPlugBoletoDetalhe::voltar() {
  Q_Remessas = Dataset();
  modalResult = ModalResult::cancel;
}

// Emptying the keys makes the batches permanent as far as the wizard goes: a later undo would find
// nothing under 99.
void RemessaPlugBoletoDetalhe::concluir() {
  FormularioAnterior.ConcluiuWizard = true;
  auto& lib = FormularioAnterior.lista.lib();
  lib.limpaClausulaIn(77);
  lib.limpaClausulaIn(99);
  modalResult = ModalResult::ok;
}

// ---- "Novo" of online accounts --------------------------------------------------

void instalaWizardPlugBoleto() {
  // Each opening builds a new wizard, whose constructor empties the keys. It lives on the stack,
  // which works because runModal returns only when the screen has closed.
  remessa::setPlugBoletoWizard([](remessa::ArquivoRemessa& lista) {
    RemessaPlugBoleto wizard(lista);
    wizard.show();
    ui().runModal(wizard);
  });
  // The stored function gets everything but the library from its caller; the global one is looked
  // up at each sending, not when the hook is installed.
  remessa::setEnvioOnline([](Ui& ui, const Dataset& instrucoes, long long sequencialRemessa, long long codigoEmpresa,
                             bool automatico) {
    EnviaRemessaPlugBoleto(globalLibrary(), ui, instrucoes, sequencialRemessa, codigoEmpresa, automatico);
  });
}

}  // namespace cobranca::online
