// What a command of the session came to: one value for every command, in
// the manner of a status, and the only way a failure leaves the session.
//
// It says what kind of answer it is, carries the message exactly as the
// user is to see it, names the characters that became "?" on the way in,
// and tells whether the table or the pane changed. Every front end reads it
// the same way: it shows the table and the pane anew when they changed,
// then the message (an error with the error's icon, a notice without), then
// the notice of the replaced characters. It decides nothing itself.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

enum class OutcomeKind {
  kDone,    // nothing to say
  kNotice,  // a notice: the command ran, but not as the user meant it
  kError,   // an error: the command was refused, and nothing changed
  // The key belongs to the open cell editor, which handles it itself (its
  // own undo, its own paste); the session changed nothing.
  kCellEditor,
};

class Outcome {
 public:
  // Nothing to say; `changed`: the table or the pane changed.
  static Outcome Done(bool changed);
  // The notice `cp932` (ShownNotice); `changed` as for Done.
  static Outcome Notice(std::string_view cp932, bool changed);
  // The error `cp932` (ShownError: its full stop, then the cut of a message
  // too long for a screen). Nothing changed.
  static Outcome Error(std::string_view cp932);
  // The key is the cell editor's own. Nothing changed.
  static Outcome ForCellEditor();

  // The same outcome, naming `replaced`: the characters that became "?" for
  // want of a code page 932 form, each once, in the order they stand. An
  // error or the cell editor's key took nothing in, so it replaced nothing
  // and stays as it is.
  Outcome Replacing(std::u32string replaced) &&;

  OutcomeKind Kind() const { return kind_; }
  // The message as it is shown, code page 932; empty for kDone and
  // kCellEditor.
  const std::string& Message() const { return message_; }
  bool Changed() const { return changed_; }
  const std::u32string& Replaced() const { return replaced_; }
  // The notice naming the replaced characters as it is shown, or the empty
  // text when none was replaced: "次の文字はシフト JIS にないため ? に置き換え
  // ました: " and the characters apart by a space, the first 20 of them and
  // " …" for the rest. UTF-8, unlike Message, since code page 932 cannot
  // hold what it names.
  std::string ReplacedNotice() const;

 private:
  Outcome(OutcomeKind kind, std::string message, bool changed);

  OutcomeKind kind_;
  std::string message_;
  bool changed_;
  std::u32string replaced_;
};

}  // namespace quillmark
