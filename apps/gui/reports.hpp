#pragma once
// The two printed reports of the remittance screens, built from their
// screen models' rows: the batch report of the batch list ("Remessa
// Bancária") and the divergence report of a refused homologation key.
#include <QWidget>

#include "remessa/arquivo_remessa.hpp"
#include "remessa/homologacao_telas.hpp"
#include "report.hpp"

namespace cobranca::desktop {

// The batch report of one batch of the list's account.
Relatorio relatorioRemessa(remessa::ArquivoRemessa& lista, double sequencialRemessa);
// The divergence report of the rows the homologation screen read.
Relatorio relatorioDivergencia(const remessa::TF_Rel_DivergenciaHomologacaoRemessa& tela);

// Each in its preview ("Visualização"), modal.
void mostrarRelatorioRemessa(remessa::ArquivoRemessa& lista, double sequencialRemessa, QWidget* dono);
void mostrarRelatorioDivergencia(const remessa::TF_Rel_DivergenciaHomologacaoRemessa& tela, QWidget* dono);

}  // namespace cobranca::desktop
