#include "output.hpp"

#include <algorithm>

namespace cobranca::cli {
namespace {

std::size_t displayWidth(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string cell(const Value& v) {
  if (auto d = v.isDate() ? v.asDate() : std::nullopt) return d->hasTime() ? d->br() + d->iso().substr(10) : d->br();
  return v.display();
}

}  // namespace

nlohmann::json toJson(const Value& v) {
  if (v.isNull()) return nullptr;
  if (v.isInt()) return v.asInt();
  if (v.isDouble()) {
    const double d = v.asDouble();
    if (d == static_cast<double>(static_cast<long long>(d)) && d < 9e15 && d > -9e15) return static_cast<long long>(d);
    return d;
  }
  if (v.isDate()) {
    auto d = *v.asDate();
    return d.hasTime() ? d.isoDate() + "T" + d.iso().substr(11) : d.isoDate();
  }
  return v.asString();
}

nlohmann::json toJson(const Dataset& ds) {
  nlohmann::json rows = nlohmann::json::array();
  for (std::size_t r = 0; r < ds.size(); ++r) {
    nlohmann::json o = nlohmann::json::object();
    for (std::size_t c = 0; c < ds.fieldNames().size(); ++c) o[ds.fieldNames()[c]] = toJson(ds.row(r)[c]);
    rows.push_back(std::move(o));
  }
  return rows;
}

void printTable(std::ostream& out, const Dataset& ds) {
  const auto& names = ds.fieldNames();
  std::vector<std::size_t> width(names.size());
  std::vector<std::vector<std::string>> cells(ds.size());
  for (std::size_t c = 0; c < names.size(); ++c) width[c] = displayWidth(names[c]);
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
      if (c + 1 < values.size()) s += std::string(width[c] - displayWidth(values[c]), ' ');
    }
    out << s << '\n';
  };
  line(names);
  std::vector<std::string> rule;
  for (auto w : width) rule.push_back(std::string(w, '-'));
  line(rule);
  for (const auto& r : cells) line(r);
}

void printRows(std::ostream& out, const Dataset& ds, bool json) {
  if (json) out << toJson(ds).dump(2) << '\n';
  else printTable(out, ds);
}

}  // namespace cobranca::cli
