#pragma once
// The list template (TCF_EntryGrid7): the user's rights and the tool bar's
// button states over the list's row set, recomputed after the list opens
// and after a row is posted or deleted.
#include "forms/client_dataset.hpp"

namespace cobranca::forms {

// 1 when the current user lacks the right (the ERP package's answer).
struct UserRights {
  bool noInsert = false;
  bool noUpdate = false;
  bool noDelete = false;
  static UserRights read(Db& db);
};

// What the tool bar shows; each menu entry follows its button.
struct ListButtons {
  bool novo = false;     // "&Novo"
  bool altera = false;   // "&Altera"
  bool exclui = false;   // "&Exclui"
  bool imprime = false;  // "&Imprime"
  // "Localizar" (F9) and "Limpar Filtro" (F10): only with a filter panel.
  bool localizarVisible = false;
  bool limparFiltroVisible = false;
};

ListButtons listButtons(const UserRights& rights, bool hasRows, bool hasFilterPanel);

class EntryGrid {
 public:
  EntryGrid(Db& db, ClientDataset& main, bool hasFilterPanel) : db_(db), main_(main), filterPanel_(hasFilterPanel) {}

  // On show: read the rights, open the list, set the buttons.
  void showList();
  void setButtons();
  const ListButtons& buttons() const { return buttons_; }
  const UserRights& rights() const { return rights_; }

 protected:
  Db& db_;
  ClientDataset& main_;
  bool filterPanel_;
  UserRights rights_;
  ListButtons buttons_;
};

}  // namespace cobranca::forms
