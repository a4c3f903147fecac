/*
 * Holds the calendar arithmetic behind DateTime and the storage behind Value. Serials, day steps,
 * weekdays and the validity test go through a day count made by daysFromCivil and turned back by
 * civilFromDays. A Value is built by choosing inline bytes or a heap block, and byte 15 then tells
 * the other methods which it is; retain and release keep ownership of the blocks right as cells
 * are copied and dropped. Conversion happens on reading, so a cell keeps the kind it was given.
 */
#include "session/value.hpp"

#include <atomic>
#include <charconv>
#include <climits>
#include <cstdint>
#include <new>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace cobranca {
namespace {

// Days from 1970-01-01 (proleptic Gregorian), Howard Hinnant's algorithm.
long daysFromCivil(int y, unsigned m, unsigned d) {
  // The year is taken to start in March, which puts the leap day last; January and February belong
  // to the year before.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days before the month, counted from March: April gives (153 * 1 + 2) / 5 = 31. A day past the
  // month's end runs on into the next month, which valid() relies on.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

// Inverse of daysFromCivil for real dates; valid() compares the two, so they must change together.
void civilFromDays(long z, int& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long yy = static_cast<long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

constexpr long kSerialEpoch = -25569;  // 1899-12-30 in days from 1970-01-01

bool readInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

double DateTime::serial() const {
  // kSerialEpoch is negative, so this adds 25569: 1970-01-01 at noon is 25569.5.
  const long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kSerialEpoch;
  return static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

DateTime DateTime::fromSerial(double serial) {
  DateTime t;
  // Rounding down keeps the time part from going negative before the epoch: -1.25 splits into day
  // -2 and 0.75, which is 1899-12-28 18:00.
  const double whole = std::floor(serial);
  civilFromDays(static_cast<long>(whole) + kSerialEpoch, t.year, t.month, t.day);
  long secs = std::lround((serial - whole) * 86400.0);
  // The last half second of a day rounds up to 24:00:00; it is held at 23:59:59 so the hour stays
  // below 24.
  if (secs >= 86400) secs = 86399;
  t.hour = static_cast<int>(secs / 3600);
  t.minute = static_cast<int>(secs / 60 % 60);
  t.second = static_cast<int>(secs % 60);
  return t;
}

bool DateTime::valid() const {
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  int y, m, d;
  // A day the month lacks comes back as another date: 2023-02-30 returns as 2023-03-02 and fails
  // the comparison.
  civilFromDays(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)), y, m, d);
  return y == year && m == month && d == day && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
         second >= 0 && second < 60;
}

std::optional<DateTime> DateTime::parseStored(std::string_view text) {
  // The two lengths also guarantee that the fixed positions read below lie inside the text.
  if (text.size() != 10 && text.size() != 19) return std::nullopt;
  auto digits = [&](std::size_t at, std::size_t n, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    return true;
  };
  DateTime t;
  if (text[4] != '-' || text[7] != '-' || !digits(0, 4, t.year) || !digits(5, 2, t.month) || !digits(8, 2, t.day))
    return std::nullopt;
  if (text.size() == 19 && (text[10] != ' ' || text[13] != ':' || text[16] != ':' || !digits(11, 2, t.hour) ||
                            !digits(14, 2, t.minute) || !digits(17, 2, t.second)))
    return std::nullopt;
  if (!t.valid()) return std::nullopt;
  return t;
}

std::optional<DateTime> DateTime::parse(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (auto stored = parseStored(s)) return stored;
  DateTime t;
  std::string_view date = s, time;
  if (auto sp = s.find_first_of(" T"); sp != std::string_view::npos) {
    date = s.substr(0, sp);
    time = s.substr(sp + 1);
  }
  bool ok = false;
  if (date.size() == 10 && date[4] == '-' && date[7] == '-') {
    ok = readInt(date.substr(0, 4), t.year) && readInt(date.substr(5, 2), t.month) && readInt(date.substr(8, 2), t.day);
  } else if (date.size() == 10 && date[2] == '/' && date[5] == '/') {
    ok = readInt(date.substr(6, 4), t.year) && readInt(date.substr(3, 2), t.month) && readInt(date.substr(0, 2), t.day);
  }
  if (!ok) return std::nullopt;
  // A time under five characters is ignored and leaves midnight; seconds are read from eight
  // characters on, and what follows them is ignored, as the Z in "08:30:15Z".
  if (time.size() >= 5) {
    if (!readInt(time.substr(0, 2), t.hour) || !readInt(time.substr(3, 2), t.minute)) return std::nullopt;
    if (time.size() >= 8 && !readInt(time.substr(6, 2), t.second)) return std::nullopt;
  }
  if (!t.valid()) return std::nullopt;
  return t;
}

DateTime DateTime::now() {
  std::time_t raw = std::time(nullptr);
  std::tm tm{};
  localtime_r(&raw, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string DateTime::isoDate() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

std::string DateTime::iso() const {
  if (!hasTime()) return isoDate();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

std::string DateTime::br() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", day, month, year);
  return buf;
}

DateTime DateTime::addDays(int days) const {
  DateTime t = *this;
  civilFromDays(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + days, t.year, t.month,
                t.day);
  return t;
}

int DateTime::dayOfWeek() const {
  const long z = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // Day 0, 1970-01-01, was a Thursday: (0 + 4) % 7 = 4. Below -4 the remainder is zero or
  // negative, so the second form shifts it: -5 gives 0 + 6, Saturday.
  return static_cast<int>(z >= -4 ? (z + 4) % 7 : (z + 5) % 7 + 6);
}

// Long text lives in one block: its reference count and size, then the
// characters. The block is never changed once made, so cells share it.
struct Value::LongText {
  std::atomic<std::uint32_t> refs;
  std::size_t size;
  char* chars() { return reinterpret_cast<char*>(this + 1); }
};

void Value::setText(std::string_view v) {
  // The old bytes are wiped without release(), so this is for a cell under construction; on a cell
  // that owns a block it would leak.
  clearBits();
  // Fifteen bytes is what byte 15 leaves free; that byte then holds at most 15 << 3 plus the kind
  // 3, or 123. An empty text becomes a small text of length 0, not null.
  if (v.size() <= kSmall) {
    if (!v.empty()) std::memcpy(b_, v.data(), v.size());
    setKind(kSmallText, v.size());
    return;
  }
  void* raw = ::operator new(sizeof(LongText) + v.size());
  auto* t = new (raw) LongText{{1}, v.size()};
  std::memcpy(t->chars(), v.data(), v.size());
  store(t);
  setKind(kLongText);
}

Value::Value(DateTime v) {
  clearBits();
  // Six 16-bit parts take 12 bytes and fit inline; one part outside that range sends the whole
  // date to the heap.
  auto fits = [](int x) { return x >= INT16_MIN && x <= INT16_MAX; };
  if (fits(v.year) && fits(v.month) && fits(v.day) && fits(v.hour) && fits(v.minute) && fits(v.second)) {
    const std::int16_t parts[6] = {static_cast<std::int16_t>(v.year),   static_cast<std::int16_t>(v.month),
                                   static_cast<std::int16_t>(v.day),    static_cast<std::int16_t>(v.hour),
                                   static_cast<std::int16_t>(v.minute), static_cast<std::int16_t>(v.second)};
    std::memcpy(b_, parts, sizeof parts);
    setKind(kDate);
  } else {
    store(new DateTime(v));
    setKind(kLongDate);
  }
}

DateTime Value::date() const {
  if (kind() == kLongDate) return *load<DateTime*>();
  std::int16_t p[6];
  std::memcpy(p, b_, sizeof p);
  return {p[0], p[1], p[2], p[3], p[4], p[5]};
}

// Runs after the other cell's bytes, pointer included, were copied into this one. A long date
// needs its own copy because release() deletes it without counting.
void Value::retain() noexcept {
  if (kind() == kLongText) {
    load<LongText*>()->refs.fetch_add(1, std::memory_order_relaxed);
  } else if (kind() == kLongDate) {
    // Dates out of every calendar's range are rare enough to copy.
    store(new DateTime(*load<DateTime*>()));
  }
}

void Value::release() noexcept {
  if (kind() == kLongText) {
    LongText* t = load<LongText*>();
    // fetch_sub returns the count before the drop, so 1 means this was the last owner. The block
    // came from a raw operator new, hence the destructor call and operator delete by hand.
    if (t->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      t->~LongText();
      ::operator delete(static_cast<void*>(t));
    }
  } else if (kind() == kLongDate) {
    delete load<DateTime*>();
  }
}

std::string_view Value::textView() const {
  if (kind() == kSmallText) return {reinterpret_cast<const char*>(b_), static_cast<std::size_t>(b_[15] >> 3)};
  if (kind() == kLongText) {
    LongText* t = load<LongText*>();
    return {t->chars(), t->size};
  }
  return {};
}

std::string Value::display() const {
  if (isDouble()) {
    const double d = load<double>();
    // Under 9.0e15 a whole double converts to an integer without loss: 1500.0 prints "1500". Other
    // values get ten significant digits.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) {
      return std::to_string(static_cast<long long>(d));
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", d);
    return buf;
  }
  return asString();
}

std::string Value::asString() const {
  switch (kind()) {
    case kNull: return {};
    case kInt: return std::to_string(load<std::int64_t>());
    case kReal: return display();
    case kSmallText:
    case kLongText: return std::string(textView());
    case kDate:
    case kLongDate: return date().iso();
  }
  return {};
}

double Value::asDouble(double ifNull) const {
  switch (kind()) {
    case kNull: return ifNull;
    case kInt: return static_cast<double>(load<std::int64_t>());
    case kReal: return load<double>();
    case kDate:
    case kLongDate: return date().serial();
    case kSmallText:
    case kLongText: break;
  }
  // Text is read up to where the number stops, with a dot as the decimal mark: "12abc" gives 12
  // and "1.234,56" gives 1.234. No number at the start, or one out of range, gives ifNull.
  const std::string_view s = textView();
  double d = 0;
  auto b = s.data(), e = s.data() + s.size();
  while (b < e && *b == ' ') ++b;
  if (b < e && *b == '+') ++b;
  auto r = std::from_chars(b, e, d);
  return r.ec == std::errc() ? d : ifNull;
}

std::int64_t Value::asInt(std::int64_t ifNull) const {
  if (isNull()) return ifNull;
  if (isInt()) return load<std::int64_t>();
  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Integers returned above skip
  // the trip through double, which holds every whole number only up to 2^53.
  return static_cast<std::int64_t>(std::llround(asDouble(static_cast<double>(ifNull))));
}

std::optional<DateTime> Value::asDate() const {
  if (isDate()) return date();
  if (isText()) return DateTime::parse(textView());
  if (isNumber()) return DateTime::fromSerial(asDouble());
  return std::nullopt;
}

bool Value::operator==(const Value& o) const {
  if (isNumber() && o.isNumber()) return asDouble() == o.asDouble();
  // With a date on one side the other is read as a date too, so a text holding the same day and
  // time is equal. A null or a text without a date gives nullopt and is unequal.
  if (isDate() || o.isDate()) return asDate() == o.asDate();
  if (isText() && o.isText()) return textView() == o.textView();
  return isNull() && o.isNull();
}

}  // namespace cobranca
