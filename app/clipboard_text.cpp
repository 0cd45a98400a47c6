#include "app/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "text/cp932.h"

namespace quillmark {

Offered ReadClipboard() {
  Offered offered;
  if (const QMimeData* data = QGuiApplication::clipboard()->mimeData()) {
    offered.text = data->text().toStdString();
    if (data->hasHtml()) offered.html = data->html().toStdString();
  }
  return offered;
}

void WriteClipboard(std::string_view cp932_text, std::string_view cp932_html) {
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(Cp932ToUtf8(cp932_text)));
  data->setHtml(QString::fromStdString(Cp932ToUtf8(cp932_html)));
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace quillmark
