#pragma once
// One cell of a SOCI row as a Value: the one place where the engines'
// differences in column types (dates as text on SQLite) are read.
#include <cstddef>

#include "session/value.hpp"

namespace soci {
class row;
}

namespace cobranca {
Value readCell(const soci::row& r, std::size_t i);
}
