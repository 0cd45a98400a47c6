#include "about/window_icon.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QSize>

#include "testsupport/qt_printers.h"

namespace quillmark {
namespace {

// The 16-pixel drawing as the about box's icon file holds it, which the
// build makes from the same artwork by another route.
QImage DrawingFromIconFile() {
  QImageReader reader(
      QCoreApplication::applicationDirPath() + QStringLiteral("/Quillmark.ico"),
      "ico");
  return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(WindowIconTest, HoldsTheDrawingAtWholeMultiplesOfItsSize) {
  const QIcon icon = ProgramWindowIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.availableSizes(),
            (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}}));

  const QImage drawing = DrawingFromIconFile();
  ASSERT_EQ(drawing.size(), QSize(16, 16));
  for (const QSize& size : icon.availableSizes()) {
    const QImage image = icon.pixmap(size).toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
    // Each drawn pixel is a square block of one colour: nothing blurred.
    EXPECT_EQ(image, drawing.scaled(size, Qt::IgnoreAspectRatio,
                                    Qt::FastTransformation))
        << size.width();
  }
}

}  // namespace
}  // namespace quillmark
