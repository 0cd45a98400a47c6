/*
 * Paints FixedLabel's text itself through the style, drawing the elided ShownText, so the label
 * shows a shortened text while text() keeps all.
 */
#include "about/fixed_label.h"

#include <QPainter>
#include <QStyle>

namespace quillmark {

QString FixedLabel::ShownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight,
                                  contentsRect().width());
}

void FixedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(),
                        isEnabled(), ShownText(), foregroundRole());
}

}  // namespace quillmark
