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
  if (const std::optional<int> width = TextWidth()) return *width;
  setValue(0);
  lineEdit()->setText("0");
  return 0;
}

int SpinEdit::ShownValue() const { return TextWidth().value_or(0); }

std::optional<int> SpinEdit::TextWidth() const {
  return WidthFromText(lineEdit()->text().toStdString());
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
