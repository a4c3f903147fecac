#pragma once
// The search dialog every lookup opens (TF_PesquisaGlobal_sg) and its older
// sibling (TF_PesquisaGlobal7): a grid over the rows of a lookup SQL, a
// search row (column, operator, case option, text) and OK/Cancel.
//
// All-rows mode reads every row once and filters them locally; packet mode
// sends each search to the database, the typed value always as a bound
// parameter. Columns are addressed by position: caption k labels column k.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/screen.hpp"
#include "session/db.hpp"

namespace cobranca::forms {

// In the order of the dialog's operator list (a default operator is a
// 1-based position in it).
enum class Operador { Iniciado = 1, Finalizado, Contendo, Igual, Menor, MenorIgual, Maior, MaiorIgual, Diferente };
std::string_view operadorName(Operador op);
bool isLikeOperator(Operador op);

// "&Maiúsculas" (default), "Mi&núsculas", "&Idêntico".
enum class CaseOption { Maiusculas, Minusculas, Identico };

struct SearchOptions {
  std::string sql;           // the lookup SQL, with its captions
  Params params;             // values of its :name parameters
  int result = 1;            // 1-based column returned by OK
  std::string orderColumn;   // caption to order by (optional)
  int packetRecords = -1;    // -1: all rows, filtered locally
  bool wordSearch = true;    // false: only the grid is shown
  int defaultOperator = 3;   // 1-based (3 = Contendo)
  int defaultColumn = 1;     // 1-based entry of the column list
  int width = 468;
};

class SearchDialog : public Screen {
 public:
  enum class Kind { global, older };  // TF_PesquisaGlobal_sg, TF_PesquisaGlobal7

  SearchDialog(Db& db, SearchOptions options, Kind kind = Kind::global);
  std::string_view caption() const override { return "Pesquisa"; }
  static constexpr const char* kCampo = "Campo";
  static constexpr const char* kOperador = "Operador";
  static constexpr const char* kProcurarPor = "Procurar por";

  // Runs the query the dialog opens with.
  void open();

  const SearchOptions& options() const { return options_; }
  Kind kind() const { return kind_; }
  bool packetMode() const { return kind_ == Kind::older || options_.packetRecords != -1; }
  // Grid column captions and the column list ("Campo", without "ROWID").
  const std::vector<std::string>& captions() const { return captions_; }
  const std::vector<std::string>& columns() const { return columns_; }
  // The rows the grid shows, and its current row.
  const Dataset& rows() const { return rows_; }
  std::size_t currentRow = 0;

  // Search row
  bool searchRowVisible() const { return options_.wordSearch; }
  int column = 0;  // 0-based entry of columns()
  Operador operador = Operador::Contendo;
  CaseOption caseOption = CaseOption::Maiusculas;
  const std::string& searchText() const { return searchText_; }
  // In all-rows mode every change searches again.
  void setSearchText(std::string text);
  bool localizarEnabled() const { return !searchText_.empty(); }
  // "&Localizar" (F3) or Enter in the search field.
  void localizar();
  // Packet mode: the grid sorted by column headers (0-based entries of
  // columns(), ascending or not); the older dialog orders by one column.
  void sortBy(const std::vector<std::pair<int, bool>>& columnsAscending);
  // Packet mode: the next packet of rows.
  bool fetchMore();

  // "&OK" (Enter, double click): the current row's result column.
  bool ok();
  // "&Cancela" (Esc): null.
  void cancel();
  const std::optional<Value>& result() const { return result_; }

  // What reached the database last (for the curious and for tests).
  const std::string& lastSql() const { return lastSql_; }
  const Params& lastParams() const { return lastParams_; }

 private:
  std::string packetSql() const;
  void runPacket(bool reset);
  void filterLocally();
  int fieldOfColumn(int column) const;  // field index in the rows
  std::string columnExpr(int column) const;
  std::string orderExpr(const std::string& name, bool withCaptions) const;
  enum class ColType { text, number, date };
  ColType typeOf(const Dataset& ds, int field) const;

  Db& db_;
  SearchOptions options_;
  Kind kind_;
  std::vector<std::string> captions_;
  std::vector<std::string> columns_;
  std::vector<int> columnField_;
  Dataset all_;   // all-rows mode: every row read
  Dataset rows_;  // what the grid shows
  std::string searchText_;
  std::string where_;
  Params whereParams_;
  std::string orderBy_;
  std::size_t fetched_ = 0;
  bool exhausted_ = false;
  std::optional<Value> result_;
  std::string lastSql_;
  Params lastParams_;
};

}  // namespace cobranca::forms
