#include "reports.hpp"

#include "rows_dialog.hpp"

namespace cobranca::desktop {

void mostrarRelatorioRemessa(remessa::ArquivoRemessa& lista, double sequencialRemessa, QWidget* dono) {
  Dataset linhas = lista.relatorioRemessa(sequencialRemessa);
  RowsDialog v("Relatório de Remessa", linhas, {}, dono);
  v.exec();
}

}  // namespace cobranca::desktop
