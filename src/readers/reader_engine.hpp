#pragma once
// The frame every return reader runs (file-name check, layout, progress,
// per-record guard) and the detail record driven by the member's table.
// A record that fails is dropped so that the import goes on, but never
// silently: its line and error are kept in the report, written to the
// host's error dataset when it has one, and shown in one warning at the end.
#include <map>
#include <string>
#include <vector>

#include "forms/ui.hpp"
#include "readers/reader_def.hpp"
#include "readers/reasons.hpp"
#include "readers/return_lookups.hpp"
#include "readers/return_screen.hpp"

namespace cobranca::readers {

struct DroppedRecord {
  long line = 0;  // line of the file, 1-based
  std::string reason;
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
  std::vector<std::string> lines;
  int nameBank = 0, titleBank = 0, accountBank = 0;
  std::string headerCredit;     // the header's date (credit date fallback)
  std::string headerAccount;    // the account number kept from a header or trailer
  double caucionada = 0;        // lives for the whole file
  double titleAccount = 0;      // the account the title search is restricted to
  ImportReport report;
};

ImportReport importReturn(const ReaderDef& def, ReturnScreen& screen, ReturnLookups& lookups,
                          const ReasonLookup& reasons = reasonTexts(), Ui& ui = cobranca::ui());

// The lowest line length that holds every field the reader cuts.
int requiredLength(const ReaderDef& def);

// Windows-1252 text as UTF-8 (return files come in the banks' code page).
std::string fromCp1252(std::string_view s);

}  // namespace cobranca::readers
