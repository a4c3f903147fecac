/*
 * Finds captions and parameters in a lookup SQL without parsing its grammar. scan walks the text
 * once and returns tokens with their positions; captionsOf, withoutCaptions and collectParams each
 * pick the kind they need from that list. Since they share one scan, they agree on what counts as
 * a caption. The remaining functions quote names and change letter case for the search.
 */
#include "forms/sql_text.hpp"

#include <algorithm>
#include <cctype>

namespace cobranca::forms {

namespace {

// One pass over the SQL that reports each quoted name (with whether it is
// a caption) and each parameter, skipping literals and comments.
struct Token {
  enum Kind { caption, param } kind;
  // end lies one past the token. The range takes in the quotes or the colon, while name holds
  // neither.
  std::size_t begin, end;  // the whole token in the text
  std::string name;
};

// Bytes from 0x80 up count as name characters, so an accented UTF-8 letter does not cut a
// parameter name short.
bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' || (static_cast<unsigned char>(c) & 0x80); }

std::vector<Token> scan(std::string_view s) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\'') {
      for (++i; i < s.size(); ++i) {
        if (s[i] == '\'') {
          // A doubled quote stands for one quote inside the literal, so 'd''água :x' is skipped as
          // a whole and :x is no parameter.
          if (i + 1 < s.size() && s[i + 1] == '\'') ++i;
          else break;
        }
      }
      ++i;
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
      i = s.find('\n', i);
      if (i == std::string_view::npos) i = s.size();
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      i = s.find("*/", i + 2);
      // An unclosed comment runs to the end of the text.
      i = i == std::string_view::npos ? s.size() : i + 2;
    } else if (c == '"') {
      const std::size_t begin = i;
      std::string name;
      for (++i; i < s.size(); ++i) {
        if (s[i] == '"') {
          if (i + 1 < s.size() && s[i + 1] == '"') {
            name += '"';
            ++i;
          } else {
            break;
          }
        } else {
          name += s[i];
        }
      }
      ++i;
      std::size_t j = i;
      while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
      // A quoted name followed by a parenthesis, with or without spaces between, is a function
      // call and must stay in the SQL.
      const bool call = j < s.size() && s[j] == '(';
      // A quoted name right after a dot is a qualified column, not a caption.
      const bool qualified = begin > 0 && s[begin - 1] == '.';
      if (!call && !qualified) out.push_back({Token::caption, begin, i, name});
    } else if (c == ':' && i + 1 < s.size() && s[i + 1] == ':') {
      // Stepping over both colons keeps the type in valor::date from being read as a parameter
      // named date.
      i += 2;  // a cast, not a parameter
    } else if (c == ':' && i + 1 < s.size() && nameChar(s[i + 1])) {
      // For :id at offset 10 the token runs from 10 to 13 and the name is "id".
      const std::size_t begin = i++;
      while (i < s.size() && nameChar(s[i])) ++i;
      out.push_back({Token::param, begin, i, std::string(s.substr(begin + 1, i - begin - 1))});
    } else {
      ++i;
    }
  }
  return out;
}

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// Latin-1 letters in UTF-8 are C3 80..C3 9E (upper) and C3 A0..C3 BE
// (lower), 0x20 apart, except × (C3 97) and ÷ (C3 B7).
std::string changeCase(std::string_view s, bool upper) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c < 0x80) {
      out[i] = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    } else if (c == 0xC3 && i + 1 < out.size()) {
      unsigned char d = static_cast<unsigned char>(out[i + 1]);
      // For example é (C3 A9) becomes É (C3 89). The length never changes, and letters outside
      // these ranges stay as they are.
      if (upper && d >= 0xA0 && d <= 0xBE && d != 0xB7) out[i + 1] = static_cast<char>(d - 0x20);
      if (!upper && d >= 0x80 && d <= 0x9E && d != 0x97) out[i + 1] = static_cast<char>(d + 0x20);
      // Skips the second byte, which has been dealt with together with the first.
      ++i;
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> captionsOf(std::string_view sql) {
  std::vector<std::string> out;
  for (const auto& t : scan(sql)) {
    // Repeated captions count once and keep their first place, because the position in this list
    // serves as the column number.
    if (t.kind == Token::caption && std::find(out.begin(), out.end(), t.name) == out.end()) out.push_back(t.name);
  }
  return out;
}

// Copies the stretches between captions: cod "Código", nome becomes cod , nome. Parameters stay,
// so the same values can be bound to the result.
std::string withoutCaptions(std::string_view sql) {
  std::string out;
  std::size_t from = 0;
  for (const auto& t : scan(sql)) {
    if (t.kind != Token::caption) continue;
    out.append(sql.substr(from, t.begin - from));
    from = t.end;
  }
  out.append(sql.substr(from));
  return out;
}

std::vector<std::string> collectParams(std::string_view sql) {
  std::vector<std::string> out;
  for (const auto& t : scan(sql)) {
    if (t.kind != Token::param) continue;
    // Names differing only in letter case are one parameter, listed in its first spelling: :Id and
    // :ID give Id.
    if (std::none_of(out.begin(), out.end(), [&](const std::string& n) { return sameName(n, t.name); }))
      out.push_back(t.name);
  }
  return out;
}

// Doubles inner quotes, the reverse of what scan does when it reads a caption, so a caption
// survives the round trip.
std::string quoted(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + '"';
}

std::string upperText(std::string_view s) { return changeCase(s, true); }
std::string lowerText(std::string_view s) { return changeCase(s, false); }

}  // namespace cobranca::forms
