#include "session/dataset.hpp"

#include <algorithm>

namespace cobranca {

std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

Dataset::Dataset(std::vector<std::string> fieldNames) {
  for (const auto& n : fieldNames) addField(n);
}

int Dataset::indexOf(std::string_view name) const {
  // Names are mostly asked for as stored (upper case): those need no copy,
  // and rows are read by name for every record of a file.
  const bool upper = std::none_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  auto it = upper ? index_.find(name) : index_.find(upperAscii(name));
  return it == index_.end() ? -1 : it->second;
}

int Dataset::addField(std::string_view name) {
  std::string key = upperAscii(name);
  if (auto it = index_.find(key); it != index_.end()) return it->second;
  const int i = static_cast<int>(names_.size());
  names_.push_back(key);
  index_.emplace(std::move(key), i);
  for (auto& r : rows_) r.emplace_back();
  if (!saved_.empty()) saved_.emplace_back();
  return i;
}

void Dataset::appendRow(std::vector<Value> values) {
  values.resize(names_.size());
  rows_.push_back(std::move(values));
}

void Dataset::clear() {
  rows_.clear();
  cur_ = 0;
  state_ = State::browse;
}

const Value& Dataset::operator[](std::string_view name) const { return at(cur_, name); }

const Value& Dataset::at(std::size_t row, std::string_view name) const {
  const int i = indexOf(name);
  if (i < 0) throw std::out_of_range("Field '" + std::string(name) + "' not found");
  if (row >= rows_.size()) throw std::out_of_range("No current record for field '" + std::string(name) + "'");
  return rows_[row][static_cast<std::size_t>(i)];
}

void Dataset::append() {
  if (editing()) post();
  rows_.emplace_back(names_.size());
  cur_ = rows_.size() - 1;
  state_ = State::inserting;
}

void Dataset::edit() {
  if (editing()) return;
  if (eof()) throw std::logic_error("Dataset::edit without a current record");
  saved_ = rows_[cur_];
  state_ = State::editing;
}

void Dataset::set(std::string_view name, Value v) {
  if (!editing()) edit();
  int i = indexOf(name);
  if (i < 0) throw std::out_of_range("Field '" + std::string(name) + "' not found");
  rows_[cur_][static_cast<std::size_t>(i)] = std::move(v);
}

void Dataset::setField(std::size_t index, Value v) {
  if (!editing()) edit();
  if (index >= names_.size()) throw std::out_of_range("Field index " + std::to_string(index) + " not found");
  rows_[cur_][index] = std::move(v);
}

void Dataset::post() {
  state_ = State::browse;
  saved_.clear();
}

void Dataset::cancel() {
  if (state_ == State::inserting) {
    rows_.erase(rows_.begin() + static_cast<long>(cur_));
    if (cur_ > 0 && cur_ >= rows_.size()) cur_ = rows_.size() ? rows_.size() - 1 : 0;
  } else if (state_ == State::editing) {
    rows_[cur_] = saved_;
  }
  post();
}

}  // namespace cobranca
