#include "session/outcome.h"

#include <utility>

#include "text/error_display.h"
#include "text/utf8.h"

namespace quillmark {

Outcome::Outcome(OutcomeKind kind, std::string message, bool changed)
    : kind_(kind), message_(std::move(message)), changed_(changed) {}

Outcome Outcome::Done(bool changed) {
  return Outcome(OutcomeKind::kDone, {}, changed);
}

Outcome Outcome::Notice(std::string_view cp932, bool changed) {
  return Outcome(OutcomeKind::kNotice, ShownNotice(cp932), changed);
}

Outcome Outcome::Error(std::string_view cp932) {
  return Outcome(OutcomeKind::kError, ShownError(cp932), false);
}

Outcome Outcome::ForCellEditor() {
  return Outcome(OutcomeKind::kCellEditor, {}, false);
}

Outcome Outcome::Replacing(std::u32string replaced) && {
  if (kind_ == OutcomeKind::kDone || kind_ == OutcomeKind::kNotice) {
    replaced_ = std::move(replaced);
  }
  return std::move(*this);
}

std::string Outcome::ReplacedNotice() const {
  if (replaced_.empty()) return {};
  constexpr std::size_t kNamed = 20;
  std::string notice = "次の文字はシフト JIS にないため ? に置き換えました: ";
  for (std::size_t i = 0; i < replaced_.size() && i < kNamed; ++i) {
    if (i > 0) notice += ' ';
    AppendUtf8(replaced_[i], notice);
  }
  if (replaced_.size() > kNamed) notice += " …";
  return notice;
}

}  // namespace quillmark
