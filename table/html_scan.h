// Cutting HTML into runs of text and tags, as far as the table reader needs:
// tag names, never attributes. Comments, doctypes and the contents of
// elements whose text is never shown as such (<script>, <style>, <title>,
// <textarea> and the like) are passed over. Private to table/.
//
// Every step moves forward, so a scan takes time linear in the input and
// never fails: markup cut off at the end of the input just ends there.
#pragma once

#include <cstddef>
#include <string_view>

namespace quillmark::html_scan {

// A piece of the input: a run of text (character references not yet read),
// or a start or end tag with its name as written.
struct Token {
  enum class Kind { kText, kStartTag, kEndTag };
  Kind kind = Kind::kText;
  std::string_view text;  // the text, or the tag's name
};

// True when `name` is `lower_name` in any case of its ASCII letters.
// REQUIRES: lower_name holds no upper-case letter.
bool NameIs(std::string_view name, std::string_view lower_name);

class Scanner {
 public:
  explicit Scanner(std::string_view html) : html_(html) {}

  // The next token; false at the end of the input.
  bool Next(Token& token);

 private:
  bool AtEnd() const { return pos_ >= html_.size(); }
  void SkipPast(std::string_view end);
  void SkipAttributes();
  void SkipRawText(std::string_view element);

  std::string_view html_;
  std::size_t pos_ = 0;
};

}  // namespace quillmark::html_scan
