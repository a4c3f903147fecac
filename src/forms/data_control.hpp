#pragma once
// The record controller (TsgDataControl): ties a list's buttons to its row
// set and to the detail form that edits one row. Each button's own click
// handler still runs, before or after the controller's part as the ERP's
// component does it; an Abort from a handler ends the action.
#include <functional>
#include <memory>

#include "forms/client_dataset.hpp"
#include "forms/screen.hpp"

namespace cobranca::forms {

inline constexpr const char* kDesejaExcluir = "Deseja excluir registro?";
inline constexpr const char* kDesejaGravar = "Deseja gravar os dados alterados ?";

class DataControl {
 public:
  DataControl(Db& db, ClientDataset& mainTable) : db_(db), MainTable(mainTable) {}

  // The detail form, created on first use and kept for later rows.
  std::function<std::unique_ptr<Screen>()> FormDetail;
  Screen* detailForm() const { return detail_.get(); }

  // The buttons' own click handlers.
  std::function<void()> ButtonInsert, ButtonEdit, ButtonDelete, ButtonPost, ButtonPostInsert;
  // FirstTabField: focused when the detail form opens.
  std::function<void()> FirstTabField;
  // The detail form's own close handler.
  std::function<void()> OnDetailClose;
  // Run after a row was posted or deleted (the list recomputes its buttons).
  std::function<void()> AfterChange;

  // Insert: own handler, open the table if closed, insert a row, show the
  // detail form modally.
  void insert();
  // Edit: with rows, show the detail form; then the own handler.
  void edit();
  // Delete: asks; on yes deletes the row inside a transaction (rolled back
  // on any error, which then propagates). Returns whether it was deleted.
  bool remove();
  // Post: own handler, post and apply, close the detail form.
  void post();
  // Post-and-insert: post and apply, insert a new row in the open form.
  void postInsert();
  // Closing the detail form: with an edited row asks whether to save
  // (yes saves, no discards, cancel keeps it open). True when it may close.
  bool closeDetail();

 private:
  void showDetail();
  Db& db_;

 public:
  ClientDataset& MainTable;

 private:
  std::unique_ptr<Screen> detail_;
};

}  // namespace cobranca::forms
