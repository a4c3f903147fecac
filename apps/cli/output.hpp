#pragma once
// What the command line prints: aligned tables for a person, JSON for
// scripts (keys are the column names, numbers as numbers, dates ISO 8601).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>
#include <ostream>
#include <string>
#include <string_view>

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
// Rows too many to hold, written out as they come: each row goes to a
// temporary file in its final form, and only what the whole needs (column
// widths, which columns some row fills) stays in memory.
class RowSpool {
 public:
  RowSpool();
  ~RowSpool();
  RowSpool(const RowSpool&) = delete;
  RowSpool& operator=(const RowSpool&) = delete;
  std::size_t size() const { return rows_; }

 protected:
  void write(std::string_view bytes);
  // Reads everything back: `each` gets what every write() wrote, in order.
  void replay(const std::function<void(std::string_view)>& each);
  // Bytes without a frame, and all of them copied out, for a spool that
  // keeps its rows exactly as they are printed.
  void writeRaw(std::string_view bytes);
  void copyTo(std::ostream& out);
  std::size_t rows_ = 0;

 private:
  std::FILE* file_;
};

// As printTable of the columns that at least one row fills.
class SpooledTable : public RowSpool {
 public:
  explicit SpooledTable(std::vector<std::string> names);
  void add(const std::vector<Value>& row);
  void print(std::ostream& out);

 private:
  std::vector<std::string> names_;
  std::vector<std::size_t> width_;
  std::vector<bool> filled_;
};

// Text written through a cursor: room is made once for the most a piece
// can take, then its bytes go in without a check each (four million cells
// of a large return).
class JsonBuffer {
 public:
  std::string_view view() const { return {bytes_.data(), used_}; }
  std::size_t size() const { return used_; }
  void clear() { used_ = 0; }
  // At least `n` free bytes from the returned cursor on.
  char* room(std::size_t n) {
    if (bytes_.size() - used_ < n) bytes_.resize(std::max(bytes_.size() * 2, used_ + n));
    return bytes_.data() + used_;
  }
  // Keeps what was written up to `end` (a cursor from room()).
  void done(const char* end) { used_ = static_cast<std::size_t>(end - bytes_.data()); }
  void append(std::string_view s) {
    char* at = room(s.size());
    std::memcpy(at, s.data(), s.size());
    done(at + s.size());
  }

 private:
  std::string bytes_;
  std::size_t used_ = 0;
};

// The rows as the elements of a JSON array, each as toJson of a one-row
// Dataset would give it, pretty-printed two levels deep (an array under a
// key of the top object).
class SpooledJsonRows : public RowSpool {
 public:
  explicit SpooledJsonRows(std::vector<std::string> names);
  void add(const std::vector<Value>& row);
  // The array as dump(2) would print it at that depth.
  void print(std::ostream& out);

 private:
  std::vector<std::string> names_;
  std::vector<std::size_t> order_;  // the columns in the order of their names
  std::vector<std::string> keys_;   // each one's key, indented (after the first, behind ",\n")
  JsonBuffer text_;
};

// A table for a person, or the rows as a JSON array.
void printRows(std::ostream& out, const Dataset& ds, bool json);

}  // namespace cobranca::cli
