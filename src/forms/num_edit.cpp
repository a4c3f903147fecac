/*
 * Keeps a number as text plus a caret: formatFixed writes a double into that text, keyPress edits
 * it one key at a time, and Value reads it back. No double is stored, so each reading parses the
 * text again. The range is not checked while typing; leave does that once the edit is finished.
 */
#include "forms/num_edit.hpp"

#include <cmath>
#include <cstdio>

#include "forms/data_edit.hpp"

namespace cobranca::forms {

// The sign is taken off first so that grouping counts digits alone. With two decimals and
// thousands, -1234567.5 gets dots at offsets 4 and 1 and becomes -1.234.567,50.
std::string formatFixed(double v, int decimals, bool thousands) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals, v);
  std::string s = buf;
  std::string sign;
  if (!s.empty() && s[0] == '-') {
    sign = "-";
    s.erase(0, 1);
  }
  std::string intPart = s, frac;
  if (auto dot = s.find('.'); dot != std::string::npos) {
    intPart = s.substr(0, dot);
    frac = s.substr(dot + 1);
  }
  if (thousands) {
    for (int i = static_cast<int>(intPart.size()) - 3; i > 0; i -= 3) intPart.insert(static_cast<std::size_t>(i), ".");
  }
  return sign + intPart + (frac.empty() ? "" : std::string(1, kDecimalSeparator) + frac);
}

void NumEdit::setValue(double v) {
  text_ = formatFixed(v, Decimals, ShowSeparator);
  caret_ = text_.size();
  selected_ = false;
}

void NumEdit::setText(std::string text, std::size_t caret) {
  text_ = std::move(text);
  caret_ = caret > text_.size() ? text_.size() : caret;
  selected_ = false;
}

// A minus anywhere makes the result negative, and a second separator is skipped: "-1.234,56" gives
// -1234.56.
double NumEdit::Value() const {
  // Digits and the first decimal separator; thousands dots are only shown.
  double v = 0, scale = 0.1;
  bool negative = false, inFraction = false;
  for (char c : text_) {
    if (c == '-') negative = true;
    else if (c == kDecimalSeparator && !inFraction) inFraction = true;
    else if (c >= '0' && c <= '9') {
      if (inFraction) {
        v += (c - '0') * scale;
        scale /= 10;
      } else {
        v = v * 10 + (c - '0');
      }
    }
  }
  return negative ? -v : v;
}

bool NumEdit::keyPress(char key) {
  selected_ = false;
  const auto sep = text_.find(kDecimalSeparator);
  if (key == ',' || key == '.') {
    if (Decimals <= 0) {
      ++beeps;
      return false;
    }
    if (sep != std::string::npos) {
      caret_ = sep + 1;  // behind the separator already there
    } else {
      text_.insert(caret_, 1, kDecimalSeparator);
      ++caret_;
    }
    return true;
  }
  if (key == '-') {
    if (!text_.empty() && text_[0] == '-') {
      text_.erase(0, 1);
      if (caret_ > 0) --caret_;
    } else {
      text_.insert(0, 1, '-');
      ++caret_;
    }
    return true;
  }
  if (key == DataEdit::kBackspace) {
    if (caret_ > 0) {
      text_.erase(caret_ - 1, 1);
      --caret_;
    }
    return true;
  }
  if (key >= '0' && key <= '9') {
    // The decimals limit applies only with the caret behind the separator. In "12,34" with
    // Decimals 2 a digit there is refused, while one before the comma still goes in.
    if (sep != std::string::npos && caret_ > sep) {
      const std::size_t decimalsNow = text_.size() - sep - 1;
      if (decimalsNow >= static_cast<std::size_t>(Decimals)) {
        ++beeps;
        return false;
      }
    }
    text_.insert(caret_, 1, key);
    ++caret_;
    return true;
  }
  ++beeps;
  return false;
}

bool NumEdit::leave() {
  // Both bounds are inclusive, and zero in both switches the check off.
  if (MinValue == 0 && MaxValue == 0) return true;
  const double v = Value();
  if (v >= MinValue && v <= MaxValue) return true;
  if (OnOutOfRange) OnOutOfRange();
  else ++beeps;
  selected_ = true;
  return false;
}

}  // namespace cobranca::forms
