// The output pane `Editor`: a plain multi-line edit that also draws the wrap
// line, so a user touching the chart up by hand sees where the width ends.
#pragma once

#include <QPlainTextEdit>
#include <optional>

class QPaintEvent;

namespace quillmark {

class OutputPane : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit OutputPane(QWidget* parent = nullptr);

  // Draws a thin light vertical line after `columns` half-width characters
  // of the pane's font, counted from where the text starts; no line when
  // `columns` is 0 or less. The line is drawn only: it is never part of the
  // text.
  void SetGuideColumns(int columns);
  int GuideColumns() const { return guide_columns_; }

  // Where the line lies now, in viewport pixels from the viewport's left
  // edge: the text's start (document margin and horizontal scroll) plus
  // `columns` times the advance of "0" in the current font. It follows the
  // font and the scrolling and may lie outside the viewport, where nothing
  // is drawn. Empty when there is no line.
  std::optional<double> GuideX() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int guide_columns_ = 0;
};

}  // namespace quillmark
