/*
 * Takes a bank return file through two separate steps: importar reads it into a TelaRetorno in
 * memory, and gravar stores those rows in the database. The flags importado and gravado link the
 * steps: gravar needs the first set and the second clear, and a new reading resets both. A refusal
 * is thrown as Abort, so callers must be ready to catch it.
 */
#include "return_import.hpp"

#include <filesystem>

#include "forms/ui.hpp"
#include "readers/readers.hpp"
#include "readers/return_services.hpp"

namespace cobranca::desktop {

Dataset ImportacaoRetorno::contas() {
  Dataset q = g_.db().query(
      "SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA, C.NOME_CONTA_CORRENTE, A.CODIGO_BANCO "
      "FROM orvex_fin.conta_corrente C JOIN orvex_fin.agencia A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
      "WHERE C.ATIVA = 'S' AND (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN "
      "(SELECT F.CODIGO_EMPRESA FROM orvex_fis.filial F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA)) "
      "ORDER BY A.CODIGO_BANCO, C.NUMERO_CONTA",
      {{"EMPRESA", g_.empresaAtual()}});
  Dataset out({"SEQUENCIAL_CONTA_CORRENTE", "TEXTO", "CODIGO_BANCO"});
  for (std::size_t i = 0; i < q.size(); ++i)
    out.appendRow({q.at(i, "SEQUENCIAL_CONTA_CORRENTE"),
                   q.at(i, "CODIGO_BANCO").display() + " - " + q.at(i, "NUMERO_CONTA").asString() + " - " +
                       q.at(i, "NOME_CONTA_CORRENTE").asString(),
                   q.at(i, "CODIGO_BANCO")});
  return out;
}

void ImportacaoRetorno::importar() {
  // The checks come before any change of state, so a missing choice leaves an earlier import as it
  // was.
  const readers::ReaderDef* def = leitor.empty() ? nullptr : readers::findReader(leitor);
  if (!def) {
    ui().message(MessageKind::alerta, kEscolhaLeitor);
    throw Abort{};
  }
  if (arquivo.find_first_not_of(' ') == std::string::npos) {
    ui().message(MessageKind::alerta, kEscolhaArquivo);
    throw Abort{};
  }
  std::error_code ec;
  // With an error_code, a path that cannot be examined gives false instead of an exception.
  if (!std::filesystem::is_regular_file(arquivo, ec)) {
    ui().message(MessageKind::erro, kArquivoNaoEncontrado + arquivo);
    throw Abort{};
  }
  // A fresh screen for every import: rows of an earlier file never mix in.
  tela_ = std::make_unique<TelaRetorno>();
  auto& tela = *tela_;
  tela.aoProgredir = aoProgredir;
  tela.file = arquivo;
  tela.layoutIndex = layout;
  tela.account = conta;
  // The chosen bank comes first, then the one in the reader's definition, else 0.
  tela.bank = banco > 0 ? banco : (def->nameBank > 0 ? def->nameBank : 0);
  // Without an account the batch has none, and the file-name check does not run.
  tela.currentBatch = {tela.bank, conta};
  // Cleared before reading, so an exception leaves nothing that gravar would accept.
  importado = gravado = false;
  gravacao = {};
  relatorio = readers::importWithDatabase(*def, tela, g_);
  importado = !relatorio.refused;
  // The report is already kept at this point, so resumo can still give its summary.
  if (relatorio.refused) throw Abort{};
}

void ImportacaoRetorno::gravar() {
  if (!importado) {
    ui().message(MessageKind::alerta, kNadaAGravar);
    throw Abort{};
  }
  if (gravado) {
    ui().message(MessageKind::alerta, kJaGravado);
    throw Abort{};
  }
  auto& tela = *tela_;
  Transaction tx(g_.db());
  readers::StoredBatch s = readers::openReturnBatch(g_, tela.currentBatch, tela.file);
  tela.log = s.log;
  readers::storeReturnRows(g_.db(), tela, s);
  tx.commit();
  // Set only after the commit: a failure before it leaves the import open for another attempt.
  gravacao = s;
  gravado = true;
}

std::vector<std::string> ImportacaoRetorno::resumo() const {
  std::vector<std::string> linhas = relatorio.summary();
  if (gravado)
    linhas.push_back("Gravado no retorno " + Value(gravacao.retorno).display() + ": " + std::to_string(gravacao.rows) +
                     " linha(s), " + std::to_string(gravacao.errors) + " erro(s).");
  return linhas;
}

}  // namespace cobranca::desktop
