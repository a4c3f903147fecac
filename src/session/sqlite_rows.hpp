#pragma once
// Rows of a large SQLite result read straight from the engine, for
// Db::each: a remittance of a hundred thousand titles reads some hundred
// columns per row, and going through the general access layer copied every
// text three times.
//
// Each column reads as the access layer reads it (session/soci_cells.hpp),
// so both paths give the same values: the column's declared type picks the
// kind (INTEGER a 32-bit integer, BIGINT a 64-bit one, NUMERIC a double,
// DATE a date, VARCHAR and an expression without a declared type a text);
// a declared type it does not know (TIMESTAMP) takes the kind of the first
// row's value. Every cell is then converted by the engine to that kind.
#include <string_view>

#include "session/db.hpp"

namespace cobranca {

// Runs `sql` on the SQLite connection `handle` with `params` bound by name
// (":NAME") and hands each row to `onRow`. Throws DbError with the engine's
// message.
void eachSqliteRow(void* handle, std::string_view sql, const Params& params, const Db::RowHandler& onRow);

// A date as the access layer reads it from text: "yyyy-mm-dd", "yyyy-mm-dd
// hh:mm:ss" or "hh:mm:ss", out-of-range parts carried over (Feb 30 is
// Mar 2). Throws DbError when the text is none of these.
DateTime sqliteDateFromText(const char* text);

}  // namespace cobranca
