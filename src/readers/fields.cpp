#include "readers/fields.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace cobranca::readers {
namespace {

int referenceYear = 0;

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int digitsValue(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

// Eight characters read as one number when all are digits: a return
// record's numbers (nosso número, amounts, keys) run to a dozen digits.
// Each step adds neighbouring groups at once: pairs, then fours, then the
// two halves.
bool eightDigits(const char* p, std::uint64_t& value) {
  if constexpr (std::endian::native != std::endian::little) return false;  // digit by digit then
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  // A digit is 0x30-0x39: its high half is 3, and stays 3 with 6 added.
  constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull;
  if ((w & kHigh) != 0x3030303030303030ull || ((w + 0x0606060606060606ull) & kHigh) != 0x3030303030303030ull)
    return false;
  w -= 0x3030303030303030ull;
  // The first character is the lowest byte and the highest digit.
  w = (w * 10 + (w >> 8)) & 0x00FF00FF00FF00FFull;
  w = (w * 100 + (w >> 16)) & 0x0000FFFF0000FFFFull;
  value = (w * 10000 + (w >> 32)) & 0xFFFFFFFFull;
  return true;
}

// The current year, asked of the clock at most once a minute: a return file
// has a two-digit year in every record.
int currentYear() {
  static thread_local std::time_t askedAt = 0;
  static thread_local int year = 0;
  const std::time_t now = std::time(nullptr);
  if (!year || now < askedAt || now - askedAt >= 60) {
    year = DateTime::now().year;
    askedAt = now;
  }
  return year;
}

std::optional<DateTime> make(int y, int m, int d) {
  DateTime t{y, m, d};
  if (!t.valid()) return std::nullopt;
  return t;
}

}  // namespace

double toNumber(std::string_view text) {
  std::string_view s = trimBlanks(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return 0;
  // The common field: digits only, few enough to add up exactly as an
  // integer, added up as they are checked.
  if (s.size() <= 15) {
    std::int64_t v = 0;
    std::size_t i = 0;
    std::uint64_t eight;
    for (; i + 8 <= s.size() && eightDigits(s.data() + i, eight); i += 8) v = v * 100000000 + static_cast<std::int64_t>(eight);
    for (; i < s.size(); ++i) {
      const unsigned d = static_cast<unsigned char>(s[i]) - static_cast<unsigned>('0');
      if (d > 9) break;
      v = v * 10 + d;
    }
    if (i == s.size()) return negative ? -static_cast<double>(v) : static_cast<double>(v);
  }
  double whole = 0, fraction = 0, scale = 1;
  bool inFraction = false, anyDigit = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      if (inFraction) {
        scale /= 10;
        fraction += (c - '0') * scale;
      } else {
        whole = whole * 10 + (c - '0');
      }
    } else if (c == ',' && !inFraction) {
      inFraction = true;  // the locale's decimal separator
    } else {
      return 0;
    }
  }
  if (!anyDigit) return 0;
  const double v = whole + fraction;
  return negative ? -v : v;
}

double roundCents(double v) { return std::round(v * 100.0) / 100.0; }

double toAmount(std::string_view text) { return roundCents(toNumber(text) / 100.0); }

void setCenturyReferenceYear(int year) { referenceYear = year; }

std::optional<DateTime> dateDdMmYy(std::string_view text) {
  const std::string_view s = trimBlanks(text);
  if (s.size() != 6 || !allDigits(s) || s == "000000") return std::nullopt;
  const int ref = referenceYear ? referenceYear : currentYear();
  int year = ref / 100 * 100 + digitsValue(s.substr(4, 2));
  if (year > ref + 49) year -= 100;
  else if (year < ref - 50) year += 100;
  return make(year, digitsValue(s.substr(2, 2)), digitsValue(s.substr(0, 2)));
}

std::optional<DateTime> dateDdMmYyyy(std::string_view text) {
  const std::string_view s = trimBlanks(text);
  if (s.size() != 8 || !allDigits(s) || s == "00000000") return std::nullopt;
  return make(digitsValue(s.substr(4, 4)), digitsValue(s.substr(2, 2)), digitsValue(s.substr(0, 2)));
}

std::optional<DateTime> dateYyyyMmDd(std::string_view text) {
  const std::string_view s = trimBlanks(text);
  if (s.size() != 8 || !allDigits(s) || s == "00000000") return std::nullopt;
  return make(digitsValue(s.substr(0, 4)), digitsValue(s.substr(4, 2)), digitsValue(s.substr(6, 2)));
}

}  // namespace cobranca::readers
