#pragma once
// A statement prepared once and run many times with new values: what a
// per-record lookup needs when a file holds a hundred thousand records.
// The bound storage lives in the object, so each run only re-fills it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "session/db.hpp"

namespace cobranca {

// How a value is bound: number as a double, integer as a 64-bit integer,
// text as text (dates as their ISO text).
enum class ParamKind { number, text, integer };

struct ParamDef {
  std::string name;
  ParamKind kind;
};

class PreparedQuery {
 public:
  // `params` names the :binds of `sql` with the kind each is bound as; a
  // run passes the values in the same order (null binds SQL NULL).
  PreparedQuery(Db& db, std::string_view sql, std::vector<ParamDef> params);
  ~PreparedQuery();
  PreparedQuery(const PreparedQuery&) = delete;
  PreparedQuery& operator=(const PreparedQuery&) = delete;

  Dataset run(const std::vector<Value>& values);
  // First column of the first row, or null when there is no row.
  Value scalar(const std::vector<Value>& values);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cobranca
