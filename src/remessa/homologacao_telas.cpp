/*
 * Fills a window's rows from the database, then hands the window to the UI port to run modally.
 */
#include "remessa/homologacao_telas.hpp"

#include "forms/ui.hpp"
#include "remessa/homologacao.hpp"
#include "session/global_library.hpp"

namespace cobranca::remessa {

TF_RelacaoFalhas::TF_RelacaoFalhas(Db& db, long long sequencialRemessa)
    : falhas(relacaoFalhas(db, static_cast<double>(sequencialRemessa))) {}

void MostraErros(Db& db, long long sequencialRemessa) {
  TF_RelacaoFalhas tela(db, sequencialRemessa);
  ui().runModal(tela);
}

void TF_Rel_DivergenciaHomologacaoRemessa::Pr_ImprimeDivergenciaHomologacao() {
  // Rows and footer user are both set before runModal(), so the preview opens on complete data.
  Q_DivergenciaHomologacaoBoleto = divergenciasHomologacao(db_);
  usuario = globalLibrary().usuarioBanco();
  ui().runModal(*this);
}

}  // namespace cobranca::remessa
