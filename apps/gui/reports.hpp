#pragma once
// The printed reports: the batch report of the batch list and the
// divergence report of a refused homologation key, laid out for A4 with
// company, account, batch, totals and page numbers, shown in a preview
// ("Visualização") and exported to PDF.
#include <QString>
#include <QWidget>

#include "remessa/arquivo_remessa.hpp"
#include "remessa/homologacao_telas.hpp"

namespace cobranca::desktop {

// The batch report of one batch: preview, print and PDF.
void mostrarRelatorioRemessa(remessa::ArquivoRemessa& lista, double sequencialRemessa, QWidget* dono);

}  // namespace cobranca::desktop
