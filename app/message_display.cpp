#include "app/message_display.h"

#include <QApplication>
#include <QMessageBox>

#include "text/cp932.h"
#include "text/error_display.h"

namespace quillmark {
namespace {

QString FromCp932(std::string_view cp932) {
  return QString::fromStdString(Cp932ToUtf8(cp932));
}

// Without a parent the box is centred on the screen and blocks every window.
int ShowBox(QMessageBox::Icon icon, const QString& text,
            QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton default_button) {
  QMessageBox box(icon, QApplication::applicationName(), text, buttons);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(default_button);
  return box.exec();
}

}  // namespace

void MessageBoxDisplay::Show(const Outcome& outcome) {
  if (outcome.Kind() == OutcomeKind::kError ||
      outcome.Kind() == OutcomeKind::kNotice) {
    ShowBox(outcome.Kind() == OutcomeKind::kError ? QMessageBox::Critical
                                                  : QMessageBox::NoIcon,
            FromCp932(outcome.Message()), QMessageBox::Ok, QMessageBox::Ok);
  }
  if (!outcome.Replaced().empty()) {
    ShowBox(QMessageBox::NoIcon,
            QString::fromStdString(outcome.ReplacedNotice()), QMessageBox::Ok,
            QMessageBox::Ok);
  }
}

// Esc answers No as well: QMessageBox takes the No button as its escape.
bool MessageBoxDisplay::AskCloseWithoutSaving(std::string_view cp932_error) {
  const QString text = FromCp932(ShownError(cp932_error)) + "\n\n" +
                       QString::fromUtf8(kCloseWithoutSavingQuestion);
  return ShowBox(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No,
                 QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace quillmark
