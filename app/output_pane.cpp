#include "app/output_pane.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QTextDocument>
#include <cmath>

namespace quillmark {
namespace {

// Light enough to read the text it crosses, dark enough to see on white.
const QColor kGuideColour(192, 192, 192);

}  // namespace

OutputPane::OutputPane(QWidget* parent) : QPlainTextEdit(parent) {}

void OutputPane::SetGuideColumns(int columns) {
  if (columns == guide_columns_) return;
  guide_columns_ = columns;
  viewport()->update();
}

std::optional<double> OutputPane::GuideX() const {
  if (guide_columns_ <= 0) return std::nullopt;
  // A digit is a half-width character in every font the pane is given; in a
  // fixed-pitch font it is as wide as any other.
  const double column = QFontMetricsF(font()).horizontalAdvance(QChar('0'));
  return document()->documentMargin() + contentOffset().x() +
         guide_columns_ * column;
}

void OutputPane::paintEvent(QPaintEvent* event) {
  QPlainTextEdit::paintEvent(event);
  const std::optional<double> x = GuideX();
  if (!x || *x < 0 || *x >= viewport()->width()) return;
  const int pixel = int(std::lround(*x));
  QPainter painter(viewport());
  painter.setPen(QPen(kGuideColour, 0));  // cosmetic: one pixel wide
  painter.drawLine(pixel, 0, pixel, viewport()->height());
}

}  // namespace quillmark
