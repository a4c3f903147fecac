#pragma once
// Reason texts: a bank reports why an occurrence happened (a rejection, how
// a title was liquidated or written off, a protest step) as codes; the
// reader cuts them from the record (reason_codes.hpp) and turns each into
// the words of the bank's reason table, joined into MOTIVO_REJEICAO.
//
// A reason table is data owned by the table, not by a reader: its lists of
// codes with the occurrences each list answers for, how its texts are
// joined, the passes a record is read in and the most it keeps. Readers name
// the table they use, so readers that share a table cannot drift apart.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cobranca::readers {

// How the texts of one record's codes are joined.
enum class ReasonJoin : std::uint8_t {
  // ", " whenever the text already holds something, then the code's text if
  // it has one: an unlisted code still leaves its separator. Stored rows and
  // the clerks' reading of them rely on that trace, so it stays.
  separatorFirst,
  onMatch,  // only a code with a text adds ", " (when needed) and its text
  replace,  // a code with a text makes that text the reason text
};

// The occurrences a list of codes answers for, compared with the record's
// occurrence as a number, or as the record writes it (trimmed).
struct Occurrences {
  enum class Kind : std::uint8_t { every, these, allBut, theseAsWritten };
  Kind kind = Kind::every;
  std::vector<int> numbers = {};
  int andFrom = 0;  // `these`: and every occurrence from this one up
  std::vector<std::string_view> written = {};

  bool hold(int occurrence, std::string_view occurrenceAsWritten) const;
  // "2", "5-8, 15", "3, 50+", "todas", "todas menos 6, 10", "\"03\", \"27\"".
  std::string describe() const;
};

Occurrences occurrence(int o);
Occurrences occurrences(std::vector<int> list);
Occurrences occurrencesFrom(std::vector<int> list, int andFrom);
Occurrences everyOccurrence();
Occurrences everyOccurrenceBut(std::vector<int> list);
Occurrences occurrencesWritten(std::vector<std::string_view> list);

struct ReasonEntry {
  std::string_view code;
  std::string_view text;
};

struct ReasonList {
  Occurrences occurrences;
  std::vector<ReasonEntry> entries;
};

// One reading of the record's reason field. Most tables are read once;
// Votorantim reads the same field twice, as pairs and then as 4-digit codes,
// each pass with its own lists.
struct ReasonPass {
  int codeWidth = 0;  // 0: the codes as the reader cuts them
  std::vector<ReasonList> lists;
};

struct ReasonTable {
  std::string_view name;
  ReasonJoin join = ReasonJoin::separatorFirst;
  std::vector<ReasonPass> passes;
  std::size_t maxLength = 0;  // characters of the joined text kept (0: all)

  // The text of `code` under the record's occurrence in the given pass.
  std::optional<std::string_view> text(std::size_t pass, int occurrence, std::string_view occurrenceAsWritten,
                                       std::string_view code) const;
  // Adds one non-blank code's text (or none) to the reason text.
  void add(std::string& reason, std::optional<std::string_view> codeText) const;
  // The reason text as stored: cut to the table's maximum length.
  std::string finish(std::string reason) const;
};

// A table the banks give as another table with changes.
struct ReasonChange {
  int occurrence;  // the list answering for this occurrence alone
  std::string_view code, text;
};
// `base` with some texts replaced and codes added, under another name and join.
ReasonTable changedTable(const ReasonTable& base, std::string_view name, ReasonJoin join,
                         const std::vector<ReasonChange>& changes);
struct ReasonListCut {
  int occurrence;
  std::vector<std::string_view> without;  // codes left out
};
// Only the lists of the given occurrences of `base`, without some codes.
ReasonTable restrictedTable(const ReasonTable& base, std::string_view name, ReasonJoin join,
                            const std::vector<ReasonListCut>& keep);

// Where the reader looks its codes up: the member's own table. Tests may
// put another in its place to see which codes a reader cut.
class ReasonLookup {
 public:
  virtual ~ReasonLookup() = default;
  virtual std::optional<std::string_view> text(const ReasonTable& table, std::size_t pass, int occurrence,
                                               std::string_view occurrenceAsWritten, std::string_view code) const {
    return table.text(pass, occurrence, occurrenceAsWritten, code);
  }
};

const ReasonLookup& reasonTexts();

// AdicionaMotivo: ", " before the text when the reason already holds something.
void adicionaMotivo(std::string& reason, std::string_view text);

}  // namespace cobranca::readers
