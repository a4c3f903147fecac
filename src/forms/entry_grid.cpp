/*
 * Reads the user's rights and derives the tool bar's button states from them and from the list's
 * rows. showList must run first, because setButtons uses the rights it stored.
 */
#include "forms/entry_grid.hpp"

namespace cobranca::forms {

UserRights UserRights::read(Db& db) {
  Dataset ds = db.query(
      "SELECT COALESCE(\"orvex.pkg_orvex.get_no_insert\"(), 0) NO_INSERT, "
      "COALESCE(\"orvex.pkg_orvex.get_no_update\"(), 0) NO_UPDATE, "
      "COALESCE(\"orvex.pkg_orvex.get_no_delete\"(), 0) NO_DELETE");
  UserRights r;
  if (!ds.empty()) {
    r.noInsert = ds["NO_INSERT"].asInt() == 1;
    r.noUpdate = ds["NO_UPDATE"].asInt() == 1;
    r.noDelete = ds["NO_DELETE"].asInt() == 1;
  }
  return r;
}

ListButtons listButtons(const UserRights& rights, bool hasRows, bool hasFilterPanel) {
  ListButtons b;
  // Novo does not depend on rows, so a first record can be entered in an empty list.
  b.novo = !rights.noInsert;
  b.altera = hasRows && !rights.noUpdate;
  b.exclui = hasRows && !rights.noDelete;
  b.imprime = hasRows;
  b.localizarVisible = b.limparFiltroVisible = hasFilterPanel;
  return b;
}

void EntryGrid::showList() {
  rights_ = UserRights::read(db_);
  main_.open();
  setButtons();
}

void EntryGrid::setButtons() {
  buttons_ = listButtons(rights_, main_.active() && !main_.isEmpty(), filterPanel_);
}

}  // namespace cobranca::forms
