#pragma once
// A grid over a screen model's rows: the model keeps the rows (a Dataset),
// the grid only shows them. Columns are a table of field, caption and
// format; a check-box column writes its mark back through the screen's own
// operation, so the rule stays in the model.
#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <functional>
#include <string>
#include <vector>

#include "session/dataset.hpp"

namespace cobranca::desktop {

enum class Formato {
  texto,
  inteiro,   // "#,0"
  valor,     // "###,###,##0.00"
  data,      // dd/mm/yyyy
  dataHora,  // dd/mm/yyyy hh:mm
  marca      // check box over 1 / 0
};

struct Coluna {
  std::string campo;
  std::string titulo;
  Formato formato = Formato::texto;
};

// How a value reads in a Brazilian office: 1.234,56 and dd/mm/yyyy.
QString formatar(const Value& v, Formato f);
QString valorBr(double v);

class DatasetModel : public QAbstractTableModel {
 public:
  DatasetModel(const Dataset& rows, std::vector<Coluna> colunas, QObject* parent = nullptr);

  // After the screen model changed its rows.
  void recarregar() {
    beginResetModel();
    endResetModel();
  }
  // Shows another row set (a screen that replaced its rows).
  void ligar(const Dataset& rows) {
    beginResetModel();
    rows_ = &rows;
    endResetModel();
  }
  // The screen's operation that records a mark (row, checked).
  std::function<void(std::size_t, bool)> aoMarcar;
  // Rows painted red (the screen's colouring rule).
  std::function<bool(std::size_t)> linhaDestacada;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  const std::vector<Coluna>& colunas() const { return colunas_; }

 private:
  const Value& celula(int row, int col) const;
  const Dataset* rows_;
  std::vector<Coluna> colunas_;
};

// A read-only, sortable grid over a model; the source row of the view's
// current row is what the screen acts on.
class Grade : public QTableView {
 public:
  Grade(const Dataset& rows, std::vector<Coluna> colunas, QWidget* parent = nullptr);
  DatasetModel& modelo() { return *model_; }
  void ligar(const Dataset& rows) {
    model_->ligar(rows);
    resizeColumnsToContents();
  }
  void recarregar();
  // Source row of the current row, or -1.
  int linhaAtual() const;
  void selecionarLinha(std::size_t sourceRow);
  // The displayed text of a cell, in the order the clerk sees (tests).
  QString texto(int viewRow, const std::string& campo) const;

 private:
  DatasetModel* model_;
  QSortFilterProxyModel* proxy_;
};

}  // namespace cobranca::desktop
