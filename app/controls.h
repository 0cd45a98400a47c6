// Two option controls of the main window whose behaviour Qt's widgets do not
// give as they are: the width's integer spin box `seWidth` and the
// multi-line scale field `Memo1`.
#pragma once

#include <QSpinBox>
#include <QString>
#include <QTextEdit>
#include <optional>

namespace quillmark {

// An integer spin box of the widths a settings load keeps (kMinWidth to
// kMaxWidth, settings/settings.h), stepped by 1, so a width typed in comes
// back unchanged from the next start.
class SpinEdit : public QSpinBox {
  Q_OBJECT

 public:
  explicit SpinEdit(QWidget* parent = nullptr);

  // The integer its text shows. A text that is no integer (empty, a lone
  // sign) reads as 0, and the text is reset to "0".
  int Value();
  // The same, leaving a text that is no integer as it is: what the field
  // holds while the user is still typing in it.
  int ShownValue() const;

 private:
  // The text read by the rule the page and quillmark-chart share
  // (WidthFromText).
  std::optional<int> TextWidth() const;
};

// A plain multi-line edit with right-aligned text whose `changed` signal
// fires only when its text really changes, by the user or the program.
class Memo : public QTextEdit {
  Q_OBJECT

 public:
  explicit Memo(const QString& text, QWidget* parent = nullptr);

  // Shows `text` without signalling a change: the program's own setting.
  void SetTextQuietly(const QString& text);

 signals:
  void changed();

 private:
  void NoteChange();

  QString text_;
};

}  // namespace quillmark
