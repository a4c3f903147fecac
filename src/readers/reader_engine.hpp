#pragma once
// The frame every return reader runs (file-name check, layout, progress,
// per-record guard) and the detail record driven by the member's table.
// A record that fails is dropped so that the import goes on, but never
// silently: its line and error are kept in the report, written to the
// host's error dataset when it has one, and shown in one warning at the end.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "forms/ui.hpp"
#include "readers/reader_def.hpp"
#include "readers/reasons.hpp"
#include "readers/return_file.hpp"
#include "readers/return_lookups.hpp"
#include "readers/return_screen.hpp"

namespace cobranca::readers {

struct DroppedRecord {
  long line = 0;  // line of the file, 1-based
  std::string reason;
  bool damaged = false;  // the line itself is not what the layout says (not a lookup's failure)
};

// A line that cannot be what the layout says: too long or too short, two
// records run together, a record type out of place or unknown.
struct IrregularLine {
  long line = 0;
  std::string what;  // what is wrong and what was done with it
};

struct ImportReport {
  std::string reader;                       // export name
  bool refused = false;                     // the file name or the layout was refused
  long lines = 0;                           // lines of the file
  long records = 0;                         // detail records of the reader's types
  long rows = 0;                            // rows added
  long titlesFound = 0, titlesNotFound = 0;
  long skippedByRule = 0;                   // detail records the layout says to skip
  std::vector<DroppedRecord> dropped;       // records that failed
  std::map<char, std::vector<long>> otherTypes;  // lines of record types the reader does not read
  std::vector<std::string> notices;         // what could not be read, said plainly
  std::string encoding;                     // the encoding the file was read in
  long headerLine = 0, trailerLine = 0;     // 0: the file has none
  std::vector<long> blankLines;             // empty lines (they hold no record)
  std::vector<IrregularLine> irregular;     // lines that are not what the layout says
  std::vector<std::string> mismatches;      // the file's own counts against what was read
  std::string contentHash;                  // SHA-256 of the file's bytes (empty when it was not read)
  std::uint64_t bytes = 0;                  // size of the file as read

  // True when a line was not what the layout says or the file's counts
  // disagree with what was read: the file is damaged or incomplete.
  bool damaged() const;
  // The summary as lines of text (what the command line prints).
  std::vector<std::string> summary() const;
};

// Thrown by a service that showed its message and stops the record (the
// silent abort), with the reason the import's report gives for the line.
struct RecordAbort : Abort {
  std::string reason;
};

// The state of one import, for the hooks of members with structure.
struct ReaderRun {
  const ReaderDef& def;
  ReturnScreen& screen;
  ReturnLookups& lookups;
  const ReasonLookup& reasons;
  Ui& ui;
  int nameBank = 0, titleBank = 0, accountBank = 0;
  std::string headerCredit;     // the header's date (credit date fallback)
  std::string headerAccount;    // the account number kept from a header or trailer
  double caucionada = 0;        // lives for the whole file
  double titleAccount = 0;      // the account the title search is restricted to
  ImportReport report;
};

ImportReport importReturn(const ReaderDef& def, ReturnScreen& screen, ReturnLookups& lookups,
                          const ReasonLookup& reasons = reasonTexts(), Ui& ui = cobranca::ui());
// The same frame over a file already opened (the screen's path is still the
// one the file-name check sees): what the fuzz targets run on bytes in memory.
ImportReport importReturn(const ReaderDef& def, ReturnScreen& screen, ReturnLookups& lookups, ReturnFile& file,
                          const ReasonLookup& reasons = reasonTexts(), Ui& ui = cobranca::ui());

// The length of one record of a layout index (CNAB 444 for 2, else CNAB 400).
int recordLength(int layout);

// The lowest line length that holds every field the reader cuts.
int requiredLength(const ReaderDef& def);

// Windows-1252 text as UTF-8 (return files come in the banks' code page).
std::string fromCp1252(std::string_view s);

}  // namespace cobranca::readers
