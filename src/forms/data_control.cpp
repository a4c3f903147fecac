/*
 * Connects list buttons to the row set and to one reusable detail form. Insert and edit open the
 * form modally; post and closeDetail end it by setting its modalResult, while postInsert leaves it
 * open on a new row. Exceptions from the row set pass through, so later steps are skipped.
 */
#include "forms/data_control.hpp"

#include "forms/ui.hpp"

namespace cobranca::forms {

void DataControl::showDetail() {
  if (!detail_ && FormDetail) detail_ = FormDetail();
  if (!detail_) return;
  // The form is reused, so the result of its previous showing must be cleared before it runs
  // again.
  detail_->modalResult = ModalResult::none;
  detail_->onShow();
  if (FirstTabField) FirstTabField();
  ui().runModal(*detail_);
}

void DataControl::insert() {
  if (ButtonInsert) ButtonInsert();
  if (!MainTable.active()) MainTable.open();
  MainTable.insert();
  showDetail();
}

void DataControl::edit() {
  // The row is not put into edit here; the first ClientDataset::set does that, so closing an
  // untouched form asks nothing.
  if (MainTable.active() && !MainTable.isEmpty()) showDetail();
  if (ButtonEdit) ButtonEdit();
}

bool DataControl::remove() {
  bool deleted = false;
  if (ui().message(MessageKind::confirmacao, kDesejaExcluir, Buttons::yesNo) == Answer::yes) {
    Transaction tx(db_);
    MainTable.deleteApply();  // on error the transaction rolls back and the row stays
    tx.commit();
    deleted = true;
    if (AfterChange) AfterChange();
  }
  // Runs after a refusal as well, but not when the deletion throws.
  if (ButtonDelete) ButtonDelete();
  return deleted;
}

void DataControl::post() {
  if (ButtonPost) ButtonPost();
  if (MainTable.editing()) {
    MainTable.postApply();
    if (AfterChange) AfterChange();
  }
  // Reached only if postApply succeeded, so a failed write leaves the form open.
  if (detail_) detail_->modalResult = ModalResult::ok;
}

void DataControl::postInsert() {
  if (MainTable.editing()) {
    MainTable.postApply();
    if (AfterChange) AfterChange();
  }
  MainTable.insert();
  if (ButtonPostInsert) ButtonPostInsert();
}

bool DataControl::closeDetail() {
  if (MainTable.editing()) {
    switch (ui().message(MessageKind::confirmacao, kDesejaGravar, Buttons::yesNoCancel)) {
      case Answer::yes:
        MainTable.postApply();
        if (AfterChange) AfterChange();
        break;
      case Answer::no:
        MainTable.cancel();
        break;
      default:
        return false;
    }
  }
  if (OnDetailClose) OnDetailClose();
  if (detail_) detail_->modalResult = ModalResult::cancel;
  return true;
}

}  // namespace cobranca::forms
