#pragma once
// The numeric edit (TNumEdit): a text with a caret that only ever holds a
// number with at most `Decimals` decimals, its value, and the range check on
// leaving it.
#include <cstddef>
#include <functional>
#include <string>

namespace cobranca::forms {

class NumEdit {
 public:
  int Decimals = 2;
  bool ShowSeparator = false;  // thousands separator in the shown text
  double MinValue = 0;
  double MaxValue = 0;  // both 0: no range
  std::function<void()> OnOutOfRange;

  // The value as shown: fixed notation with Decimals decimals.
  void setValue(double v);
  // The number formed by the text's digits and its first decimal separator.
  double Value() const;
  const std::string& text() const { return text_; }
  void setText(std::string text, std::size_t caret);
  std::size_t caret() const { return caret_; }
  bool selected() const { return selected_; }

  // A typed key; false is the beep of a refused key.
  bool keyPress(char key);
  // Leaving the edit: false when the value lies outside the range (the
  // range event runs, or a beep without it; the text is selected and the
  // focus kept).
  bool leave();
  int beeps = 0;

 private:
  std::string text_ = "0";
  std::size_t caret_ = 0;
  bool selected_ = false;
};

// Fixed notation with `decimals` decimals, "," as decimal separator and,
// when asked, "." between thousands.
std::string formatFixed(double v, int decimals, bool thousands);

}  // namespace cobranca::forms
