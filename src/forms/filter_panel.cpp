/*
 * Reopens a list with the panel's filter values, or closes it and resets the fields.
 */
#include "forms/filter_panel.hpp"

#include "forms/ui.hpp"

namespace cobranca::forms {

void FilterPanel::search() {
  if (!MainTable) {
    ui().message(MessageKind::erro, kMainTableNaoInformada, Buttons::ok);
    throw Abort{};
  }
  // Parameters must be set before open(), which binds them to the query.
  if (OnParam) OnParam(*this);
  MainTable->close();
  MainTable->open();
  if (MainTable->isEmpty() && ShowMessage) {
    ui().message(MessageKind::erro, MsgNotFound, Buttons::ok);
    throw Abort{};
  }
}

void FilterPanel::clear() {
  if (MainTable) MainTable->close();
  // The panel holds pointers to the screen's own fields, so they must still exist when this runs.
  for (auto* t : textFields) t->clear();
  for (auto* n : numberFields) *n = 0;
  for (auto* d : dateFields) d->reset();
  for (auto* c : comboFields) *c = 0;
}

}  // namespace cobranca::forms
