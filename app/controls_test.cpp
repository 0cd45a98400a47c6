#include "app/controls.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <string>

#include "testsupport/qt_printers.h"

namespace quillmark {
namespace {

// The field takes the widths a settings load keeps, so a width typed in
// comes back unchanged from the next start; a text that is no integer
// reads as 0 when read, and shows it.
TEST(SpinEditTest, KeepsToTheLoadsRangeAndReadsANonIntegerAsZero) {
  SpinEdit width;
  width.setValue(2000000000);
  EXPECT_EQ(width.Value(), 10000);
  width.setValue(-2000000000);
  EXPECT_EQ(width.Value(), -10000);
  width.setValue(-5);
  EXPECT_EQ(width.Value(), -5);
  width.clear();
  QTest::keyClicks(&width, "123456");
  EXPECT_EQ(width.Value(), 1234);
  for (const char* typed : {"", "-"}) {
    SCOPED_TRACE(std::string("typed \"") + typed + "\"");
    width.setValue(7);
    width.clear();
    QTest::keyClicks(&width, typed);
    EXPECT_EQ(width.ShownValue(), 0);
    EXPECT_EQ(width.text(), QString(typed));
    EXPECT_EQ(width.Value(), 0);
    EXPECT_EQ(width.text(), QString("0"));
  }
}

TEST(MemoTest, SignalsOnlyAChangeOfItsTextAndNeverItsOwnSetting) {
  Memo memo("1");
  QSignalSpy changed(&memo, &Memo::changed);
  memo.setPlainText("1");
  EXPECT_EQ(changed.count(), 0);
  memo.setPlainText("2");
  EXPECT_EQ(changed.count(), 1);
  memo.SetTextQuietly("3");
  EXPECT_EQ(changed.count(), 1);
  memo.setPlainText("3");
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(memo.toPlainText(), QString("3"));
}

}  // namespace
}  // namespace quillmark
