#pragma once
// Cutting a fixed-width return record: positions are 1-based and inclusive
// as the bank manuals write them, a field is trimmed of blanks, and a line
// shorter than a field gives the part that exists. Each conversion is one
// named rule so that a reader's table reads like the bank's manual.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "session/value.hpp"

namespace cobranca::readers {

// Blanks (and a tab) at both ends, and a CR at the end, taken off. Inline:
// every field of every record goes through these.
inline std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The characters at 1-based `position`, `width` of them (fewer where the
// line ends first), untrimmed.
inline std::string_view fieldAt(std::string_view line, int position, int width) {
  if (position < 1 || width <= 0) return {};
  const auto start = static_cast<std::size_t>(position - 1);
  if (start >= line.size()) return {};
  return line.substr(start, static_cast<std::size_t>(width));
}

// The same, trimmed of blanks at both ends.
inline std::string_view cut(std::string_view line, int position, int width) {
  return trimBlanks(fieldAt(line, position, width));
}

// A number as the records write it ("0000012345", "-12", "12,50"); text
// that does not convert gives 0.
double toNumber(std::string_view text);
// Two implied decimals.
double toAmount(std::string_view text);
// DDMMYY (two-digit years fall within 50 years around today), DDMMYYYY and
// YYYYMMDD; all zeros, blanks and dates that do not exist give nothing.
std::optional<DateTime> dateDdMmYy(std::string_view text);
std::optional<DateTime> dateDdMmYyyy(std::string_view text);
std::optional<DateTime> dateYyyyMmDd(std::string_view text);
// The reference year for two-digit years (tests pin it).
void setCenturyReferenceYear(int year);  // 0 = the current year

// Round to cents, half away from zero (sums of amounts read from a file).
double roundCents(double v);

}  // namespace cobranca::readers
