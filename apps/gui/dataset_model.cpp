/*
 * Feeds a sortable table from a borrowed Dataset, turning each Value into text, alignment, check
 * state and sort key according to its column's Formato. The grid puts a sort proxy between view
 * and model, so a row has two numbers: its place on screen and its place in the Dataset. The model
 * keeps only a pointer to the rows, so they must outlive it, and after they change recarregar or
 * ligar has to run before the view notices.
 */
#include "dataset_model.hpp"

#include <QBrush>
#include <QHeaderView>
#include <cmath>

namespace cobranca::desktop {

namespace {
// One shared null that outlives the call, because celula returns by reference even when there is
// no cell.
const Value& nulo() {
  static const Value v;
  return v;
}

QString doisDigitos(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }
}  // namespace

// Rounds to whole centavos before splitting, so a carry reaches the integer part: 1234.567 becomes
// 123457 centavos and reads 1.234,57, and 0.999 reads 1,00.
QString valorBr(double v) {
  const bool negativo = v < 0;
  const long long centavos = std::llround(std::fabs(v) * 100.0);
  QString inteiro = QString::number(centavos / 100);
  // Working from the right keeps the remaining positions valid: 1234567 gets dots at 4 and then at
  // 1.
  for (int i = inteiro.size() - 3; i > 0; i -= 3) inteiro.insert(i, QLatin1Char('.'));
  return (negativo ? QStringLiteral("-") : QString()) + inteiro + QLatin1Char(',') + doisDigitos(int(centavos % 100));
}

QString formatar(const Value& v, Formato f) {
  if (v.isNull()) return {};
  switch (f) {
    case Formato::valor:
      return v.isNumber() || v.isText() ? valorBr(v.asDouble()) : QString::fromStdString(v.display());
    case Formato::inteiro: {
      QString s = QString::number(v.asInt());
      // Keeps a dot from landing right after the minus: -123 stays as it is, -1234 becomes -1.234.
      const int sinal = s.startsWith(QLatin1Char('-')) ? 1 : 0;
      for (int i = s.size() - 3; i > sinal; i -= 3) s.insert(i, QLatin1Char('.'));
      return s;
    }
    case Formato::data:
    case Formato::dataHora: {
      const auto d = v.asDate();
      // A value that does not read as a date shows its own text instead of a blank cell.
      if (!d) return QString::fromStdString(v.display());
      QString s = QString::fromStdString(d->br());
      if (f == Formato::dataHora) s += QLatin1Char(' ') + doisDigitos(d->hour) + QLatin1Char(':') + doisDigitos(d->minute);
      return s;
    }
    case Formato::marca:
      return {};
    case Formato::texto:
      break;
  }
  return QString::fromStdString(v.display());
}

DatasetModel::DatasetModel(const Dataset& rows, std::vector<Coluna> colunas, QObject* parent)
    : QAbstractTableModel(parent), rows_(&rows), colunas_(std::move(colunas)) {}

int DatasetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_->size());
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(colunas_.size());
}

// A field the Dataset lacks, or a row outside it, reads as null; the column index is not checked
// and must be valid.
const Value& DatasetModel::celula(int row, int col) const {
  const auto& c = colunas_[static_cast<std::size_t>(col)];
  if (!rows_->hasField(c.campo) || row < 0 || static_cast<std::size_t>(row) >= rows_->size()) return nulo();
  return rows_->at(static_cast<std::size_t>(row), c.campo);
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto& c = colunas_[static_cast<std::size_t>(index.column())];
  const Value& v = celula(index.row(), index.column());
  switch (role) {
    case Qt::DisplayRole:
      return formatar(v, c.formato);
    case Qt::CheckStateRole:
      if (c.formato == Formato::marca) return v.asInt() == 1 ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::TextAlignmentRole:
      if (c.formato == Formato::valor || c.formato == Formato::inteiro)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    case Qt::ForegroundRole:
      // The rule receives the Dataset row, not the screen row, because this model sits below the
      // sort proxy.
      if (linhaDestacada && linhaDestacada(static_cast<std::size_t>(index.row()))) return QBrush(Qt::red);
      return {};
    // Sorting the displayed text would put 1.000,00 before 9,00 and order dates by day, so numbers
    // sort as doubles and date columns by their ISO text.
    case Qt::UserRole:  // sort key
      if (v.isNull()) return {};
      if (v.isNumber()) return v.asDouble();
      if (auto d = v.asDate(); d && (c.formato == Formato::data || c.formato == Formato::dataHora))
        return QString::fromStdString(d->iso());
      return QString::fromStdString(v.display());
    default:
      return {};
  }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  return QString::fromStdString(colunas_[static_cast<std::size_t>(section)].titulo);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // Without an aoMarcar handler the box still shows its state but cannot be toggled.
  if (index.isValid() && colunas_[static_cast<std::size_t>(index.column())].formato == Formato::marca && aoMarcar)
    f |= Qt::ItemIsUserCheckable;
  return f;
}

// The mark is not stored here: aoMarcar must change the rows, and the view then reads them again
// through data. Only this one cell is announced as changed, so wider effects of the operation need
// recarregar.
bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !aoMarcar) return false;
  aoMarcar(static_cast<std::size_t>(index.row()), value.toInt() == Qt::Checked);
  emit dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

Grade::Grade(const Dataset& rows, std::vector<Coluna> colunas, QWidget* parent) : QTableView(parent) {
  model_ = new DatasetModel(rows, std::move(colunas), this);
  proxy_ = new QSortFilterProxyModel(this);
  proxy_->setSourceModel(model_);
  proxy_->setSortRole(Qt::UserRole);
  setModel(proxy_);
  setSortingEnabled(true);
  sortByColumn(-1, Qt::AscendingOrder);  // the model's own order until a header is clicked
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAlternatingRowColors(true);
  verticalHeader()->setVisible(false);
  horizontalHeader()->setStretchLastSection(true);
  setStyleSheet(QStringLiteral("QTableView::item:selected { background: rgb(10, 36, 106); color: white; }"));
}

// The model reset also clears the current row; a caller that wants to keep it must call
// selecionarLinha afterwards.
void Grade::recarregar() {
  model_->recarregar();
  resizeColumnsToContents();
}

// Translates through the proxy, so the result can index the Dataset: with three rows shown in
// reverse, the top one gives 2.
int Grade::linhaAtual() const {
  const QModelIndex i = currentIndex();
  if (!i.isValid()) return -1;
  return proxy_->mapToSource(i).row();
}

// A row beyond the Dataset maps to an invalid index and leaves the selection as it was.
void Grade::selecionarLinha(std::size_t sourceRow) {
  const QModelIndex i = proxy_->mapFromSource(model_->index(static_cast<int>(sourceRow), 0));
  if (i.isValid()) setCurrentIndex(i);
}

// Takes the row as currently sorted, unlike linhaAtual; a field with no column gives an empty
// text.
QString Grade::texto(int viewRow, const std::string& campo) const {
  const auto& cols = model_->colunas();
  for (std::size_t c = 0; c < cols.size(); ++c)
    if (cols[c].campo == campo) return proxy_->index(viewRow, static_cast<int>(c)).data(Qt::DisplayRole).toString();
  return {};
}

}  // namespace cobranca::desktop
