// FixedLabel: a label of fixed size for plain text, whose text may meet a
// font wider than the one it was laid out for.
#pragma once

#include <QLabel>
#include <QString>

class QPaintEvent;

namespace quillmark {

// Draws its text from the top left corner of its box. A text wider than the
// box ends in "…" at the last whole character that fits, so it is never cut
// through the middle of a character; text() keeps the whole text.
class FixedLabel : public QLabel {
 public:
  using QLabel::QLabel;

  // The text as drawn: text() when it fits the box, otherwise its longest
  // start that fits followed by "…".
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillmark
