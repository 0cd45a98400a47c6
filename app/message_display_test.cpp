#include "app/message_display.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "app/application_setup.h"
#include "testsupport/qt_printers.h"
#include "text/cp932.h"

namespace quillmark {
namespace {

// The real boxes, each read and closed as soon as it is open.
class MessageBoxDisplayTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static const bool installed = [] {
      QApplication::setApplicationName("Quillmark");
      return InstallQtJapanese(*qApp);
    }();
    ASSERT_TRUE(installed);
  }

  // Reads the next box that opens, then closes it with `close`.
  void ReadTheNextBox(const std::function<void(QMessageBox&)>& close =
                          [](QMessageBox& box) { box.accept(); }) {
    QTimer::singleShot(0, qApp, [this, close] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_TRUE(box);
      caption_ = box->windowTitle();
      text_ = box->text();
      icon_ = box->icon();
      format_ = box->textFormat();
      close(*box);
    });
  }

  MessageBoxDisplay display_;
  QString caption_;
  QString text_;
  QMessageBox::Icon icon_ = QMessageBox::NoIcon;
  Qt::TextFormat format_ = Qt::AutoText;
};

TEST_F(MessageBoxDisplayTest, AnErrorHasItsIconAndANoticeNone) {
  ReadTheNextBox();
  display_.ShowError(Utf8ToCp932("クリップボードを開くことができません"));
  EXPECT_EQ(caption_, QString("Quillmark"));
  EXPECT_EQ(text_, QString("クリップボードを開くことができません."));
  EXPECT_EQ(icon_, QMessageBox::Critical);

  ReadTheNextBox();
  display_.Show(Outcome::Notice(
      Utf8ToCp932("有効な表データをクリップボードにコピーしてから"
                  "貼り付けてください。"),
      true));
  EXPECT_EQ(caption_, QString("Quillmark"));
  EXPECT_EQ(text_, QString("有効な表データをクリップボードにコピーしてから"
                           "貼り付けてください。"));
  EXPECT_EQ(icon_, QMessageBox::NoIcon);
}

// Qt would guess rich text from the tags and show a bold 12.
TEST_F(MessageBoxDisplayTest, TagsShowAsTypedAndAHugeMessageShortened) {
  ReadTheNextBox();
  display_.ShowError(Utf8ToCp932("'<b>12</b>' は浮動小数点数ではありません"));
  EXPECT_EQ(format_, Qt::PlainText);
  EXPECT_EQ(text_, QString("'<b>12</b>' は浮動小数点数ではありません."));

  ReadTheNextBox();
  display_.Show(Outcome::Notice("<i>&amp;</i>", false));
  EXPECT_EQ(format_, Qt::PlainText);
  EXPECT_EQ(text_, QString("<i>&amp;</i>"));

  // A bad cell of a megabyte; the full stop belongs to the whole message.
  ReadTheNextBox();
  display_.ShowError("'" + std::string(1 << 20, 'x') + "' y");
  EXPECT_EQ(text_.size(), qsizetype(2000));
  EXPECT_EQ(text_, "'" + QString(999, 'x') + "…" + QString(995, 'x') + "' y.");
}

// Its text, its buttons in Japanese, and No as the default, so that Enter
// keeps the window.
TEST_F(MessageBoxDisplayTest, TheCloseQuestionDefaultsToNo) {
  QStringList buttons;
  QString default_button;
  ReadTheNextBox([&](QMessageBox& box) {
    for (QAbstractButton* button : box.buttons()) buttons << button->text();
    default_button = box.defaultButton()->text();
    QTest::keyClick(&box, Qt::Key_Return);
  });
  EXPECT_FALSE(
      display_.AskCloseWithoutSaving(Utf8ToCp932("/x に書き込めません")));
  EXPECT_EQ(text_, QString("/x に書き込めません.\n\n保存せずに終了しますか？"));
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{"いいえ(&N)", "はい(&Y)"}));
  EXPECT_EQ(default_button, QString("いいえ(&N)"));

  ReadTheNextBox(
      [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
  EXPECT_TRUE(display_.AskCloseWithoutSaving("x"));
}

}  // namespace
}  // namespace quillmark
