#include "app/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>

#include "text/cp932.h"

namespace quillmark {

// Each form of a huge text is let go before the next is made, so a paste
// of tens of megabytes holds at most two of them at once.
std::string ReadClipboardText() {
  const std::string utf8 = QGuiApplication::clipboard()->text().toStdString();
  return Utf8ToCp932(utf8);
}

void WriteClipboardText(std::string_view cp932) {
  QGuiApplication::clipboard()->setText(
      QString::fromStdString(Cp932ToUtf8(cp932)));
}

}  // namespace quillmark
