#include "app/controls.h"

#include <QLineEdit>
#include <QTextDocument>
#include <QTextOption>

#include "settings/settings.h"

namespace quillmark {

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent) {
  setRange(kMinWidth, kMaxWidth);
  setSingleStep(1);
}

int SpinEdit::Value() {
  bool is_integer = false;
  const int value = lineEdit()->text().toInt(&is_integer);
  if (is_integer) return value;
  setValue(0);
  lineEdit()->setText("0");
  return 0;
}

int SpinEdit::ShownValue() const {
  bool is_integer = false;
  const int value = lineEdit()->text().toInt(&is_integer);
  return is_integer ? value : 0;
}

Memo::Memo(const QString& text, QWidget* parent)
    : QTextEdit(parent), text_(text) {
  setAcceptRichText(false);
  setTabChangesFocus(true);
  setLineWrapMode(QTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  document()->setDocumentMargin(0);
  document()->setDefaultTextOption(QTextOption(Qt::AlignRight));
  setPlainText(text);
  connect(this, &QTextEdit::textChanged, this, &Memo::NoteChange);
}

void Memo::SetTextQuietly(const QString& text) {
  text_ = text;
  setPlainText(text);
}

void Memo::NoteChange() {
  const QString text = toPlainText();
  if (text == text_) return;
  text_ = text;
  emit changed();
}

}  // namespace quillmark
