#include "app/message_display.h"

#include <QApplication>
#include <QMessageBox>

#include "text/cp932.h"
#include "text/error_display.h"

namespace quillmark {
namespace {

QString ShownText(std::string_view cp932_text) {
  return QString::fromStdString(ShortenForDisplay(Cp932ToUtf8(cp932_text)));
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

void MessageBoxDisplay::ShowError(std::string_view cp932_message) {
  ShowBox(QMessageBox::Critical, ShownText(WithFullStop(cp932_message)),
          QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxDisplay::ShowNotice(std::string_view cp932_text) {
  ShowBox(QMessageBox::NoIcon, ShownText(cp932_text), QMessageBox::Ok,
          QMessageBox::Ok);
}

void MessageBoxDisplay::ShowUnicodeNotice(std::string_view utf8_text) {
  ShowBox(QMessageBox::NoIcon,
          QString::fromStdString(ShortenForDisplay(utf8_text)), QMessageBox::Ok,
          QMessageBox::Ok);
}

// Esc answers No as well: QMessageBox takes the No button as its escape.
bool MessageBoxDisplay::AskCloseWithoutSaving(std::string_view cp932_error) {
  const QString text = ShownText(WithFullStop(cp932_error)) + "\n\n" +
                       QString::fromUtf8(kCloseWithoutSavingQuestion);
  return ShowBox(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No,
                 QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace quillmark
