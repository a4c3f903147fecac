#pragma once
// What the command line prints: aligned tables for a person, JSON for
// scripts (keys are the column names, numbers as numbers, dates ISO 8601).
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "session/dataset.hpp"

namespace cobranca::cli {

nlohmann::json toJson(const Value& v);
nlohmann::json toJson(const Dataset& ds);
// Text made safe for a terminal: a control character that could move the
// cursor or recolour the screen (an escape sequence in a field of a bank's
// file) is shown as \xHH. The system's messages break lines with CR, which
// a terminal would use to write one line over the other: with
// `lineBreaks`, CR, CR LF and LF all become one line break.
std::string forTerminal(std::string_view text, bool lineBreaks = false);
void printTable(std::ostream& out, const Dataset& ds);
// A table for a person, or the rows as a JSON array.
void printRows(std::ostream& out, const Dataset& ds, bool json);

}  // namespace cobranca::cli
