// The kinds of message box the main window shows: the application's error
// display, for every exception that leaves a handler; the plain notice of a
// failed paste; and the question after a save that failed at a close. All
// are modal, captioned with the application title and centred on the screen.
//
// Messages arrive in code page 932; the display converts them. It never
// decides what to show, only how: as plain text, so that tags and entities
// in a message (a cell typed as "<b>12</b>") appear as typed, and shortened
// by ShortenForDisplay so that a megabyte cell still gives a box that fits.
#pragma once

#include <string_view>

namespace quillmark {

class MessageDisplay {
 public:
  virtual ~MessageDisplay() = default;

  // An error icon and the message with the full-stop rule (WithFullStop),
  // applied to the whole message before any shortening.
  virtual void ShowError(std::string_view cp932_message) = 0;
  // No icon; the text exactly as given.
  virtual void ShowNotice(std::string_view cp932_text) = 0;
  // The same for a notice in UTF-8, one that names characters code page 932
  // cannot hold (ReplacedCharactersNotice).
  virtual void ShowUnicodeNotice(std::string_view utf8_text) = 0;
  // The save's failure at a close, as ShowError words it, and under it
  // kCloseWithoutSavingQuestion, with Qt's Yes and No buttons (はい, いいえ)
  // and No as the default, so that Enter or Esc keeps the window. True when
  // the user chose Yes: close without saving.
  virtual bool AskCloseWithoutSaving(std::string_view cp932_error) = 0;
};

// The question, in UTF-8: a failed save must never lock the user in.
inline constexpr char kCloseWithoutSavingQuestion[] =
    "保存せずに終了しますか？";

// The real boxes, QMessageBox on the screen.
class MessageBoxDisplay final : public MessageDisplay {
 public:
  void ShowError(std::string_view cp932_message) override;
  void ShowNotice(std::string_view cp932_text) override;
  void ShowUnicodeNotice(std::string_view utf8_text) override;
  bool AskCloseWithoutSaving(std::string_view cp932_error) override;
};

}  // namespace quillmark
