#pragma once
// A printed list report as a clerk files it: a header with the title and
// the report's facts (company, bank, account, batch), column headings, one
// line per row (long texts wrap), the totals, and a footer with the
// system's name, the user, the printing moment and the page number on every
// page. The same pages go to the preview, the printer and PDF.
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <vector>

namespace cobranca::desktop {

struct ColunaRelatorio {
  QString titulo;
  double largura = 1;  // share of the line's width
  bool direita = false;
};

struct Relatorio {
  QString documento;  // the document's name (print queue, PDF title)
  QString titulo;
  std::vector<std::pair<QString, QString>> cabecalho;  // "Empresa:" -> name ...
  std::vector<ColunaRelatorio> colunas;
  std::vector<QStringList> linhas;
  std::vector<QStringList> totais;  // lines under the detail, in the columns
  QString rodapeSistema;            // the system's name in the footer
  QString usuario;
  QString emissao;                  // printing date and time, as the report writes it
  bool paginaDeTotal = false;       // "Pag.: n" or "n/N"
};

// Pages the report takes in an area of a device, and one page drawn
// (0-based).
int contarPaginas(const Relatorio& r, const QPaintDevice& device, const QRect& area);
void desenharPagina(const Relatorio& r, QPainter& p, const QRect& area, int pagina, int totalPaginas);
// The report as an A4 PDF file; false when the file cannot be written.
bool exportarPdf(const Relatorio& r, const QString& caminho);
// The report to a printer the clerk chooses.
void imprimir(const Relatorio& r, QWidget* dono);

// "Visualização": the preview of a report, with page navigation, zoom,
// printing and export to PDF.
class PreviewDialog : public QDialog {
 public:
  PreviewDialog(Relatorio relatorio, QWidget* parent);
  int paginas() const { return paginas_; }
  int pagina() const { return pagina_; }
  void irPara(int pagina);  // 0-based
  const Relatorio& relatorio() const { return r_; }

 private:
  void mostrar();
  Relatorio r_;
  int paginas_ = 1;
  int pagina_ = 0;
  double zoom_ = 0;  // 0: page width, -1: whole page, else a factor
  QLabel* folha_;
  QSpinBox* campoPagina_;
  QLabel* status_;
};

}  // namespace cobranca::desktop
