#include "app/output_pane.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QScrollBar>
#include <QString>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <cmath>
#include <optional>

using quillmark::OutputPane;

namespace {

QFont PixelFont(const char* family, int pixels) {
  QFont font(family);
  font.setPixelSize(pixels);
  return font;
}

// Where a text cursor after `column` characters of the first line stands: the
// text layout's own measure, independent of the pane's arithmetic.
int CursorXAtColumn(const OutputPane& pane, int column) {
  QTextCursor cursor(pane.document());
  cursor.setPosition(column);
  return pane.cursorRect(cursor).x();
}

// A pane as the window has it, holding a line of digits longer than any width
// a case asks for, so the cursor can stand at every column.
struct Pane {
  explicit Pane(const QFont& font) {
    pane.setLineWrapMode(QPlainTextEdit::NoWrap);
    pane.resize(481, 318);
    pane.setFont(font);
    pane.setPlainText(QString(200, '0') + "\n" + QString(200, '0'));
  }
  OutputPane pane;
};

TEST(OutputPane, GuideStandsWhereTheCursorStandsAfterWidthColumns) {
  const struct {
    const char* name;
    QFont font;
    int columns;
  } cases[] = {
      {"fixed pitch 12 px, 70", PixelFont("IPAGothic", 12), 70},
      {"fixed pitch 12 px, 40", PixelFont("IPAGothic", 12), 40},
      {"proportional 17 px, 70", PixelFont("IPAPGothic", 17), 70},
      {"proportional 17 px, 40", PixelFont("IPAPGothic", 17), 40},
      {"fixed pitch 10 pt, 70", QFont("IPAGothic", 10), 70},
  };
  for (const auto& c : cases) {
    Pane fixture(c.font);
    fixture.pane.SetGuideColumns(c.columns);
    const std::optional<double> x = fixture.pane.GuideX();
    ASSERT_TRUE(x) << c.name;
    EXPECT_NEAR(*x, CursorXAtColumn(fixture.pane, c.columns), 1.0) << c.name;
  }
}

TEST(OutputPane, GuideFollowsTheFont) {
  Pane fixture(PixelFont("IPAGothic", 12));
  fixture.pane.SetGuideColumns(40);
  const double small = *fixture.pane.GuideX();
  fixture.pane.setFont(PixelFont("IPAGothic", 24));
  const double large = *fixture.pane.GuideX();
  EXPECT_GT(large, small + 200);
  EXPECT_NEAR(large, CursorXAtColumn(fixture.pane, 40), 1.0);
}

TEST(OutputPane, NoGuideForAWidthOfZeroOrLess) {
  Pane fixture(PixelFont("IPAGothic", 12));
  for (const int columns : {0, -1, -70}) {
    fixture.pane.SetGuideColumns(columns);
    EXPECT_FALSE(fixture.pane.GuideX()) << columns;
  }
}

TEST(OutputPane, GuideScrollsWithTheText) {
  Pane fixture(PixelFont("IPAGothic", 12));
  fixture.pane.SetGuideColumns(70);
  fixture.pane.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fixture.pane));
  const double before = *fixture.pane.GuideX();
  QScrollBar& bar = *fixture.pane.horizontalScrollBar();
  ASSERT_GT(bar.maximum(), 100);
  bar.setValue(100);
  EXPECT_NEAR(*fixture.pane.GuideX(), before - 100, 0.01);
  EXPECT_NEAR(*fixture.pane.GuideX(), CursorXAtColumn(fixture.pane, 70), 1.0);
}

// The pixels the pane shows: a light grey column at the guide's x, top to
// bottom, and nothing of that kind when the width is 0.
TEST(OutputPane, DrawsALightLineAtTheGuide) {
  Pane fixture(PixelFont("IPAGothic", 12));
  fixture.pane.setPlainText("");  // only the line can darken the page
  fixture.pane.SetGuideColumns(40);
  fixture.pane.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fixture.pane));
  const int x = int(std::lround(*fixture.pane.GuideX()));
  const QImage shot = fixture.pane.viewport()->grab().toImage();
  ASSERT_LT(x, shot.width());
  const QColor background = shot.pixelColor(x - 5, shot.height() / 2);
  for (const int y : {0, shot.height() / 2, shot.height() - 1}) {
    const QColor line = shot.pixelColor(x, y);
    EXPECT_NE(line, background) << "y " << y;
    EXPECT_GT(line.lightness(), 128) << "a light line, y " << y;
    EXPECT_EQ(shot.pixelColor(x - 2, y), background) << "thin, y " << y;
    EXPECT_EQ(shot.pixelColor(x + 2, y), background) << "thin, y " << y;
  }
  fixture.pane.SetGuideColumns(0);
  const QImage blank = fixture.pane.viewport()->grab().toImage();
  for (int column = 0; column < blank.width(); ++column) {
    ASSERT_EQ(blank.pixelColor(column, blank.height() / 2), background)
        << "x " << column;
  }
}

}  // namespace
