#include "remessa/geracao.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "boundary/registry.hpp"
#include "remessa/arquivo_detalhe_arquivo.hpp"
#include "remessa/homologacao.hpp"
#include "session/global_library.hpp"
#include "writers/remessa_rows.hpp"

namespace cobranca::remessa {
namespace {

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

std::string folderPart(const std::string& path) {
  const auto p = path.find_last_of("/\\");
  return p == std::string::npos ? std::string(".") : p == 0 ? std::string("/") : path.substr(0, p);
}

// Batch identifiers for file names. N4 is the batch number with at least
// four digits (bank 707: without leading zeros); A is the account's yearly
// numbering flag. The list's bank-code parameter is bound to the batch's
// own bank here, so that the identifier follows the bank's rule.
std::string numeroN4(long long numero, long long banco) {
  std::string n = std::to_string(numero);
  if (banco != 707 && n.size() < 4) n.insert(0, 4 - n.size(), '0');
  return n;
}

std::string mesSicredi(int mes) { return mes <= 9 ? std::to_string(mes) : mes == 10 ? "O" : mes == 11 ? "N" : "D"; }

}  // namespace

// ---- Loading ----------------------------------------------------------------

void GeracaoRemessa::load(double sequencialRemessa) {
  lote = db_.query(
      "SELECT r.SEQUENCIAL_REMESSA, r.DATA, r.CODIGO_BANCO, r.SEQUENCIAL_CONTA_CORRENTE, r.NOME_ARQUIVO, "
      "r.CODIGO_EMPRESA, r.NUMERO_REMESSA, r.USUARIO, r.DATA_ENVIO, cc.NUMERACAO_REMESSA_ANUAL, cc.LAYOUT_REMESSA "
      "FROM orvex_fin.remessa r LEFT JOIN orvex_fin.conta_corrente cc "
      "ON cc.SEQUENCIAL_CONTA_CORRENTE = r.SEQUENCIAL_CONTA_CORRENTE WHERE r.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA",
      {{"SEQUENCIAL_REMESSA", sequencialRemessa}});
  if (lote.empty()) throw std::runtime_error("Remessa " + Value(sequencialRemessa).display() + " não encontrada.");
  const auto data = lote["DATA"].asDate().value_or(DateTime{});
  const long long banco = lote["CODIGO_BANCO"].asInt();
  const bool anual = lote["NUMERACAO_REMESSA_ANUAL"].asInt() != 0;
  const std::string n4 = numeroN4(lote["NUMERO_REMESSA"].asInt(), banco);
  const std::string ddmm = two(data.day) + two(data.month);
  std::string identificador;
  if (banco == 348) identificador = ddmm;
  else if (banco == 623) identificador = ddmm + ".REM";
  else if (!anual && banco != 748) identificador = ddmm + n4;
  else if (!anual) identificador = mesSicredi(data.month) + two(data.day);
  else identificador = n4;
  lote.addField("IDENTIFICADOR_REMESSA");
  lote.addField("IDENTIFICADOR_REMESSA_SEM_EXT");
  lote.edit();
  lote.set("IDENTIFICADOR_REMESSA", identificador);
  lote.set("IDENTIFICADOR_REMESSA_SEM_EXT", anual ? n4 : two(data.day) + n4);
  lote.post();
  rgLayout = lote["LAYOUT_REMESSA"].isNull() ? 1 : static_cast<int>(lote["LAYOUT_REMESSA"].asInt());

  instrucoes = db_.query(
      "SELECT it.SEQUENCIAL_INSTRUCAO_RECEBER, it.SEQUENCIAL_REMESSA, it.CODIGO_INSTRUCAO_COBRANCA, "
      "it.SEQUENCIAL_TITULO_RECEBER, it.COMPLEMENTO, t.NUMERO_TITULO, t.HOMOLOGACAO, t.ID_ESPECIE_COBRANCA, "
      "ic.DESCRICAO, CASE WHEN r.DATA_ENVIO IS NULL THEN 'Não Envio  ' ELSE 'Enviado' END AS SITUACAO "
      "FROM orvex_fin.instrucao_titulo it "
      "JOIN orvex_fin.remessa r ON r.SEQUENCIAL_REMESSA = it.SEQUENCIAL_REMESSA "
      "JOIN orvex_fin.titulo_receber t ON t.SEQUENCIAL_TITULO_RECEBER = it.SEQUENCIAL_TITULO_RECEBER "
      "JOIN orvex_fin.instrucao_cobranca ic ON ic.CODIGO_INSTRUCAO_COBRANCA = it.CODIGO_INSTRUCAO_COBRANCA "
      "WHERE it.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA AND COALESCE(t.SITUACAO_APROVACAO, 'A') IN ('A', '') "
      "AND (COALESCE((SELECT MAX(APROVACAO_PAGAMENTO) FROM orvex.config_orvex), 0) <> 1 "
      "     OR it.SITUACAO_APROVACAO = 'A') "
      "ORDER BY it.SEQUENCIAL_INSTRUCAO_RECEBER",
      {{"SEQUENCIAL_REMESSA", sequencialRemessa}});

  // The account's value wins over the bank's when it is present after trimming.
  auto pick = [](const char* c) {
    return std::string("CASE WHEN TRIM(COALESCE(CAST(cc.") + c + " AS VARCHAR(400)), '')) <> '' THEN cc." + c +
           " ELSE b." + c + " END AS " + c;
  };
  std::string sql = "SELECT /*PRG# 7571*/ b.CODIGO_BANCO, b.NOME, "
                    "UPPER(COALESCE(NULLIF(TRIM(COALESCE(cc.LAYOUT_ARQUIVO_REMESSA, b.LAYOUT_ARQUIVO_REMESSA)), ''), "
                    "'CNAB400')) AS LAYOUT_ARQUIVO_REMESSA, "
                    "CASE WHEN TRIM(COALESCE(cc.PREFIXO_REMESSA_SEM_PONTO, '')) <> '' THEN cc.PREFIXO_REMESSA_SEM_PONTO "
                    "ELSE TRIM(REPLACE(COALESCE(b.PREFIXO_REMESSA, ''), '.', '')) END AS PREFIXO_REMESSA_SEM_PONTO, "
                    "COALESCE(cc.IGNORAR_PREFIXO_REMESSA, 0) AS IGNORAR_PREFIXO_REMESSA, "
                    "COALESCE(cc.IGNORAR_EXTENSAO_REMESSA, 0) AS IGNORAR_EXTENSAO_REMESSA, "
                    "COALESCE(cc.UTILIZA_COBREBEMX, b.UTILIZA_COBREBEMX, 0) AS UTILIZA_COBREBEMX";
  for (const char* c : {"REMESSA_COBRANCA_ELETRONICA", "PREFIXO_REMESSA", "EXTENSAO_REMESSA", "SEQ_CONTA_CREDITO",
                        "COBRANCA_CAUCIONADA", "RETORNO_DATA_BAIXA_TITULO", "DIAS_CREDITO_CAUCIONADA",
                        "RETORNO_COBRANCA_ELETRONICA", "VALIDA_PREFIXO_EXT_RETORNO", "PREFIXO_RETORNO",
                        "EXTENSAO_RETORNO"})
    sql += ", " + pick(c);
  sql +=
      " FROM orvex_fin.banco b LEFT JOIN orvex_fin.conta_corrente cc ON cc.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA "
      "WHERE b.CODIGO_BANCO = :CODIGO_BANCO";
  Q_Banco = db_.query(sql, {{"CODIGO_BANCO", banco}, {"SEQUENCIAL_CONTA", lote["SEQUENCIAL_CONTA_CORRENTE"]}});

  Q_Parametros = db_.query(
      "SELECT p.DIRETORIO_REMESSA, e.RAZAO_SOCIAL, e.CNPJ FROM orvex_fis.empresa e "
      "LEFT JOIN orvex_fin.parametros p ON p.CODIGO_EMPRESA = e.CODIGO_EMPRESA WHERE e.CODIGO_EMPRESA = :EMPRESA",
      {{"EMPRESA", lote["CODIGO_EMPRESA"]}});
}

// ---- Checks -------------------------------------------------------------------

bool GeracaoRemessa::VerificaInstrucoesDePara() {
  const Dataset sem = db_.query(
      "SELECT it.SEQUENCIAL_INSTRUCAO_RECEBER, it.CODIGO_INSTRUCAO_COBRANCA, ic.DESCRICAO "
      "FROM orvex_fin.instrucao_titulo it "
      "JOIN orvex_fin.instrucao_cobranca ic ON ic.CODIGO_INSTRUCAO_COBRANCA = it.CODIGO_INSTRUCAO_COBRANCA "
      "WHERE it.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA AND NOT EXISTS (SELECT 1 FROM orvex_fin.instrucao_banco ib "
      "WHERE ib.CODIGO_BANCO = :CODIGO_BANCO AND ib.CODIGO_INSTRUCAO_COBRANCA = it.CODIGO_INSTRUCAO_COBRANCA) "
      "ORDER BY it.CODIGO_INSTRUCAO_COBRANCA",
      {{"SEQUENCIAL_REMESSA", lote["SEQUENCIAL_REMESSA"]}, {"CODIGO_BANCO", lote["CODIGO_BANCO"]}});
  if (sem.empty()) return true;
  std::string linhas;
  std::set<long long> vistos;
  for (std::size_t i = 0; i < sem.size(); ++i) {
    const double chave = sem.at(i, "SEQUENCIAL_INSTRUCAO_RECEBER").asDouble();
    for (std::size_t k = 0; k < instrucoes.size(); ++k)
      if (instrucoes.at(k, "SEQUENCIAL_INSTRUCAO_RECEBER").asDouble() == chave) {
        instrucoes.moveTo(k);
        instrucoes.edit();
        instrucoes.set("SITUACAO", msg::kAdvertencia);
        instrucoes.post();
      }
    if (vistos.insert(sem.at(i, "CODIGO_INSTRUCAO_COBRANCA").asInt()).second)
      linhas += "\r\n" + sem.at(i, "CODIGO_INSTRUCAO_COBRANCA").display() + "-" + sem.at(i, "DESCRICAO").asString();
  }
  ui_.message(MessageKind::alerta,
              "Atenção Existem Instruções de De/Para não parametrizadas no Cadastro de Instrução de Cobrança para o "
              "Banco " +
                  lote["CODIGO_BANCO"].display() + ". Por favor verifique!" + linhas);
  return false;
}

bool GeracaoRemessa::VerificaEspecieHomologada() {
  const Dataset titulos = db_.query(
      "SELECT COALESCE(t.SEQ_CONTA_CORRESPONDENTE, t.SEQUENCIAL_CONTA_CORRENTE) AS CONTA, t.ID_ESPECIE_COBRANCA, "
      "it.SEQUENCIAL_INSTRUCAO_RECEBER, ec.DESCRICAO FROM orvex_fin.instrucao_titulo it "
      "JOIN orvex_fin.titulo_receber t ON t.SEQUENCIAL_TITULO_RECEBER = it.SEQUENCIAL_TITULO_RECEBER "
      "LEFT JOIN orvex_fin.especie_cobranca ec ON ec.ID_ESPECIE_COBRANCA = t.ID_ESPECIE_COBRANCA "
      "WHERE it.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA AND t.HOMOLOGACAO = 0 "
      "GROUP BY COALESCE(t.SEQ_CONTA_CORRESPONDENTE, t.SEQUENCIAL_CONTA_CORRENTE), t.ID_ESPECIE_COBRANCA, "
      "it.SEQUENCIAL_INSTRUCAO_RECEBER, ec.DESCRICAO ORDER BY t.ID_ESPECIE_COBRANCA",
      {{"SEQUENCIAL_REMESSA", lote["SEQUENCIAL_REMESSA"]}});
  std::string especies;
  std::set<long long> vistas;
  std::map<std::pair<double, double>, bool> homologadas;  // asked once per species and account
  auto& g = globalLibrary();
  for (std::size_t i = 0; i < titulos.size(); ++i) {
    const double especie = titulos.at(i, "ID_ESPECIE_COBRANCA").asDouble();
    const double conta = titulos.at(i, "CONTA").asDouble();
    auto found = homologadas.find({especie, conta});
    if (found == homologadas.end())
      found = homologadas.emplace(std::make_pair(especie, conta), g.existeHomologacao(especie, conta)).first;
    if (found->second) continue;
    const double chave = titulos.at(i, "SEQUENCIAL_INSTRUCAO_RECEBER").asDouble();
    for (std::size_t k = 0; k < instrucoes.size(); ++k)
      if (instrucoes.at(k, "SEQUENCIAL_INSTRUCAO_RECEBER").asDouble() == chave) {
        instrucoes.moveTo(k);
        instrucoes.edit();
        instrucoes.set("SITUACAO", msg::kAdvertencia);
        instrucoes.post();
      }
    if (vistas.insert(static_cast<long long>(especie)).second) {
      if (!especies.empty()) especies += "\r\n";
      especies += titulos.at(i, "ID_ESPECIE_COBRANCA").display() + " - " + titulos.at(i, "DESCRICAO").asString();
    }
  }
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
  const std::string anterior = lote["NOME_ARQUIVO"].asString();
  if (!trim(anterior).empty()) return fileNamePart(anterior);
  const bool ignorarPrefixo = Q_Banco["IGNORAR_PREFIXO_REMESSA"].asInt() != 0;
  const std::string prefixo = Q_Banco["PREFIXO_REMESSA"].asString();
  const std::string extensao = Q_Banco["EXTENSAO_REMESSA"].asString();
  const std::string semPonto = Q_Banco["PREFIXO_REMESSA_SEM_PONTO"].asString();
  const std::string id = lote["IDENTIFICADOR_REMESSA"].asString();
  const std::string idSemExt = lote["IDENTIFICADOR_REMESSA_SEM_EXT"].asString();
  if (!ignorarPrefixo && !trim(extensao).empty()) return prefixo + id + "." + extensao;
  if (!ignorarPrefixo && !semPonto.empty()) return semPonto + "." + idSemExt;
  if (!ignorarPrefixo) return id + "." + idSemExt;
  const DateTime data = lote["DATA"].asDate().value_or(DateTime{});
  const double chave = lote["SEQUENCIAL_REMESSA"].asDouble();
  return SubstituiVariaveisNome(prefixo, data, chave) + "." +
         (Q_Banco["IGNORAR_EXTENSAO_REMESSA"].asInt() != 0 ? SubstituiVariaveisNome(extensao, data, chave)
                                                            : extensao);
}

std::string GeracaoRemessa::DiretorioRemessaConta() {
  return db_
      .scalar("SELECT DIRETORIO_REMESSA_CONTA FROM orvex_fin.conta_corrente WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQ",
              {{"SEQ", lote["SEQUENCIAL_CONTA_CORRENTE"]}})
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
    nome_arquivo = MontaCaminhoArquivo(diretorio, tela.fNomeArquivo);
    return confirmado;
  }
  SaveRequest pedido;
  pedido.title = "Salvar Arquivo de Remessa";
  pedido.defaultName = proposto;
  pedido.folder = Q_Parametros.empty() ? std::string() : Q_Parametros["DIRETORIO_REMESSA"].asString();
  const auto escolhido = ui_.chooseSaveFile(pedido);
  if (!escolhido) return false;
  nome_arquivo = *escolhido;
  return true;
}

// ---- Producing ------------------------------------------------------------------

void GeracaoRemessa::abreLinhasRemessa() {
  // The unified rows are read afresh for every generation, whatever the
  // bank, so that no writer can read the rows of an earlier batch.
  qryRemessaCNAB400 = writers::qryRemessaCNAB400(db_, lote["CODIGO_BANCO"].asInt(),
                                                 lote["SEQUENCIAL_REMESSA"].asDouble());
}

void GeracaoRemessa::GeraArquivoRotinaBanco() {
  const std::string nome = Q_Banco.empty() ? std::string() : trim(Q_Banco["REMESSA_COBRANCA_ELETRONICA"].asString());
  const RegisteredExport* rotina = nome.empty() ? nullptr : findExport(nome);
  if (!rotina || rotina->kind != ExportKind::writer) {
    // No writer to run: nothing is recorded (the batch was not generated).
    ui_.message(MessageKind::erro, msg::kNaoGerado);
    throw Abort{};
  }
  writer_ = writers::WriterContext{};
  writer_.nome_arquivo = nome_arquivo;
  writer_.qryRemessaCNAB400 = &qryRemessaCNAB400;
  writer_.rgLayout = rgLayout;
  writer_.Q_Banco = &Q_Banco;
  writer_.Q_Parametros = &Q_Parametros;
  writer_.Q_BradescoRegistro7 = [this](const std::string& cnpj) { return writers::qBradescoRegistro7(db_, cnpj); };
  writer_.ui = &ui_;
  writers::WriterContext* tela = &writer_;
  rotina->entry(&tela);  // a refusal shows its message and ends with Abort
  registros = writer_.registros;
  ui_.message(MessageKind::informacao, msg::kConcluido);
}

void GeracaoRemessa::GeraArquivoCobreBemX() {
  // The CobreBemX component is a Windows COM program this platform does not
  // have: the route is reported as failed and nothing is recorded.
  ui_.message(MessageKind::erro, msg::kNaoGerado);
  throw Abort{};
}

void GeracaoRemessa::grava(bool semDiretorioConta) {
  lote.edit();
  lote.set("NOME_ARQUIVO", nome_arquivo);
  lote.set("USUARIO", globalLibrary().usuarioBanco());
  lote.set("DATA_ENVIO", DateTime::now().dateOnly());
  lote.post();
  if (gravaLote) {
    gravaLote(lote);
  } else {
    db_.exec(
        "UPDATE orvex_fin.remessa SET NOME_ARQUIVO = :NOME_ARQUIVO, USUARIO = :USUARIO, DATA_ENVIO = :DATA_ENVIO "
        "WHERE SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA",
        {{"NOME_ARQUIVO", lote["NOME_ARQUIVO"]},
         {"USUARIO", lote["USUARIO"]},
         {"DATA_ENVIO", lote["DATA_ENVIO"]},
         {"SEQUENCIAL_REMESSA", lote["SEQUENCIAL_REMESSA"]}});
  }
  if (semDiretorioConta) {
    const std::string pasta = folderPart(nome_arquivo);
    db_.exec("UPDATE /*PRG# 7572*/ ORVEX_FIN.PARAMETROS SET DIRETORIO_REMESSA = :DIRETORIO WHERE CODIGO_EMPRESA = :EMPRESA",
             {{"DIRETORIO", pasta}, {"EMPRESA", lote["CODIGO_EMPRESA"]}});
    db_.exec("UPDATE orvex_fin.conta_corrente SET DIRETORIO_REMESSA_CONTA = :DIRETORIO "
             "WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQ_CONTA",
             {{"DIRETORIO", pasta}, {"SEQ_CONTA", lote["SEQUENCIAL_CONTA_CORRENTE"]}});
  }
}

void GeracaoRemessa::AtualizaTipoRemessaTitulos() {
  const Value tipo = db_.scalar(
      "SELECT TIPO_REMESSA FROM orvex_fin.conta_corrente WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQ",
      {{"SEQ", lote["SEQUENCIAL_CONTA_CORRENTE"].asInt()}});
  // The titles of the loaded instruction rows, a few hundred per statement,
  // each statement inside the replication mode as the ERP requires.
  constexpr std::size_t kLote = 500;
  Transaction tx(db_);
  for (std::size_t inicio = 0; inicio < instrucoes.size(); inicio += kLote) {
    const std::size_t fim = std::min(instrucoes.size(), inicio + kLote);
    std::string sql = "UPDATE orvex_fin.titulo_receber SET TIPO_REMESSA = :TIPO WHERE SEQUENCIAL_TITULO_RECEBER IN (";
    Params params{{"TIPO", tipo}};
    for (std::size_t i = inicio; i < fim; ++i) {
      const std::string nome = "T" + std::to_string(i - inicio);
      sql += (i > inicio ? ", :" : ":") + nome;
      params.push_back({nome, instrucoes.at(i, "SEQUENCIAL_TITULO_RECEBER").asDouble()});
    }
    db_.exec("SELECT \"orvex.pkg_rpl.enable_replication_mode\"()");
    db_.exec(sql + ")", params);
    db_.exec("SELECT \"orvex.pkg_rpl.disable_replication_mode\"()");
  }
  tx.commit();
}

void GeracaoRemessa::b_Enviar() {
  registros = 0;
  gerado = false;
  if (!VerificaInstrucoesDePara() || !VerificaEspecieHomologada()) throw Abort{};

  const std::string tipo = db_.scalar("SELECT TIPO_REMESSA FROM orvex_fin.conta_corrente "
                                      "WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQ",
                                      {{"SEQ", lote["SEQUENCIAL_CONTA_CORRENTE"].asInt()}})
                               .asString();
  if (tipo == "PM" || tipo == "PA") {
    ui_.message(MessageKind::alerta, msg::kPlugBoletoIndisponivel);
    throw Abort{};
  }

  abreLinhasRemessa();
  bool semDiretorioConta = false;
  const bool confirmado = escolheArquivo(semDiretorioConta);
  if (nome_arquivo.empty()) {
    ui_.message(MessageKind::alerta, msg::kDiretorioInvalido);
    throw Abort{};
  }

  if (confirmado) {
    if (!Q_Remessa().empty() && Q_Remessa().at(0, "UTILIZA_COBREBEMX").asDouble() != 0) {
      GeraArquivoCobreBemX();
    } else {
      ValidacaoHomologacaoRemessa homologacao(db_, ui_);
      // The divergence rows of this check are this session's until it
      // commits: another user's check neither sees nor mixes with them.
      Transaction tx(db_);
      homologacao.VerificaHomologacao(qryRemessaCNAB400, Q_Banco);
      const bool divergente = homologacao.ExisteDivergencia();
      tx.commit();
      if (divergente) {
        ui_.message(MessageKind::erro, msg::kChaveInvalida);
        if (Pr_ImprimeDivergenciaHomologacao) Pr_ImprimeDivergenciaHomologacao(divergenciasHomologacao(db_));
        throw Abort{};
      }
      GeraArquivoRotinaBanco();
    }
    grava(semDiretorioConta);
    gerado = true;
  }
  AtualizaTipoRemessaTitulos();
}

}  // namespace cobranca::remessa
