#pragma once
// The filter panel (TsgFiltro) at the top of a list: its search button
// reopens the list with the screen's filter values, its clear button closes
// the list and empties the fields placed on the panel.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/client_dataset.hpp"

namespace cobranca::forms {

inline constexpr const char* kMainTableNaoInformada = "Propriedade MainTable não Informada";

class FilterPanel {
 public:
  ClientDataset* MainTable = nullptr;
  std::string MsgNotFound = "<...>";
  bool ShowMessage = false;
  std::string HintButton;
  bool SearchChace = false;
  static constexpr const char* kHintClear = "Limpar Filtro";
  // The screen sets the row set's parameters from its filter fields.
  std::function<void(FilterPanel&)> OnParam;

  // Fields placed on the panel, emptied by clear().
  std::vector<std::string*> textFields;
  std::vector<double*> numberFields;
  std::vector<std::optional<DateTime>*> dateFields;
  std::vector<int*> comboFields;  // item index; the first item is 0

  // Search: without MainTable, or with an empty result when ShowMessage is
  // set, the message is shown as an error and the action ends (Abort).
  void search();
  void clear();
};

}  // namespace cobranca::forms
