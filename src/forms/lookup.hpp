#pragma once
// The lookup button (TsgPesquisa): opens the search dialog over its SQL,
// writes the chosen value into its return field and shows the chosen row's
// description; checks a typed value when the return field is left.
//
// The lookup's :name parameters are collected from the SQL and their values
// are bound, never written into the SQL text (numbers keep only their
// integer part, as the ERP's component substitutes them).
#include <functional>
#include <optional>
#include <string>

#include "forms/search_dialog.hpp"
#include "session/db.hpp"

namespace cobranca::forms {

class Lookup {
 public:
  explicit Lookup(Db& db) : db_(db) {}

  // TellwindOptions
  void setSQL(std::string sql);  // collects Params
  const std::string& SQL() const { return sql_; }
  int Result = 1;      // 1-based column returned
  int ResultDesc = 0;  // 1-based column shown as description (0: none)
  int Default = 1;     // column preselected for searching
  Operador Operator = Operador::Contendo;
  int PacketRecords = -1;
  std::string MsgNotFound = "...Não Encontrado";
  int Width = 468;
  cobranca::Params Params;  // collected; values set in OnParam

  // Sets a collected parameter (letter case ignored); unknown names are
  // refused so that a misspelt name cannot pass unnoticed.
  void setParam(std::string_view name, Value value);
  // The parameters as they are bound (numbers cut to their integer part).
  cobranca::Params boundParams() const;

  // Events and the controls the lookup is tied to.
  std::function<void(Lookup&)> OnParam;
  // Writes a chosen value into the return field (a data-aware field puts
  // its row set into edit state first).
  std::function<void(const Value&)> writeReturn;
  // The return field's own exit handler.
  std::function<void()> OnExitReturn;
  std::string Description;   // what the description label shows
  Value currentCode;         // the last chosen code
  bool focusReturn = false;  // the focus went (back) to the return field

  // Click (or F3 in the return field): true when a value came back.
  bool click();
  // Leaving the return field with `text`: false when the typed value does
  // not exist (MsgNotFound shown as an error, the focus returns).
  bool leaveReturn(const std::string& text);

  // The dialog a click opens, opened (for hosts and tests that drive it
  // themselves).
  std::unique_ptr<SearchDialog> makeDialog();

 private:
  Db& db_;
  std::string sql_;
};

}  // namespace cobranca::forms
