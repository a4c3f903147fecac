/*
 * Lays a Relatorio out in pages and paints them to a PDF, a printer or the preview's image. dispor
 * measures the header band, the footer and the rows, and from these decides the first line of each
 * page; contarPaginas counts those starts and desenharPagina works them out again before painting,
 * so both follow one rule. Sizes are points scaled by the device's resolution, which lets the same
 * code serve all three outputs. exportarPdf and imprimir prepare a device and hand it to
 * desenharTudo, while PreviewDialog draws one page at a time on an A4 image.
 */
#include "report.hpp"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "forms/ui.hpp"

namespace cobranca::desktop {

namespace {

// Sizes in points of 1/72 inch, scaled to the device.
struct Medidas {
  // The resolution divided by 72: at 300 dpi it is about 4.17, so 8 points become 33 pixels.
  double escala;  // device pixels per point
  int px(double pontos) const { return static_cast<int>(std::lround(pontos * escala)); }
};

// Sized in pixels so that the text follows Medidas alone; the floor of 1 is there because a pixel
// size must be above zero and a very small scale could round to it.
QFont fonte(const Medidas& m, double pontos, bool negrito = false) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(std::max(1, m.px(pontos)));
  f.setBold(negrito);
  return f;
}

// The rectangles of the columns across a width.
std::vector<QRect> colunasEm(const Relatorio& r, int esquerda, int largura, int topo, int altura) {
  // Widths are relative to the sum of the shares: 1, 1 and 2 across 400 pixels give 100, 100 and
  // 200. A sum of zero is replaced by 1 to avoid dividing by it.
  double total = 0;
  for (const auto& c : r.colunas) total += c.largura;
  std::vector<QRect> out;
  double x = esquerda;
  for (const auto& c : r.colunas) {
    const double w = largura * c.largura / (total > 0 ? total : 1);
    // x stays a double and is cut to whole pixels only here, so lost fractions do not pile up from
    // column to column.
    out.emplace_back(static_cast<int>(x), topo, static_cast<int>(w), altura);
    x += w;
  }
  return out;
}

// The measures of one report for one area and resolution, in device pixels. alturas runs parallel
// to r.linhas and alturasTotais to r.totais; inicios has one entry per page.
struct Disposicao {
  int cabecalho = 0;  // height of the header band (title, facts, headings)
  int rodape = 0;
  int espaco = 0;     // gap between cells
  std::vector<int> alturas;       // of each detail line
  std::vector<int> alturasTotais; // of each total line
  // First line of each page; the totals go on the last page.
  std::vector<std::size_t> inicios;
};

// Wraps each cell in its column less the gap, under a height too large to limit it, and lets the
// tallest cell set the row. An empty row still takes one line of text, and cells beyond the last
// column are ignored.
int alturaLinha(const QStringList& celulas, const std::vector<QRect>& cols, const QFontMetrics& fm, int espaco) {
  int h = fm.height();
  for (int i = 0; i < celulas.size() && i < static_cast<int>(cols.size()); ++i) {
    const QRect b = fm.boundingRect(QRect(0, 0, cols[static_cast<std::size_t>(i)].width() - espaco, 100000),
                                    Qt::TextWordWrap, celulas[i]);
    h = std::max(h, b.height());
  }
  return h + espaco;
}

Disposicao dispor(const Relatorio& r, const QRect& area, const Medidas& m) {
  Disposicao d;
  d.espaco = m.px(3);
  const QFontMetrics titulo(fonte(m, 14, true));
  const QFontMetrics texto(fonte(m, 8));
  const QFontMetrics negrito(fonte(m, 8, true));
  // Adds up the steps by which desenharPagina moves y from the title to the first row. A spacing
  // changed there must change here too, or the rows no longer end where the footer begins.
  d.cabecalho = titulo.height() + d.espaco * 2 + static_cast<int>(r.cabecalho.size()) * (texto.height() + d.espaco / 2) +
                d.espaco * 2 + negrito.height() + d.espaco * 2;
  d.rodape = texto.height() + d.espaco * 3;
  const auto cols = colunasEm(r, area.left(), area.width(), 0, 0);
  for (const auto& l : r.linhas) d.alturas.push_back(alturaLinha(l, cols, texto, d.espaco));
  for (const auto& l : r.totais) d.alturasTotais.push_back(alturaLinha(l, cols, negrito, d.espaco));
  // The extra gap makes room for the rule drawn above the totals.
  int totais = d.espaco;
  for (int h : d.alturasTotais) totais += h;
  // At least 1, so an area smaller than the two bands still gets one row per page.
  const int util = std::max(1, area.height() - d.cabecalho - d.rodape);
  // Page 0 exists even without rows, so the count is at least 1 and irPara has a valid range to
  // clamp to.
  d.inicios.push_back(0);
  int usado = 0;
  for (std::size_t i = 0; i < d.alturas.size(); ++i) {
    // With 100 pixels free and three rows of 40, the third would reach 120 and opens a new page,
    // giving inicios {0, 2}. The test usado > 0 keeps a row taller than the page from leaving an
    // empty page before it.
    if (usado > 0 && usado + d.alturas[i] > util) {
      d.inicios.push_back(i);
      usado = 0;
    }
    usado += d.alturas[i];
  }
  // The totals stay with the last lines when they fit, else take a page.
  if (usado + totais > util && usado > 0) d.inicios.push_back(d.alturas.size());
  return d;
}

QRect areaUtil(QPagedPaintDevice& device) {
  return device.pageLayout().paintRectPixels(device.logicalDpiX());
}

}  // namespace

int contarPaginas(const Relatorio& r, const QPaintDevice& device, const QRect& area) {
  return static_cast<int>(dispor(r, area, {device.logicalDpiY() / 72.0}).inicios.size());
}

// Redoes the layout for the painter's own device, then draws downwards with y as the running
// position. pagina must be a valid index into that layout's pages; totalPaginas decides which page
// carries the totals.
void desenharPagina(const Relatorio& r, QPainter& p, const QRect& area, int pagina, int totalPaginas) {
  const Medidas m{p.device()->logicalDpiY() / 72.0};
  const Disposicao d = dispor(r, area, m);
  const QFont fTitulo = fonte(m, 14, true), fTexto = fonte(m, 8), fNegrito = fonte(m, 8, true);
  const QFontMetrics mt(fTexto);
  int y = area.top();
  p.setPen(Qt::black);
  p.setFont(fTitulo);
  p.drawText(QRect(area.left(), y, area.width(), QFontMetrics(fTitulo).height()), Qt::AlignHCenter, r.titulo);
  y += QFontMetrics(fTitulo).height() + d.espaco * 2;
  for (const auto& [rotulo, valor] : r.cabecalho) {
    p.setFont(fNegrito);
    const int w = QFontMetrics(fNegrito).horizontalAdvance(rotulo + QLatin1Char(' '));
    // This form of drawText takes a baseline, hence the ascent. Label and value use the same one,
    // so they line up despite the two fonts.
    p.drawText(area.left(), y + mt.ascent(), rotulo);
    p.setFont(fTexto);
    p.drawText(area.left() + w, y + mt.ascent(), valor);
    y += mt.height() + d.espaco / 2;
  }
  y += d.espaco * 2;
  p.setFont(fNegrito);
  auto cols = colunasEm(r, area.left(), area.width(), y, QFontMetrics(fNegrito).height());
  for (std::size_t c = 0; c < cols.size(); ++c)
    p.drawText(cols[c].adjusted(0, 0, -d.espaco, 0), r.colunas[c].direita ? Qt::AlignRight : Qt::AlignLeft,
               r.colunas[c].titulo);
  y += QFontMetrics(fNegrito).height() + d.espaco;
  p.drawLine(area.left(), y, area.right(), y);
  y += d.espaco;

  const std::size_t de = d.inicios[static_cast<std::size_t>(pagina)];
  // End of the page's rows, exclusive. With inicios {0, 2} and three rows, page 0 takes rows 0 and
  // 1 and page 1 takes row 2.
  const std::size_t ate =
      static_cast<std::size_t>(pagina) + 1 < d.inicios.size() ? d.inicios[static_cast<std::size_t>(pagina) + 1] : r.linhas.size();
  p.setFont(fTexto);
  for (std::size_t i = de; i < ate; ++i) {
    cols = colunasEm(r, area.left(), area.width(), y, d.alturas[i]);
    // A row may have fewer cells than columns. The width is the one alturaLinha measured with, so
    // the text wraps as it was measured.
    for (std::size_t c = 0; c < cols.size() && static_cast<int>(c) < r.linhas[i].size(); ++c)
      p.drawText(cols[c].adjusted(0, 0, -d.espaco, 0),
                 Qt::TextWordWrap | (r.colunas[c].direita ? Qt::AlignRight : Qt::AlignLeft), r.linhas[i][static_cast<int>(c)]);
    y += d.alturas[i];
  }
  if (pagina == totalPaginas - 1 && !r.totais.empty()) {
    y += d.espaco / 2;
    p.drawLine(area.left(), y, area.right(), y);
    y += d.espaco / 2;
    p.setFont(fNegrito);
    for (std::size_t i = 0; i < r.totais.size(); ++i) {
      cols = colunasEm(r, area.left(), area.width(), y, d.alturasTotais[i]);
      for (std::size_t c = 0; c < cols.size() && static_cast<int>(c) < r.totais[i].size(); ++c)
        p.drawText(cols[c].adjusted(0, 0, -d.espaco, 0), r.colunas[c].direita ? Qt::AlignRight : Qt::AlignLeft,
                   r.totais[i][static_cast<int>(c)]);
      y += d.alturasTotais[i];
    }
  }

  // Footer
  p.setFont(fTexto);
  // Anchored to the bottom of the area and not to y, so a short page has its footer at the same
  // height as a full one.
  const int yr = area.bottom() - mt.height();
  p.drawLine(area.left(), yr - d.espaco, area.right(), yr - d.espaco);
  const QString pag = r.paginaDeTotal ? QStringLiteral("%1/%2").arg(pagina + 1).arg(totalPaginas)
                                      : QStringLiteral("Pag.: %1").arg(pagina + 1);
  const QRect faixa(area.left(), yr, area.width(), mt.height());
  p.drawText(faixa, Qt::AlignLeft, r.rodapeSistema + QStringLiteral("    Usuário: ") + r.usuario);
  p.drawText(faixa, Qt::AlignHCenter, QStringLiteral("Emissão: ") + r.emissao);
  p.drawText(faixa, Qt::AlignRight, pag);
}

namespace {
void desenharTudo(const Relatorio& r, QPagedPaintDevice& device) {
  QPainter p(&device);
  const QRect a = areaUtil(device);
  // The painter's origin already lies inside the margins, so the rectangle starts at 0,0; keeping
  // the offset would apply the margins twice.
  const QRect area(0, 0, a.width(), a.height());
  const int total = contarPaginas(r, device, area);
  for (int i = 0; i < total; ++i) {
    // The device starts on its first page; a call before page 0 would put a blank sheet in front.
    if (i > 0) device.newPage();
    desenharPagina(r, p, area, i, total);
  }
}
}  // namespace

bool exportarPdf(const Relatorio& r, const QString& caminho) {
  QPdfWriter pdf(caminho);
  // Page size, margins and resolution must be set before desenharTudo, which reads the area and
  // the dpi from the device to break the pages.
  if (!pdf.setPageSize(QPageSize(QPageSize::A4))) return false;
  pdf.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
  pdf.setResolution(300);
  pdf.setTitle(r.documento);
  pdf.setCreator(QStringLiteral("cobranca"));
  desenharTudo(r, pdf);
  return QFileInfo::exists(caminho);
}

void imprimir(const Relatorio& r, QWidget* dono) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setDocName(r.documento);
  QPrintDialog dialogo(&printer, dono);
  if (dialogo.exec() != QDialog::Accepted) return;
  // Laid out after the dialog closes, so the breaks follow the settings accepted there.
  desenharTudo(r, printer);
}

namespace {
// An A4 sheet at 96 dpi times the zoom, with the PDF's margins.
constexpr double kLarguraA4 = 210.0 / 25.4 * 96, kAlturaA4 = 297.0 / 25.4 * 96;
// The zoom is carried in the image's resolution, which Medidas reads back, so fonts and gaps grow
// with the paper. Factor 1 gives 793 by 1122 pixels at 3780 dots per metre, which is 96 dpi.
QImage folhaA4(double fator) {
  QImage folha(static_cast<int>(kLarguraA4 * fator), static_cast<int>(kAlturaA4 * fator), QImage::Format_RGB32);
  folha.setDotsPerMeterX(static_cast<int>(std::lround(96 * fator / 0.0254)));
  folha.setDotsPerMeterY(static_cast<int>(std::lround(96 * fator / 0.0254)));
  folha.fill(Qt::white);
  return folha;
}
QRect areaDe(const QImage& folha, double fator) {
  // At factor 1 the 12 mm margin is 45 pixels, which leaves an area of 703 by 1032.
  const int margem = static_cast<int>(12 / 25.4 * 96 * fator);
  return QRect(margem, margem, folha.width() - 2 * margem, folha.height() - 2 * margem);
}
}  // namespace

PreviewDialog::PreviewDialog(Relatorio relatorio, QWidget* parent) : QDialog(parent), r_(std::move(relatorio)) {
  setObjectName(QStringLiteral("Visualizacao"));
  setWindowTitle(QStringLiteral("Visualização"));
  setWindowState(Qt::WindowMaximized);
  auto* layout = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  auto botao = [&](const QString& texto, const char* nome, const QString& dica = {}) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QString::fromLatin1(nome));
    // Otherwise Enter in the page field could also press one of the dialog's buttons.
    b->setAutoDefault(false);
    if (!dica.isEmpty()) b->setToolTip(dica);
    barra->addWidget(b);
    return b;
  };
  auto* sair = botao(QStringLiteral("&Sair"), "B_Sair");
  auto* imprime = botao(QStringLiteral("&Imprime"), "B_Imprime", QStringLiteral("Imprimir o relatório"));
  auto* pdf = botao(QStringLiteral("Exportar &PDF"), "B_Pdf", QStringLiteral("Salvar o relatório em PDF"));
  auto* primeira = botao(QStringLiteral("|<"), "B_Primeira", QStringLiteral("Primeira página"));
  auto* anterior = botao(QStringLiteral("<"), "B_Anterior", QStringLiteral("Página anterior"));
  campoPagina_ = new QSpinBox(this);
  campoPagina_->setObjectName(QStringLiteral("pagina"));
  campoPagina_->setToolTip(QStringLiteral("Ir para a página ..."));
  barra->addWidget(campoPagina_);
  auto* proxima = botao(QStringLiteral(">"), "B_Proxima", QStringLiteral("Próxima página"));
  auto* ultima = botao(QStringLiteral(">|"), "B_Ultima", QStringLiteral("Última página"));
  auto* zoom = new QComboBox(this);
  zoom->setObjectName(QStringLiteral("zoom"));
  const std::vector<std::pair<QString, double>> zooms = {
      {QStringLiteral("Largura da Página"), 0}, {QStringLiteral("Página Inteira"), -1},
      {QStringLiteral("Tamanho Normal"), 1},    {QStringLiteral("10%"), 0.1},
      {QStringLiteral("25%"), 0.25},            {QStringLiteral("50%"), 0.5},
      {QStringLiteral("75%"), 0.75},            {QStringLiteral("100%"), 1},
      {QStringLiteral("150%"), 1.5}};
  for (const auto& [t, z] : zooms) zoom->addItem(t, z);
  barra->addWidget(zoom);
  barra->addStretch();
  layout->addLayout(barra);
  auto* rolagem = new QScrollArea(this);
  rolagem->setAlignment(Qt::AlignHCenter);
  rolagem->setBackgroundRole(QPalette::Dark);
  folha_ = new QLabel(rolagem);
  folha_->setObjectName(QStringLiteral("folha"));
  rolagem->setWidget(folha_);
  layout->addWidget(rolagem, 1);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("status"));
  layout->addWidget(status_);

  {
    // The page count on A4 at the screen's resolution.
    QImage medida(folhaA4(1.0));
    paginas_ = contarPaginas(r_, medida, areaDe(medida, 1.0));
  }
  campoPagina_->setRange(1, paginas_);
  connect(sair, &QPushButton::clicked, this, &QDialog::reject);
  connect(imprime, &QPushButton::clicked, this, [this] { imprimir(r_, this); });
  connect(pdf, &QPushButton::clicked, this, [this] {
    SaveRequest pedido;
    pedido.title = "Salvar Relatório";
    pedido.defaultName = r_.documento.toStdString() + ".pdf";
    pedido.filter = "Documentos PDF|*.pdf";
    if (auto caminho = ui().chooseSaveFile(pedido)) {
      if (!exportarPdf(r_, QString::fromStdString(*caminho)))
        ui().message(MessageKind::erro, "Não foi possível gravar " + *caminho);
    }
  });
  connect(primeira, &QPushButton::clicked, this, [this] { irPara(0); });
  connect(anterior, &QPushButton::clicked, this, [this] { irPara(pagina_ - 1); });
  connect(proxima, &QPushButton::clicked, this, [this] { irPara(pagina_ + 1); });
  connect(ultima, &QPushButton::clicked, this, [this] { irPara(paginas_ - 1); });
  connect(campoPagina_, &QSpinBox::editingFinished, this, [this] { irPara(campoPagina_->value() - 1); });
  // Connected after the items are in: adding the first one changes the index and would call
  // mostrar before the sheet and status labels exist.
  connect(zoom, &QComboBox::currentIndexChanged, this, [this, zoom](int) {
    zoom_ = zoom->currentData().toDouble();
    mostrar();
  });
  // The size is set before the first drawing because the page-width fit is computed from it.
  resize(900, 700);
  mostrar();
}

void PreviewDialog::irPara(int pagina) {
  // Clamping lets the arrow buttons pass pagina_ - 1 or pagina_ + 1 unchecked: on the first page,
  // -1 becomes 0 again.
  pagina_ = std::clamp(pagina, 0, paginas_ - 1);
  mostrar();
}

void PreviewDialog::mostrar() {
  double fator = zoom_;
  const QSize vista = size() - QSize(60, 140);
  // In a window of 900 by 700 the view is 840 by 560: page width gives 840 / 793.7, about 1.06,
  // and whole page takes the smaller of that and 560 / 1122.5, about 0.5.
  if (zoom_ == 0) fator = std::max(0.1, vista.width() / kLarguraA4);
  if (zoom_ < 0) fator = std::max(0.1, std::min(vista.width() / kLarguraA4, vista.height() / kAlturaA4));
  QImage folha = folhaA4(fator);
  {
    // The braces end the painter before the image is copied into a pixmap.
    QPainter p(&folha);
    desenharPagina(r_, p, areaDe(folha, fator), pagina_, paginas_);
  }
  folha_->setPixmap(QPixmap::fromImage(folha));
  // The scroll area leaves its widget's size alone, so the label has to take the sheet's size
  // itself.
  folha_->resize(folha.size());
  {
    QSignalBlocker b(campoPagina_);
    campoPagina_->setValue(pagina_ + 1);
  }
  status_->setText(QStringLiteral("Página %1 de %2").arg(pagina_ + 1).arg(paginas_));
}

}  // namespace cobranca::desktop
