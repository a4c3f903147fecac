#pragma once
// A screen model: what a host shows as a window. It holds the screen's
// state and rules and no toolkit type; a modal screen is run through
// Ui::runModal, which binds it to widgets (desktop), a script (tests) or
// flags (command line).
#include <string>
#include <string_view>

namespace cobranca {

enum class ModalResult { none, ok, cancel };

class Screen {
 public:
  virtual ~Screen() = default;
  virtual std::string_view caption() const = 0;
  // The screen's show handler, run each time it is shown.
  virtual void onShow() {}
  ModalResult modalResult = ModalResult::none;
};

}  // namespace cobranca
