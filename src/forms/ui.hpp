#pragma once
// Everything a screen asks of a person goes through this port: the desktop
// host maps it to dialogs, the command line to stderr and flags, tests to a
// script of answers.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace cobranca {

enum class MessageKind { alerta, erro, confirmacao, informacao };
enum class Buttons { ok, yesNo, okCancel, yesNoCancel };
enum class Answer { ok, yes, no, cancel };

// The captions of the four kinds.
std::string_view captionOf(MessageKind kind);

class Screen;  // forms/screen.hpp: a screen model shown modally

struct SaveRequest {
  std::string title;
  std::string defaultName;  // file name offered
  std::string folder;       // initial folder
  std::string filter;       // e.g. "Arquivos de Remessa|*.REM"
};

class Ui {
 public:
  virtual ~Ui() = default;
  virtual Answer message(MessageKind kind, std::string_view caption, std::string_view text, Buttons buttons) = 0;
  // The chosen path, or nothing when the person cancels.
  virtual std::optional<std::string> chooseSaveFile(const SaveRequest& request) = 0;
  // A modal screen's own loop: the host lets the person work on the screen
  // model and returns true when it closed with OK. A host without screens
  // cancels.
  virtual bool runModal(Screen& screen);
  // A screen shown without waiting; it stays open after the call.
  virtual void showScreen(Screen&) {}
  // Opens a file with the system's program for it (text editor, default
  // program), maximised.
  virtual void openFile(const std::string&) {}

  Answer message(MessageKind kind, std::string_view text, Buttons buttons = Buttons::ok) {
    return message(kind, captionOf(kind), text, buttons);
  }
  bool confirm(std::string_view text) {
    return message(MessageKind::confirmacao, text, Buttons::yesNo) == Answer::yes;
  }
};

// The silent abort: ends an operation after its message was shown. Every
// caller lets it through; the outermost entry swallows it.
struct Abort {};

// Messages to stderr, confirmations answered no, save dialogs cancelled:
// what a host that registered no UI gets.
class StderrUi : public Ui {
 public:
  using Ui::message;
  Answer message(MessageKind kind, std::string_view caption, std::string_view text, Buttons buttons) override;
  std::optional<std::string> chooseSaveFile(const SaveRequest&) override { return std::nullopt; }
};

// The library-wide UI: the host's, or StderrUi when none was registered.
Ui& ui();
void setUi(std::shared_ptr<Ui> ui);

}  // namespace cobranca
