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
void printTable(std::ostream& out, const Dataset& ds);
// A table for a person, or the rows as a JSON array.
void printRows(std::ostream& out, const Dataset& ds, bool json);

}  // namespace cobranca::cli
