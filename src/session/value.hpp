#pragma once
// One cell of a row: what a query column, a dataset field or a bound
// parameter holds. Conversions are lenient on purpose: SQLite hands numbers
// and dates back as text where PostgreSQL gives typed values, and every
// caller should read the same thing on both engines.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace cobranca {

struct DateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;

  auto operator<=>(const DateTime&) const = default;
  bool hasTime() const { return hour || minute || second; }
  DateTime dateOnly() const { return {year, month, day, 0, 0, 0}; }
  // Days since 1899-12-30 with the time as a fraction (the host's clock form).
  double serial() const;
  static DateTime fromSerial(double serial);
  static std::optional<DateTime> parse(std::string_view text);  // ISO or dd/mm/yyyy
  static DateTime now();  // local clock
  std::string iso() const;        // yyyy-mm-dd[ hh:mm:ss]
  std::string isoDate() const;    // yyyy-mm-dd
  std::string br() const;         // dd/mm/yyyy
  DateTime addDays(int days) const;
  int dayOfWeek() const;  // 0 = Sunday
  bool valid() const;
};

class Value {
 public:
  using Storage = std::variant<std::monostate, std::int64_t, double, std::string, DateTime>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(int v) : v_(std::int64_t{v}) {}
  Value(long v) : v_(std::int64_t{v}) {}
  Value(long long v) : v_(std::int64_t{v}) {}
  Value(double v) : v_(v) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(std::string_view v) : v_(std::string(v)) {}
  Value(const char* v) : v_(std::string(v)) {}
  Value(DateTime v) : v_(v) {}
  template <class T>
  Value(std::optional<T> v) {
    if (v) *this = Value(*v);
  }

  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool isInt() const { return std::holds_alternative<std::int64_t>(v_); }
  bool isDouble() const { return std::holds_alternative<double>(v_); }
  bool isNumber() const { return isInt() || isDouble(); }
  bool isText() const { return std::holds_alternative<std::string>(v_); }
  bool isDate() const { return std::holds_alternative<DateTime>(v_); }
  const Storage& storage() const { return v_; }

  // Null reads as empty text, zero or no date.
  std::string asString() const;
  double asDouble(double ifNull = 0.0) const;
  std::int64_t asInt(std::int64_t ifNull = 0) const;
  std::optional<DateTime> asDate() const;
  // Text of a number the way the database would print it (no trailing ".0").
  std::string display() const;

  bool operator==(const Value& o) const;

 private:
  Storage v_;
};

}  // namespace cobranca
