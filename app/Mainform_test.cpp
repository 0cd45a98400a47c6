#include "app/Mainform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFontDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "about/About_box.h"
#include "app/application_setup.h"
#include "app/font_dialog.h"
#include "app/message_display.h"
#include "settings/settings.h"
#include "table/grid_headers.h"
#include "table/paste_text.h"
#include "testsupport/qt_printers.h"
#include "testsupport/temp_folder.h"
#include "text/cp932.h"
#include "version.h"

using quillmark::Cp932ToUtf8;
using quillmark::TableGrid;
using quillmark::TMain;
using quillmark::Utf8ToCp932;

namespace {

// Keeps what the window would have shown, so no modal box blocks a test:
// each message as it is shown (code page 932), the replaced characters'
// notice in UTF-8.
class RecordedMessages : public quillmark::MessageDisplay {
 public:
  void Show(const quillmark::Outcome& outcome) override {
    if (outcome.Kind() == quillmark::OutcomeKind::kError) {
      errors.push_back(outcome.Message());
    } else if (outcome.Kind() == quillmark::OutcomeKind::kNotice) {
      notices.push_back(outcome.Message());
    }
    if (!outcome.Replaced().empty()) {
      unicode_notices.push_back(outcome.ReplacedNotice());
    }
  }
  // Records the failed save's message and gives `close_without_saving`.
  bool AskCloseWithoutSaving(std::string_view error) override {
    close_questions.emplace_back(error);
    return close_without_saving;
  }

  std::vector<std::string> errors;
  std::vector<std::string> notices;
  std::vector<std::string> unicode_notices;
  std::vector<std::string> close_questions;
  bool close_without_saving = false;
};

void PutOnClipboard(const char* utf8) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8));
}

std::string ClipboardCp932() {
  return Utf8ToCp932(QGuiApplication::clipboard()->text().toStdString());
}

// A settings file from UTF-8 lines, written in code page 932.
void WriteSettingsFile(const std::string& path, const std::string& utf8) {
  quillmark::test_support::WriteFile(path, Utf8ToCp932(utf8));
}

// The keys and section lines of a settings file, in file order.
std::vector<std::string> KeysInOrder(const std::string& content) {
  std::vector<std::string> keys;
  std::istringstream lines(content);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    keys.push_back(line.front() == '[' ? line : line.substr(0, line.find('=')));
  }
  return keys;
}

// Runs `act` on the modal font dialog as soon as it is open.
void OnFontDialog(
    QObject* context,
    const std::function<void(quillmark::OutputFontDialog&)>& act) {
  QTimer::singleShot(0, context, [act] {
    auto* dialog = qobject_cast<quillmark::OutputFontDialog*>(
        QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    act(*dialog);
  });
}

constexpr int kIntervalMs = quillmark::RerenderTimer::kIntervalMs;

// The header texts of a first show, with their ideographic spaces.
const std::string kInitialLabelHeader =
    Utf8ToCp932("\u3000    \u3000  \u3000ラベル");
const std::string kInitialValueHeader = Utf8ToCp932("\u3000    \u3000数値");

// Bounds on what a re-render count has left, from a clock of the test's own
// that read `clock_ms`. A count begun before the clock started has at most
// the interval less the clock's time left; one begun after it has at least
// that. Both hold however long the machine keeps the test waiting, so the
// tests never hope for a quick turn. Two milliseconds allow for how the two
// clocks round. Read the clock before the count for the first bound, after
// it for the second.
int MostLeftOfACountBegunBefore(qint64 clock_ms) {
  return kIntervalMs - static_cast<int>(clock_ms) + 2;
}
int LeastLeftOfACountBegunAfter(qint64 clock_ms) {
  return kIntervalMs - static_cast<int>(clock_ms) - 2;
}

// A window of its own for each test, reading and writing a settings file in
// an empty folder of its own, its messages recorded instead of shown.
class TMainTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static const bool installed = [] {
      QApplication::setApplicationName("Quillmark");
      return quillmark::InstallQtJapanese(*qApp);
    }();
    ASSERT_TRUE(installed);
  }

  void SetUp() override { Restart(); }

  // A window as a fresh start makes it, on a fresh settings folder.
  void Restart() {
    messages_ = RecordedMessages();
    main_.reset();
    folder_.emplace();
    settings_path_ = folder_->File("quillmark.INI");
    main_ = std::make_unique<TMain>(messages_);
    main_->UseSettingsFile(settings_path_);
  }

  [[nodiscard]] bool ShowWindow() {
    main_->show();
    return QTest::qWaitForWindowExposed(main_.get());
  }
  const std::string& Cell(int column, int row) const {
    return main_->Table->TableCell(column, row);
  }
  // A cell typed by hand, shown.
  void SetCell(int column, int row, std::string text) {
    main_->CurrentSession().EditCell(column, row, std::move(text));
    main_->ShowSession();
  }
  // The table a fresh start shows: data rows cleared, then `rows` written.
  void FillRows(const std::vector<std::pair<const char*, const char*>>& rows) {
    main_->BitBtn5Click();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SetCell(0, int(i) + 1, Utf8ToCp932(rows[i].first));
      SetCell(1, int(i) + 1, Utf8ToCp932(rows[i].second));
    }
  }

  RecordedMessages messages_;
  std::optional<quillmark::test_support::TempFolder> folder_;
  std::string settings_path_;
  std::unique_ptr<TMain> main_;
};

TEST_F(TMainTest, WindowIsFixedAndTitled) {
  ASSERT_TRUE(ShowWindow());
  EXPECT_EQ(main_->windowTitle(),
            QString("Quillmark ver. ") + quillmark::kVersion);
  EXPECT_EQ(main_->size(), QSize(789, 452));
  EXPECT_EQ(main_->minimumSize(), main_->maximumSize());
  EXPECT_FALSE((main_->windowFlags() & Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE((main_->windowFlags() & Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(main_->font().pixelSize(), 12);
  EXPECT_EQ(main_->Editor->font().family(), QString("IPAGothic"));
  EXPECT_EQ(main_->BitBtn1->text(), QString("  貼り付け(&P)"));
  EXPECT_EQ(main_->BitBtn2->geometry(), QRect(280, 408, 185, 25));
  EXPECT_EQ(main_->Editor->geometry(), QRect(280, 72, 481, 318));
  EXPECT_EQ(main_->Label1->pos(), QPoint(421, 42));
  EXPECT_TRUE(main_->Timer1.IsActive());
}

TEST_F(TMainTest, TabOrderFollowsTheDesign) {
  const QList<QWidget*> expected = {
      main_->Table,        main_->BitBtn1,    main_->edMaterial,
      main_->Memo1,        main_->BitBtn2,    main_->chkWriteNum,
      main_->radbtnManual, main_->radbtnAuto, main_->BitBtn3,
      main_->BitBtn4,      main_->Editor,     main_->BitBtn5,
      main_->chkWriteUnit, main_->edUnit,     main_->chkAsHTML,
      main_->seWidth,      main_->BitBtn6};
  QWidget* widget = main_->Table;
  for (int i = 1; i < expected.size(); ++i) {
    // Skip the inner widgets of composite controls.
    do {
      widget = widget->nextInFocusChain();
    } while (!expected.contains(widget));
    EXPECT_EQ(widget, expected[i]);
  }
}

TEST(RerenderTimerTest, OnWhileOnKeepsItsCountOffThenOnStartsAfresh) {
  quillmark::RerenderTimer timer;
  EXPECT_FALSE(timer.IsActive());
  EXPECT_EQ(timer.RemainingTime(), -1);
  timer.Enable();
  QElapsedTimer since_first_on;
  since_first_on.start();
  QTest::qWait(150);
  timer.Enable();
  EXPECT_TRUE(timer.IsActive());
  const qint64 counted = since_first_on.elapsed();
  EXPECT_LE(timer.RemainingTime(), MostLeftOfACountBegunBefore(counted));

  timer.Disable();
  EXPECT_FALSE(timer.IsActive());
  QElapsedTimer since_on_again;
  since_on_again.start();
  timer.Enable();
  const int left = timer.RemainingTime();
  EXPECT_GE(left, LeastLeftOfACountBegunAfter(since_on_again.elapsed()));
}

TEST_F(TMainTest, EveryTriggerSwitchesTheTimerOnAndNothingElseDoes) {
  struct Case {
    const char* name;
    std::function<void(TMain&)> act;
    bool switches_on;
  };
  const std::vector<Case> cases = {
      {"material typed", [](TMain& m) { m.edMaterial->setText("*"); }, true},
      {"unit typed", [](TMain& m) { m.edUnit->setText("kg"); }, true},
      {"scale typed", [](TMain& m) { m.Memo1->setPlainText("2"); }, true},
      {"number box", [](TMain& m) { m.chkWriteNum->click(); }, true},
      {"unit box", [](TMain& m) { m.chkWriteUnit->click(); }, true},
      {"manual mode", [](TMain& m) { m.radbtnManual->click(); }, true},
      {"auto mode",
       [](TMain& m) {
         m.radbtnManual->setChecked(true);
         m.Timer1.Disable();
         m.radbtnAuto->click();
       },
       true},
      {"key in grid", [](TMain& m) { m.TableKeyUp(); }, true},
      {"paste",
       [](TMain& m) {
         PutOnClipboard("A,1\n");
         m.BitBtn1->click();
       },
       true},
      {"width", [](TMain& m) { m.seWidth->setValue(40); }, false},
      {"width stepped", [](TMain& m) { m.seWidth->stepUp(); }, false},
      {"html box", [](TMain& m) { m.chkAsHTML->click(); }, false},
      {"clear", [](TMain& m) { m.BitBtn5->click(); }, false},
      {"copy", [](TMain& m) { m.BitBtn2->click(); }, false},
      {"failed paste",
       [](TMain& m) {
         PutOnClipboard("A");
         m.BitBtn1->click();
       },
       false},
      {"selected radio clicked again", [](TMain& m) { m.radbtnAuto->click(); },
       false},
      {"same material set", [](TMain& m) { m.edMaterial->setText("_"); },
       false},
      {"same scale set", [](TMain& m) { m.Memo1->setPlainText("1"); }, false},
      {"same check set", [](TMain& m) { m.chkWriteNum->setChecked(true); },
       false},
      {"mouse in grid", [](TMain& m) { m.TableMouseUp(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    main_->Timer1.Disable();
    c.act(*main_);
    EXPECT_EQ(main_->Timer1.IsActive(), c.switches_on);
  }
}

TEST_F(TMainTest, OtherTriggersDoNotRestartARunningCountButTheGridDoes) {
  ASSERT_TRUE(main_->Timer1.IsActive());  // on since the window was made
  QElapsedTimer since_made;
  since_made.start();
  QTest::qWait(150);
  main_->edMaterial->setText("*");
  const qint64 counted = since_made.elapsed();
  EXPECT_LE(main_->Timer1.RemainingTime(),
            MostLeftOfACountBegunBefore(counted));

  QElapsedTimer since_key;
  since_key.start();
  main_->TableKeyUp();
  const int left = main_->Timer1.RemainingTime();
  EXPECT_GE(left, LeastLeftOfACountBegunAfter(since_key.elapsed()));
}

TEST_F(TMainTest, KeyReleasedInTheGridEditorRestartsTheCount) {
  ASSERT_TRUE(main_->Timer1.IsActive());  // on since the window was made
  QElapsedTimer since_made;
  since_made.start();
  ASSERT_TRUE(ShowWindow());
  QTest::qWait(150);
  auto* cell_editor = qobject_cast<QLineEdit*>(
      main_->Table->indexWidget(main_->Table->currentIndex()));
  ASSERT_TRUE(cell_editor);
  const qint64 counted = since_made.elapsed();
  ASSERT_LE(main_->Timer1.RemainingTime(),
            MostLeftOfACountBegunBefore(counted));

  QElapsedTimer since_key;
  since_key.start();
  QTest::keyClick(cell_editor, Qt::Key_Right);
  const int left = main_->Timer1.RemainingTime();
  EXPECT_GE(left, LeastLeftOfACountBegunAfter(since_key.elapsed()));
}

// Enter, Space or Esc that closes a message box: its press went to the box,
// and its release, which reaches the grid, is no key of the grid's. Were it
// one, the render that showed the box would run again 2 s later, and again.
TEST_F(TMainTest, TheReleaseOfAKeyThatClosedAMessageBoxIsNoEdit) {
  ASSERT_TRUE(ShowWindow());
  auto* cell_editor = qobject_cast<QLineEdit*>(
      main_->Table->indexWidget(main_->Table->currentIndex()));
  ASSERT_TRUE(cell_editor);
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape}) {
    main_->Timer1.Disable();
    QTest::keyRelease(cell_editor, key);
    EXPECT_FALSE(main_->Timer1.IsActive()) << key;
    QTest::keyRelease(main_->Table, key);
    EXPECT_FALSE(main_->Timer1.IsActive()) << key;
  }
  // A key pressed in one cell's editor and released in the next one's (Tab
  // moves the editor) is the grid's all the same.
  main_->Timer1.Disable();
  QTest::keyPress(cell_editor, Qt::Key_Tab);
  auto* next_editor = qobject_cast<QLineEdit*>(
      main_->Table->indexWidget(main_->Table->currentIndex()));
  ASSERT_TRUE(next_editor);
  ASSERT_NE(next_editor, cell_editor);
  QTest::keyRelease(next_editor, Qt::Key_Tab);
  EXPECT_TRUE(main_->Timer1.IsActive());
}

TEST_F(TMainTest, NumberBoxEnablesTheUnitControls) {
  EXPECT_EQ(main_->chkWriteUnit->isEnabled(), true);
  EXPECT_EQ(main_->edUnit->isEnabled(), true);
  main_->chkWriteUnit->setChecked(true);
  main_->chkWriteNum->click();
  EXPECT_FALSE(main_->chkWriteUnit->isEnabled());
  EXPECT_FALSE(main_->edUnit->isEnabled());
  EXPECT_TRUE(main_->chkWriteUnit->isChecked());
  main_->chkWriteNum->click();
  EXPECT_TRUE(main_->chkWriteUnit->isEnabled());
  EXPECT_TRUE(main_->edUnit->isEnabled());
  main_->chkWriteUnit->click();  // unchecked: the unit edit stays enabled
  EXPECT_TRUE(main_->edUnit->isEnabled());
}

TEST_F(TMainTest, ScaleModeEnablesItsOwnControls) {
  EXPECT_FALSE(main_->Memo1->isEnabled());
  EXPECT_TRUE(main_->seWidth->isEnabled());
  main_->radbtnManual->click();
  EXPECT_TRUE(main_->Memo1->isEnabled());
  EXPECT_FALSE(main_->seWidth->isEnabled());
  EXPECT_FALSE(main_->radbtnAuto->isChecked());
  main_->radbtnAuto->click();
  EXPECT_FALSE(main_->Memo1->isEnabled());
  EXPECT_TRUE(main_->seWidth->isEnabled());
}

// The design caption stays until the change handler first runs, for a
// change of any of its controls.
TEST_F(TMainTest, Label1NamesTheMaterial) {
  EXPECT_EQ(main_->Label1->text(), QString("を _ １個とする"));
  main_->edUnit->setText("kg");
  EXPECT_EQ(main_->Label1->text(), QString("を _１個とする"));
  main_->edMaterial->setText("*");
  EXPECT_EQ(main_->Label1->text(), QString("を *１個とする"));
  main_->edMaterial->setText("");
  EXPECT_EQ(main_->Label1->text(), QString("を １個とする"));
  EXPECT_EQ(main_->Label1->width(), main_->Label1->sizeHint().width());
}

TEST_F(TMainTest, FirstShowLaysOutWithTheDesignLabelWidths) {
  main_->Label2->resize(144, main_->Label2->height());
  main_->Label3->resize(308, main_->Label3->height());
  ASSERT_TRUE(ShowWindow());
  EXPECT_EQ(main_->edMaterial->pos(), QPoint(189, 13));
  EXPECT_EQ(main_->seWidth->pos(), QPoint(667, 16));
  EXPECT_EQ(main_->Table->geometry(), QRect(24, 72, 253, 318));
}

TEST_F(TMainTest, FirstShowLaysOutBesideTheRealLabelWidths) {
  ASSERT_TRUE(ShowWindow());
  EXPECT_EQ(main_->Label2->width(), main_->Label2->sizeHint().width());
  EXPECT_EQ(main_->edMaterial->x(), 40 + main_->Label2->sizeHint().width() + 5);
  EXPECT_EQ(main_->seWidth->x(), 354 + main_->Label3->sizeHint().width() + 5);
  // Moving a column later does not move anything.
  main_->Table->SetColWidths(0, 60);
  main_->TableMouseUp();
  EXPECT_EQ(main_->Table->width(), 253);
}

TEST_F(TMainTest, FirstShowSetsTheInitialHeadersAndClearedRows) {
  ASSERT_TRUE(ShowWindow());
  EXPECT_EQ(Cell(0, 0), kInitialLabelHeader);
  EXPECT_EQ(Cell(1, 0), kInitialValueHeader);
  EXPECT_EQ(Cell(0, 50), std::string());
  EXPECT_EQ(Cell(1, 50), std::string("0"));
  EXPECT_TRUE(messages_.errors.empty());
}

TEST_F(TMainTest, MouseUpCentresBothHeadersOnTheirColumns) {
  struct Case {
    int width, label_spaces, value_spaces;
  };
  const Case cases[] = {{14, 0, 0}, {20, 0, 1}, {25, 1, 1},
                        {64, 4, 5}, {93, 7, 8}, {133, 11, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE("column width " + std::to_string(c.width));
    main_->Table->SetColWidths(0, c.width);
    main_->Table->SetColWidths(1, c.width);
    main_->TableMouseUp();
    EXPECT_EQ(Cell(0, 0),
              std::string(c.label_spaces, ' ') + Utf8ToCp932("ラベル"));
    EXPECT_EQ(Cell(1, 0),
              std::string(c.value_spaces, ' ') + Utf8ToCp932("数値"));
  }
}

// The controls' options reach the render, and its lines the pane: 10
// columns are left for the bars beside the label and "|", one "*" for each
// unit up to the largest value.
TEST_F(TMainTest, RenderFillsEditorWithTheChartLines) {
  FillRows({{"A", "5"}, {"B", "10"}});
  main_->edMaterial->setText("*");
  main_->chkWriteNum->setChecked(false);
  main_->seWidth->setValue(13);
  main_->Timer1Timer();
  EXPECT_FALSE(main_->Timer1.IsActive());
  EXPECT_EQ(Cp932ToUtf8(main_->EditorText()),
            "A|*****\r\nB|**********\r\n\r\n"
            "（ * １個は約1。等幅フォントでご覧ください）");
}

TEST_F(TMainTest, FailedRenderIsShownAndLeavesEditorAlone) {
  FillRows({{"A", "abc"}});
  main_->Editor->setPlainText("before");
  main_->Timer1Timer();
  EXPECT_EQ(messages_.errors.size(), std::size_t(1));
  EXPECT_EQ(Cp932ToUtf8(messages_.errors[0]),
            std::string("'abc' は浮動小数点数ではありません."));
  EXPECT_EQ(main_->Editor->toPlainText(), QString("before"));
  EXPECT_FALSE(main_->Timer1.IsActive());
}

TEST_F(TMainTest, OptionsComeFromTheControls) {
  main_->edMaterial->setText("■");
  main_->edUnit->setText("円");
  main_->chkWriteUnit->setChecked(true);
  main_->chkWriteNum->setChecked(false);  // disables the unit box
  main_->radbtnManual->setChecked(true);
  main_->Memo1->setPlainText("2.5\n7");
  main_->seWidth->setValue(-12);
  const quillmark::TChartOptions options = main_->ChartOptions();
  EXPECT_EQ(options.Material, Utf8ToCp932("■"));
  EXPECT_EQ(options.UnitText, Utf8ToCp932("円"));
  EXPECT_EQ(options.WriteNum, false);
  EXPECT_EQ(options.WriteUnit, true);
  EXPECT_EQ(options.AutoScale, false);
  EXPECT_EQ(options.Width, -12);
  EXPECT_EQ(options.ScaleText, std::string("2.5"));
}

// The field takes the widths a settings load keeps, so a width typed in
// comes back unchanged from the next start.
TEST_F(TMainTest, WidthKeepsToTheLoadsRangeAndReadsANonIntegerAsZero) {
  main_->seWidth->setValue(2000000000);
  EXPECT_EQ(main_->seWidth->Value(), 10000);
  main_->seWidth->setValue(-2000000000);
  EXPECT_EQ(main_->seWidth->Value(), -10000);
  main_->seWidth->setValue(-5);
  EXPECT_EQ(main_->seWidth->Value(), -5);
  main_->seWidth->clear();
  QTest::keyClicks(main_->seWidth, "123456");
  EXPECT_EQ(main_->seWidth->Value(), 1234);
  for (const char* typed : {"", "-"}) {
    SCOPED_TRACE(std::string("typed \"") + typed + "\"");
    main_->seWidth->setValue(0);
    main_->seWidth->clear();
    QTest::keyClicks(main_->seWidth, typed);
    EXPECT_EQ(main_->seWidth->Value(), 0);
    EXPECT_EQ(main_->seWidth->text(), QString("0"));
  }
}

TEST_F(TMainTest, PasteFillsTheTableAndSwitchesTheTimerOn) {
  main_->Editor->setPlainText("old chart");
  main_->Timer1.Disable();
  PutOnClipboard("A\t10\r\n東京　都,5\r\nλ,3\r\n");
  main_->BitBtn1Click();
  EXPECT_EQ(Cell(0, 1), std::string("A"));
  EXPECT_EQ(Cell(1, 1), std::string("10"));
  EXPECT_EQ(Cell(0, 2), Utf8ToCp932("東京　都"));
  EXPECT_EQ(Cell(0, 3), Utf8ToCp932("λ"));
  EXPECT_EQ(Cell(1, 4), std::string("0"));
  EXPECT_EQ(main_->Editor->toPlainText(), QString());
  EXPECT_TRUE(main_->Timer1.IsActive());
  EXPECT_TRUE(messages_.notices.empty());
  EXPECT_TRUE(messages_.errors.empty());
}

TEST_F(TMainTest, PasteOfSixtyLinesFillsRowFifty) {
  std::string text;
  for (int i = 1; i <= 60; ++i) {
    text += "L" + std::to_string(i) + "," + std::to_string(i) + "\n";
  }
  PutOnClipboard(text.c_str());
  main_->BitBtn1Click();
  EXPECT_EQ(Cell(0, 50), std::string("L50"));
  EXPECT_EQ(Cell(1, 50), std::string("50"));
  EXPECT_EQ(main_->Table->model()->rowCount(), 49);
}

// The user has scrolled the grid down with its scroll bar, the current
// cell lower still; a paste, whole or failed part-way, shows row 1 and
// moves the current cell to row 1 of its column.
struct ScrolledPaste {
  const char* name;
  const char* clipboard;
};
void PrintTo(const ScrolledPaste& paste, std::ostream* out) {
  *out << paste.name;
}
std::string ScrolledPasteName(
    const testing::TestParamInfo<ScrolledPaste>& row) {
  return row.param.name;
}

class TMainScrolledPasteTest
    : public TMainTest,
      public testing::WithParamInterface<ScrolledPaste> {};

TEST_P(TMainScrolledPasteTest, PasteShowsRowOne) {
  ASSERT_TRUE(ShowWindow());
  TableGrid* grid = main_->Table;
  grid->setCurrentIndex(grid->model()->index(29, 1));
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
  ASSERT_GT(grid->rowAt(0), 0);
  PutOnClipboard(GetParam().clipboard);
  main_->BitBtn1Click();
  EXPECT_EQ(grid->rowAt(0), 0);
  EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
  EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 1));
  EXPECT_EQ(grid->CellText(0, 1), QString("A"));
}

INSTANTIATE_TEST_SUITE_P(
    , TMainScrolledPasteTest,
    testing::Values(ScrolledPaste{"WholePaste", "A,1\nB,2\n"},
                    ScrolledPaste{"FailedPaste", "A,1\nB\nC,3\n"}),
    ScrolledPasteName);

TEST_F(TMainTest, FailedPasteShowsItsNoticeAndKeepsWhatItWrote) {
  main_->Timer1.Disable();
  main_->Editor->setPlainText("old chart");
  PutOnClipboard("A,1\nB\nC,3");
  main_->BitBtn1Click();
  EXPECT_EQ(messages_.notices,
            std::vector<std::string>{quillmark::PasteFailureMessage()});
  EXPECT_TRUE(messages_.errors.empty());
  EXPECT_EQ(Cell(0, 1), std::string("A"));
  EXPECT_EQ(Cell(0, 2), std::string("B"));
  EXPECT_EQ(Cell(1, 2), std::string("0"));
  EXPECT_EQ(Cell(0, 3), std::string());
  EXPECT_EQ(main_->Editor->toPlainText(), QString());
  EXPECT_FALSE(main_->Timer1.IsActive());
}

// A paste that finds no text on the clipboard, nothing at all or an image
// alone, keeps the table, the pane and the timer, and says so.
TEST_F(TMainTest, PasteWithoutTextOnTheClipboardKeepsTheTable) {
  PutOnClipboard("typed,1");
  main_->BitBtn1Click();
  main_->Editor->setPlainText("chart");
  main_->Timer1.Disable();
  const struct {
    const char* name;
    std::function<void()> fill;
  } clipboards[] = {
      {"nothing", [] { QGuiApplication::clipboard()->clear(); }},
      {"an image alone",
       [] {
         auto* data = new QMimeData;
         data->setImageData(QImage(2, 2, QImage::Format_RGB32));
         QGuiApplication::clipboard()->setMimeData(data);
       }},
  };
  for (const auto& clipboard : clipboards) {
    SCOPED_TRACE(clipboard.name);
    messages_.notices.clear();
    clipboard.fill();
    main_->BitBtn1Click();
    EXPECT_EQ(messages_.notices, std::vector<std::string>{Utf8ToCp932(
                                     "クリップボードに文字がありません")});
    EXPECT_EQ(Cell(0, 1), std::string("typed"));
    EXPECT_EQ(main_->Editor->toPlainText(), QString("chart"));
    EXPECT_FALSE(main_->Timer1.IsActive());
  }
}

// A field longer than any chart line is refused before anything changes:
// the table, the pane and what Ctrl+Z would bring back.
TEST_F(TMainTest, PasteOfAFieldTooLongForAChartLineChangesNothing) {
  ASSERT_TRUE(ShowWindow());
  PutOnClipboard("typed,1");
  main_->BitBtn1->click();
  main_->Editor->setPlainText("chart");
  main_->Timer1.Disable();
  const std::string longest(10000, 'x');
  for (const std::string& field : {longest + "y", "\"" + longest + "\"\"\""}) {
    SCOPED_TRACE(field.size());
    PutOnClipboard(("A,1\nB,2\n\"C\"," + field + "\n").c_str());
    main_->BitBtn1->click();
    EXPECT_EQ(messages_.errors,
              std::vector<std::string>{Utf8ToCp932(
                  "3 行目の項目が長すぎます（1 項目は 10000 バイトまで）.")});
    messages_.errors.clear();
    EXPECT_EQ(Cell(0, 1), std::string("typed"));
    EXPECT_EQ(main_->Editor->toPlainText(), QString("chart"));
    EXPECT_FALSE(main_->Timer1.IsActive());
  }
  // The longest field still fits; doubled quotes count once.
  PutOnClipboard(("A,\"" + std::string(9999, 'x') + "\"\"\"").c_str());
  main_->BitBtn1->click();
  EXPECT_TRUE(messages_.errors.empty());
  EXPECT_EQ(Cell(1, 1), std::string(9999, 'x') + "\"");
  TableGrid* grid = main_->Table;
  QTest::keyClick(grid->indexWidget(grid->currentIndex()), Qt::Key_Z,
                  Qt::ControlModifier);
  EXPECT_EQ(Cell(0, 1), std::string("typed"));
}

void PutOnClipboard(const char* text, const char* html) {
  auto* data = new QMimeData;
  data->setText(QString::fromUtf8(text));
  data->setHtml(QString::fromUtf8(html));
  QGuiApplication::clipboard()->setMimeData(data);
}

// A spreadsheet's copy: its cells as cells, so "New York" keeps its space,
// and a value with digit grouping reads as a number.
TEST_F(TMainTest, PasteTakesTheCellsOfACopiedTable) {
  PutOnClipboard("New York\t1,234\r\n東京\t5\r\n",
                 "<table><tr><td>New York</td><td>1,234</td></tr>"
                 "<tr><td>東京</td><td>5</td></tr></table>");
  main_->BitBtn1->click();
  EXPECT_EQ(Cell(0, 1), std::string("New York"));
  EXPECT_EQ(Cell(1, 1), std::string("1234"));
  EXPECT_EQ(Cell(0, 2), Utf8ToCp932("東京"));
  EXPECT_TRUE(messages_.notices.empty());
  EXPECT_TRUE(messages_.errors.empty());
  EXPECT_TRUE(main_->Timer1.IsActive());
}

// The paste goes on with "?" for what code page 932 cannot hold, and then
// says which characters those were.
TEST_F(TMainTest, PasteNamesTheCharactersItReplaced) {
  PutOnClipboard("𠮷野家,1\n😀,2\n");
  main_->BitBtn1->click();
  EXPECT_EQ(Cp932ToUtf8(Cell(0, 1)), "?野家");
  EXPECT_EQ(messages_.unicode_notices,
            std::vector<std::string>{
                "次の文字はシフト JIS にないため ? に置き換えました: 𠮷 😀"});
  messages_.unicode_notices.clear();
  PutOnClipboard("A,1\n");
  main_->BitBtn1->click();
  EXPECT_TRUE(messages_.unicode_notices.empty());
}

// Ctrl+V of a block in a cell fills the cells from there, as a spreadsheet
// does, in one step for Ctrl+Z; a single field goes into the cell.
TEST_F(TMainTest, CtrlVOfABlockInACellFillsTheCellsFromThere) {
  ASSERT_TRUE(ShowWindow());
  FillRows({{"A", "1"}, {"B", "2"}});
  TableGrid* grid = main_->Table;
  grid->setCurrentIndex(grid->model()->index(1, 0));  // row 2's label
  const auto editor = [grid] {
    return qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
  };
  PutOnClipboard("札幌\t9\r\n福岡\t3.5");
  main_->Timer1.Disable();
  QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Cell(0, 1), std::string("A"));
  EXPECT_EQ(Cell(0, 2), Utf8ToCp932("札幌"));
  EXPECT_EQ(Cell(1, 2), std::string("9"));
  EXPECT_EQ(Cell(0, 3), Utf8ToCp932("福岡"));
  EXPECT_EQ(Cell(1, 3), std::string("3.5"));
  EXPECT_EQ(editor()->text(), QString("札幌"));
  EXPECT_TRUE(main_->Timer1.IsActive());
  grid->setCurrentIndex(grid->model()->index(3, 0));
  QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Cell(0, 2), std::string("B"));
  EXPECT_EQ(Cell(0, 3), std::string(""));

  PutOnClipboard("Nagoya");
  grid->setCurrentIndex(grid->model()->index(0, 0));
  editor()->selectAll();
  QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Cell(0, 1), std::string("Nagoya"));
  EXPECT_EQ(Cell(0, 2), std::string("B"));
  // Whatever way a line break reaches a cell, it stays on one line.
  QApplication::clipboard()->setText("x\ty");
  editor()->paste();
  EXPECT_EQ(editor()->text().contains('\t'), false);
  EXPECT_EQ(Cell(0, 1).find('\t'), std::string::npos);
}

// The plain text as the pane holds it, with HTML-safe spaces when chosen;
// beside it the same HTML either way, for a rich-text composer.
TEST_F(TMainTest, CopyPutsEditorTextOnTheClipboard) {
  const QString html = QString::fromUtf8(
      "<pre style=\"font-family: 'ＭＳ ゴシック', 'MS Gothic', 'Osaka-Mono', "
      "'IPAGothic', 'Noto Sans Mono CJK JP', monospace; white-space: pre\">"
      "a  b   c\r\n東京 1 &lt;2&gt;  </pre>");
  main_->Editor->setPlainText("a  b   c\n東京 1 <2>  ");
  main_->BitBtn2Click();
  EXPECT_EQ(ClipboardCp932(), Utf8ToCp932("a  b   c\r\n東京 1 <2>  "));
  EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->html(), html);
  main_->chkAsHTML->setChecked(true);
  main_->BitBtn2Click();
  EXPECT_EQ(ClipboardCp932(),
            Utf8ToCp932("a &nbspb &nbsp c\r\n東京 1 <2> &nbsp"));
  EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->html(), html);
  EXPECT_EQ(main_->Editor->toPlainText(), QString("a  b   c\n東京 1 <2>  "));
  main_->Editor->clear();
  main_->BitBtn2Click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
}

TEST_F(TMainTest, CopyAsHtmlKeepsTheFirstColumnOfEachLine) {
  main_->Editor->setPlainText("  __\nA|__|");
  main_->chkAsHTML->setChecked(true);
  main_->BitBtn2Click();
  EXPECT_EQ(ClipboardCp932(), "&nbsp __\r\nA|__|");
}

TEST_F(TMainTest, ExitButtonClosesTheWindow) {
  ASSERT_TRUE(ShowWindow());
  main_->BitBtn4->click();
  EXPECT_FALSE(main_->isVisible());
}

TEST_F(TMainTest, WithoutASettingsFileTheWindowKeepsItsDesignAndTenPoints) {
  main_->Timer1.Disable();
  ASSERT_TRUE(ShowWindow());
  for (int row = 1; row <= 50; ++row) {
    EXPECT_EQ(Cell(0, row), std::string());
    EXPECT_EQ(Cell(1, row), std::string("0"));
  }
  EXPECT_TRUE(main_->chkWriteNum->isChecked());
  EXPECT_FALSE(main_->chkWriteUnit->isChecked());
  EXPECT_FALSE(main_->chkAsHTML->isChecked());
  EXPECT_TRUE(main_->radbtnAuto->isChecked());
  EXPECT_FALSE(main_->Memo1->isEnabled());
  EXPECT_EQ(main_->seWidth->Value(), 70);
  EXPECT_EQ(main_->Memo1->toPlainText(), QString("1"));
  EXPECT_EQ(main_->edMaterial->text(), QString("_"));
  EXPECT_EQ(main_->edUnit->text(), QString("%"));
  EXPECT_EQ(main_->Editor->font().pointSize(), 10);
  EXPECT_EQ(main_->Editor->font().family(), QString("IPAGothic"));
  // Nothing differed from the design, so no handler ran.
  EXPECT_EQ(main_->Label1->text(), QString("を _ １個とする"));
  EXPECT_FALSE(main_->Timer1.IsActive());
  EXPECT_FALSE(std::filesystem::exists(settings_path_));
  EXPECT_TRUE(messages_.errors.empty());
}

// The wrap line takes the width field's value however it changes, and its
// x the pane's font however that is set; a change of width renders nothing
// (the timer cases above).
TEST_F(TMainTest, WrapLineFollowsTheWidthFieldAndTheOutputFont) {
  EXPECT_EQ(main_->Editor->GuideColumns(), main_->seWidth->Value());
  main_->seWidth->setValue(40);
  EXPECT_EQ(main_->Editor->GuideColumns(), 40);
  main_->seWidth->stepUp();
  EXPECT_EQ(main_->Editor->GuideColumns(), 41);
  main_->seWidth->clear();
  QTest::keyClicks(main_->seWidth, "-3");
  EXPECT_EQ(main_->Editor->GuideColumns(), -3);
  EXPECT_FALSE(main_->Editor->GuideX());

  Restart();
  WriteSettingsFile(settings_path_,
                    "[Setting]\r\n幅（半角文字数）：=30\r\nFontSize=20\r\n");
  ASSERT_TRUE(ShowWindow());
  EXPECT_EQ(main_->Editor->GuideColumns(), 30);
  EXPECT_EQ(main_->Editor->font().pointSize(), 20);
  const double loaded_x = *main_->Editor->GuideX();
  main_->Editor->setPlainText(QString(30, '0'));
  QTextCursor cursor(main_->Editor->document());
  cursor.setPosition(30);
  EXPECT_NEAR(loaded_x, main_->Editor->cursorRect(cursor).x(), 1.0);
}

TEST_F(TMainTest, LoadRestoresEveryEntryItReads) {
  std::string file =
      "[Table]\r\n1,0=東京\r\n1,1=12.5\r\n2,0=空\r\n2,1=\r\n"
      "50,0=最後\r\n50,1=-3\r\n";
  file +=
      "[Setting]\r\n棒の素材となる文字（半角）：=*\r\n数値も記入=0\r\n"
      "単位も記入=-1\r\nHTML形式でクリップボード出力=2\r\nUnit=kg\r\n"
      "メーラーの折り返し幅に合わせる（自動）=0\r\n"
      "幅（半角文字数）：=0x28\r\nFontSize=14\r\nScale=2.5\r\n"
      "FontName=DejaVu Sans Mono\r\n";
  WriteSettingsFile(settings_path_, file);
  ASSERT_TRUE(ShowWindow());
  EXPECT_EQ(Cell(0, 1), Utf8ToCp932("東京"));
  EXPECT_EQ(Cell(1, 1), std::string("12.5"));
  EXPECT_EQ(Cell(0, 2), Utf8ToCp932("空"));
  EXPECT_EQ(Cell(1, 2), std::string());
  EXPECT_EQ(Cell(0, 3), std::string());
  EXPECT_EQ(Cell(1, 3), std::string("0"));
  EXPECT_EQ(Cell(0, 50), Utf8ToCp932("最後"));
  EXPECT_EQ(Cell(1, 50), std::string("-3"));
  EXPECT_EQ(Cell(0, 0), kInitialLabelHeader);
  EXPECT_FALSE(main_->chkWriteNum->isChecked());
  EXPECT_TRUE(main_->chkWriteUnit->isChecked());
  EXPECT_TRUE(main_->chkAsHTML->isChecked());
  EXPECT_TRUE(main_->radbtnManual->isChecked());
  EXPECT_FALSE(main_->radbtnAuto->isChecked());
  EXPECT_TRUE(main_->Memo1->isEnabled());
  EXPECT_FALSE(main_->seWidth->isEnabled());
  EXPECT_EQ(main_->seWidth->Value(), 40);
  EXPECT_EQ(main_->seWidth->text(), QString("40"));
  EXPECT_EQ(main_->Memo1->toPlainText(), QString("2.5"));
  EXPECT_EQ(main_->Editor->font().pointSize(), 14);
  EXPECT_EQ(main_->Editor->font().family(), QString("DejaVu Sans Mono"));
  // Material and unit come back too, and the caption after the scale field
  // names the material.
  EXPECT_EQ(main_->edMaterial->text(), QString("*"));
  EXPECT_EQ(main_->edUnit->text(), QString("kg"));
  EXPECT_EQ(main_->Label1->text(), QString("を *１個とする"));
  EXPECT_EQ(main_->ChartOptions().Material, "*");
  EXPECT_EQ(main_->ChartOptions().UnitText, "kg");
  // The number box went off: the unit controls follow it.
  EXPECT_FALSE(main_->chkWriteUnit->isEnabled());
  EXPECT_FALSE(main_->edUnit->isEnabled());
  EXPECT_TRUE(messages_.errors.empty());
  // The load itself does not render.
  EXPECT_EQ(main_->Editor->toPlainText(), QString());
}

// Each entry alone, against a window whose timer is off: the change
// handler shows in Label1, the manual-mode handler in the enabled fields,
// and either one in the timer.
TEST_F(TMainTest, LoadRunsExactlyTheHandlersOfTheControlsItChanges) {
  struct Case {
    const char* entry;
    bool change_handler_runs;
    bool manual_handler_runs;
  };
  const Case cases[] = {
      {"数値も記入=0", true, false},
      {"数値も記入=1", false, false},
      {"単位も記入=1", true, false},
      {"単位も記入=0", false, false},
      {"Scale=3", true, false},
      {"Scale=1", false, false},
      {"メーラーの折り返し幅に合わせる（自動）=0", false, true},
      {"メーラーの折り返し幅に合わせる（自動）=1", false, false},
      {"HTML形式でクリップボード出力=1", false, false},
      {"幅（半角文字数）：=12", false, false},
      {"FontSize=20", false, false},
      {"FontName=DejaVu Sans", false, false},
      {"Unit=kg", true, false},
      {"Unit=%", false, false},
      {"棒の素材となる文字（半角）：=*", true, false},
      {"棒の素材となる文字（半角）：=_", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Restart();
    WriteSettingsFile(settings_path_, "[Table]\r\n1,1=5\r\n[Setting]\r\n" +
                                          std::string(c.entry) + "\r\n");
    main_->Timer1.Disable();
    ASSERT_TRUE(ShowWindow());
    const bool label_rewritten =
        main_->Label1->text() != QString("を _ １個とする");
    EXPECT_EQ(label_rewritten, c.change_handler_runs);
    EXPECT_EQ(main_->Memo1->isEnabled(), c.manual_handler_runs);
    EXPECT_EQ(main_->seWidth->isEnabled(), !c.manual_handler_runs);
    EXPECT_EQ(main_->Timer1.IsActive(),
              c.change_handler_runs || c.manual_handler_runs);
    EXPECT_EQ(Cell(1, 1), std::string("5"));
  }
}

TEST_F(TMainTest, LoadKeepsTheFamilyForAnEmptyNameAndTheSizeInItsRange) {
  struct Case {
    const char* entries;
    int points;
  };
  const Case cases[] = {{"FontName=\r\nFontSize=\r\n", 10},
                        {"FontSize=abc\r\n", 10},
                        {"FontSize=0\r\n", 10},
                        {"FontSize=-4\r\n", 10},
                        {"FontSize=8\r\n", 8},
                        {"FontSize=2147483647\r\n", 512}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    Restart();
    WriteSettingsFile(settings_path_, std::string("[Setting]\r\n") + c.entries);
    ASSERT_TRUE(ShowWindow());
    EXPECT_EQ(main_->Editor->font().pointSize(), c.points);
    EXPECT_EQ(main_->Editor->font().family(), QString("IPAGothic"));
  }
}

TEST_F(TMainTest, CloseWritesAll110EntriesInOrder) {
  ASSERT_TRUE(ShowWindow());
  main_->BitBtn5Click();
  SetCell(0, 1, Utf8ToCp932("東京"));
  SetCell(1, 1, "12.5");
  SetCell(0, 50, "last");
  SetCell(1, 50, "");
  main_->edMaterial->setText("■");
  main_->edUnit->setText("円");
  main_->chkWriteNum->setChecked(false);
  main_->chkWriteUnit->setChecked(true);
  main_->chkAsHTML->setChecked(true);
  main_->radbtnManual->setChecked(true);
  main_->seWidth->setValue(33);
  main_->Memo1->setPlainText("2.5\n7");
  QFont font = main_->Editor->font();
  font.setFamily("ＭＳゴシックの長い長い名前の書体");  // 34 bytes in CP932
  font.setPointSize(11);
  main_->Editor->setFont(font);
  main_->BitBtn4->click();
  EXPECT_FALSE(main_->isVisible());
  EXPECT_TRUE(messages_.errors.empty());

  std::vector<std::string> expected_keys = {"[Table]"};
  for (int row = 1; row <= 50; ++row) {
    expected_keys.push_back(std::to_string(row) + ",0");
    expected_keys.push_back(std::to_string(row) + ",1");
  }
  namespace keys = quillmark::settings_keys;
  for (const std::string& key :
       {std::string("[Setting]"), keys::Material(), keys::WriteNum(),
        keys::WriteUnit(), keys::AsHtml(), keys::Unit(), keys::AutoScale(),
        keys::Width(), keys::FontSize(), keys::Scale(), keys::FontName()}) {
    expected_keys.push_back(key);
  }
  EXPECT_EQ(KeysInOrder(quillmark::test_support::ReadFile(settings_path_)),
            expected_keys);

  const quillmark::SettingsStore store(settings_path_);
  auto read = [&](const std::string& section, const std::string& key) {
    return store.ReadText(section, key, "missing");
  };
  const std::string& table = keys::TableSection();
  const std::string& setting = keys::SettingSection();
  EXPECT_EQ(read(table, "1,0"), Utf8ToCp932("東京"));
  EXPECT_EQ(read(table, "1,1"), std::string("12.5"));
  EXPECT_EQ(read(table, "2,0"), std::string());
  EXPECT_EQ(read(table, "2,1"), std::string("0"));
  EXPECT_EQ(read(table, "50,0"), std::string("last"));
  EXPECT_EQ(read(table, "50,1"), std::string());
  EXPECT_EQ(read(setting, keys::Material()), Utf8ToCp932("■"));
  EXPECT_EQ(read(setting, keys::WriteNum()), std::string("0"));
  EXPECT_EQ(read(setting, keys::WriteUnit()), std::string("1"));
  EXPECT_EQ(read(setting, keys::AsHtml()), std::string("1"));
  EXPECT_EQ(read(setting, keys::Unit()), Utf8ToCp932("円"));
  EXPECT_EQ(read(setting, keys::AutoScale()), std::string("0"));
  EXPECT_EQ(read(setting, keys::Width()), std::string("33"));
  EXPECT_EQ(read(setting, keys::FontSize()), std::string("11"));
  EXPECT_EQ(read(setting, keys::Scale()), std::string("2.5"));
  // Cut to 31 bytes without splitting the last double-byte character.
  EXPECT_EQ(read(setting, keys::FontName()),
            Utf8ToCp932("ＭＳゴシックの長い長い名前の書"));
}

TEST_F(TMainTest, ANonIntegerWidthIsSavedAsZeroAndTheDesignFontAsNinePoints) {
  main_->seWidth->clear();
  QTest::keyClicks(main_->seWidth, "-");
  main_->close();  // the title bar's way
  const quillmark::SettingsStore store(settings_path_);
  namespace keys = quillmark::settings_keys;
  EXPECT_EQ(store.ReadText(keys::SettingSection(), keys::Width(), ""),
            std::string("0"));
  // Never shown, so never loaded: 12 pixels at 96 dots per inch.
  EXPECT_EQ(store.ReadInteger(keys::SettingSection(), keys::FontSize(), 0),
            int(std::lround(12 * 72.0 / main_->Editor->logicalDpiY())));
}

// A failed save asks; No (the default) keeps the window open with nothing
// lost, and a later close that saves needs no answer.
TEST_F(TMainTest, AReadOnlyFileKeepsTheWindowOpenUntilACloseSucceeds) {
  WriteSettingsFile(settings_path_, "[Table]\r\n1,0=old\r\n");
  ASSERT_TRUE(ShowWindow());
  namespace fs = std::filesystem;
  fs::permissions(settings_path_, fs::perms(0444));
  SetCell(0, 1, "new");
  main_->BitBtn4->click();
  EXPECT_TRUE(main_->isVisible());
  main_->close();
  EXPECT_TRUE(main_->isVisible());
  const std::string message = settings_path_ + Utf8ToCp932(" に書き込めません");
  EXPECT_EQ(messages_.close_questions,
            (std::vector<std::string>{message, message}));
  EXPECT_TRUE(messages_.errors.empty());
  EXPECT_EQ(quillmark::test_support::ReadFile(settings_path_),
            Utf8ToCp932("[Table]\r\n1,0=old\r\n"));

  fs::permissions(settings_path_, fs::perms(0644));
  main_->BitBtn4->click();
  EXPECT_FALSE(main_->isVisible());
  EXPECT_EQ(messages_.close_questions.size(), std::size_t(2));
  const quillmark::SettingsStore store(settings_path_);
  EXPECT_EQ(store.ReadText("Table", "1,0", ""), std::string("new"));
}

// Yes to the question is the way out of a save that cannot succeed: the
// window closes and the file stays as it was.
TEST_F(TMainTest, YesToTheQuestionClosesWithoutSaving) {
  WriteSettingsFile(settings_path_, "[Table]\r\n1,0=old\r\n");
  ASSERT_TRUE(ShowWindow());
  std::filesystem::permissions(settings_path_, std::filesystem::perms(0444));
  SetCell(0, 1, "new");
  messages_.close_without_saving = true;
  main_->BitBtn4->click();
  EXPECT_FALSE(main_->isVisible());
  EXPECT_EQ(messages_.close_questions.size(), std::size_t(1));
  EXPECT_EQ(quillmark::test_support::ReadFile(settings_path_),
            Utf8ToCp932("[Table]\r\n1,0=old\r\n"));
}

// The real box: its text, its buttons in Japanese, and No as the default,
// so that Enter keeps the window.
TEST_F(TMainTest, TheCloseQuestionDefaultsToNo) {
  quillmark::MessageBoxDisplay display;
  QString text;
  QStringList buttons;
  QString default_button;
  QTimer::singleShot(0, main_.get(), [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_TRUE(box);
    text = box->text();
    for (QAbstractButton* button : box->buttons()) buttons << button->text();
    default_button = box->defaultButton()->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  EXPECT_FALSE(
      display.AskCloseWithoutSaving(Utf8ToCp932("/x に書き込めません")));
  EXPECT_EQ(text, QString("/x に書き込めません.\n\n保存せずに終了しますか？"));
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{"いいえ(&N)", "はい(&Y)"}));
  EXPECT_EQ(default_button, QString("いいえ(&N)"));

  QTimer::singleShot(0, main_.get(), [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_TRUE(box);
    box->button(QMessageBox::Yes)->click();
  });
  EXPECT_TRUE(display.AskCloseWithoutSaving("x"));
}

// Paths where no usable file lies: the window still appears at once with
// the defaults, and a close shows the message and leaves the thing as it
// was. A watchdog ends the test if the load blocks.
TEST_F(TMainTest, OddSettingsPathsNeitherBlockTheWindowNorGetReplaced) {
  namespace fs = std::filesystem;
  const std::string fifo = folder_->File("fifo.INI");
  const std::string folder = folder_->File("folder.INI");
  const std::string sparse = folder_->File("sparse.INI");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  ASSERT_TRUE(fs::create_directory(folder));
  WriteSettingsFile(sparse, "[Setting]\r\nFontSize=14\r\n");
  fs::resize_file(sparse, std::uintmax_t{100} << 30);  // sparse: no disk
  for (const std::string& path : {fifo, folder, sparse}) {
    SCOPED_TRACE(path);
    messages_ = RecordedMessages();
    main_ = std::make_unique<TMain>(messages_);
    main_->UseSettingsFile(path);
    ::alarm(30);
    const bool shown = ShowWindow();
    ::alarm(0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(main_->Editor->font().pointSize(), 10);
    EXPECT_EQ(Cell(1, 1), std::string("0"));
    main_->close();
    EXPECT_TRUE(main_->isVisible());
    EXPECT_EQ(
        messages_.close_questions,
        std::vector<std::string>{path + Utf8ToCp932(" に書き込めません")});
    messages_.close_without_saving = true;
    main_->close();
    EXPECT_FALSE(main_->isVisible());
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(fs::file_size(sparse), std::uintmax_t{100} << 30);
  // Nothing else beside them: no temporary was left.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_->Path()),
                          fs::directory_iterator()),
            3);
}

TEST_F(TMainTest, FontButtonSetsTheWholeFontWithoutRendering) {
  ASSERT_TRUE(ShowWindow());
  main_->Editor->setPlainText("chart");
  main_->Timer1.Disable();
  QFont chosen("DejaVu Sans", 20);
  chosen.setUnderline(true);
  OnFontDialog(main_.get(), [&](quillmark::OutputFontDialog& dialog) {
    EXPECT_EQ(dialog.SelectedFont().pointSize(), 10);
    EXPECT_EQ(dialog.SelectedFont().family(), QString("IPAGothic"));
    EXPECT_FALSE(dialog.Fonts->testOption(QFontDialog::MonospacedFonts));
    dialog.Fonts->setCurrentFont(chosen);
    dialog.accept();
  });
  main_->BitBtn6Click();
  EXPECT_EQ(main_->Editor->font().family(), QString("DejaVu Sans"));
  EXPECT_EQ(main_->Editor->font().pointSize(), 20);
  EXPECT_TRUE(main_->Editor->font().underline());
  EXPECT_EQ(main_->Editor->toPlainText(), QString("chart"));
  EXPECT_FALSE(main_->Timer1.IsActive());

  // Escape cancels also from inside Qt's part of the dialog.
  OnFontDialog(main_.get(), [](quillmark::OutputFontDialog& dialog) {
    dialog.Fonts->setCurrentFont(QFont("IPAGothic", 30));
    dialog.SetColour(Qt::red);
    QTest::keyClick(dialog.Fonts, Qt::Key_Escape);
    const bool closed = !dialog.isVisible();
    if (!closed) dialog.reject();
    EXPECT_TRUE(closed);
  });
  main_->BitBtn6Click();
  EXPECT_EQ(main_->Editor->font().pointSize(), 20);
  EXPECT_EQ(main_->Editor->palette().color(QPalette::Text),
            QApplication::palette().color(QPalette::Text));
}

// The colour button opens Qt's colour dialog on the pane's colour; the
// colour chosen there draws the pane's text from the dialog's OK on, and
// the settings file never hears of it.
TEST_F(TMainTest, FontButtonSetsTheTextColourForTheRunOnly) {
  ASSERT_TRUE(ShowWindow());
  main_->FormClose();
  const std::string saved_before =
      quillmark::test_support::ReadFile(settings_path_);
  const QColor dark_red(0x80, 0x00, 0x00);
  QColor offered;
  OnFontDialog(main_.get(), [&](quillmark::OutputFontDialog& dialog) {
    EXPECT_EQ(dialog.SelectedColour(),
              main_->Editor->palette().color(QPalette::Text));
    QTimer::singleShot(0, main_.get(), [&] {
      auto* colours =
          qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(colours);
      offered = colours->currentColor();
      colours->setCurrentColor(dark_red);
      colours->accept();
    });
    dialog.ColourButton->click();
    EXPECT_EQ(dialog.SelectedColour(), dark_red);
    dialog.accept();
  });
  main_->BitBtn6Click();
  EXPECT_EQ(offered, QApplication::palette().color(QPalette::Text));
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    EXPECT_EQ(main_->Editor->palette().color(group, QPalette::Text), dark_red);
  }
  main_->FormClose();
  EXPECT_FALSE(saved_before.empty());
  EXPECT_EQ(quillmark::test_support::ReadFile(settings_path_), saved_before);
}

// The build puts the icon and the help page beside the test program, as the
// package puts them beside the program; the current folder has neither.
TEST_F(TMainTest, HelpFindsItsFilesBesideTheProgramFromAnyFolder) {
  std::vector<QUrl> opened;
  main_->AboutBox = new quillmark::TAboutBox(
      [&opened](const QUrl& url) { opened.push_back(url); }, main_.get());
  const QString start_folder = QDir::currentPath();

  EXPECT_TRUE(QDir::setCurrent(QString::fromStdString(folder_->Path())));
  main_->BitBtn3->click();
  EXPECT_TRUE(QDir::setCurrent(start_folder));
  EXPECT_TRUE(messages_.errors.empty());
  EXPECT_TRUE(main_->AboutBox->isVisible());
  EXPECT_EQ(main_->AboutBox->ProductName->text(), QString("Quillmark"));
  EXPECT_FALSE(main_->AboutBox->ProgramIcon->pixmap().isNull());
  EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(
                        QCoreApplication::applicationDirPath() + "/Help.htm")});
}

TEST_F(TMainTest, ErrorDisplayShowsTheMessageWithAFullStop) {
  quillmark::MessageBoxDisplay display;
  QString caption, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  auto read_and_close = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_TRUE(box);
    caption = box->windowTitle();
    text = box->text();
    icon = box->icon();
    box->accept();
  };
  QTimer::singleShot(0, main_.get(), read_and_close);
  display.ShowError(Utf8ToCp932("クリップボードを開くことができません"));
  EXPECT_EQ(caption, QString("Quillmark"));
  EXPECT_EQ(text, QString("クリップボードを開くことができません."));
  EXPECT_EQ(icon, QMessageBox::Critical);

  QTimer::singleShot(0, main_.get(), read_and_close);
  display.Show(
      quillmark::Outcome::Notice(quillmark::PasteFailureMessage(), true));
  EXPECT_EQ(caption, QString("Quillmark"));
  EXPECT_EQ(text, QString("有効な表データをクリップボードにコピーしてから"
                          "貼り付けてください。"));
  EXPECT_EQ(icon, QMessageBox::NoIcon);
}

// Qt would guess rich text from the tags and show a bold 12.
TEST_F(TMainTest, MessageBoxesShowTagsAsTypedAndShortenHugeMessages) {
  quillmark::MessageBoxDisplay display;
  QString text;
  Qt::TextFormat format = Qt::AutoText;
  auto read_and_close = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_TRUE(box);
    text = box->text();
    format = box->textFormat();
    box->accept();
  };
  QTimer::singleShot(0, main_.get(), read_and_close);
  display.ShowError(Utf8ToCp932("'<b>12</b>' は浮動小数点数ではありません"));
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(text, QString("'<b>12</b>' は浮動小数点数ではありません."));

  QTimer::singleShot(0, main_.get(), read_and_close);
  display.Show(quillmark::Outcome::Notice("<i>&amp;</i>", false));
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(text, QString("<i>&amp;</i>"));

  // A bad cell of a megabyte; the full stop belongs to the whole message.
  QTimer::singleShot(0, main_.get(), read_and_close);
  display.ShowError("'" + std::string(1 << 20, 'x') + "' y");
  EXPECT_EQ(text.size(), qsizetype(2000));
  EXPECT_EQ(text, "'" + QString(999, 'x') + "…" + QString(995, 'x') + "' y.");
}

}  // namespace

// A paste, a paste that fails part-way and a clear each replace the table;
// Ctrl+Z in the grid brings back the typed rows and their chart, and a second
// Ctrl+Z brings the command's result back.
struct ReplacingCommand {
  const char* name;
  const char* clipboard;  // nullptr: the clear button
};
void PrintTo(const ReplacingCommand& command, std::ostream* out) {
  *out << command.name;
}
std::string ReplacingCommandName(
    const testing::TestParamInfo<ReplacingCommand>& row) {
  return row.param.name;
}

class TMainUndoTest : public TMainTest,
                      public testing::WithParamInterface<ReplacingCommand> {
 protected:
  // Ctrl+Z as the user presses it in the current cell's editor.
  void PressUndoInGrid() {
    QWidget* editor = main_->Table->indexWidget(main_->Table->currentIndex());
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  }
  std::vector<std::string> DataCells() const {
    std::vector<std::string> cells;
    for (int row = 1; row <= 50; ++row) {
      for (int column = 0; column < 2; ++column) {
        cells.push_back(Cell(column, row));
      }
    }
    return cells;
  }
};

TEST_P(TMainUndoTest, CtrlZSwapsBackAndForthAndRendersTheRestoredTable) {
  ASSERT_TRUE(ShowWindow());
  FillRows({{"Tokyo", "12.5"}, {"大阪", "7"}, {"Nagoya", "-3"}});
  main_->Timer1Timer();
  const std::string typed_chart = main_->EditorText();
  ASSERT_FALSE(typed_chart.empty());
  const std::vector<std::string> typed = DataCells();
  const std::string header = Cell(0, 0);

  if (GetParam().clipboard) {
    PutOnClipboard(GetParam().clipboard);
    main_->BitBtn1->click();
  } else {
    main_->BitBtn5->click();
  }
  const std::vector<std::string> replaced = DataCells();
  ASSERT_NE(replaced, typed);
  main_->Timer1.Disable();

  PressUndoInGrid();
  EXPECT_EQ(DataCells(), typed);
  EXPECT_EQ(main_->EditorText(), typed_chart);
  EXPECT_EQ(main_->Table->CellText(0, 1), QString("Tokyo"));
  ASSERT_TRUE(main_->Timer1.IsActive());
  main_->Editor->clear();
  main_->Timer1Timer();
  EXPECT_EQ(main_->EditorText(), typed_chart);

  main_->Timer1.Disable();
  PressUndoInGrid();
  EXPECT_EQ(DataCells(), replaced);
  EXPECT_EQ(main_->EditorText(), std::string());
  EXPECT_TRUE(main_->Timer1.IsActive());
  EXPECT_EQ(Cell(0, 0), header);
}

INSTANTIATE_TEST_SUITE_P(
    , TMainUndoTest,
    testing::Values(ReplacingCommand{"Paste", "Kyoto,5\n札幌,9\n"},
                    ReplacingCommand{"FailedPaste", "Kyoto,5\n札幌\n"},
                    ReplacingCommand{"Clear", nullptr}),
    ReplacingCommandName);

TEST_F(TMainTest, CtrlZUndoesTypingAfterAPasteAndNeverThePasteBehindIt) {
  ASSERT_TRUE(ShowWindow());
  FillRows({{"typed", "1"}});
  PutOnClipboard("Kyoto,5\n札幌,9\n");
  main_->BitBtn1Click();
  auto* editor = qobject_cast<QLineEdit*>(
      main_->Table->indexWidget(main_->Table->currentIndex()));
  ASSERT_TRUE(editor);
  ASSERT_EQ(editor->text(), QString("Kyoto"));
  editor->setCursorPosition(static_cast<int>(editor->text().size()));
  QTest::keyClicks(editor, "wx");
  ASSERT_EQ(Cell(0, 1), std::string("Kyotowx"));
  for (int press = 0; press < 4; ++press) {
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  }
  EXPECT_EQ(Cell(0, 1), std::string("Kyoto"));
  EXPECT_EQ(Cell(0, 2), Utf8ToCp932("札幌"));
  EXPECT_EQ(editor->text(), QString("Kyoto"));
}

TEST_F(TMainTest, CtrlZWithNothingKeptChangesNothing) {
  SetCell(0, 1, "A");
  main_->Editor->setPlainText("chart");
  QTest::keyClick(main_->Table, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Cell(0, 1), std::string("A"));
  EXPECT_EQ(main_->Editor->toPlainText(), QString("chart"));
}

// What a drop carries: files (by name in the test's folder, made by the
// case), or a plain text.
struct DropCase {
  const char* name;
  std::function<void(const quillmark::test_support::TempFolder&, QMimeData&)>
      make;
  std::vector<std::pair<const char*, const char*>> rows;  // when pasted
  std::string error;  // UTF-8, "{}" for the folder's path; when refused
};
void PrintTo(const DropCase& drop, std::ostream* out) { *out << drop.name; }
std::string DropCaseName(const testing::TestParamInfo<DropCase>& row) {
  return row.param.name;
}

// A file with `bytes` in the test's folder, put on the drop as a URL.
std::function<void(const quillmark::test_support::TempFolder&, QMimeData&)>
FileHolding(const std::string& bytes) {
  return [bytes](const quillmark::test_support::TempFolder& folder,
                 QMimeData& data) {
    const std::string path = folder.File("table.csv");
    quillmark::test_support::WriteFile(path, bytes);
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  };
}

// Drags `data` over the window and drops it there, as a file manager does
// over the grid, offering a move (its default) or a copy. True when the
// window took the drag and the drop, each as a copy: a move would make the
// file manager delete the file. The window handles the drop once it has
// returned: DropOnWindow returns before that, HandleDrop runs it.
bool DropOnWindow(TMain& window, QMimeData& data) {
  const QPoint over_the_grid(30, 100);
  const Qt::DropActions offered = Qt::MoveAction | Qt::CopyAction;
  QDragEnterEvent enter(over_the_grid, offered, &data, Qt::LeftButton,
                        Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  QDropEvent dropped(over_the_grid, offered, &data, Qt::LeftButton,
                     Qt::NoModifier);
  QApplication::sendEvent(&window, &dropped);
  return enter.isAccepted() && enter.dropAction() == Qt::CopyAction &&
         dropped.isAccepted() && dropped.dropAction() == Qt::CopyAction;
}

void HandleDrop() { QCoreApplication::processEvents(); }

class TMainDropTest : public TMainTest,
                      public testing::WithParamInterface<DropCase> {};

TEST_P(TMainDropTest, ADropPastesOneFileOrTextAndRefusesTheRest) {
  const DropCase& drop = GetParam();
  ASSERT_TRUE(ShowWindow());
  FillRows({{"before", "1"}});
  main_->Editor->setPlainText("old chart");
  main_->Timer1.Disable();
  TableGrid* grid = main_->Table;
  grid->setCurrentIndex(grid->model()->index(29, 1));

  {
    QMimeData data;
    drop.make(*folder_, data);
    EXPECT_TRUE(DropOnWindow(*main_, data));
  }
  // Nothing has happened while the drop ran, and the drag's data is gone.
  EXPECT_EQ(Cell(0, 1), std::string("before"));
  EXPECT_TRUE(messages_.errors.empty());
  HandleDrop();

  if (drop.error.empty()) {
    EXPECT_TRUE(messages_.errors.empty());
    EXPECT_TRUE(messages_.notices.empty());
    for (std::size_t i = 0; i < drop.rows.size(); ++i) {
      EXPECT_EQ(Cell(0, int(i) + 1), Utf8ToCp932(drop.rows[i].first));
      EXPECT_EQ(Cell(1, int(i) + 1), Utf8ToCp932(drop.rows[i].second));
    }
    EXPECT_EQ(Cell(1, int(drop.rows.size()) + 1), std::string("0"));
    EXPECT_EQ(main_->Editor->toPlainText(), QString());
    EXPECT_TRUE(main_->Timer1.IsActive());
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 1));
    QTest::keyClick(grid->indexWidget(grid->currentIndex()), Qt::Key_Z,
                    Qt::ControlModifier);
    EXPECT_EQ(Cell(0, 1), std::string("before"));
    EXPECT_EQ(main_->Editor->toPlainText(), QString("old chart"));
  } else {
    std::string expected = drop.error;
    if (const auto at = expected.find("{}"); at != std::string::npos) {
      expected.replace(at, 2, folder_->Path());
    }
    ASSERT_EQ(messages_.errors.size(), 1u);
    EXPECT_EQ(Cp932ToUtf8(messages_.errors.front()), expected);
    EXPECT_EQ(Cell(0, 1), std::string("before"));
    EXPECT_EQ(main_->Editor->toPlainText(), QString("old chart"));
    EXPECT_FALSE(main_->Timer1.IsActive());
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(29, 1));
  }
}

const std::vector<std::pair<const char*, const char*>> kDroppedRows = {
    {"東京", "5"}, {"Kyoto", "2.5"}};

INSTANTIATE_TEST_SUITE_P(
    , TMainDropTest,
    testing::Values(
        DropCase{"Utf8File", FileHolding("東京,5\r\nKyoto\t2.5\r\n"),
                 kDroppedRows, ""},
        DropCase{
            "PlainText",
            [](const quillmark::test_support::TempFolder&, QMimeData& data) {
              data.setText(QString::fromUtf8("東京 5\nKyoto 2.5"));
            },
            kDroppedRows, ""},
        DropCase{"Folder",
                 [](const quillmark::test_support::TempFolder& folder,
                    QMimeData& data) {
                   data.setUrls({QUrl::fromLocalFile(
                       QString::fromStdString(folder.Path()))});
                 },
                 {},
                 "フォルダー {} は読み込めません."},
        DropCase{"TwoFiles",
                 [](const quillmark::test_support::TempFolder& folder,
                    QMimeData& data) {
                   for (const char* name : {"a.csv", "b.csv"}) {
                     quillmark::test_support::WriteFile(folder.File(name),
                                                        "A,1\n");
                   }
                   data.setUrls({QUrl::fromLocalFile(QString::fromStdString(
                                     folder.File("a.csv"))),
                                 QUrl::fromLocalFile(QString::fromStdString(
                                     folder.File("b.csv")))});
                 },
                 {},
                 "ファイルは 1 つずつドロップしてください."}),
    DropCaseName);

TEST_F(TMainTest, ADroppedFileThatFillsNoTableGivesThePasteNotice) {
  FillRows({{"before", "1"}});
  main_->Timer1.Disable();
  QMimeData data;
  FileHolding("A,1\nB\nC,3\n")(*folder_, data);
  EXPECT_TRUE(DropOnWindow(*main_, data));
  HandleDrop();
  EXPECT_EQ(messages_.notices,
            std::vector<std::string>{quillmark::PasteFailureMessage()});
  EXPECT_TRUE(messages_.errors.empty());
  EXPECT_EQ(Cell(0, 2), std::string("B"));
  EXPECT_FALSE(main_->Timer1.IsActive());
}
