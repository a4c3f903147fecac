#pragma once
// The scripted UI with modal screens: each runModal takes the next scripted
// step, which works on the screen model as a person would and returns
// whether the screen closed with OK. Without a step the screen is cancelled.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "forms/screen.hpp"
#include "support/scripted_ui.hpp"

namespace cobranca::test {

class ModalUi : public ScriptedUi {
 public:
  using Step = std::function<bool(Screen&)>;
  bool runModal(Screen& screen) override {
    modalCaptions.emplace_back(screen.caption());
    if (steps.empty()) return false;
    Step s = std::move(steps.front());
    steps.pop_front();
    return s(screen);
  }
  std::deque<Step> steps;
  std::vector<std::string> modalCaptions;
};

}  // namespace cobranca::test
