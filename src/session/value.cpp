#include "session/value.hpp"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace cobranca {
namespace {

// Days from 1970-01-01 (proleptic Gregorian), Howard Hinnant's algorithm.
long daysFromCivil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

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
  const long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kSerialEpoch;
  return static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

DateTime DateTime::fromSerial(double serial) {
  DateTime t;
  const double whole = std::floor(serial);
  civilFromDays(static_cast<long>(whole) + kSerialEpoch, t.year, t.month, t.day);
  long secs = std::lround((serial - whole) * 86400.0);
  if (secs >= 86400) secs = 86399;
  t.hour = static_cast<int>(secs / 3600);
  t.minute = static_cast<int>(secs / 60 % 60);
  t.second = static_cast<int>(secs % 60);
  return t;
}

bool DateTime::valid() const {
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  int y, m, d;
  civilFromDays(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)), y, m, d);
  return y == year && m == month && d == day && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
         second >= 0 && second < 60;
}

std::optional<DateTime> DateTime::parse(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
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
  return static_cast<int>(z >= -4 ? (z + 4) % 7 : (z + 5) % 7 + 6);
}

std::string Value::display() const {
  if (isDouble()) {
    const double d = std::get<double>(v_);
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
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) return {};
        else if constexpr (std::is_same_v<T, std::int64_t>) return std::to_string(v);
        else if constexpr (std::is_same_v<T, double>) return Value(v).display();
        else if constexpr (std::is_same_v<T, std::string>) return v;
        else return v.iso();
      },
      v_);
}

double Value::asDouble(double ifNull) const {
  if (isNull()) return ifNull;
  if (isInt()) return static_cast<double>(std::get<std::int64_t>(v_));
  if (isDouble()) return std::get<double>(v_);
  if (isDate()) return std::get<DateTime>(v_).serial();
  const std::string& s = std::get<std::string>(v_);
  double d = 0;
  auto b = s.data(), e = s.data() + s.size();
  while (b < e && *b == ' ') ++b;
  if (b < e && *b == '+') ++b;
  auto r = std::from_chars(b, e, d);
  return r.ec == std::errc() ? d : ifNull;
}

std::int64_t Value::asInt(std::int64_t ifNull) const {
  if (isNull()) return ifNull;
  if (isInt()) return std::get<std::int64_t>(v_);
  return static_cast<std::int64_t>(std::llround(asDouble(static_cast<double>(ifNull))));
}

std::optional<DateTime> Value::asDate() const {
  if (isDate()) return std::get<DateTime>(v_);
  if (isText()) return DateTime::parse(std::get<std::string>(v_));
  if (isNumber()) return DateTime::fromSerial(asDouble());
  return std::nullopt;
}

bool Value::operator==(const Value& o) const {
  if (isNumber() && o.isNumber()) return asDouble() == o.asDouble();
  if (isDate() || o.isDate()) return asDate() == o.asDate();
  return v_ == o.v_;
}

}  // namespace cobranca
