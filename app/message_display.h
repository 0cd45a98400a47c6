// The message boxes of the main window: an outcome's message and its notice
// of replaced characters (session/outcome.h), the application's error
// display for every exception that leaves a handler, and the question after
// a save that failed at a close. All are modal, captioned with the
// application title and centred on the screen.
//
// It never decides what to show, only how: the session has shaped each
// message already (the full stop of an error, the cut of a message too long
// for a screen), and a box shows it as plain text, so that tags and entities
// in a message (a cell typed as "<b>12</b>") appear as typed.
#pragma once

#include <string_view>

#include "session/outcome.h"

namespace quillmark {

class MessageDisplay {
 public:
  virtual ~MessageDisplay() = default;

  // The outcome's message, with an error icon for kError and none for
  // kNotice, then, in a box of its own without an icon, its ReplacedNotice
  // when it has one. Nothing for an outcome with neither.
  virtual void Show(const Outcome& outcome) = 0;
  // The save's failure at a close, shaped as an error's message
  // (ShownError), and under it kCloseWithoutSavingQuestion, with Qt's Yes
  // and No buttons (はい, いいえ) and No as the default, so that Enter or Esc
  // keeps the window. True when the user chose Yes: close without saving.
  virtual bool AskCloseWithoutSaving(std::string_view cp932_error) = 0;

  // An exception's message (code page 932) as the application's error
  // display shows it: Show(Outcome::Error(cp932_message)).
  void ShowError(std::string_view cp932_message) {
    Show(Outcome::Error(cp932_message));
  }
};

// The question, in UTF-8: a failed save must never lock the user in.
inline constexpr char kCloseWithoutSavingQuestion[] =
    "保存せずに終了しますか？";

// The real boxes, QMessageBox on the screen.
class MessageBoxDisplay final : public MessageDisplay {
 public:
  void Show(const Outcome& outcome) override;
  bool AskCloseWithoutSaving(std::string_view cp932_error) override;
};

}  // namespace quillmark
