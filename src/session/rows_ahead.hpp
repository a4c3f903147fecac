#pragma once
// A query's rows read on a thread of their own while this thread works on
// the rows already read. Stepping the row query of a large remittance and
// building its rows each take about half of the work; on two cores they
// overlap.
//
// The reading thread is the only one to use the connection while the query
// runs: this thread only takes the rows it hands over. On an embedded
// database with nothing uncommitted the query itself runs on a connection
// of its own (session/sqlite_reader.hpp), which needs no lock per cell. Rows travel in small
// groups, and only a few groups are ever in flight, so memory does not grow
// with the query.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "session/db.hpp"

namespace cobranca {

// Runs `sql` and calls `take` on this thread with each row `read` kept, in
// the query's order. `read` runs on the reading thread with the query's row:
// it appends the cells `take` will get (the row's own, and any it works out,
// which may come from other statements on this connection) to `cells`, or
// returns false to leave the row out. The names are the query's columns.
//
// An error of either side stops both and is thrown here, the reading side's
// first.
using ReadRow = std::function<bool(const std::vector<std::string>& names, const std::vector<Value>& row,
                                   std::vector<Value>& cells)>;
using TakeRow = std::function<void(const std::vector<std::string>& names, std::span<const Value> cells)>;
void eachRowAhead(Db& db, std::string_view sql, const Params& params, const ReadRow& read, const TakeRow& take);

}  // namespace cobranca
