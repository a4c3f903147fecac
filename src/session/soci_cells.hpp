#pragma once
// One cell of a SOCI row as a Value: the one place where the engines'
// differences in column types (dates as text on SQLite) are read.
#include <cstddef>
#include <string>

#include "session/value.hpp"

namespace soci {
class row;
class soci_error;
}

namespace cobranca {
Value readCell(const soci::row& r, std::size_t i);
// The engine's own message, on one line.
std::string engineMessage(const soci::soci_error& e);
}
