#pragma once
// A UI for tests: answers come from a queue (default: yes/ok), everything
// shown is recorded, so "shows X and stops" is an assertion.
#include <deque>
#include <string>
#include <vector>

#include "forms/ui.hpp"

namespace cobranca::test {

class ScriptedUi : public Ui {
 public:
  struct Shown {
    MessageKind kind;
    std::string caption;
    std::string text;
  };
  using Ui::message;
  Answer message(MessageKind kind, std::string_view caption, std::string_view text, Buttons buttons) override {
    shown.push_back({kind, std::string(caption), std::string(text)});
    if (!answers.empty()) {
      Answer a = answers.front();
      answers.pop_front();
      return a;
    }
    return buttons == Buttons::ok ? Answer::ok : Answer::yes;
  }
  std::optional<std::string> chooseSaveFile(const SaveRequest& r) override {
    saveRequests.push_back(r);
    if (savePaths.empty()) return std::nullopt;
    auto p = savePaths.front();
    savePaths.pop_front();
    return p;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const auto& s : shown) t.push_back(s.text);
    return t;
  }

  std::vector<Shown> shown;
  std::deque<Answer> answers;
  std::deque<std::string> savePaths;
  std::vector<SaveRequest> saveRequests;
};

}  // namespace cobranca::test
