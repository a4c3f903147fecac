/*
 * Writes values and datasets as terminal tables or JSON, either from a dataset in memory or from
 * rows spooled through a temporary file. The spooled forms take rows one at a time through add()
 * and are printed once the last row is in. The table has to wait because column widths and empty
 * columns are known only at the end, so it stores separate cells and lays them out in print(). The
 * JSON rows are stored as finished text and only copied out. Both table forms pass their text
 * through the same control-character filter and width count.
 */
#include "output.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "session/text.hpp"

namespace cobranca::cli {
namespace {

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "série" has six bytes but a
// width of 5. Padding by size() would misalign accented columns.
std::size_t displayWidth(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string cell(const Value& v) {
  // Position 10 of the ISO text is the separator before the time, so substr(10) keeps it between
  // the Brazilian date and the time.
  if (auto d = v.isDate() ? v.asDate() : std::nullopt) return d->hasTime() ? d->br() + d->iso().substr(10) : d->br();
  return forTerminal(v.display());
}

// The high and low halves of the byte each pick a digit: 0x1B gives 1 and 11, written as \x1b.
void escaped(std::string& out, unsigned char c) {
  static const char* hex = "0123456789abcdef";
  out += "\\x";
  out += hex[c >> 4];
  out += hex[c & 15];
}

}  // namespace

// Keeps data from steering the terminal: control characters become visible escapes and a tab
// becomes one space. Without lineBreaks a newline is escaped too, as \x0a, which keeps a table row
// on one line. A two-byte control such as C2 85 comes out as the single escape \x85.
std::string forTerminal(std::string_view text, bool lineBreaks) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (lineBreaks && (c == '\r' || c == '\n')) {
      // Skips the second half of a CR LF pair so that it gives one line break, not two; a lone CR
      // also gives one.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += '\n';
    } else if (c == '\t') {
      out += ' ';
    } else if (c < 0x20 || c == 0x7F) {
      escaped(out, c);
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // U+0080..U+009F: the 8-bit controls, which some terminals obey too.
      escaped(out, static_cast<unsigned char>(text[++i]));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

nlohmann::json toJson(const Value& v) {
  if (v.isNull()) return nullptr;
  if (v.isInt()) return v.asInt();
  if (v.isDouble()) {
    const double d = v.asDouble();
    // A whole double is written as an integer, 12.0 as 12, while 12.5 stays a double.
    if (d == static_cast<double>(static_cast<long long>(d)) && d < 9e15 && d > -9e15) return static_cast<long long>(d);
    return d;
  }
  if (v.isDate()) {
    auto d = *v.asDate();
    // substr(11) starts after the separator, since the T is supplied here.
    return d.hasTime() ? d.isoDate() + "T" + d.iso().substr(11) : d.isoDate();
  }
  return v.asString();
}

nlohmann::json toJson(const Dataset& ds) {
  nlohmann::json rows = nlohmann::json::array();
  for (std::size_t r = 0; r < ds.size(); ++r) {
    nlohmann::json o = nlohmann::json::object();
    // Columns that share a name share a key, so the later one overwrites the earlier.
    for (std::size_t c = 0; c < ds.fieldNames().size(); ++c) o[ds.fieldNames()[c]] = toJson(ds.row(r)[c]);
    rows.push_back(std::move(o));
  }
  return rows;
}

void printTable(std::ostream& out, const Dataset& ds) {
  const auto& names = ds.fieldNames();
  std::vector<std::size_t> width(names.size());
  std::vector<std::vector<std::string>> cells(ds.size());
  // Widths start from the headings, so a column is never narrower than its title and an empty
  // dataset still gets a proper header.
  for (std::size_t c = 0; c < names.size(); ++c) width[c] = displayWidth(forTerminal(names[c]));
  for (std::size_t r = 0; r < ds.size(); ++r) {
    for (std::size_t c = 0; c < names.size(); ++c) {
      cells[r].push_back(cell(ds.row(r)[c]));
      width[c] = std::max(width[c], displayWidth(cells[r].back()));
    }
  }
  auto line = [&](const std::vector<std::string>& values) {
    std::string s;
    for (std::size_t c = 0; c < values.size(); ++c) {
      if (c) s += "  ";
      s += values[c];
      // The subtraction cannot go below zero, because the width is the maximum over heading and
      // cells. The last column is left unpadded to avoid trailing blanks.
      if (c + 1 < values.size()) s += std::string(width[c] - displayWidth(values[c]), ' ');
    }
    out << s << '\n';
  };
  std::vector<std::string> header;
  for (const auto& n : names) header.push_back(forTerminal(n));
  line(header);
  std::vector<std::string> rule;
  for (auto w : width) rule.push_back(std::string(w, '-'));
  line(rule);
  for (const auto& r : cells) line(r);
}

void printRows(std::ostream& out, const Dataset& ds, bool json) {
  if (json) out << toJson(ds).dump(2) << '\n';
  else printTable(out, ds);
}

// std::tmpfile gives a file that is removed when closed, so there is no name to track or clean up.
// The buffer must be set before the first read or write on the stream.
RowSpool::RowSpool() : file_(std::tmpfile()) {
  if (!file_) throw std::runtime_error("Não foi possível criar o arquivo temporário das linhas.");
  // Large writes: a return's rows are a hundred megabytes of JSON.
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
}

// file_ is never null here: the constructor throws in that case, and then no destructor runs.
RowSpool::~RowSpool() { std::fclose(file_); }

// Stores a four-byte length and then the bytes, so "abc" takes seven bytes and an empty piece
// four. Only replay() understands this layout; text stored with writeRaw() alone has no lengths
// and is read back with copyTo().
void RowSpool::write(std::string_view bytes) {
  const auto n = static_cast<std::uint32_t>(bytes.size());
  writeRaw(std::string_view(reinterpret_cast<const char*>(&n), sizeof n));
  writeRaw(bytes);
}

void RowSpool::replay(const std::function<void(std::string_view)>& each) {
  // A stream must be flushed or repositioned between writing and reading.
  std::fflush(file_);
  std::rewind(file_);
  std::string piece;
  std::uint32_t n = 0;
  while (std::fread(&n, sizeof n, 1, file_) == 1) {
    piece.resize(n);
    if (n && std::fread(piece.data(), 1, n, file_) != n)
      throw std::runtime_error("O arquivo temporário das linhas terminou antes do esperado.");
    // The view points into a buffer that the next piece overwrites, so the callback must copy
    // whatever it keeps.
    each(piece);
  }
  // Back to the end, so that a later write appends instead of overwriting.
  std::fseek(file_, 0, SEEK_END);
}

void RowSpool::writeRaw(std::string_view bytes) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    throw std::runtime_error("Não foi possível gravar o arquivo temporário das linhas.");
}

void RowSpool::copyTo(std::ostream& out) {
  std::fflush(file_);
  std::rewind(file_);
  std::string piece(1u << 20, '\0');
  std::size_t n = 0;
  while ((n = std::fread(piece.data(), 1, piece.size(), file_)) > 0) out.write(piece.data(), static_cast<std::streamsize>(n));
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  if (std::ferror(file_)) throw std::runtime_error("Não foi possível ler o arquivo temporário das linhas.");
  std::fseek(file_, 0, SEEK_END);
}

SpooledTable::SpooledTable(std::vector<std::string> names)
    : names_(std::move(names)), width_(names_.size()), filled_(names_.size()) {
  for (std::size_t c = 0; c < names_.size(); ++c) width_[c] = displayWidth(forTerminal(names_[c]));
}

// Writes exactly one piece per column, with null for missing values and extra values dropped.
// print() finds the row ends by counting pieces, so skipping one would shift all the rows after
// it.
void SpooledTable::add(const std::vector<Value>& row) {
  for (std::size_t c = 0; c < names_.size(); ++c) {
    const Value& v = c < row.size() ? row[c] : Value();
    const std::string text = cell(v);
    if (!v.isNull()) {
      filled_[c] = true;
      width_[c] = std::max(width_[c], displayWidth(text));
    }
    write(text);
  }
  ++rows_;
}

// Leaves out columns that were null in every row. keep holds the indexes of the others, and k
// walks through keep while column walks through the stored pieces.
void SpooledTable::print(std::ostream& out) {
  std::vector<std::size_t> keep;
  for (std::size_t c = 0; c < names_.size(); ++c)
    if (filled_[c]) keep.push_back(c);
  std::string s;
  auto add = [&](std::size_t k, const std::string& value) {
    if (k) s += "  ";
    s += value;
    if (k + 1 < keep.size()) s += std::string(width_[keep[k]] - displayWidth(value), ' ');
  };
  for (std::size_t k = 0; k < keep.size(); ++k) add(k, forTerminal(names_[keep[k]]));
  out << s << '\n';
  s.clear();
  for (std::size_t k = 0; k < keep.size(); ++k) add(k, std::string(width_[keep[k]], '-'));
  out << s << '\n';
  s.clear();
  std::size_t column = 0, k = 0;
  replay([&](std::string_view piece) {
    // With three columns and the second always null, keep is {0, 2}: piece 0 is printed, piece 1
    // passed over, piece 2 printed, and column reaches 3, which ends the row.
    if (k < keep.size() && keep[k] == column) add(k++, std::string(piece));
    if (++column == names_.size()) {
      out << s << '\n';
      s.clear();
      column = k = 0;
    }
  });
}

SpooledJsonRows::SpooledJsonRows(std::vector<std::string> names) : names_(std::move(names)) {
  // An object's keys come out sorted, each on its own line three levels deep.
  for (std::size_t c = 0; c < names_.size(); ++c) order_.push_back(c);
  // Sorts column indexes, not the names, so that add() can still find each value in the caller's
  // order. Duplicate names end up side by side, as std::unique needs.
  std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) { return names_[a] < names_[b]; });
  order_.erase(std::unique(order_.begin(), order_.end(),
                           [&](std::size_t a, std::size_t b) { return names_[a] == names_[b]; }),
               order_.end());
  // Each key carries the punctuation before it, and only the first has no comma. Names B and A
  // give order_ {1, 0}, with A's key first.
  for (std::size_t c : order_)
    keys_.push_back((keys_.empty() ? "      " : ",\n      ") + nlohmann::json(names_[c]).dump() + ": ");
}

namespace {

// Well-formed text as dump() writes it without forcing ASCII: quotes,
// backslashes and control characters escaped, everything else as it is.
// False (and nothing written) when the text is not well-formed UTF-8.
bool appendJsonText(JsonBuffer& out, std::string_view s) {
  static const char* hex = "0123456789abcdef";
  // Printable ASCII other than the quote and the backslash goes as it is:
  // nearly every byte of a bank's text, copied a run at a time.
  static constexpr auto plain = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x7F; ++c) t[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return t;
  }();
  // The worst case is reserved up front, 20 bytes for three control characters, so the loop can
  // write without checking space. Nothing counts as written until done(), which is why the early
  // return leaves no partial text.
  char* at = out.room(2 + 6 * s.size());  // no byte takes more than a six-character escape
  *at++ = '"';
  for (std::size_t i = 0; i < s.size();) {
    std::size_t run = i;
    while (run < s.size() && plain[static_cast<unsigned char>(s[run])]) ++run;
    std::memcpy(at, s.data() + i, run - i);
    at += run - i;
    i = run;
    if (i == s.size()) break;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const std::size_t n = utf8::sequenceLength(s, i);
      // A malformed sequence sends appendJson on to its library branch, where bad bytes are
      // replaced instead of raising an error.
      if (!n) return false;
      std::memcpy(at, s.data() + i, n);
      at += n;
      i += n;
      continue;
    }
    const char* escape = nullptr;
    switch (c) {
      case '"': escape = "\\\""; break;
      case '\\': escape = "\\\\"; break;
      case '\b': escape = "\\b"; break;
      case '\f': escape = "\\f"; break;
      case '\n': escape = "\\n"; break;
      case '\r': escape = "\\r"; break;
      case '\t': escape = "\\t"; break;
      default: break;
    }
    if (escape) {
      *at++ = escape[0];
      *at++ = escape[1];
    } else if (c < 0x20) {
      std::memcpy(at, "\\u00", 4);
      at[4] = hex[c >> 4];
      at[5] = hex[c & 15];
      at += 6;
    } else {
      *at++ = static_cast<char>(c);  // DEL
    }
    ++i;
  }
  *at++ = '"';
  out.done(at);
  return true;
}

// `v` in `width` digits at least, zeros in front.
char* putDigits(char* at, int v, int width) {
  char buf[12];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  const int n = static_cast<int>(r.ptr - buf);
  for (int i = n; i < width; ++i) *at++ = '0';
  std::memcpy(at, buf, static_cast<std::size_t>(n));
  return at + n;
}

// Keeps odd date parts out of the handwritten path, whose fixed-size reservation relies on two
// digits for each of them.
bool twoDigits(const DateTime& d) {
  for (int part : {d.month, d.day, d.hour, d.minute, d.second})
    if (part < 0 || part > 99) return false;
  return true;
}

// One cell as dump(2) writes it: the common kinds (null, whole numbers,
// dates, well-formed text) by hand, which a return of 100 000 rows needs
// four million times; anything else through the JSON library.
void appendJson(JsonBuffer& out, const Value& v) {
  auto whole = [&](long long n) {
    char* at = out.room(24);
    out.done(std::to_chars(at, at + 24, n).ptr);
  };
  if (v.isNull()) {
    out.append("null");
  } else if (v.isInt()) {
    whole(v.asInt());
  } else if (v.isDouble() && v.asDouble() < 9e15 && v.asDouble() > -9e15 &&
             v.asDouble() == static_cast<double>(static_cast<long long>(v.asDouble()))) {
    // The range is tested before the cast because converting a double too large for long long is
    // undefined; NaN fails the test as well.
    whole(static_cast<long long>(v.asDouble()));
  } else if (v.isText() && appendJsonText(out, v.textView())) {
  } else if (const auto d = v.isDate() ? v.asDate() : std::nullopt; d && d->year >= 0 && d->year <= 9999 &&
                                                                      twoDigits(*d)) {
    // "yyyy-mm-dd", then Thh:mm:ss when the date has a time.
    const int parts[] = {d->year, d->month, d->day, d->hour, d->minute, d->second};
    const std::string_view separators = "--T::";
    // The longest result is 19 characters plus two quotes, 21 in all.
    char* at = out.room(24);
    *at++ = '"';
    for (std::size_t i = 0; i < (d->hasTime() ? 6u : 3u); ++i) {
      if (i) *at++ = separators[i - 1];
      at = putDigits(at, parts[i], i ? 2 : 4);
    }
    *at++ = '"';
    out.done(at);
  } else {
    out.append(toJson(v).dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
  }
}

}  // namespace

void SpooledJsonRows::add(const std::vector<Value>& row) {
  // Each row is kept as the answer prints it, keys and indentation
  // included, so printing is copying. Text from a bank's file is never
  // allowed to make it fail.
  text_.append(rows_ ? ",\n    {\n" : "    {\n");
  for (std::size_t k = 0; k < order_.size(); ++k) {
    const std::size_t c = order_[k];
    text_.append(keys_[k]);  // with the comma and line break after the cell before
    if (c < row.size()) appendJson(text_, row[c]);
    else text_.append("null");
  }
  text_.append("\n    }");
  // Written a megabyte at a time.
  if (text_.size() >= (1u << 20)) {
    // What stays below a megabyte remains in text_ until print() writes it.
    writeRaw(text_.view());
    text_.clear();
  }
  ++rows_;
}

void SpooledJsonRows::print(std::ostream& out) {
  // Matches how dump(2) writes an empty array, with no line break inside.
  if (rows_ == 0) {
    out << "[]";
    return;
  }
  // The tail still in memory must reach the file before the copy, or the last rows would be
  // missing.
  writeRaw(text_.view());
  text_.clear();
  out << "[\n";
  copyTo(out);
  // The bracket is indented by two spaces, which suits an array that is the value of a top-level
  // key.
  out << "\n  ]";
}

}  // namespace cobranca::cli
