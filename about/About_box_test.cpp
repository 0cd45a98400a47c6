/*
 * Tests the about box, its help command and the files built beside the test program, with
 * GoogleTest and QTest. AboutBoxTest gives each test an empty current directory, an empty program
 * folder and a box whose opener records each URL in opened_ instead of launching anything.
 * PressHelp runs the help command and turns a thrown UserError into its message, so a test can
 * compare the outcome with an empty string or with an expected error. The tests cover the designed
 * geometry and stacking, caption fitting and elision, the choice of icon file and its errors,
 * repeated presses and every way of closing.
 */
#include "about/About_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "testsupport/qt_printers.h"
#include "testsupport/temp_folder.h"
#include "text/cp932.h"
#include "text/user_error.h"
#include "version.h"

namespace quillmark {
namespace {

// A control's name and the font family it really got, which may be a
// stand-in for the one it asked for.
std::string Described(const QWidget& control) {
  // QFontInfo reports the family the font system really matched, while font().family() is only the
  // one requested, so a failure message shows both when the metrics differ.
  return control.objectName().toStdString() + " in \"" +
         QFontInfo(control.font()).family().toStdString() + "\" (asked for \"" +
         control.font().family().toStdString() + "\")";
}

// Built files are found beside the test executable, not in the current directory, because SetUp
// moves the current directory into an empty temporary folder.
QString BuiltFile(const char* name) {
  return QCoreApplication::applicationDirPath() + '/' +
         QString::fromLatin1(name);
}

// Each test runs in an empty current directory of its own, with an empty
// folder of its own as the program's folder, and a box whose opened
// addresses are recorded instead of being sent to a browser.
class AboutBoxTest : public testing::Test {
 protected:
  // The previous directory is saved before the switch so TearDown can restore it; a fatal failure
  // here stops the test before its body runs.
  void SetUp() override {
    previous_dir_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(work_dir_.Path())));
  }
  void TearDown() override { QDir::setCurrent(previous_dir_); }

  // This folder stays empty unless a test puts a file there, so the fallback beside the program
  // can be tested apart from the current folder.
  QString TestProgramFolder() const {
    return QString::fromStdString(program_dir_.Path());
  }
  // The built icon in `folder`, by default the current one.
  static void PutBuiltIcon(const QString& folder = ".") {
    // QFile::copy fails when the target already exists. ASSERT_TRUE in this void helper returns
    // only from the helper, recording the failure without leaving the test.
    ASSERT_TRUE(QFile::copy(BuiltFile("Quillmark.ico"),
                            QDir(folder).filePath("Quillmark.ico")));
  }
  // Writes into the current directory, truncating any earlier content; the file is closed when
  // `file` leaves scope, before the box reads it.
  static void PutIconFile(const QByteArray& content) {
    QFile file("Quillmark.ico");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  // The user's press of the help button; a failure comes back as its message.
  std::string PressHelp() {
    // An empty string means success, so ASSERT_EQ(PressHelp(), "") both runs the command and
    // checks that it did not throw. The message is in code page 932, so expected texts go through
    // Utf8ToCp932.
    try {
      ShowAboutAndHelp(box_, TestProgramFolder());
      return "";
    } catch (const UserError& error) {
      return error.what();
    }
  }

  // Members are built in declaration order: both folders and opened_ exist before box_, and box_
  // is destroyed first, so its recording lambda never outlives opened_.
  test_support::TempFolder work_dir_;
  test_support::TempFolder program_dir_;
  QString previous_dir_;
  std::vector<QUrl> opened_;
  TAboutBox box_{[this](const QUrl& url) { opened_.push_back(url); }};
};

// Checked right after construction: the box is still hidden and FormShow has not yet run.
TEST_F(AboutBoxTest, ControlsStandWhereDesigned) {
  EXPECT_FALSE(box_.isVisible());
  EXPECT_EQ(box_.windowTitle(), QStringLiteral("バージョン情報"));
  EXPECT_EQ(box_.size(), QSize(298, 203));
  // setFixedSize makes the minimum equal to the maximum, so the user cannot resize the box.
  EXPECT_EQ(box_.minimumSize(), box_.maximumSize());
  EXPECT_TRUE(box_.OKButton->isDefault());
  EXPECT_EQ(box_.OKButton->parentWidget(), &box_);

  struct Designed {
    QWidget* control;
    QRect box;
  };
  const Designed fixed[] = {
      {box_.Panel1, {8, 8, 281, 145}},  {box_.ProgramIcon, {18, 16, 40, 40}},
      {box_.Notice, {24, 70, 233, 17}}, {box_.MailAdress, {24, 94, 233, 17}},
      {box_.URL, {24, 116, 233, 17}},   {box_.OKButton, {111, 164, 75, 25}},
  };
  for (const Designed& d : fixed) {
    EXPECT_EQ(d.control->geometry(), d.box)
        << d.control->objectName().toStdString();
  }
  // Designed 12 pixels high, grown to a taller line of a substitute font.
  EXPECT_EQ(box_.Version->geometry().topLeft(), QPoint(96, 44));
  EXPECT_EQ(box_.Version->width(), 161);
  // The height is the greater of the designed 12 and the font's line height: a line of 14 pixels
  // gives 14, a line of 11 keeps 12.
  EXPECT_EQ(box_.Version->height(),
            std::max(12, box_.Version->fontMetrics().height()));
  // Only the top left corner of these labels is designed; the zero sizes are unused, and the size
  // must equal sizeHint as set by adjustSize.
  const Designed auto_sized[] = {
      {box_.Shadow, {75, 15, 0, 0}},
      {box_.ProductName, {71, 13, 0, 0}},
      {box_.OS_Shadow, {198, 20, 0, 0}},
      {box_.OS, {194, 18, 0, 0}},
  };
  for (const Designed& d : auto_sized) {
    EXPECT_EQ(d.control->pos(), d.box.topLeft())
        << d.control->objectName().toStdString();
    EXPECT_EQ(d.control->size(), d.control->sizeHint())
        << d.control->objectName().toStdString();
  }
}

// children() lists siblings in stacking order, which follows creation unless a widget is raised or
// lowered, so the list order shows which label lies over which.
TEST_F(AboutBoxTest, NavyLabelsLieOverTheirSilverTwins) {
  std::vector<QObject*> stacked;
  for (QObject* child : box_.Panel1->children()) {
    // Non-widget children are skipped so that only the controls' stacking is compared.
    if (child->isWidgetType()) stacked.push_back(child);
  }
  const std::vector<QObject*> bottom_to_top = {
      box_.Shadow,     box_.ProgramIcon, box_.ProductName,
      box_.Version,    box_.Notice,      box_.URL,
      box_.MailAdress, box_.OS_Shadow,   box_.OS};
  EXPECT_EQ(stacked, bottom_to_top);

  const QColor navy(0, 0, 0x80);
  const QColor silver(0xC0, 0xC0, 0xC0);
  struct Twin {
    QLabel* label;
    QColor colour;
    int pixels;
  };
  for (const Twin& t :
       {Twin{box_.ProductName, navy, 19}, Twin{box_.Shadow, silver, 19},
        Twin{box_.OS, navy, 13}, Twin{box_.OS_Shadow, silver, 13}}) {
    EXPECT_EQ(t.label->palette().color(QPalette::WindowText), t.colour);
    EXPECT_EQ(t.label->font().pixelSize(), t.pixels);
    EXPECT_TRUE(t.label->font().bold());
    // Without a filled background each navy label lets its silver twin show through: ProductName
    // at (71, 13) over Shadow at (75, 15) leaves a shadow 4 pixels right and 2 down.
    EXPECT_FALSE(t.label->autoFillBackground());
  }
}

// What the box shows must not be cut off by the boxes of its design.
// The boxes were laid out for Windows' "Arial"; the stand-in fonts must be
// metric-compatible, so a failure names the font that was really found.
TEST_F(AboutBoxTest, CaptionsFitTheirBoxes) {
  // The whole help command runs first, so the captions hold the real product name and version
  // before they are measured.
  PutBuiltIcon();
  ASSERT_EQ(PressHelp(), "");
  for (FixedLabel* label : {box_.Version, box_.Notice}) {
    const QRect text = label->fontMetrics().boundingRect(label->text());
    EXPECT_LE(text.width(), label->width()) << Described(*label);
    EXPECT_LE(label->fontMetrics().height(), label->height())
        << Described(*label);
    // ShownText equal to text() proves that nothing was elided.
    EXPECT_EQ(label->ShownText(), label->text()) << Described(*label);
  }
  for (QToolButton* button : {box_.MailAdress, box_.URL}) {
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8,
              button->width())
        << Described(*button);
  }
  // contentsRect excludes the panel's frame lines, so each label must lie wholly inside the bevel.
  const QRect panel = box_.Panel1->contentsRect();
  for (QLabel* label :
       {box_.ProductName, box_.OS, box_.OS_Shadow, box_.Shadow}) {
    EXPECT_TRUE(panel.contains(label->geometry())) << Described(*label);
  }
}

// Under a font wider than the one the box was laid out for, a fixed label
// keeps its box and ends its text in "…" after the last whole character
// that fits.
TEST_F(AboutBoxTest, FixedLabelElidesTextWiderThanItsBox) {
  struct Case {
    const char* name;
    QString text;
    int font_pixels;
  };
  // Whether a case must elide is decided at run time from the measured width, so the test holds
  // whichever font is installed; the second and third cases are meant to overflow 161 pixels.
  const Case cases[] = {
      {"fits", QStringLiteral("    Version ") + kVersion, 12},
      {"wide font", QStringLiteral("Copyright (C) 2026 Quillmark"), 30},
      {"full-width text",
       QStringLiteral("著作権表示がこの枠には収まらない長さ"), 12},
  };
  for (const Case& c : cases) {
    FixedLabel label(c.text);
    QFont font = label.font();
    font.setPixelSize(c.font_pixels);
    label.setFont(font);
    label.setGeometry(0, 0, 161, 30);
    const QString shown = label.ShownText();
    EXPECT_EQ(label.text(), c.text) << c.name;
    EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), label.width())
        << c.name;
    if (label.fontMetrics().horizontalAdvance(c.text) <= label.width()) {
      EXPECT_EQ(shown, c.text) << c.name;
      continue;
    }
    // U+2026 is the ellipsis that elidedText appends with Qt::ElideRight.
    ASSERT_TRUE(shown.endsWith(QChar(0x2026)))
        << c.name << ": " << shown.toStdString();
    // Without the ellipsis the rest must be a non-empty start of the original, so the text is only
    // shortened at a whole character, never rewritten.
    const QString kept = shown.chopped(1);
    EXPECT_FALSE(kept.isEmpty()) << c.name;
    EXPECT_TRUE(c.text.startsWith(kept))
        << c.name << ": " << shown.toStdString();
  }
}

// The box shows whatever product it is given, and opens nothing itself.
TEST_F(AboutBoxTest, ShowProductFillsInTheGivenProduct) {
  PutBuiltIcon();
  box_.ShowProduct(QStringLiteral("Other"), QStringLiteral("7.0.1"),
                   QStringLiteral("Quillmark.ico"));
  EXPECT_TRUE(box_.isVisible());
  EXPECT_EQ(box_.ProductName->text(), QStringLiteral("Other"));
  EXPECT_EQ(box_.Version->text(), QStringLiteral("    Version 7.0.1"));
  // Shadow gets this caption only through FormShow, which showEvent runs on the move from hidden
  // to shown.
  EXPECT_EQ(box_.Shadow->text(), QStringLiteral("Other"));
  EXPECT_FALSE(box_.ProgramIcon->pixmap().isNull());
  // ShowProduct alone opens no address or page; only ShowAboutAndHelp does.
  EXPECT_TRUE(opened_.empty());
}

TEST_F(AboutBoxTest, HelpButtonFillsInShowsCentredBoxAndOpensHelpPage) {
  PutBuiltIcon();
  ASSERT_EQ(PressHelp(), "");

  EXPECT_TRUE(box_.isVisible());
  EXPECT_EQ(box_.ProductName->text(), QStringLiteral("Quillmark"));
  EXPECT_EQ(box_.Version->text(), QStringLiteral("    Version ") + kVersion);
  EXPECT_EQ(box_.Shadow->text(), QStringLiteral("Quillmark"));
  EXPECT_EQ(box_.ProductName->width(), box_.ProductName->sizeHint().width());
  EXPECT_EQ(box_.Shadow->size(), box_.ProductName->size());
  // OS moves to 5 pixels right of ProductName's right edge with its y unchanged: ProductName at x
  // 71 and 100 wide puts OS at x 176, and OS_Shadow follows at x 178.
  EXPECT_EQ(box_.OS->pos(),
            QPoint(box_.ProductName->x() + box_.ProductName->width() + 5, 18));
  EXPECT_EQ(box_.OS_Shadow->pos(), QPoint(box_.OS->x() + 2, 20));
  EXPECT_FALSE(box_.ProgramIcon->pixmap().isNull());
  // Centred by CentreOnScreen on the available area, which leaves out panels and taskbars.
  EXPECT_EQ(box_.frameGeometry().center(),
            box_.screen()->availableGeometry().center());
  EXPECT_EQ(opened_, std::vector<QUrl>{QUrl::fromLocalFile(
                         TestProgramFolder() + QStringLiteral("/Help.htm"))});
}

// The program is often started from another folder (a terminal's, the home
// folder); the icon beside it is found all the same, and one in the current
// folder comes first.
TEST_F(AboutBoxTest, HelpFindsTheIconInTheCurrentFolderOrBesideTheProgram) {
  const QByteArray not_an_icon = "not an icon\n";
  struct Case {
    const char* name;
    std::function<void(const QString& program_folder)> prepare;
    std::string error;
  };
  const std::string graphic_error = Utf8ToCp932("アイコンイメージが不正です");
  const std::string file_error =
      Utf8ToCp932("ファイル Quillmark.ico は開けません");
  const Case cases[] = {
      {"beside the program only",
       [](const QString& program) { PutBuiltIcon(program); }, ""},
      {"in the current folder only", [](const QString&) { PutBuiltIcon(); },
       ""},
      {"the current folder's comes first",
       [&](const QString& program) {
         // An unreadable icon in the current folder still wins over a good one beside the program:
         // the search only checks that a readable file exists, so the load fails with the graphic
         // error.
         PutBuiltIcon(program);
         PutIconFile(not_an_icon);
       },
       graphic_error},
      {"a folder of that name in the current folder",
       [](const QString& program) {
         // A folder named like the icon fails the isFile check, so the search falls through to the
         // file beside the program.
         ASSERT_TRUE(QDir().mkdir("Quillmark.ico"));
         PutBuiltIcon(program);
       },
       ""},
      {"in neither place", [](const QString&) {}, file_error},
      {"a folder of that name beside the program",
       [](const QString& program) {
         // With neither place holding a readable file, the bare name is returned and its open
         // fails, so the file error names "Quillmark.ico" without a folder.
         ASSERT_TRUE(QDir(program).mkdir("Quillmark.ico"));
       },
       file_error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folders and its own box, so no icon file or visible box of an earlier
    // case can leak in.
    test_support::TempFolder current;
    test_support::TempFolder program;
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(current.Path())));
    TAboutBox box([this](const QUrl& url) { opened_.push_back(url); });
    opened_.clear();
    c.prepare(QString::fromStdString(program.Path()));
    std::string error;
    try {
      ShowAboutAndHelp(box, QString::fromStdString(program.Path()));
    } catch (const UserError& e) {
      error = e.what();
    }
    // An expected empty error means the box is shown with a picture and exactly one URL was
    // opened; any error means hidden, no picture and nothing opened.
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(box.isVisible(), c.error.empty());
    EXPECT_EQ(box.ProgramIcon->pixmap().isNull(), !c.error.empty());
    EXPECT_EQ(opened_.size(), c.error.empty() ? 1u : 0u);
  }
}

// A second press on an open box must not reset it: show() on a visible widget sends no show event,
// so neither FormShow nor the centring runs again.
TEST_F(AboutBoxTest, SecondPressKeepsTheOpenBoxAndOpensHelpAgain) {
  PutBuiltIcon();
  ASSERT_EQ(PressHelp(), "");
  // Marks that only a new FormShow or a new centring would undo.
  box_.OS->move(0, box_.OS->y());
  box_.move(3, 4);
  // The position is read back instead of assuming (3, 4), so only the second press's effect is
  // compared.
  const QPoint moved = box_.pos();

  ASSERT_EQ(PressHelp(), "");
  EXPECT_TRUE(box_.isVisible());
  EXPECT_EQ(box_.OS->x(), 0);
  EXPECT_EQ(box_.pos(), moved);
  EXPECT_EQ(opened_.size(), 2u);
  // Each press opens the help page again, with the same URL.
  EXPECT_EQ(opened_[1], opened_[0]);
}

// After OKButtonClick hides the box, the next press is a move from hidden to shown again, which
// re-centres the box and puts OS back beside ProductName.
TEST_F(AboutBoxTest, ShowingAgainAfterCloseCentresAndRunsFormShow) {
  PutBuiltIcon();
  ASSERT_EQ(PressHelp(), "");
  const QPoint centred = box_.pos();
  const int os_left = box_.OS->x();
  box_.OKButtonClick();
  box_.move(3, 4);
  box_.OS->move(0, box_.OS->y());

  ASSERT_EQ(PressHelp(), "");
  EXPECT_EQ(box_.pos(), centred);
  EXPECT_EQ(box_.OS->x(), os_left);
}

TEST_F(AboutBoxTest, EveryWayOfClosingOnlyHides) {
  PutBuiltIcon();
  struct Way {
    const char* name;
    std::function<void(TAboutBox&)> close;
  };
  const Way ways[] = {
      {"OK clicked",
       [](TAboutBox& box) { QTest::mouseClick(box.OKButton, Qt::LeftButton); }},
      {"Enter pressed",
       [](TAboutBox& box) {
         // Keys go to the focused widget only once the window is active; focus must be on OK,
         // since the address buttons take no focus, so Return clicks the default button.
         ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
         ASSERT_EQ(QApplication::focusWidget(), box.OKButton);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
       }},
      {"Esc pressed",
       [](TAboutBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
      {"title bar close", [](TAboutBox& box) { box.close(); }},
  };
  // QPointer turns null if the box is deleted, so a non-null pointer proves that closing never
  // destroyed it.
  QPointer<TAboutBox> alive(&box_);
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // Each way starts from a fresh press, because the previous way left the box hidden.
    ASSERT_EQ(PressHelp(), "");
    ASSERT_TRUE(box_.isVisible());
    way.close(box_);
    EXPECT_FALSE(box_.isVisible());
    EXPECT_FALSE(alive.isNull());
  }
}

// Both cases fail at opening the file, before any picture is read; the captions were already set
// and stay set, the box stays hidden and nothing is opened.
TEST_F(AboutBoxTest, IconThatCannotBeOpenedStopsTheCommand) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"no such file", [] {}},
      {"a folder of that name",
       [] { ASSERT_TRUE(QDir().mkdir("Quillmark.ico")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    EXPECT_EQ(PressHelp(), Utf8ToCp932("ファイル Quillmark.ico は開けません"));
    // The product name is filled in before the icon load, so it stays set after the error.
    EXPECT_EQ(box_.ProductName->text(), QStringLiteral("Quillmark"));
    EXPECT_EQ(box_.Version->text(), QStringLiteral("    Version ") + kVersion);
    EXPECT_FALSE(box_.isVisible());
    EXPECT_TRUE(opened_.empty());
  }
}

// Every case gives a file that exists and opens, so each must raise the graphic error, never the
// file error.
TEST_F(AboutBoxTest, FileThatIsNoIconRaisesTheGraphicError) {
  QFile built(BuiltFile("Quillmark.ico"));
  ASSERT_TRUE(built.open(QIODevice::ReadOnly));
  const QByteArray icon = built.readAll();
  struct Case {
    const char* name;
    QByteArray content;
  };
  const Case cases[] = {
      {"empty", {}},
      {"text", "not an icon\n"},
      {"a PNG picture",
       QByteArray::fromHex("89504e470d0a1a0a0000000d49484452")},
      {"an icon cut short", icon.left(40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutIconFile(c.content);
    EXPECT_EQ(PressHelp(), Utf8ToCp932("アイコンイメージが不正です"));
    EXPECT_FALSE(box_.isVisible());
    // The picture stays empty because LoadProgramIcon throws before setPixmap.
    EXPECT_TRUE(box_.ProgramIcon->pixmap().isNull());
    EXPECT_TRUE(opened_.empty());
  }
}

// The subject is ProductName trimmed at both ends of every code below 33: " \t Quill mark\r\n\x01"
// gives "Quill mark" with its inner space kept; the ideographic space is above 32 and stays; a
// name of only spaces gives an empty subject.
TEST_F(AboutBoxTest, AddressButtonsOpenTheirLinks) {
  struct Case {
    QString product_name;
    QString link;
  };
  const Case cases[] = {
      {"Quillmark", "mailto:quillmark@example.org?subject=Quillmark"},
      {" \t Quill mark\r\n\x01",
       "mailto:quillmark@example.org?subject=Quill mark"},
      {QStringLiteral("　Quillmark"),
       QStringLiteral("mailto:quillmark@example.org?subject=　Quillmark")},
      {"  ", "mailto:quillmark@example.org?subject="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product_name.toStdString());
    opened_.clear();
    // The caption is set directly and the box is never shown; the mail link reads ProductName at
    // the click.
    box_.ProductName->setText(c.product_name);
    box_.MailAdress->click();
    EXPECT_EQ(opened_, std::vector<QUrl>{QUrl(c.link)});
  }
  opened_.clear();
  box_.URL->click();
  EXPECT_EQ(opened_, std::vector<QUrl>{QUrl("https://quillmark.example.org/")});
}

// The loop stops at the first entry the reader cannot jump to, so a broken entry shortens the list
// and fails the comparison.
TEST(AboutFilesTest, BuiltIconHoldsThreeSizesQtCanRead) {
  ASSERT_TRUE(QImageReader::supportedImageFormats().contains("ico"));
  QImageReader reader(BuiltFile("Quillmark.ico"), "ico");
  std::vector<QSize> sizes;
  for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
    sizes.push_back(reader.read().size());
  }
  EXPECT_EQ(sizes, (std::vector<QSize>{{16, 16}, {32, 32}, {48, 48}}));
}

// The help page must decode as UTF-8 without error, declare that charset, hold none of the texts
// that would load a resource or link to the network, and name each caption and command-line option
// listed.
TEST(AboutFilesTest, HelpPageStandsAloneAndNamesEveryControl) {
  QFile page(BuiltFile("Help.htm"));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QByteArray bytes = page.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(bytes);
  ASSERT_FALSE(utf8.hasError());
  EXPECT_TRUE(text.contains(QStringLiteral("<meta charset=\"utf-8\">")));
  for (const char* remote :
       {"src=", "<link", "url(", "@import", "http:", "https:"}) {
    EXPECT_FALSE(text.contains(QString::fromLatin1(remote))) << remote;
  }
  const char* const named[] = {"貼り付け(P)",
                               "クリア(C)",
                               "クリップボードへ出力(O)",
                               "フォント(F)",
                               "ヘルプ(H)",
                               "終了(E)",
                               "棒の素材となる文字（半角）",
                               "数値も記入",
                               "単位も記入",
                               "HTML形式でクリップボード出力",
                               "メーラーの折り返し幅に合わせる（自動）",
                               "幅（半角文字数）",
                               "１個とする",
                               "quillmark.INI",
                               "quillmark-chart",
                               "--material",
                               "--unit",
                               "--no-number",
                               "--with-unit",
                               "--width",
                               "--scale",
                               "--html",
                               "--encoding"};
  for (const char* name : named) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name;
  }
}

}  // namespace
}  // namespace quillmark
