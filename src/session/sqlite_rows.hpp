#pragma once
// Rows of a SQLite result read straight from the engine, for Db::query and
// Db::each: a remittance of a hundred thousand titles reads some hundred
// columns per row, and going through the general access layer copied every
// text three times. The access layer's own date reading also ran past the
// end of a short text stored in a date column ("12").
//
// Each column reads as the access layer reads a SQLite column, so prepared
// statements, which still go through it, read the same values: the
// column's declared type picks the kind (INTEGER a 32-bit integer, BIGINT a
// 64-bit one, NUMERIC a double, DATE a date, VARCHAR and an expression
// without a declared type a text); a declared type it does not know
// (TIMESTAMP) takes the kind of the first row's value. Every cell is then
// converted by the engine to that kind.
#include <string_view>

#include "session/db.hpp"

namespace cobranca {

// Runs `sql` on the SQLite connection `handle` with `params` bound by name
// (":NAME") and hands each row to `onRow`. Throws DbError with the engine's
// message.
void eachSqliteRow(void* handle, std::string_view sql, const Params& params, const Db::RowHandler& onRow);

// The same rows as a table, standing on its first row; a result without rows
// still names its columns.
Dataset sqliteQuery(void* handle, std::string_view sql, const Params& params);

// A date as the access layer reads it from text: "yyyy-mm-dd", "yyyy-mm-dd
// hh:mm:ss" or "hh:mm:ss", out-of-range parts carried over (Feb 30 is
// Mar 2). Throws DbError when the text is none of these.
DateTime sqliteDateFromText(const char* text);

}  // namespace cobranca
