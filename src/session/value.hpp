#pragma once
// One cell of a row: what a query column, a dataset field or a bound
// parameter holds. Conversions are lenient on purpose: SQLite hands numbers
// and dates back as text where PostgreSQL gives typed values, and every
// caller should read the same thing on both engines.
#include <compare>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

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
  // "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss" of a valid day and time, the form
  // the tables hold: read digit by digit; nullopt for anything else.
  static std::optional<DateTime> parseStored(std::string_view text);
  static DateTime now();  // local clock
  std::string iso() const;        // yyyy-mm-dd[ hh:mm:ss]
  std::string isoDate() const;    // yyyy-mm-dd
  std::string br() const;         // dd/mm/yyyy
  DateTime addDays(int days) const;
  int dayOfWeek() const;  // 0 = Sunday
  bool valid() const;
};

// A cell is 16 bytes and holds its value typed: numbers and dates inline,
// text of up to 15 bytes inline too, longer text in one shared, immutable
// buffer (copying a row copies no characters). A return of 100 000 records
// or a batch's row set of ~300 columns is held as these cells, so their size
// is what the memory of an import or a generation grows with.
class Value {
 public:
  Value() noexcept { clearBits(); }
  Value(std::nullptr_t) noexcept { clearBits(); }
  Value(int v) noexcept : Value(static_cast<long long>(v)) {}
  Value(long v) noexcept : Value(static_cast<long long>(v)) {}
  Value(long long v) noexcept {
    clearBits();
    store(std::int64_t{v});
    setKind(kInt);
  }
  Value(double v) noexcept {
    clearBits();
    store(v);
    setKind(kReal);
  }
  Value(const std::string& v) { setText(v); }
  Value(std::string_view v) { setText(v); }
  Value(const char* v) { setText(std::string_view(v)); }
  Value(DateTime v);
  template <class T>
  Value(std::optional<T> v) : Value() {
    if (v) *this = Value(*v);
  }

  // Copies share long text (a count goes up); numbers, dates and short
  // text are just the 16 bytes, so the common cases stay inline.
  Value(const Value& o) noexcept {
    std::memcpy(b_, o.b_, sizeof b_);
    if (ownsBlock()) retain();
  }
  Value(Value&& o) noexcept {
    std::memcpy(b_, o.b_, sizeof b_);
    o.clearBits();
  }
  Value& operator=(const Value& o) noexcept {
    if (this != &o) {
      if (ownsBlock()) release();
      std::memcpy(b_, o.b_, sizeof b_);
      if (ownsBlock()) retain();
    }
    return *this;
  }
  Value& operator=(Value&& o) noexcept {
    if (this != &o) {
      if (ownsBlock()) release();
      std::memcpy(b_, o.b_, sizeof b_);
      o.clearBits();
    }
    return *this;
  }
  ~Value() {
    if (ownsBlock()) release();
  }

  bool isNull() const { return kind() == kNull; }
  bool isInt() const { return kind() == kInt; }
  bool isDouble() const { return kind() == kReal; }
  bool isNumber() const { return isInt() || isDouble(); }
  bool isText() const { return kind() == kSmallText || kind() == kLongText; }
  bool isDate() const { return kind() == kDate || kind() == kLongDate; }

  // Null reads as empty text, zero or no date.
  std::string asString() const;
  double asDouble(double ifNull = 0.0) const;
  std::int64_t asInt(std::int64_t ifNull = 0) const;
  std::optional<DateTime> asDate() const;
  // Text of a number the way the database would print it (no trailing ".0").
  std::string display() const;
  // The characters of a text cell without copying them (empty for any
  // other kind); valid while this cell is alive and unchanged.
  std::string_view textView() const;

  bool operator==(const Value& o) const;

 private:
  enum Kind : std::uint8_t { kNull, kInt, kReal, kSmallText, kLongText, kDate, kLongDate };
  static constexpr std::size_t kSmall = 15;
  struct LongText;  // reference count, size, characters

  // Bytes 0-14 hold the value, byte 15 the kind (low 3 bits) and the
  // length of a small text (above them).
  Kind kind() const { return static_cast<Kind>(b_[15] & 7); }
  bool ownsBlock() const { return kind() == kLongText || kind() == kLongDate; }
  void setKind(Kind k, std::size_t smallLength = 0) { b_[15] = static_cast<unsigned char>(k | (smallLength << 3)); }
  void clearBits() noexcept { std::memset(b_, 0, sizeof b_); }
  template <class T>
  T load() const {
    T v;
    std::memcpy(&v, b_, sizeof v);
    return v;
  }
  template <class T>
  void store(T v) {
    std::memcpy(b_, &v, sizeof v);
  }
  void setText(std::string_view v);
  void release() noexcept;
  void retain() noexcept;
  DateTime date() const;

  alignas(8) unsigned char b_[16];
};
static_assert(sizeof(Value) == 16, "a cell is 16 bytes");

}  // namespace cobranca
