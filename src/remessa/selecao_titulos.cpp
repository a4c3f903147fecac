/*
 * Builds and runs the single UPDATE that puts pending collection instructions into a remittance
 * batch. The rules are SQL fragments sharing table aliases; sqlClaim() joins those of the chosen
 * mode, and the title and borderô searches reuse some of them. show() has to run before those two
 * searches, because it writes the bank and company they read from orvex.clausula_in. confirmar()
 * then checks the input, locks the account, runs the claim and commits. The bound values come from
 * the context captured at construction and from the edit fields.
 */
#include "remessa/selecao_titulos.hpp"

#include <algorithm>
#include <charconv>

#include "forms/sql_text.hpp"
#include "forms/ui.hpp"
#include "remessa/arquivo_remessa_detalhe.hpp"
#include "remessa/mensagem.hpp"
#include "remessa/numeracao.hpp"

namespace cobranca::remessa {

namespace {

// ---- Eligibility rules of a pending instruction I of title T ----------
// (B = the batch, PR = T's company parameters, IC = instruction type,
// E = title species, CA = wallet of T's charging species.)

const std::string kFrom =
    " FROM orvex_fin.instrucao_titulo I"
    " JOIN orvex_fin.titulo_receber T ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER"
    " JOIN orvex_fin.instrucao_cobranca IC ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA"
    " JOIN orvex_fin.especie_titulo E ON E.CODIGO_ESPECIE = T.CODIGO_ESPECIE"
    " LEFT JOIN orvex_fin.parametros PR ON PR.CODIGO_EMPRESA = T.CODIGO_EMPRESA"
    " LEFT JOIN orvex_fin.especie_cobranca EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA"
    " LEFT JOIN orvex_fin.carteira CA ON CA.CODIGO_CARTEIRA = EC.CODIGO_CARTEIRA";

// 1. Title approved or without approval.
const std::string R1 = "(T.SITUACAO_APROVACAO = 'A' OR T.SITUACAO_APROVACAO IS NULL)";

// An incoming devolution invoice with an authorised NF-e.
const std::string kDevolucaoAutorizada =
    "NE.ORIGEM = 'D' AND EXISTS (SELECT 1 FROM orvex_nfe.nota_fiscal NFD "
    "WHERE NFD.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA AND NFD.SITUACAO = 'A')";

// 3. (mode 1) Returned through a devolution after an earlier remittance.
const std::string R3 =
    " OR (EXISTS (SELECT 1 FROM orvex_fin.instrucao_titulo IR WHERE IR.SEQUENCIAL_TITULO_RECEBER = "
    "T.SEQUENCIAL_TITULO_RECEBER AND IR.SEQUENCIAL_REMESSA IS NOT NULL) AND ("
    "EXISTS (SELECT 1 FROM orvex_fin.relacionamento_titulo_receber RT"
    " JOIN orvex_mat.nota_saida NS ON NS.SEQUENCIAL_NOTA_SAIDA = RT.SEQUENCIAL_NOTA_SAIDA"
    " JOIN orvex_ven.boletim_ocorrencia_dev BO ON BO.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO"
    " JOIN orvex_mat.nota_entrada NE ON NE.SEQUENCIAL_NOTA_ENTRADA = BO.SEQUENCIAL_NOTA_ENTRADA"
    " WHERE RT.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND COALESCE(NS.SITUACAO, ' ') <> 'C' AND " +
    kDevolucaoAutorizada +
    ") OR EXISTS (SELECT 1 FROM orvex_fin.relacionamento_titulo_receber RT"
    " JOIN orvex_mat.nota_entrada_documentos ND ON ND.NOTA_SAIDA_RELACIONADA = RT.SEQUENCIAL_NOTA_SAIDA"
    " JOIN orvex_mat.nota_entrada NE ON NE.SEQUENCIAL_NOTA_ENTRADA = ND.SEQUENCIAL_NOTA_ENTRADA"
    " WHERE RT.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND " +
    kDevolucaoAutorizada +
    ") OR EXISTS (SELECT 1 FROM orvex_fin.conversao_titulo_receber CV"
    " JOIN orvex_fin.item_conversao_receber IV ON IV.SEQUENCIAL_CONVERSAO = CV.SEQUENCIAL_CONVERSAO"
    " JOIN orvex_fin.relacionamento_titulo_receber RT ON RT.SEQUENCIAL_TITULO_RECEBER = IV.SEQUENCIAL_TITULO_ORIGEM"
    " JOIN orvex_mat.nota_entrada_documentos ND ON ND.NOTA_SAIDA_RELACIONADA = RT.SEQUENCIAL_NOTA_SAIDA"
    " JOIN orvex_mat.nota_entrada NE ON NE.SEQUENCIAL_NOTA_ENTRADA = ND.SEQUENCIAL_NOTA_ENTRADA"
    " WHERE CV.SEQUENCIAL_TITULO_DESTINO = T.SEQUENCIAL_TITULO_RECEBER AND " +
    kDevolucaoAutorizada + ")))";

// 2. Still open (mode 1 adds rule 3).
std::string R2(bool devolucao) {
  // A title settled after the batch date still counts as open: with a batch of 10 March, one
  // settled on 12 March passes and one settled on 9 March does not. A settled title also passes
  // when the instruction is the company's own write-off instruction, when its outgoing invoice was
  // cancelled, or when the instruction carries a devolution report. R3 begins with OR, so it can
  // only be appended inside these parentheses.
  return "(T.DATA_BAIXA IS NULL OR T.DATA_BAIXA > :DATA_REMESSA"
         " OR I.CODIGO_INSTRUCAO_COBRANCA = PR.CODIGO_INSTRUCAO_BAIXA_BANCO"
         " OR EXISTS (SELECT 1 FROM orvex_fin.relacionamento_titulo_receber RT"
         " JOIN orvex_mat.nota_saida NS ON NS.SEQUENCIAL_NOTA_SAIDA = RT.SEQUENCIAL_NOTA_SAIDA"
         " WHERE RT.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND NS.SITUACAO = 'C')"
         " OR I.ID_BOLETIM_OCORRENCIA_DEV IS NOT NULL" +
         (devolucao ? R3 : std::string()) + ")";
}

// A statement using one of these fragments has to supply the aliases it names. Fragments built
// from others rely on definition order: objects at namespace scope in one source file are
// initialised top to bottom, so kContaTitulo, kIB and kTemConfirmacao must stay above the rules
// that concatenate them.
const std::string R4 = "I.SEQUENCIAL_REMESSA IS NULL";
const std::string R5 = "I.CODIGO_INSTRUCAO_COBRANCA = :INSTRUCAO_COBRANCA_PB";
const std::string R6 = "IC.GERA_REMESSA = 1";
const std::string R7 = "E.REMESSA_BANCARIA = 1";
// The correspondent bank wins over the title's own: a title of bank 1 with correspondent 33 goes
// only into batches of bank 33.
const std::string R8 = "COALESCE(T.BANCO_CORRESPONDENTE, T.CODIGO_BANCO) = :CODIGO_BANCO";
const std::string R9 = "T.CODIGO_INDICE = 1";
const std::string R10 = "T.CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA";
// Instruction approval is demanded only when the configuration says 1; an empty configuration
// table gives 0 and demands nothing. When it is demanded, a null approval status fails.
const std::string R11 =
    "((SELECT COALESCE(MAX(CFG.APROVACAO_PAGAMENTO), 0) FROM orvex.config_orvex CFG) <> 1"
    " OR I.SITUACAO_APROVACAO = 'A')";
// The title's account: correspondent account, own account, or the default
// account of its bank.
const std::string kContaTitulo =
    "COALESCE(T.SEQ_CONTA_CORRESPONDENTE, T.SEQUENCIAL_CONTA_CORRENTE, (SELECT BC.SEQ_CONTA_PADRAO FROM "
    "orvex_fin.banco BC WHERE BC.CODIGO_BANCO = COALESCE(T.BANCO_CORRESPONDENTE, T.CODIGO_BANCO)))";
// A title for which no account can be resolved is accepted into a batch of any account.
const std::string R12 = "(" + kContaTitulo + " IS NULL OR " + kContaTitulo + " = :SQ_CONTA_CORRENTE)";
// A wallet that prints the boleto needs the bank's number on the title already, and a lone dot
// counts as none. A title without a wallet matches neither branch, so the LEFT JOIN on CA does not
// let it through.
const std::string R13 =
    "((CA.IMPRIME_BOLETO = 1 AND COALESCE(TRIM(T.NUMERO_TITULO_BANCO), '') NOT IN ('', '.'))"
    " OR CA.IMPRIME_BOLETO = 0)";
// Passes when at least one linked outgoing invoice is authorised or has an emission form other
// than 1, or when the title is linked to no outgoing invoice at all.
const std::string R14 =
    "(EXISTS (SELECT 1 FROM orvex_fin.relacionamento_titulo_receber RT"
    " JOIN orvex_nfe.nota_fiscal NF ON NF.SEQUENCIAL_NOTA_SAIDA = RT.SEQUENCIAL_NOTA_SAIDA"
    " WHERE RT.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND (NF.SITUACAO = 'A' OR NF.FORMA_EMISSAO <> 1))"
    " OR NOT EXISTS (SELECT 1 FROM orvex_fin.relacionamento_titulo_receber RT"
    " WHERE RT.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND RT.SEQUENCIAL_NOTA_SAIDA IS NOT NULL))";
const std::string kIB = "IB.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA AND IB.CODIGO_BANCO = :CODIGO_BANCO";
// Reads IB from the enclosing subquery, so it is valid only inside an EXISTS over instrucao_banco.
const std::string kTemConfirmacao =
    "EXISTS (SELECT 1 FROM orvex_fin.instrucao_titulo IE WHERE IE.SEQUENCIAL_TITULO_RECEBER = "
    "T.SEQUENCIAL_TITULO_RECEBER AND IE.CODIGO_INSTRUCAO_COBRANCA = IB.INSTRUCAO_CONFIRMACAO_ENTRADA)";
// An instruction type with no row for the bank, or with a null flag, is sent.
const std::string R15 = "NOT EXISTS (SELECT 1 FROM orvex_fin.instrucao_banco IB WHERE " + kIB + " AND IB.NAO_ENVIAR = 1)";
// Holds an instruction back while the bank's row asks for an entry confirmation that the title has
// not received. With no row for the bank there is nothing to wait for, and the instruction passes.
const std::string R16A = "NOT EXISTS (SELECT 1 FROM orvex_fin.instrucao_banco IB WHERE " + kIB +
                         " AND IB.AGUARDA_CONFIRMACAO_ENTRADA = 1 AND NOT " + kTemConfirmacao + ")";
// Stricter than R16A: the bank must have a row for the instruction type, so a type not set up for
// the bank passes R16A and fails here.
const std::string R16B = "EXISTS (SELECT 1 FROM orvex_fin.instrucao_banco IB WHERE " + kIB +
                         " AND (COALESCE(IB.AGUARDA_CONFIRMACAO_ENTRADA, 0) = 0 OR " + kTemConfirmacao + "))";
const std::string R17 = "E.CODIGO_ESPECIE = :CODIGO_ESPECIE";
// 18. (modes 1 and 4) No later instruction of the title changes its amount
// (abatement and the like): the bank would apply this one over it. Asked of
// each title's latest such instruction, read once for the whole claim; asking
// each instruction for a later one scanned its title's every instruction, so
// thousands of instructions on a handful of titles took minutes.
const std::string kUltimaAlteracao =
    " LEFT JOIN (SELECT IP.SEQUENCIAL_TITULO_RECEBER, MAX(IP.DATA) DATA FROM orvex_fin.instrucao_titulo IP"
    " JOIN orvex_fin.instrucao_cobranca ICP ON ICP.CODIGO_INSTRUCAO_COBRANCA = IP.CODIGO_INSTRUCAO_COBRANCA"
    " WHERE ICP.ATUALIZA_TITULO = 1 AND ICP.CAMPO_MODIFICACAO = 'A' AND ICP.TIPO_MODIFICACAO IN ('U', 'A', 'S')"
    " GROUP BY IP.SEQUENCIAL_TITULO_RECEBER) UA ON UA.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER";
// If the latest amount change is dated 5 March, an instruction of 3 March is left out and one of 5
// March passes. UA exists only where kUltimaAlteracao is joined, so a mode that uses this rule
// must also be listed in ultimaAlteracao in sqlClaim().
const std::string R18 = "(UA.DATA IS NULL OR UA.DATA <= I.DATA)";

// Mode 4: the title's order is in a closed shipping manifest, or in none.
const std::string kPastaFechada =
    "EXISTS (SELECT 1 FROM orvex_fin.relacionamento_titulo_receber RT"
    " JOIN orvex_ven.item_romaneio IRO ON IRO.SEQUENCIAL_PEDIDO = RT.SEQUENCIAL_PEDIDO"
    " JOIN orvex_ven.romaneio RO ON RO.SEQUENCIAL_ROMANEIO = IRO.SEQUENCIAL_ROMANEIO"
    " WHERE RT.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND RO.DATA_BAIXA IS NOT NULL)";
// Needs at least one linked order that is in no manifest. A title linked to no order satisfies
// neither this nor kPastaFechada, so mode 4 does not claim it.
const std::string kSemRomaneio =
    "EXISTS (SELECT 1 FROM orvex_fin.relacionamento_titulo_receber RT"
    " WHERE RT.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND RT.SEQUENCIAL_PEDIDO IS NOT NULL"
    " AND NOT EXISTS (SELECT 1 FROM orvex_ven.item_romaneio IRO WHERE IRO.SEQUENCIAL_PEDIDO = RT.SEQUENCIAL_PEDIDO))";

// Joins the rules with AND and skips empty ones, which is how callers switch an optional rule off.
// No parentheses are added, so a rule containing a top-level OR must bring its own.
std::string all(std::initializer_list<std::string> rules) {
  std::string out;
  for (const auto& r : rules) {
    if (r.empty()) continue;
    out += (out.empty() ? "" : " AND ") + r;
  }
  return out;
}

// The titles the searches offer: a pending sendable instruction, the title
// rules, open, of the bank and company in IN-list keys 1 and 2.
std::string titulosPendentes(bool confirmacaoEntrada) {
  // Compares with T.CODIGO_BANCO instead of using kIB, whose :CODIGO_BANCO parameter the search
  // statements do not bind.
  const std::string ibTitulo =
      confirmacaoEntrada
          ? " AND EXISTS (SELECT 1 FROM orvex_fin.instrucao_banco IB WHERE IB.CODIGO_INSTRUCAO_COBRANCA = "
            "I.CODIGO_INSTRUCAO_COBRANCA AND IB.CODIGO_BANCO = T.CODIGO_BANCO AND "
            "(COALESCE(IB.AGUARDA_CONFIRMACAO_ENTRADA, 0) = 0 OR " +
                kTemConfirmacao + "))"
          : std::string();
  return "EXISTS (SELECT 1 FROM orvex_fin.instrucao_titulo I JOIN orvex_fin.instrucao_cobranca IC "
         "ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA WHERE I.SEQUENCIAL_TITULO_RECEBER = "
         "T.SEQUENCIAL_TITULO_RECEBER AND " +
         all({R4, R6, R11}) + ibTitulo + ") AND " + all({R1, R7, R9, R13, R14}) +
         " AND T.DATA_BAIXA IS NULL"
         " AND COALESCE(T.BANCO_CORRESPONDENTE, T.CODIGO_BANCO) IN (SELECT K1.NUMERO FROM orvex.clausula_in K1 "
         "WHERE K1.CHAVE = 1)";
}

const std::string kTituloFrom =
    " FROM orvex_fin.titulo_receber T JOIN orvex_fin.especie_titulo E ON E.CODIGO_ESPECIE = T.CODIGO_ESPECIE"
    " LEFT JOIN orvex_fin.especie_cobranca EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA"
    " LEFT JOIN orvex_fin.carteira CA ON CA.CODIGO_CARTEIRA = EC.CODIGO_CARTEIRA";

// Spaces are dropped anywhere in the text and the rest must parse completely: "1 234" gives 1234,
// while "12,5" and "12a" give no value. The decimal mark is a point whatever the locale.
std::optional<double> numero(const std::string& text) {
  std::string t;
  for (char c : text)
    if (c != ' ') t += c;
  double v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

}  // namespace

std::string sqlClaim(ModoSelecao modo, bool especie, bool plugBoleto) {
  // Restricts the claim to one instruction type, the one the batch already holds.
  const std::string r5 = plugBoleto ? R5 : "";
  // Used by three of the five modes; the single-title and borderô claims ignore the species
  // filter.
  const std::string r17 = especie ? R17 : "";
  std::string where;
  switch (modo) {
    case ModoSelecao::todas:
      where = all({R1, R2(true), R4, r5, R6, R7, R8, R9, R10, R11, R12, R13, R14, R15, R16A, r17, R18});
      break;
    case ModoSelecao::geradasEm:
      where = all({"I.DATA >= :DATA_INICIAL AND I.DATA < :DATA_FINAL", R1, R2(false), R4, r5, R6, R7, R8, R9, R10, R11,
                   R12, R13, R14, R15, R16B, r17});
      break;
    case ModoSelecao::tituloAvulso:
      where = all({"T.NUMERO_TITULO = :NUMERO_TITULO", R1, R2(false), R4, r5, R6, R7, R8, R9, R10, R11, R12, R13, R14,
                   R15, R16A});
      break;
    case ModoSelecao::pastasFechadas:
      where = all({R1, R2(false), R4, r5, R6, R7, R8, R9, R10, R11, R12, R13, R15, R16A, r17,
                   "((" + kPastaFechada + " AND " + R14 + ") OR " + kSemRomaneio + ")", R18});
      break;
    case ModoSelecao::bordero:
      where = all({"T.SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO", R1, R2(false), R4, r5, R6, R7, R8, R9, R10, R11, R12,
                   R13, R14, R15, R16A});
      break;
  }
  // A borderô claim also stamps the borderô number on each instruction it takes.
  const std::string set = modo == ModoSelecao::bordero
                              ? "SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA, SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO"
                              : "SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA";
  // One statement; rows still in no batch only, so a claim never takes an
  // instruction another batch already holds.
  const bool ultimaAlteracao = modo == ModoSelecao::todas || modo == ModoSelecao::pastasFechadas;
  // The null test is repeated on the updated row itself, beside R4 in the subquery. IN also
  // absorbs repeats, so an instruction the joins return twice is still updated and counted once.
  return "UPDATE orvex_fin.instrucao_titulo SET " + set +
         " WHERE SEQUENCIAL_REMESSA IS NULL AND SEQUENCIAL_INSTRUCAO_RECEBER IN (SELECT I.SEQUENCIAL_INSTRUCAO_RECEBER" +
         kFrom + (ultimaAlteracao ? kUltimaAlteracao : std::string()) + " WHERE " + where + ")";
}

// The search callbacks set below capture this, so a copied or moved object would keep callbacks
// that write into the old one.
ArquivoRemessaDetalheAdiciona::ArquivoRemessaDetalheAdiciona(Db& db, ContextoSelecao contexto)
    : sgPesquisa1(db), sgPesquisa2(db), sgPesquisa3(db), db_(db), ctx_(std::move(contexto)) {
  sgPesquisa1.setSQL("SELECT DISTINCT T.NUMERO_TITULO \"Número Título\", T.SEQUENCIAL_TITULO_RECEBER \"Chave\", "
                     "T.VALOR \"Valor\"" +
                     kTituloFrom + " WHERE " + titulosPendentes(true) +
                     " AND T.CODIGO_EMPRESA_LOCAL IN (SELECT K2.NUMERO FROM orvex.clausula_in K2 WHERE K2.CHAVE = 2)");
  sgPesquisa1.Operator = forms::Operador::Iniciado;
  sgPesquisa1.MsgNotFound = "Título Não Encontrado";
  sgPesquisa1.writeReturn = [this](const Value& v) { Edit2 = v.asString(); };

  sgPesquisa2.setSQL("SELECT DESCRICAO \"Descrição\", CODIGO_ESPECIE \"Código\" FROM orvex_fin.especie_titulo");
  sgPesquisa2.Operator = forms::Operador::Iniciado;
  // The code is the second column of the query and the description the first. Edit1 must receive
  // the code, because it is bound as :CODIGO_ESPECIE and checked against that column in
  // confirmar().
  sgPesquisa2.Result = 2;
  sgPesquisa2.ResultDesc = 1;
  sgPesquisa2.MsgNotFound = "Espécie Não Encontrada";
  sgPesquisa2.writeReturn = [this](const Value& v) { Edit1 = v.asString(); };

  // Passing false leaves out the instrucao_banco test, so a borderô can be offered although the
  // claim's R15 or R16A later rejects some of its instructions.
  sgPesquisa3.setSQL("SELECT DISTINCT BO.SEQUENCIAL_BORDERO \"Borderô\", BO.DATA_BORDERO \"Data Borderô\"" +
                     kTituloFrom +
                     " JOIN orvex_fin.bordero BO ON BO.SEQUENCIAL_BORDERO = T.SEQUENCIAL_BORDERO WHERE " +
                     titulosPendentes(false) +
                     " AND BO.CODIGO_EMPRESA IN (SELECT K2.NUMERO FROM orvex.clausula_in K2 WHERE K2.CHAVE = 2)");
  sgPesquisa3.Operator = forms::Operador::Iniciado;
  sgPesquisa3.MsgNotFound = "Borderô Não Encontrado";
  sgPesquisa3.writeReturn = [this](const Value& v) { Edit3 = v.display(); };
}

namespace {
// Takes a snapshot of the detail screen: a later change to the batch or the list does not reach
// the selection.
ContextoSelecao contextoDe(ArquivoRemessaDetalhe& d) {
  ContextoSelecao c;
  auto& r = d.remessa();
  c.sequencialRemessa = r.field("SEQUENCIAL_REMESSA").asDouble();
  c.codigoBanco = r.field("CODIGO_BANCO").asDouble();
  c.codigoEmpresa = r.field("CODIGO_EMPRESA").asDouble();
  c.contaCorrente = d.contaRemessa();
  if (auto data = r.field("DATA").asDate()) c.dataRemessa = data->dateOnly();
  c.empresaSelecionada = d.lista.empresa;
  const std::string conta = d.lista.contaCorrente();
  // The list's boleto type applies only when the list has an account chosen; with a blank account
  // the type comes from the batch's own account.
  c.tipoRemessa = conta.find_first_not_of(' ') != std::string::npos ? d.lista.TipoParametrizacaoBoleto()
                                                                     : d.TipoRemessaConta();
  c.possuiInstrucoes = !d.Q_InstrucaoTitulo.empty();
  if (c.possuiInstrucoes) {
    const auto& q = d.Q_InstrucaoTitulo;
    // A dataset standing past its last row has no current record, so the first row supplies the
    // instruction type.
    const std::size_t row = q.eof() ? 0 : q.recNo();
    c.instrucaoAtual = q.at(row, "CODIGO_INSTRUCAO_COBRANCA").display();
  }
  return c;
}
}  // namespace

ArquivoRemessaDetalheAdiciona::ArquivoRemessaDetalheAdiciona(ArquivoRemessaDetalhe& detalhe)
    : ArquivoRemessaDetalheAdiciona(detalhe.db(), contextoDe(detalhe)) {}

void ArquivoRemessaDetalheAdiciona::show() {
  // The searches read the bank and the company from IN-list keys 1 and 2.
  db_.exec("DELETE FROM orvex.clausula_in WHERE CHAVE IN (1, 2)");
  db_.exec("INSERT INTO orvex.clausula_in (CHAVE, NUMERO) VALUES (1, :banco)", {{"banco", ctx_.codigoBanco}});
  db_.exec("INSERT INTO orvex.clausula_in (CHAVE, NUMERO) VALUES (2, :empresa)", {{"empresa", ctx_.empresaSelecionada}});
  dataInicial = dataFinal = DateTime::now().dateOnly();
  setModo(ModoSelecao::todas);
  modalResult = ModalResult::none;
}

// Where the new mode has no species filter, its state is cleared, so a species typed earlier
// cannot come back when the mode changes again.
void ArquivoRemessaDetalheAdiciona::setModo(ModoSelecao modo) {
  modo_ = modo;
  if (!especieHabilitada()) {
    CheckBox1 = false;
    Edit1.clear();
    Label1.clear();
  }
}

void ArquivoRemessaDetalheAdiciona::setEspecie(bool checked) {
  if (!especieHabilitada()) return;
  CheckBox1 = checked;
}

// Collects more values than a given statement needs; usados() picks out the ones it names. A
// period from 10 to 10 March binds 10 and 11 March, and the strict comparison in the claim then
// keeps the whole of the 10th.
Params ArquivoRemessaDetalheAdiciona::parametros(bool plugBoleto) const {
  Params p = {{"SEQUENCIAL_REMESSA", ctx_.sequencialRemessa},
              {"CODIGO_BANCO", ctx_.codigoBanco},
              {"CODIGO_EMPRESA", ctx_.codigoEmpresa},
              {"SQ_CONTA_CORRENTE", ctx_.contaCorrente},
              {"DATA_REMESSA", ctx_.dataRemessa.dateOnly()},
              {"CODIGO_ESPECIE", Edit1},
              {"NUMERO_TITULO", Edit2},
              {"DATA_INICIAL", dataInicial.dateOnly()},
              // Both dates inclusive, each cut to the day.
              {"DATA_FINAL", dataFinal.dateOnly().addDays(1)}};
  // Left out when Edit3 is not a number. Only the borderô claim names this parameter, and
  // confirmar() has by then refused such text.
  if (auto b = numero(Edit3)) p.push_back({"SEQUENCIAL_BORDERO", *b});
  // An instruction code that does not parse is bound as 0.
  if (plugBoleto) p.push_back({"INSTRUCAO_COBRANCA_PB", numero(ctx_.instrucaoAtual).value_or(0)});
  return p;
}

// Only the parameters the statement names are bound.
static Params usados(const std::string& sql, const Params& all) {
  Params out;
  // A name missing from the list is skipped without an error here, so each parameter added to a
  // rule also needs an entry in parametros().
  for (const auto& name : forms::collectParams(sql))
    for (const auto& p : all)
      if (p.name == name) out.push_back(p);
  return out;
}

// Counts the distinct accounts among the typed title's pending instructions and those already in
// the batch. R12 is left out on purpose: it would hide the titles of other accounts that this
// check has to find. COUNT(DISTINCT) ignores nulls, so a title without an account does not
// conflict.
void ArquivoRemessaDetalheAdiciona::contaDiferente() {
  const bool pb = (ctx_.tipoRemessa == "PM" || ctx_.tipoRemessa == "PA");
  const std::string sql =
      "SELECT COUNT(DISTINCT CONTA) FROM (SELECT " + kContaTitulo + " CONTA" + kFrom + " WHERE " +
      all({"T.NUMERO_TITULO = :NUMERO_TITULO", R1, R4, pb ? R5 : "", R6, R7, R8, R10, R11, R13,
           "(T.DATA_BAIXA IS NULL OR T.DATA_BAIXA > :DATA_REMESSA)"}) +
      " UNION ALL SELECT " + kContaTitulo + " CONTA" + kFrom + " WHERE I.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA AND " +
      R11 + ") CONTAS";
  // Q_RB3: bank and date of the batch, the list's selected company.
  Params p = parametros(pb);
  for (auto& prm : p)
    if (prm.name == "CODIGO_EMPRESA") prm.value = ctx_.empresaSelecionada;
  // With account 10 in the batch and a title that resolves to account 12, the count is 2 and Abort
  // is thrown before the claim runs; two titles of account 10 count as 1.
  if (db_.scalar(sql, usados(sql, p)).asInt() > 1) ExibeMensagemEAborta(kContaDiferente, MessageKind::erro);
}

// Returns how many instructions were claimed. Zero is not treated as an error: the window still
// closes with ok, and the caller has to look at the number.
long long ArquivoRemessaDetalheAdiciona::confirmar() {
  // 1. The species typed must exist.
  if (CheckBox1 &&
      db_.scalar("SELECT COUNT(*) FROM orvex_fin.especie_titulo WHERE CODIGO_ESPECIE = :c", {{"c", Edit1}}).asInt() == 0)
    ExibeMensagemEAborta(kEspecieInexistente, MessageKind::erro);
  // 2. The borderô, as a number.
  if (modo_ == ModoSelecao::bordero) {
    // Blank text gets a warning and the silent abort, while text that is not a number raises
    // invalid_argument with a message.
    if (Edit3.find_first_not_of(' ') == std::string::npos) {
      ui().message(MessageKind::alerta, kAtencao, kBorderoNaoInformado, Buttons::ok);
      throw Abort{};
    }
    if (!numero(Edit3)) throw std::invalid_argument("'" + Edit3 + "' não é um número válido.");
  }
  // An empty batch has no instruction type to follow, so its first claim may take several types;
  // once it holds instructions, further claims keep to the current row's type.
  const bool plugBoleto = (ctx_.tipoRemessa == "PM" || ctx_.tipoRemessa == "PA") && ctx_.possuiInstrucoes;
  long long claimed = 0;
  {
    // The account lock first: two sessions filling batches of one account
    // queue here, and the account check below sees the other's claim.
    Transaction tx(db_);
    // Must come before contaDiferente() and the claim: a lock taken after the reads would let both
    // sessions decide on the same old state. Without an account number there is no row to lock.
    if (ctx_.contaCorrente > 0) travaConta(db_, ctx_.contaCorrente);
    // 3. A single title must not bring another account into the batch.
    if (modo_ == ModoSelecao::tituloAvulso && ctx_.possuiInstrucoes) contaDiferente();
    // 4. The claim.
    const std::string sql = sqlClaim(modo_, CheckBox1 && especieHabilitada(), plugBoleto);
    claimed = db_.exec(sql, usados(sql, parametros(plugBoleto)));
    tx.commit();
  }
  // Set only after the commit, so an exception on the way leaves the window's result unchanged.
  modalResult = ModalResult::ok;
  return claimed;
}

}  // namespace cobranca::remessa
