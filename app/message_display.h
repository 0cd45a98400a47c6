// The two kinds of message box the main window shows: the application's
// error display, for every exception that leaves a handler, and the plain
// notice of a failed paste. Both are modal, captioned with the application
// title, centred on the screen, with one OK button.
//
// Messages arrive in code page 932; the display converts them. It never
// decides what to show, only how: as plain text, so that tags and entities
// in a message (a cell typed as "<b>12</b>") appear as typed, and shortened
// by ShortenForDisplay so that a megabyte cell still gives a box that fits.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmark {

// The longest message a box shows whole, in Unicode characters.
inline constexpr std::size_t kMaxShownCharacters = 2000;

// `utf8` when it holds at most kMaxShownCharacters characters; else its first
// 1,000 characters, "…" and its last 999, moved by one where a cut would
// split a CR LF. A character is a Unicode code point, so a cut never falls
// inside one (nor inside a surrogate pair of the UTF-16 form).
std::string ShortenForDisplay(std::string_view utf8);

class MessageDisplay {
 public:
  virtual ~MessageDisplay() = default;

  // An error icon and the message with the full-stop rule (WithFullStop),
  // applied to the whole message before any shortening.
  virtual void ShowError(std::string_view cp932_message) = 0;
  // No icon; the text exactly as given.
  virtual void ShowNotice(std::string_view cp932_text) = 0;
};

// The real boxes, QMessageBox on the screen.
class MessageBoxDisplay final : public MessageDisplay {
 public:
  void ShowError(std::string_view cp932_message) override;
  void ShowNotice(std::string_view cp932_text) override;
};

}  // namespace quillmark
