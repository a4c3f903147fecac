/*
 * Rewrites text values of the named columns in place as numbers or dates, passing over fields the
 * dataset lacks and values that are null or already typed.
 */
#include "forms/typed_fields.hpp"

namespace cobranca::forms {

namespace {
template <class F>
void convert(Dataset& ds, std::initializer_list<std::string_view> fields, F&& f) {
  const std::size_t keep = ds.recNo();
  for (auto name : fields) {
    if (!ds.hasField(name)) continue;
    for (std::size_t i = 0; i < ds.size(); ++i) {
      const Value& v = ds.at(i, name);
      if (v.isNull() || !v.isText()) continue;
      Value typed = f(v);
      ds.moveTo(i);
      ds.set(name, typed);
      ds.post();
    }
  }
  // Each rewrite moves the cursor, so the record the caller stood on is restored here.
  ds.moveTo(keep);
}
}  // namespace

void asNumbers(Dataset& ds, std::initializer_list<std::string_view> fields) {
  convert(ds, fields, [](const Value& v) {
    const double d = v.asDouble();
    // A value of 12.0 becomes the integer 12, while 12.5 stays a double.
    return d == static_cast<double>(static_cast<long long>(d)) ? Value(static_cast<long long>(d)) : Value(d);
  });
}

void asDates(Dataset& ds, std::initializer_list<std::string_view> fields) {
  convert(ds, fields, [](const Value& v) {
    auto d = v.asDate();
    // Text that yields no date is written back unchanged.
    return d ? Value(*d) : v;
  });
}

}  // namespace cobranca::forms
