#include "remessa/geracao.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "catalogue/registry.hpp"
#include "remessa/arquivo_detalhe_arquivo.hpp"
#include "remessa/arquivo_pendente.hpp"
#include "remessa/arquivo_remessa_detalhe.hpp"
#include "remessa/homologacao.hpp"
#include "remessa/homologacao_telas.hpp"
#include "remessa/trava_remessa.hpp"
#include "session/cell_blocks.hpp"
#include "session/global_library.hpp"
#include "session/side_task.hpp"
#include "writers/mensagem_boleto.hpp"
#include "writers/older_rows.hpp"
#include "writers/remessa_rows.hpp"

namespace cobranca::remessa {
namespace {

EnvioOnline& envioOnline() {
  static EnvioOnline envio;
  return envio;
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string two(long v) {
  char b[32];
  std::snprintf(b, sizeof b, "%02ld", v);
  return std::string(b).substr(0, 2);
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Every occurrence of the placeholder, found without regard to case.
std::string replaceNoCase(std::string text, std::string_view placeholder, const std::string& value) {
  const std::string key = upper(std::string(placeholder));
  for (std::size_t p = upper(text).find(key); p != std::string::npos; p = upper(text).find(key, p + value.size()))
    text.replace(p, placeholder.size(), value);
  return text;
}

bool isFolder(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string fileNamePart(const std::string& path) {
  const auto p = path.find_last_of("/\\");
  return p == std::string::npos ? path : path.substr(p + 1);
}

// Test hooks, read only by the tests of interrupted and concurrent
// generations: COBRANCA_TEST_GERACAO_PARA names a step at which the process
// ends at once, as a kill would end it; COBRANCA_TEST_GERACAO_PAUSA names a
// folder with two FIFOs: holding the batch's lock, generation writes a line
// to "travada" and waits for one from "continua".
void etapa(const char* nome) {
  const char* para = std::getenv("COBRANCA_TEST_GERACAO_PARA");
  if (para && std::strcmp(para, nome) == 0) ::_exit(86);
}

void pausaComTrava() {
  const char* pasta = std::getenv("COBRANCA_TEST_GERACAO_PAUSA");
  if (!pasta || !*pasta) return;
  std::ofstream(std::string(pasta) + "/travada") << "travada" << std::endl;
  std::ifstream continua(std::string(pasta) + "/continua");
  std::string linha;
  std::getline(continua, linha);
}

std::string folderPart(const std::string& path) {
  const auto p = path.find_last_of("/\\");
  return p == std::string::npos ? std::string(".") : p == 0 ? std::string("/") : path.substr(0, p);
}

}  // namespace

void setEnvioOnline(EnvioOnline envio) { envioOnline() = std::move(envio); }

GeracaoRemessa::GeracaoRemessa(ArquivoRemessaDetalhe& tela) : tela_(tela), db_(tela.db()), ui_(ui()) {}

const Value& GeracaoRemessa::lote(std::string_view campo) const { return tela_.remessa().field(campo); }

// The loaded instruction rows of these instructions are flagged, in one
// pass over the rows however many there are; the cursor ends on the last
// row of the last one, as when they were flagged one by one.
void GeracaoRemessa::marcaAdvertencias(const std::vector<double>& sequenciais) {
  Dataset& instrucoes = tela_.Q_InstrucaoTitulo;
  if (sequenciais.empty() || instrucoes.empty()) return;
  const std::size_t coluna = instrucoes.fieldIndex("SEQUENCIAL_INSTRUCAO_RECEBER");
  const std::set<double> marcar(sequenciais.begin(), sequenciais.end());
  std::optional<std::size_t> ultima;
  for (std::size_t k = 0; k < instrucoes.size(); ++k) {
    const double chave = instrucoes.row(k)[coluna].asDouble();
    if (!marcar.count(chave)) continue;
    instrucoes.moveTo(k);
    instrucoes.edit();
    instrucoes.set("SITUACAO", msg::kAdvertencia);
    instrucoes.post();
    if (chave == sequenciais.back()) ultima = k;
  }
  if (ultima) instrucoes.moveTo(*ultima);
}

// ---- Checks -------------------------------------------------------------------

bool GeracaoRemessa::VerificaInstrucoesDePara() {
  const Dataset sem = db_.query(
      "SELECT it.SEQUENCIAL_INSTRUCAO_RECEBER, it.CODIGO_INSTRUCAO_COBRANCA, ic.DESCRICAO "
      "FROM orvex_fin.instrucao_titulo it "
      "JOIN orvex_fin.instrucao_cobranca ic ON ic.CODIGO_INSTRUCAO_COBRANCA = it.CODIGO_INSTRUCAO_COBRANCA "
      // The codes without a rule for the bank are found once, not once per
      // instruction of the batch.
      "WHERE it.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA AND it.CODIGO_INSTRUCAO_COBRANCA IN ("
      "SELECT sem.CODIGO_INSTRUCAO_COBRANCA FROM orvex_fin.instrucao_cobranca sem WHERE NOT EXISTS ("
      "SELECT 1 FROM orvex_fin.instrucao_banco ib WHERE ib.CODIGO_BANCO = :CODIGO_BANCO "
      "AND ib.CODIGO_INSTRUCAO_COBRANCA = sem.CODIGO_INSTRUCAO_COBRANCA)) "
      "ORDER BY it.CODIGO_INSTRUCAO_COBRANCA",
      {{"SEQUENCIAL_REMESSA", lote("SEQUENCIAL_REMESSA")}, {"CODIGO_BANCO", lote("CODIGO_BANCO")}});
  if (sem.empty()) return true;
  std::string linhas;
  std::set<long long> vistos;
  std::vector<double> advertencias;
  for (std::size_t i = 0; i < sem.size(); ++i) {
    advertencias.push_back(sem.at(i, "SEQUENCIAL_INSTRUCAO_RECEBER").asDouble());
    if (vistos.insert(sem.at(i, "CODIGO_INSTRUCAO_COBRANCA").asInt()).second)
      linhas += "\r\n" + sem.at(i, "CODIGO_INSTRUCAO_COBRANCA").display() + "-" + sem.at(i, "DESCRICAO").asString();
  }
  marcaAdvertencias(advertencias);
  ui_.message(MessageKind::alerta,
              "Atenção Existem Instruções de De/Para não parametrizadas no Cadastro de Instrução de Cobrança para o "
              "Banco " +
                  lote("CODIGO_BANCO").display() + ". Por favor verifique!" + linhas);
  return false;
}

bool GeracaoRemessa::VerificaEspecieHomologada() {
  std::string especies;
  std::set<long long> vistas;
  std::map<std::pair<double, double>, bool> homologadas;  // asked once per species and account
  auto& g = globalLibrary();
  auto homologada = [&](double especie, double conta) {
    auto found = homologadas.find({especie, conta});
    if (found == homologadas.end())
      found = homologadas.emplace(std::make_pair(especie, conta), g.existeHomologacao(especie, conta)).first;
    return found->second;
  };
  // The pairs of account and species first, a few rows however large the
  // batch: when each is homologated, as nearly always, no instruction needs
  // to be read one by one.
  bool todasHomologadas = true;
  db_.each(
      "SELECT DISTINCT COALESCE(t.SEQ_CONTA_CORRESPONDENTE, t.SEQUENCIAL_CONTA_CORRENTE) AS CONTA, "
      "t.ID_ESPECIE_COBRANCA FROM orvex_fin.instrucao_titulo it "
      "JOIN orvex_fin.titulo_receber t ON t.SEQUENCIAL_TITULO_RECEBER = it.SEQUENCIAL_TITULO_RECEBER "
      "WHERE it.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA AND t.HOMOLOGACAO = 0",
      {{"SEQUENCIAL_REMESSA", lote("SEQUENCIAL_REMESSA")}},
      [&](const std::vector<std::string>&, const std::vector<Value>& par) {
        if (!homologada(par[1].asDouble(), par[0].asDouble())) todasHomologadas = false;
      });
  if (todasHomologadas) return true;
  // One row per instruction of a title not yet homologated: read as they
  // come, since a large batch has a hundred thousand of them.
  std::vector<double> advertencias;
  std::vector<std::size_t> at;  // CONTA, ID_ESPECIE_COBRANCA, SEQUENCIAL_INSTRUCAO_RECEBER, DESCRICAO
  db_.each(
      "SELECT COALESCE(t.SEQ_CONTA_CORRESPONDENTE, t.SEQUENCIAL_CONTA_CORRENTE) AS CONTA, t.ID_ESPECIE_COBRANCA, "
      "it.SEQUENCIAL_INSTRUCAO_RECEBER, ec.DESCRICAO FROM orvex_fin.instrucao_titulo it "
      "JOIN orvex_fin.titulo_receber t ON t.SEQUENCIAL_TITULO_RECEBER = it.SEQUENCIAL_TITULO_RECEBER "
      "LEFT JOIN orvex_fin.especie_cobranca ec ON ec.ID_ESPECIE_COBRANCA = t.ID_ESPECIE_COBRANCA "
      "WHERE it.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA AND t.HOMOLOGACAO = 0 "
      "GROUP BY COALESCE(t.SEQ_CONTA_CORRESPONDENTE, t.SEQUENCIAL_CONTA_CORRENTE), t.ID_ESPECIE_COBRANCA, "
      "it.SEQUENCIAL_INSTRUCAO_RECEBER, ec.DESCRICAO ORDER BY t.ID_ESPECIE_COBRANCA",
      {{"SEQUENCIAL_REMESSA", lote("SEQUENCIAL_REMESSA")}},
      [&](const std::vector<std::string>& nomes, const std::vector<Value>& linha) {
        if (at.empty())
          for (const char* nome : {"CONTA", "ID_ESPECIE_COBRANCA", "SEQUENCIAL_INSTRUCAO_RECEBER", "DESCRICAO"}) {
            const auto found = std::find(nomes.begin(), nomes.end(), nome);
            if (found == nomes.end()) throw std::out_of_range(std::string("Field '") + nome + "' not found");
            at.push_back(static_cast<std::size_t>(found - nomes.begin()));
          }
        const Value& especieCampo = linha[at[1]];
        const double especie = especieCampo.asDouble();
        const double conta = linha[at[0]].asDouble();
        if (homologada(especie, conta)) return;
        advertencias.push_back(linha[at[2]].asDouble());
        if (vistas.insert(static_cast<long long>(especie)).second) {
          if (!especies.empty()) especies += "\r\n";
          especies += especieCampo.display() + " - " + linha[at[3]].asString();
        }
      });
  marcaAdvertencias(advertencias);
  if (especies.empty()) return true;
  ui_.message(MessageKind::alerta,
              "Não foi possível Gerar a Remessa porque ela contém títulos da Espécie de Cobrança \r" + especies +
                  ",\rnão homologada para esta Conta Corrente! Por favor, exclua os títulos destacados em vermelho "
                  "ou verifique\ros Parametros de Cobrança!");
  return false;
}

// ---- File name and place -------------------------------------------------------

int GeracaoRemessa::NumeradorRemessa(double sequencialRemessa) {
  if (sequencialRemessa <= 0) return 1;
  try {
    const Dataset r = db_.query(
        "SELECT CODIGO_EMPRESA, CODIGO_BANCO, COALESCE(SEQUENCIAL_CONTA_CORRENTE, 0) AS CONTA, DATA "
        "FROM orvex_fin.remessa WHERE SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA",
        {{"SEQUENCIAL_REMESSA", sequencialRemessa}});
    if (r.empty()) return 1;
    const DateTime dia = r.at(0, "DATA").asDate().value_or(DateTime{}).dateOnly();
    const Value n = db_.scalar(
        "SELECT count(*) FROM orvex_fin.remessa WHERE CODIGO_EMPRESA = :EMPRESA AND CODIGO_BANCO = :BANCO "
        "AND COALESCE(SEQUENCIAL_CONTA_CORRENTE, 0) = :CONTA AND DATA >= :DIA AND DATA < :PROXIMO",
        {{"EMPRESA", r.at(0, "CODIGO_EMPRESA").asDouble()},
         {"BANCO", r.at(0, "CODIGO_BANCO").asDouble()},
         {"CONTA", r.at(0, "CONTA").asDouble()},
         {"DIA", dia},
         {"PROXIMO", dia.addDays(1)}});
    return static_cast<int>(n.asInt(1));
  } catch (const std::exception&) {
    return 1;
  }
}

std::string GeracaoRemessa::SubstituiVariaveisNome(std::string_view modelo, const DateTime& data,
                                                   double sequencialRemessa) {
  std::string nome(modelo);
  const std::string u = upper(nome);
  if (u.find("<DIA>") != std::string::npos) nome = replaceNoCase(nome, "<DIA>", two(data.day));
  if (u.find("<MES>") != std::string::npos) nome = replaceNoCase(nome, "<MES>", two(data.month));
  if (u.find("<NUMERADOR>") != std::string::npos)
    nome = replaceNoCase(nome, "<NUMERADOR>", two(NumeradorRemessa(sequencialRemessa)));
  return nome;
}

std::string GeracaoRemessa::NomeArquivoProposto() {
  const std::string anterior = lote("NOME_ARQUIVO").asString();
  if (!trim(anterior).empty()) return fileNamePart(anterior);
  const bool ignorarPrefixo = tela_.Q_Banco["IGNORAR_PREFIXO_REMESSA"].asInt() != 0;
  const std::string prefixo = tela_.Q_Banco["PREFIXO_REMESSA"].asString();
  const std::string extensao = tela_.Q_Banco["EXTENSAO_REMESSA"].asString();
  const std::string semPonto = tela_.Q_Banco["PREFIXO_REMESSA_SEM_PONTO"].asString();
  const std::string id = lote("IDENTIFICADOR_REMESSA").asString();
  const std::string idSemExt = lote("IDENTIFICADOR_REMESSA_SEM_EXT").asString();
  if (!ignorarPrefixo && !trim(extensao).empty()) return prefixo + id + "." + extensao;
  if (!ignorarPrefixo && !semPonto.empty()) return semPonto + "." + idSemExt;
  if (!ignorarPrefixo) return id + "." + idSemExt;
  const DateTime data = lote("DATA").asDate().value_or(DateTime{});
  const double chave = lote("SEQUENCIAL_REMESSA").asDouble();
  return SubstituiVariaveisNome(prefixo, data, chave) + "." +
         (tela_.Q_Banco["IGNORAR_EXTENSAO_REMESSA"].asInt() != 0 ? SubstituiVariaveisNome(extensao, data, chave)
                                                            : extensao);
}

std::string GeracaoRemessa::DiretorioRemessaConta() {
  return db_
      .scalar("SELECT DIRETORIO_REMESSA_CONTA FROM orvex_fin.conta_corrente WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQ",
              {{"SEQ", lote("SEQUENCIAL_CONTA_CORRENTE")}})
      .asString();
}

std::string GeracaoRemessa::MontaCaminhoArquivo(const std::string& diretorio, const std::string& nome) {
  if (!isFolder(diretorio)) return {};
  const char last = diretorio.back();
  return diretorio + (last == '/' || last == '\\' ? "" : "/") + nome;
}

bool GeracaoRemessa::escolheArquivo(bool& semDiretorioConta) {
  const std::string proposto = NomeArquivoProposto();
  const std::string diretorio = DiretorioRemessaConta();
  semDiretorioConta = diretorio.empty();
  if (!semDiretorioConta) {
    TF_ArquivoRemessaDetalheArquivo tela(diretorio, proposto);
    const bool confirmado = ui_.runModal(tela) && tela.modalResult == ModalResult::ok;
    tela_.nome_arquivo = MontaCaminhoArquivo(diretorio, tela.fNomeArquivo);
    return confirmado;
  }
  SaveRequest pedido;
  pedido.title = "Salvar Arquivo de Remessa";
  pedido.defaultName = proposto;
  pedido.folder = tela_.Q_Parametros.empty() ? std::string() : tela_.Q_Parametros["DIRETORIO_REMESSA"].asString();
  const auto escolhido = ui_.chooseSaveFile(pedido);
  if (!escolhido) return false;
  tela_.nome_arquivo = *escolhido;
  return true;
}

// ---- Producing ------------------------------------------------------------------

void GeracaoRemessa::AbreLinhasRemessa() {
  using Fonte = ArquivoRemessaDetalhe::FonteRemessa;
  const long long banco = lote("CODIGO_BANCO").asInt();
  const double chave = lote("SEQUENCIAL_REMESSA").asDouble();
  // The older row sets serve the Itau writer of the CNAB 240 choice and the
  // Real writer; every other bank's writer reads the unified rows.
  tela_.fonteRemessa = banco == 341 && tela_.rgLayout == 0 ? Fonte::itau : banco == 356 ? Fonte::real : Fonte::cnab400;
  // Every row set is read afresh for this batch, or emptied: no writer may
  // read the rows of a batch shown earlier on the same screen. The unified
  // rows are read whatever the bank, since the homologation check reads them.
  tela_.qryRemessaCNAB400 = writers::qryRemessaCNAB400(db_, banco, chave);
  tela_.Q_ArquivoItau = tela_.fonteRemessa == Fonte::itau ? writers::Q_ArquivoItau(db_, chave) : Dataset();
  tela_.Q_ArquivoReal = tela_.fonteRemessa == Fonte::real ? writers::Q_ArquivoReal(db_, chave) : Dataset();
}

void GeracaoRemessa::GeraArquivoRotinaBanco(const std::function<void()>& antesDoBanco) {
  const Dataset& banco = tela_.Q_Banco;
  const std::string nome = banco.empty() ? std::string() : trim(banco["REMESSA_COBRANCA_ELETRONICA"].asString());
  const RegisteredExport* rotina = nome.empty() ? nullptr : findExport(nome);
  if (!rotina || rotina->kind != ExportKind::writer) {
    // No writer to run: nothing is recorded (the batch was not generated).
    ui_.message(MessageKind::erro, msg::kNaoGerado);
    throw Abort{};
  }
  writer_ = writers::WriterContext{};
  // The writer writes the pending file; it takes its name once the batch
  // is recorded (arquivo_pendente.hpp).
  writer_.nome_arquivo = caminhoPendente(tela_.nome_arquivo, lote("SEQUENCIAL_REMESSA").asDouble());
  writer_.qryRemessaCNAB400 = &tela_.qryRemessaCNAB400;
  writer_.Q_ArquivoItau = &tela_.Q_ArquivoItau;
  writer_.Q_ArquivoReal = &tela_.Q_ArquivoReal;
  writer_.rgLayout = tela_.rgLayout;
  writer_.Q_Banco = &tela_.Q_Banco;
  writer_.Q_Parametros = &tela_.Q_Parametros;
  // The hook names the caller's work: it goes with this call.
  writer_.beforeDatabaseOrUser = antesDoBanco;
  struct Esquece {
    writers::WriterContext& w;
    ~Esquece() { w.beforeDatabaseOrUser = nullptr; }
  } esquece{writer_};
  auto conexao = [this]() -> Db& {
    writer_.waitBeforeDatabaseOrUser();
    return db_;
  };
  writer_.Q_BradescoRegistro7 = [conexao](const std::string& cnpj) { return writers::qBradescoRegistro7(conexao(), cnpj); };
  writer_.MensagemBoleto = [conexao](long long codigoBanco, double chaveTitulo, double abatimento) {
    return writers::mensagemBoleto(conexao(), codigoBanco, chaveTitulo, abatimento);
  };
  writer_.Q_MensagemBoleto = [conexao](double titulo) { return writers::qMensagemBoleto(conexao(), titulo); };
  writer_.ui = &ui_;
  writers::WriterContext* contexto = &writer_;
  rotina->entry(&contexto);  // a refusal shows its message and ends with Abort
  tela_.registrosArquivo = writer_.registros;
}

void GeracaoRemessa::GeraArquivoCobreBemX() {
  // The CobreBemX component is a Windows COM program this platform does not
  // have: the route is reported as failed, with the reason, and nothing is
  // recorded.
  ui_.message(MessageKind::erro, msg::kCobreBemXIndisponivel);
  throw Abort{};
}

void GeracaoRemessa::grava(bool semDiretorioConta) {
  // The list's batch row, saved by the list's own rules.
  forms::ClientDataset& remessa = tela_.remessa();
  if (!remessa.editing()) remessa.edit();
  remessa.set("NOME_ARQUIVO", tela_.nome_arquivo);
  remessa.set("USUARIO", globalLibrary().usuarioBanco());
  remessa.set("DATA_ENVIO", DateTime::now().dateOnly());
  remessa.postApply();
  if (tela_.lista.control.AfterChange) tela_.lista.control.AfterChange();
  if (semDiretorioConta) {
    const std::string pasta = folderPart(tela_.nome_arquivo);
    db_.exec("UPDATE /*PRG# 7572*/ ORVEX_FIN.PARAMETROS SET DIRETORIO_REMESSA = :DIRETORIO WHERE CODIGO_EMPRESA = :EMPRESA",
             {{"DIRETORIO", pasta}, {"EMPRESA", lote("CODIGO_EMPRESA")}});
    db_.exec("UPDATE orvex_fin.conta_corrente SET DIRETORIO_REMESSA_CONTA = :DIRETORIO "
             "WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQ_CONTA",
             {{"DIRETORIO", pasta}, {"SEQ_CONTA", lote("SEQUENCIAL_CONTA_CORRENTE")}});
  }
}

void GeracaoRemessa::AtualizaTipoRemessaTitulos() {
  const Value tipo = db_.scalar(
      "SELECT TIPO_REMESSA FROM orvex_fin.conta_corrente WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQ",
      {{"SEQ", lote("SEQUENCIAL_CONTA_CORRENTE").asInt()}});
  // The titles of the loaded instruction rows, each once, a thousand per
  // statement, each statement inside the replication mode as the ERP
  // requires. The keys are written into the statement as integers (they
  // are the titles' own numeric keys, so no text reaches the SQL): a list
  // of hundreds of named parameters costs the engine a search per name.
  const Dataset& instrucoes = tela_.Q_InstrucaoTitulo;
  // Sorted and without repeats, as a set would hold them, without a node per title.
  std::vector<long long> titulos;
  if (!instrucoes.empty()) {
    const std::size_t coluna = instrucoes.fieldIndex("SEQUENCIAL_TITULO_RECEBER");
    titulos.reserve(instrucoes.size());
    for (std::size_t i = 0; i < instrucoes.size(); ++i) titulos.push_back(instrucoes.row(i)[coluna].asInt());
    std::sort(titulos.begin(), titulos.end());
    titulos.erase(std::unique(titulos.begin(), titulos.end()), titulos.end());
  }
  constexpr std::size_t kLote = 1000;
  Transaction tx(db_);
  for (auto inicio = titulos.begin(); inicio != titulos.end();) {
    std::string sql = "UPDATE orvex_fin.titulo_receber SET TIPO_REMESSA = :TIPO WHERE SEQUENCIAL_TITULO_RECEBER IN (";
    std::size_t n = 0;
    for (; inicio != titulos.end() && n < kLote; ++inicio, ++n) {
      if (n > 0) sql += ", ";
      sql += std::to_string(*inicio);
    }
    db_.exec("SELECT \"orvex.pkg_rpl.enable_replication_mode\"()");
    db_.exec(sql + ")", {{"TIPO", tipo}});
    db_.exec("SELECT \"orvex.pkg_rpl.disable_replication_mode\"()");
  }
  tx.commit();
}

void GeracaoRemessa::b_Enviar() {
  tela_.registrosArquivo = 0;
  tela_.arquivoGerado = false;
  // The row set's memory is made ready beside the checks, which leave the
  // other core idle; what it does not take (all of it, for an online batch)
  // is given back on the way out.
  const CellMemoryAhead memoria(writers::qryRemessaCNAB400Bytes(tela_.Q_InstrucaoTitulo.size()));
  // 1. Checks.
  if (!VerificaInstrucoesDePara() || !VerificaEspecieHomologada()) throw Abort{};
  // 2, 3. The waiting label; the bank and company parameters of the batch.
  tela_.LBL_AvisoRemessa = msg::kAguarde;
  tela_.abrirQ_Parametros(tela_.lista.empresa);
  tela_.abrirQ_Banco(lote("CODIGO_BANCO").asDouble(), lote("SEQUENCIAL_CONTA_CORRENTE").asDouble());
  // 4. Online accounts: the batch goes to the boleto web service, which
  // records its own outcome in the batch; no path is chosen, so the place
  // check and the file recording do not apply.
  const std::string tipo = tela_.TipoRemessaConta();
  if (tipo == "PM" || tipo == "PA") {
    tela_.recarregarInstrucoes();
    if (!envioOnline()) {
      ui_.message(MessageKind::erro, msg::kEnvioOnlineIndisponivel);
      throw Abort{};
    }
    envioOnline()(ui_, tela_.Q_InstrucaoTitulo, lote("SEQUENCIAL_REMESSA").asInt(), lote("CODIGO_EMPRESA").asInt(),
                  tipo == "PA");
    tela_.AtualizaMensagensRemessa();
    if (!tela_.lista.Main.editing()) tela_.lista.Main.refresh();
    tela_.LBL_AvisoRemessa.clear();
    tela_.b_EnviarHabilitado = !tela_.gerada();
    tela_.b_cancelaHabilitado = tela_.gerada();
    AtualizaTipoRemessaTitulos();
    return;
  }
  // 5 to 7.
  AbreLinhasRemessa();
  bool semDiretorioConta = false;
  const bool confirmado = escolheArquivo(semDiretorioConta);
  if (tela_.nome_arquivo.empty()) {
    ui_.message(MessageKind::alerta, msg::kDiretorioInvalido);
    throw Abort{};
  }
  // 8. From here to the recording, one generation of the batch at a time,
  // and one unit: the file takes its name only once the batch and its
  // titles are recorded.
  if (confirmado) {
    const double chave = lote("SEQUENCIAL_REMESSA").asDouble();
    std::optional<TravaRemessa> trava;
    try {
      trava.emplace(db_, chave);
    } catch (const RemessaOcupada&) {
      ui_.message(MessageKind::alerta, msg::kRemessaOcupada);
      throw Abort{};
    }
    if (!trava->existe) {
      ui_.message(MessageKind::alerta, msg::kRemessaExcluida);
      throw Abort{};
    }
    if (trava->gerada) {
      ui_.message(MessageKind::alerta, std::string(msg::kRemessaJaGerada) + trava->nomeArquivo);
      throw Abort{};
    }
    pausaComTrava();
    // What an interrupted generation of this batch left in the folder can
    // only be stale now: the batch is not recorded and its lock is ours.
    resolveRestos({folderPart(tela_.nome_arquivo)}, chave, false, {});
    const Dataset& linhas = tela_.Q_Remessa();
    if (!linhas.empty() && linhas.at(0, "UTILIZA_COBREBEMX").asDouble() != 0) {
      GeraArquivoCobreBemX();
      AtualizaTipoRemessaTitulos();
    } else {
      ValidacaoHomologacaoRemessa homologacao(db_, ui_);
      homologacao.VerificaHomologacao(tela_.qryRemessaCNAB400, tela_.Q_Banco);
      if (homologacao.ExisteDivergencia()) {
        // The divergence rows stay for the report; nothing else was done.
        trava->commit();
        TF_Rel_DivergenciaHomologacaoRemessa relatorio(db_);
        ui_.message(MessageKind::erro, msg::kChaveInvalida);
        relatorio.Pr_ImprimeDivergenciaHomologacao();
        throw Abort{};
      }
      // The titles' remittance type is recorded beside the writer, which
      // reaches the database and the user only once that is done. An error
      // of the writer comes first, and the batch's lock undoes both.
      SideTask tipos([this] { AtualizaTipoRemessaTitulos(); });
      GeraArquivoRotinaBanco([&tipos] { tipos.join(); });
      tipos.wait();
    }
    etapa("arquivo");
    grava(semDiretorioConta);
    etapa("gravacao");
    trava->commit();
    etapa("confirmacao");
    const std::string pendente = caminhoPendente(tela_.nome_arquivo, chave);
    if (!concluiArquivo(pendente, tela_.nome_arquivo)) {
      // Another session's look at the batch completed it in between.
      struct stat st {};
      if (::stat(tela_.nome_arquivo.c_str(), &st) != 0)
        throw std::runtime_error("O arquivo de remessa " + pendente + " desapareceu antes de receber seu nome.");
    }
    ui_.message(MessageKind::informacao, msg::kConcluido);
    tela_.arquivoGerado = true;
    tela_.modalResult = ModalResult::ok;  // the detail screen closes
  }
  // 9, 10.
  tela_.LBL_AvisoRemessa.clear();
  tela_.b_EnviarHabilitado = !tela_.gerada();
  tela_.b_cancelaHabilitado = tela_.gerada();
  // A confirmed generation updated the titles with its recording.
  if (!confirmado) AtualizaTipoRemessaTitulos();
}

}  // namespace cobranca::remessa
