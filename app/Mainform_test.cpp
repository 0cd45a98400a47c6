// The window's wiring: each control's action reaches the session and what
// the session says comes back into the controls, the layout and the tab
// order, the modal boxes, and a drop handled once it has returned. What the
// session's commands do is session/session_test.cpp's.
#include "app/Mainform.h"

#include <gtest/gtest.h>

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
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "about/About_box.h"
#include "app/application_setup.h"
#include "app/controls.h"
#include "app/font_dialog.h"
#include "app/message_display.h"
#include "app/output_pane.h"
#include "app/table_grid.h"
#include "settings/settings.h"
#include "testsupport/qt_printers.h"
#include "testsupport/temp_folder.h"
#include "text/cp932.h"
#include "version.h"

namespace quillmark {
namespace {

// Keeps what the window would have shown, so no modal box blocks a test:
// each message as it is shown (UTF-8), the replaced characters' notice.
class RecordedMessages : public MessageDisplay {
 public:
  void Show(const Outcome& outcome) override {
    if (outcome.Kind() == OutcomeKind::kError) {
      errors.push_back(Cp932ToUtf8(outcome.Message()));
    } else if (outcome.Kind() == OutcomeKind::kNotice) {
      notices.push_back(Cp932ToUtf8(outcome.Message()));
    }
    if (!outcome.Replaced().empty()) {
      notices.push_back(outcome.ReplacedNotice());
    }
  }
  // Records the failed save's message and gives `close_without_saving`.
  bool AskCloseWithoutSaving(std::string_view error) override {
    close_questions.push_back(Cp932ToUtf8(error));
    return close_without_saving;
  }

  std::vector<std::string> errors;
  std::vector<std::string> notices;
  std::vector<std::string> close_questions;
  bool close_without_saving = false;
};

void PutOnClipboard(const char* utf8, const char* html = nullptr) {
  auto* data = new QMimeData;
  data->setText(QString::fromUtf8(utf8));
  if (html) data->setHtml(QString::fromUtf8(html));
  QGuiApplication::clipboard()->setMimeData(data);
}

// A settings file from UTF-8 lines, written in code page 932.
void WriteSettingsFile(const std::string& path, const std::string& utf8) {
  test_support::WriteFile(path, Utf8ToCp932(utf8));
}

// Runs `act` on the modal font dialog as soon as it is open.
void OnFontDialog(QObject* context,
                  const std::function<void(OutputFontDialog&)>& act) {
  QTimer::singleShot(0, context, [act] {
    auto* dialog =
        qobject_cast<OutputFontDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    act(*dialog);
  });
}

constexpr int kIntervalMs = RerenderTimer::kIntervalMs;

// A window of its own for each test, reading and writing a settings file in
// an empty folder of its own, its messages recorded instead of shown. The
// controls are found by their design names, as any Qt window's are.
class TMainTest : public testing::Test {
 public:
  static void SetUpTestSuite() {
    static const bool installed = [] {
      QApplication::setApplicationName("Quillmark");
      return InstallQtJapanese(*qApp);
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

  template <class Control>
  Control& Get(const char* name) const {
    auto* control = main_->findChild<Control*>(name);
    if (!control) throw std::logic_error(std::string("no control ") + name);
    return *control;
  }
  TableGrid& Table() const { return Get<TableGrid>("Table"); }
  OutputPane& Editor() const { return Get<OutputPane>("Editor"); }
  RerenderTimer& Timer1() const { return Get<RerenderTimer>("Timer1"); }
  SpinEdit& seWidth() const { return Get<SpinEdit>("seWidth"); }
  Memo& Memo1() const { return Get<Memo>("Memo1"); }
  QLineEdit& Edit(const char* name) const { return Get<QLineEdit>(name); }
  QCheckBox& Check(const char* name) const { return Get<QCheckBox>(name); }
  QRadioButton& Radio(const char* name) const {
    return Get<QRadioButton>(name);
  }
  QPushButton& Button(const char* name) const { return Get<QPushButton>(name); }
  QLabel& Label(const char* name) const { return Get<QLabel>(name); }

  // A cell as the grid shows it, UTF-8.
  std::string Shown(int column, int row) const {
    return Table().CellText(column, row).toStdString();
  }
  // The open cell editor of the grid's current cell.
  QLineEdit* CellEditor() const {
    return qobject_cast<QLineEdit*>(
        Table().indexWidget(Table().currentIndex()));
  }
  // The table filled from `utf8` by the paste button.
  void PasteRows(const char* utf8) {
    PutOnClipboard(utf8);
    Button("BitBtn1").click();
  }

  RecordedMessages messages_;
  std::optional<test_support::TempFolder> folder_;
  std::string settings_path_;
  std::unique_ptr<TMain> main_;
};

// On a screen with room for it the window opens at the design's size, which
// it never grows past; it can be made smaller for a small screen.
TEST_F(TMainTest, WindowOpensAtTheDesignSizeAndIsTitled) {
  ASSERT_TRUE(ShowWindow());
  EXPECT_EQ(main_->windowTitle(), QString("Quillmark ver. ") + kVersion);
  EXPECT_EQ(main_->size(), QSize(789, 452));
  EXPECT_EQ(main_->maximumSize(), QSize(789, 452));
  EXPECT_LT(main_->minimumSize().width(), 789);
  EXPECT_LT(main_->minimumSize().height(), 452);
  EXPECT_FALSE((main_->windowFlags() & Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE((main_->windowFlags() & Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(main_->font().pixelSize(), 12);
  EXPECT_EQ(Editor().font().family(), QString("IPAGothic"));
  EXPECT_TRUE(Timer1().IsOn());
}

// Each control where the design puts it, before the first show moves three
// of them; the buttons with their captions and access keys.
TEST_F(TMainTest, ControlsStandWhereTheDesignPutsThem) {
  const struct {
    const char* name;
    QRect geometry;
  } controls[] = {
      {"Table", {24, 72, 241, 318}},       {"BitBtn1", {24, 408, 137, 25}},
      {"edMaterial", {184, 13, 14, 20}},   {"Memo1", {352, 40, 65, 17}},
      {"BitBtn2", {280, 408, 185, 25}},    {"chkWriteNum", {40, 40, 81, 17}},
      {"radbtnManual", {336, 40, 17, 17}}, {"radbtnAuto", {336, 16, 17, 17}},
      {"BitBtn3", {573, 408, 90, 25}},     {"BitBtn4", {672, 408, 90, 25}},
      {"Editor", {280, 72, 481, 318}},     {"BitBtn5", {176, 408, 89, 25}},
      {"chkWriteUnit", {144, 40, 81, 17}}, {"edUnit", {228, 39, 38, 20}},
      {"chkAsHTML", {560, 40, 193, 17}},   {"seWidth", {664, 16, 41, 21}},
      {"BitBtn6", {474, 408, 90, 25}},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Get<QWidget>(c.name).geometry(), c.geometry);
  }
  const struct {
    const char* name;
    const char* caption;
  } buttons[] = {
      {"BitBtn1", "  貼り付け(&P)"}, {"BitBtn2", "クリップボードへ出力(&O)"},
      {"BitBtn3", "ヘルプ(&H)"},     {"BitBtn4", "終了(&E)"},
      {"BitBtn5", "クリア(&C)"},     {"BitBtn6", "フォント(&F)"},
  };
  for (const auto& b : buttons) {
    EXPECT_EQ(Button(b.name).text(), QString(b.caption)) << b.name;
  }
  EXPECT_EQ(Label("Label2").pos(), QPoint(40, 16));
  EXPECT_EQ(Label("Label3").pos(), QPoint(354, 19));
  EXPECT_EQ(Label("Label1").pos(), QPoint(421, 42));
  EXPECT_EQ(
      Label("Label3").text(),
      QString("メーラーの折り返し幅に合わせる（自動）　　幅（半角文字数）："));
}

TEST_F(TMainTest, TabOrderFollowsTheDesign) {
  const char* const order[] = {
      "Table",       "BitBtn1",      "edMaterial",   "Memo1",   "BitBtn2",
      "chkWriteNum", "radbtnManual", "radbtnAuto",   "BitBtn3", "BitBtn4",
      "Editor",      "BitBtn5",      "chkWriteUnit", "edUnit",  "chkAsHTML",
      "seWidth",     "BitBtn6"};
  QList<QWidget*> expected;
  for (const char* name : order) expected.append(&Get<QWidget>(name));
  QWidget* widget = expected.front();
  for (int i = 1; i < expected.size(); ++i) {
    // Skip the inner widgets of composite controls.
    do {
      widget = widget->nextInFocusChain();
    } while (!expected.contains(widget));
    EXPECT_EQ(widget, expected[i]) << order[i];
  }
}

// Each control's action reaches the session, which decides whether it
// switches the timer on.
TEST_F(TMainTest, EveryTriggerSwitchesTheTimerOnAndNothingElseDoes) {
  struct Case {
    const char* name;
    std::function<void(TMainTest&)> act;
    bool switches_on;
  };
  const std::vector<Case> cases = {
      {"material typed",
       [](TMainTest& t) { t.Edit("edMaterial").setText("*"); }, true},
      {"unit typed", [](TMainTest& t) { t.Edit("edUnit").setText("kg"); },
       true},
      {"scale typed", [](TMainTest& t) { t.Memo1().setPlainText("2"); }, true},
      {"number box", [](TMainTest& t) { t.Check("chkWriteNum").click(); },
       true},
      {"unit box", [](TMainTest& t) { t.Check("chkWriteUnit").click(); }, true},
      {"manual mode", [](TMainTest& t) { t.Radio("radbtnManual").click(); },
       true},
      {"auto mode",
       [](TMainTest& t) {
         t.Radio("radbtnManual").setChecked(true);
         t.Timer1().SwitchOff();
         t.Radio("radbtnAuto").click();
       },
       true},
      {"key in grid", [](TMainTest& t) { t.main_->TableKeyUp(); }, true},
      {"paste", [](TMainTest& t) { t.PasteRows("A,1\n"); }, true},
      {"width", [](TMainTest& t) { t.seWidth().setValue(40); }, false},
      {"width stepped", [](TMainTest& t) { t.seWidth().stepUp(); }, false},
      {"html box", [](TMainTest& t) { t.Check("chkAsHTML").click(); }, false},
      {"clear", [](TMainTest& t) { t.Button("BitBtn5").click(); }, false},
      {"copy", [](TMainTest& t) { t.Button("BitBtn2").click(); }, false},
      {"failed paste", [](TMainTest& t) { t.PasteRows("A"); }, false},
      {"selected radio clicked again",
       [](TMainTest& t) { t.Radio("radbtnAuto").click(); }, false},
      {"same material set",
       [](TMainTest& t) { t.Edit("edMaterial").setText("_"); }, false},
      {"same scale set", [](TMainTest& t) { t.Memo1().setPlainText("1"); },
       false},
      {"same check set",
       [](TMainTest& t) { t.Check("chkWriteNum").setChecked(true); }, false},
      {"mouse in grid", [](TMainTest& t) { t.main_->TableMouseUp(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Timer1().SwitchOff();
    c.act(*this);
    EXPECT_EQ(Timer1().IsOn(), c.switches_on);
  }
}

// A key released in a cell's editor reaches the session as a key of the
// grid's: the count starts afresh although the timer was on.
TEST_F(TMainTest, KeyReleasedInTheGridEditorRestartsTheCount) {
  ASSERT_TRUE(Timer1().IsOn());  // on since the window was made
  QElapsedTimer since_made;
  since_made.start();
  ASSERT_TRUE(ShowWindow());
  QTest::qWait(150);
  ASSERT_TRUE(CellEditor());
  // At most the interval less the time counted since, two milliseconds
  // allowed for how the two clocks round.
  ASSERT_LE(Timer1().RemainingTime(),
            kIntervalMs - static_cast<int>(since_made.elapsed()) + 2);

  QElapsedTimer since_key;
  since_key.start();
  QTest::keyClick(CellEditor(), Qt::Key_Right);
  const int left = Timer1().RemainingTime();
  EXPECT_GE(left, kIntervalMs - static_cast<int>(since_key.elapsed()) - 2);
}

// The option controls show the session's states: the enabling, and the
// label after the scale field, sized to its caption.
TEST_F(TMainTest, TheOptionControlsShowTheSessionsStates) {
  EXPECT_EQ(Label("Label1").text(), QString("を _ １個とする"));
  EXPECT_FALSE(Memo1().isEnabled());
  EXPECT_TRUE(seWidth().isEnabled());
  Check("chkWriteNum").click();
  EXPECT_FALSE(Check("chkWriteUnit").isEnabled());
  EXPECT_FALSE(Edit("edUnit").isEnabled());
  EXPECT_EQ(Label("Label1").text(), QString("を _１個とする"));
  Check("chkWriteNum").click();
  EXPECT_TRUE(Check("chkWriteUnit").isEnabled());
  EXPECT_TRUE(Edit("edUnit").isEnabled());
  Radio("radbtnManual").click();
  EXPECT_TRUE(Memo1().isEnabled());
  EXPECT_FALSE(seWidth().isEnabled());
  EXPECT_FALSE(Radio("radbtnAuto").isChecked());
  Edit("edMaterial").setText("■■■");
  EXPECT_EQ(Label("Label1").text(), QString("を ■■■１個とする"));
  EXPECT_EQ(Label("Label1").width(), Label("Label1").sizeHint().width());
  Radio("radbtnAuto").click();
  EXPECT_FALSE(Memo1().isEnabled());
  EXPECT_TRUE(seWidth().isEnabled());
}

TEST_F(TMainTest, FirstShowLaysOutWithTheDesignLabelWidths) {
  Label("Label2").resize(144, Label("Label2").height());
  Label("Label3").resize(308, Label("Label3").height());
  ASSERT_TRUE(ShowWindow());
  EXPECT_EQ(Edit("edMaterial").pos(), QPoint(189, 13));
  EXPECT_EQ(seWidth().pos(), QPoint(667, 16));
  EXPECT_EQ(Table().geometry(), QRect(24, 72, 253, 318));
}

TEST_F(TMainTest, FirstShowLaysOutBesideTheRealLabelWidths) {
  ASSERT_TRUE(ShowWindow());
  const int label2 = Label("Label2").sizeHint().width();
  EXPECT_EQ(Label("Label2").width(), label2);
  EXPECT_EQ(Edit("edMaterial").x(), 40 + label2 + 5);
  EXPECT_EQ(seWidth().x(), 354 + Label("Label3").sizeHint().width() + 5);
  // Moving a column later does not move anything.
  Table().SetColWidths(0, 60);
  main_->TableMouseUp();
  EXPECT_EQ(Table().width(), 253);
}

// Without a settings file the first show keeps the design: the initial
// headers, cleared rows, every option as designed and no handler run.
TEST_F(TMainTest, FirstShowWithoutASettingsFileKeepsTheDesign) {
  Timer1().SwitchOff();
  ASSERT_TRUE(ShowWindow());
  EXPECT_EQ(Shown(0, 0), "\u3000    \u3000  \u3000ラベル");
  EXPECT_EQ(Shown(1, 0), "\u3000    \u3000数値");
  EXPECT_EQ(Shown(0, 1), "");
  EXPECT_EQ(Shown(1, 1), "0");
  EXPECT_TRUE(Check("chkWriteNum").isChecked());
  EXPECT_FALSE(Check("chkWriteUnit").isChecked());
  EXPECT_FALSE(Check("chkAsHTML").isChecked());
  EXPECT_TRUE(Radio("radbtnAuto").isChecked());
  EXPECT_EQ(seWidth().text(), QString("70"));
  EXPECT_EQ(Memo1().toPlainText(), QString("1"));
  EXPECT_EQ(Edit("edMaterial").text(), QString("_"));
  EXPECT_EQ(Edit("edUnit").text(), QString("%"));
  EXPECT_EQ(Editor().font().pointSize(), 10);
  EXPECT_EQ(Editor().font().family(), QString("IPAGothic"));
  EXPECT_EQ(Label("Label1").text(), QString("を _ １個とする"));
  EXPECT_FALSE(Timer1().IsOn());
  EXPECT_FALSE(std::filesystem::exists(settings_path_));
  EXPECT_TRUE(messages_.errors.empty());
}

TEST_F(TMainTest, MouseUpCentresTheHeadersOnTheGridsColumns) {
  Table().SetColWidths(0, 64);
  Table().SetColWidths(1, 93);
  main_->TableMouseUp();
  EXPECT_EQ(Shown(0, 0), "    ラベル");
  EXPECT_EQ(Shown(1, 0), "        数値");
}

// The controls' options reach the render, and its lines the pane; a failed
// render reaches the error display and leaves the pane as it was.
TEST_F(TMainTest, TheTimersExpiryShowsTheChartOrItsError) {
  PasteRows("A,5\nB,10\n");
  Edit("edMaterial").setText("*");
  Check("chkWriteNum").setChecked(false);
  seWidth().setValue(13);
  main_->Timer1Timer();
  EXPECT_FALSE(Timer1().IsOn());
  EXPECT_EQ(Editor().toPlainText().toStdString(),
            "A|*****\nB|**********\n\n"
            "（ * １個は約1。等幅フォントでご覧ください）");

  PasteRows("A,abc\n");
  Editor().setPlainText("before");
  main_->Timer1Timer();
  EXPECT_EQ(messages_.errors,
            std::vector<std::string>{"'abc' は浮動小数点数ではありません."});
  EXPECT_EQ(Editor().toPlainText(), QString("before"));
  EXPECT_FALSE(Timer1().IsOn());
}

// What the clipboard offers reaches the paste: its text in Unicode, the
// HTML table beside it, and the paste's notices come back.
TEST_F(TMainTest, ThePasteButtonPastesWhatTheClipboardOffers) {
  const struct {
    const char* name;
    const char* text;
    const char* html;
    std::vector<std::string> row1;
    std::vector<std::string> notices;
  } cases[] = {
      {"text", "東京　都\t10\r\nB,20\r\n", nullptr, {"東京　都", "10"}, {}},
      {"a copied table beside its text",
       "New York\t1,234\r\n",
       "<table><tr><td>New York</td><td>1,234</td></tr></table>",
       {"New York", "1234"},
       {}},
      {"a text that fills no table",
       "A,1\nB\n",
       nullptr,
       {"A", "1"},
       {"有効な表データをクリップボードにコピーしてから貼り付けてください。"}},
      {"characters without a code page 932 form",
       "𠮷野家,1\n",
       nullptr,
       {"?野家", "1"},
       {"次の文字はシフト JIS にないため ? に置き換えました: 𠮷"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Editor().setPlainText("old chart");
    PutOnClipboard(c.text, c.html);
    Button("BitBtn1").click();
    EXPECT_EQ((std::vector<std::string>{Shown(0, 1), Shown(1, 1)}), c.row1);
    EXPECT_EQ(Editor().toPlainText(), QString());
    EXPECT_EQ(messages_.notices, c.notices);
    EXPECT_TRUE(messages_.errors.empty());
  }
}

// A clipboard that holds no text, nothing at all or an image alone, gives
// the paste nothing: the table, the pane and the timer stay, and the
// notice says why.
TEST_F(TMainTest, ThePasteButtonWithNoTextOnTheClipboardKeepsTheTable) {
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
    Restart();
    PasteRows("typed,1\n");
    Editor().setPlainText("chart");
    Timer1().SwitchOff();
    messages_.notices.clear();
    clipboard.fill();
    Button("BitBtn1").click();
    EXPECT_EQ(messages_.notices,
              std::vector<std::string>{"クリップボードに文字がありません"});
    EXPECT_EQ(Shown(0, 1), "typed");
    EXPECT_EQ(Editor().toPlainText(), QString("chart"));
    EXPECT_FALSE(Timer1().IsOn());
  }
}

// The user has scrolled the grid down with its scroll bar, the current
// cell lower still; a paste, whole or failed part-way, shows row 1 and
// moves the current cell to row 1 of its column.
TEST_F(TMainTest, APasteShowsRowOne) {
  for (const char* pasted : {"A,1\nB,2\n", "A,1\nB\nC,3\n"}) {
    SCOPED_TRACE(pasted);
    Restart();
    ASSERT_TRUE(ShowWindow());
    TableGrid& grid = Table();
    grid.setCurrentIndex(grid.model()->index(29, 1));
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    ASSERT_GT(grid.rowAt(0), 0);
    PasteRows(pasted);
    EXPECT_EQ(grid.rowAt(0), 0);
    EXPECT_EQ(grid.verticalScrollBar()->value(), 0);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, 1));
    EXPECT_EQ(Shown(0, 1), "A");
  }
}

// Ctrl+V of a block in a cell's editor reaches the session, which fills the
// cells from there; Ctrl+Z takes it back in one step; a single field is the
// editor's own paste, and stays on one line whatever way it comes.
TEST_F(TMainTest, CtrlVInACellEditorReachesTheSession) {
  ASSERT_TRUE(ShowWindow());
  PasteRows("A,1\nB,2\n");
  TableGrid& grid = Table();
  grid.setCurrentIndex(grid.model()->index(1, 0));  // row 2's label
  PutOnClipboard("札幌\t9\r\n福岡\t3.5");
  Timer1().SwitchOff();
  QTest::keyClick(CellEditor(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Shown(0, 1), "A");
  EXPECT_EQ(Shown(0, 2), "札幌");
  EXPECT_EQ(Shown(1, 3), "3.5");
  EXPECT_EQ(CellEditor()->text(), QString("札幌"));
  EXPECT_TRUE(Timer1().IsOn());
  grid.setCurrentIndex(grid.model()->index(3, 0));
  QTest::keyClick(CellEditor(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Shown(0, 2), "B");
  EXPECT_EQ(Shown(0, 3), "");

  PutOnClipboard("Nagoya");
  grid.setCurrentIndex(grid.model()->index(0, 0));
  CellEditor()->selectAll();
  QTest::keyClick(CellEditor(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Shown(0, 1), "Nagoya");
  EXPECT_EQ(Shown(0, 2), "B");
  QApplication::clipboard()->setText("x\ty");
  CellEditor()->paste();
  EXPECT_FALSE(CellEditor()->text().contains('\t'));
  EXPECT_EQ(Table().TableCell(0, 1).find('\t'), std::string::npos);
}

// The pane's text, as the user may have touched it up, reaches the copy;
// the clipboard gets the plain text, LF between lines as on Linux,
// HTML-safe when chosen, and the HTML beside it, its first font the pane's.
TEST_F(TMainTest, TheCopyButtonPutsThePanesTextOnTheClipboard) {
  const QString html =
      QString::fromUtf8(
          "<style>pre.quillmark-chart { %1 }</style>"
          "<pre class=\"quillmark-chart\" style=\"%1; "
          "white-space: pre\">a  b\r\n東京 &lt;2&gt;</pre>")
          .arg(QString::fromUtf8(
              "font-family: 'IPAGothic', 'ＭＳ ゴシック', 'MS Gothic', "
              "'Osaka-Mono', 'Noto Sans Mono CJK JP', monospace"));
  Editor().setPlainText("a  b\n東京 <2>");
  Button("BitBtn2").click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("a  b\n東京 <2>"));
  EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->html(), html);
  Check("chkAsHTML").setChecked(true);
  Button("BitBtn2").click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QString("a &nbspb\n東京 <2>"));
  EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->html(), html);
  EXPECT_EQ(Editor().toPlainText(), QString("a  b\n東京 <2>"));
}

// Made smaller, the window scrolls its controls, which keep their size and
// place, and a control that takes the focus is scrolled into view.
TEST_F(TMainTest, WindowMadeSmallerScrollsItsControls) {
  ASSERT_TRUE(ShowWindow());
  main_->resize(400, 250);
  auto* scroller = main_->findChild<QScrollArea*>();
  ASSERT_TRUE(scroller);
  QTRY_VERIFY(scroller->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
  QPushButton& exit = Button("BitBtn4");
  EXPECT_EQ(exit.geometry(), QRect(672, 408, 90, 25));
  main_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_.get()));
  exit.setFocus(Qt::TabFocusReason);
  const QRect shown(exit.mapTo(main_.get(), QPoint()), exit.size());
  QTRY_VERIFY2(scroller->viewport()->geometry().contains(shown),
               "the focused exit button is out of view");
}

// A copy says so under its button, for a few seconds, and takes nothing
// from the user: the focus stays where it was. The click's own release must
// not take the tooltip away.
TEST_F(TMainTest, CopyShowsAConfirmationThatGoesByItself) {
  const struct {
    const char* name;
    std::function<void(TMainTest&)> copy;
    bool keeps_focus;  // a click gives the button the focus
  } cases[] = {
      {"the button's handler",
       [](TMainTest& test) { test.main_->BitBtn2Click(); }, true},
      {"a click",
       [](TMainTest& test) {
         QTest::mouseClick(&test.Button("BitBtn2"), Qt::LeftButton);
       },
       false},
  };
  for (const auto& c : cases) {
    Restart();
    ASSERT_TRUE(ShowWindow());
    main_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_.get()));
    Editor().setFocus();
    const QWidget* const focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    Editor().setPlainText("A|*");
    c.copy(*this);
    QTRY_VERIFY2(QToolTip::isVisible(), c.name);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("A|*")) << c.name;
    EXPECT_EQ(QToolTip::text(), QString("クリップボードにコピーしました"));
    if (c.keeps_focus) {
      EXPECT_EQ(QApplication::focusWidget(), focused) << c.name;
    }
    EXPECT_EQ(QApplication::activeWindow(), main_.get()) << c.name;
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 6000);
  }
}

// The font the dialog set leads the HTML's list; one that code page 932
// cannot name is left out, and the platform's own leads.
TEST_F(TMainTest, CopyHtmlLeadsWithThePanesFont) {
  const struct {
    const char* family;
    const char* list_start;
  } cases[] = {
      {"DejaVu Sans Mono", "'DejaVu Sans Mono', 'IPAGothic', "},
      {"Café Mono", "'IPAGothic', 'ＭＳ ゴシック', "},
  };
  for (const auto& c : cases) {
    QFont font = Editor().font();
    font.setFamily(QString::fromUtf8(c.family));
    Editor().setFont(font);
    Editor().setPlainText("A|*");
    Button("BitBtn2").click();
    const QString html = QGuiApplication::clipboard()->mimeData()->html();
    EXPECT_TRUE(html.startsWith(
        QString::fromUtf8("<style>pre.quillmark-chart { font-family: ") +
        QString::fromUtf8(c.list_start)))
        << c.family << ": " << html.toStdString();
  }
}

TEST_F(TMainTest, ExitButtonClosesTheWindow) {
  ASSERT_TRUE(ShowWindow());
  Button("BitBtn4").click();
  EXPECT_FALSE(main_->isVisible());
}

// The wrap line takes the width field's value however it changes, and its
// x the pane's font however that is set.
TEST_F(TMainTest, WrapLineFollowsTheWidthFieldAndTheOutputFont) {
  EXPECT_EQ(Editor().GuideColumns(), 70);
  seWidth().setValue(40);
  EXPECT_EQ(Editor().GuideColumns(), 40);
  seWidth().stepUp();
  EXPECT_EQ(Editor().GuideColumns(), 41);
  seWidth().clear();
  QTest::keyClicks(&seWidth(), "-3");
  EXPECT_EQ(Editor().GuideColumns(), -3);
  EXPECT_FALSE(Editor().GuideX());

  Restart();
  WriteSettingsFile(settings_path_,
                    "[Setting]\r\n幅（半角文字数）：=30\r\nFontSize=20\r\n");
  ASSERT_TRUE(ShowWindow());
  EXPECT_EQ(Editor().GuideColumns(), 30);
  EXPECT_EQ(Editor().font().pointSize(), 20);
  const double loaded_x = *Editor().GuideX();
  Editor().setPlainText(QString(30, '0'));
  QTextCursor cursor(Editor().document());
  cursor.setPosition(30);
  EXPECT_NEAR(loaded_x, Editor().cursorRect(cursor).x(), 1.0);
}

// What the load gives reaches every control, its enabling and the grid;
// the load itself renders nothing.
TEST_F(TMainTest, TheFirstShowShowsWhatTheSettingsFileHolds) {
  WriteSettingsFile(
      settings_path_,
      "[Table]\r\n1,0=東京\r\n1,1=12.5\r\n50,0=最後\r\n50,1=-3\r\n"
      "[Setting]\r\n棒の素材となる文字（半角）：=*\r\n数値も記入=0\r\n"
      "単位も記入=1\r\nHTML形式でクリップボード出力=1\r\nUnit=kg\r\n"
      "メーラーの折り返し幅に合わせる（自動）=0\r\n"
      "幅（半角文字数）：=40\r\nFontSize=14\r\nScale=2.5\r\n"
      "FontName=DejaVu Sans Mono\r\n");
  ASSERT_TRUE(ShowWindow());
  EXPECT_EQ(Shown(0, 1), "東京");
  EXPECT_EQ(Shown(1, 1), "12.5");
  EXPECT_EQ(Table().TableCell(1, 50), "-3");
  EXPECT_EQ(Shown(0, 0), "\u3000    \u3000  \u3000ラベル");
  EXPECT_FALSE(Check("chkWriteNum").isChecked());
  EXPECT_TRUE(Check("chkWriteUnit").isChecked());
  EXPECT_FALSE(Check("chkWriteUnit").isEnabled());
  EXPECT_FALSE(Edit("edUnit").isEnabled());
  EXPECT_TRUE(Check("chkAsHTML").isChecked());
  EXPECT_TRUE(Radio("radbtnManual").isChecked());
  EXPECT_TRUE(Memo1().isEnabled());
  EXPECT_FALSE(seWidth().isEnabled());
  EXPECT_EQ(seWidth().text(), QString("40"));
  EXPECT_EQ(Memo1().toPlainText(), QString("2.5"));
  EXPECT_EQ(Edit("edMaterial").text(), QString("*"));
  EXPECT_EQ(Edit("edUnit").text(), QString("kg"));
  EXPECT_EQ(Label("Label1").text(), QString("を *１個とする"));
  EXPECT_EQ(Editor().font().pointSize(), 14);
  EXPECT_EQ(Editor().font().family(), QString("DejaVu Sans Mono"));
  EXPECT_TRUE(messages_.errors.empty());
  EXPECT_EQ(Editor().toPlainText(), QString());
}

// An empty font name keeps the pane's family; the size is the load's.
TEST_F(TMainTest, AnEmptyFontNameKeepsThePanesFamily) {
  WriteSettingsFile(settings_path_, "[Setting]\r\nFontName=\r\nFontSize=8\r\n");
  ASSERT_TRUE(ShowWindow());
  EXPECT_EQ(Editor().font().pointSize(), 8);
  EXPECT_EQ(Editor().font().family(), QString("IPAGothic"));
}

// What the controls show reaches the settings file at the close: the
// table, every option, the scale field's first line and the pane's font.
TEST_F(TMainTest, TheCloseSavesWhatTheControlsShow) {
  ASSERT_TRUE(ShowWindow());
  PasteRows("東京,12.5\n");
  Edit("edMaterial").setText("■");
  Edit("edUnit").setText("円");
  Check("chkWriteNum").setChecked(false);
  Check("chkWriteUnit").setChecked(true);
  Check("chkAsHTML").setChecked(true);
  Radio("radbtnManual").setChecked(true);
  seWidth().setValue(-12);
  Memo1().setPlainText("2.5\n7");
  QFont font = Editor().font();
  font.setFamily("ＭＳゴシックの長い長い名前の書体");  // 34 bytes in CP932
  font.setPointSize(11);
  Editor().setFont(font);
  Button("BitBtn4").click();
  EXPECT_FALSE(main_->isVisible());
  EXPECT_TRUE(messages_.errors.empty());

  const SettingsStore store(settings_path_);
  const struct {
    const char* section;
    const char* key;
    std::string value;  // UTF-8
  } entries[] = {
      {"Table", "1,0", "東京"},
      {"Table", "1,1", "12.5"},
      {"Table", "2,1", "0"},
      {"Setting", "棒の素材となる文字（半角）：", "■"},
      {"Setting", "数値も記入", "0"},
      {"Setting", "単位も記入", "1"},
      {"Setting", "HTML形式でクリップボード出力", "1"},
      {"Setting", "Unit", "円"},
      {"Setting", "メーラーの折り返し幅に合わせる（自動）", "0"},
      {"Setting", "幅（半角文字数）：", "-12"},
      {"Setting", "FontSize", "11"},
      {"Setting", "Scale", "2.5"},  // the field's first line
      // Cut to 31 bytes without splitting the last double-byte character.
      {"Setting", "FontName", "ＭＳゴシックの長い長い名前の書"},
  };
  for (const auto& e : entries) {
    EXPECT_EQ(Cp932ToUtf8(store.ReadText(e.section, Utf8ToCp932(e.key), "?")),
              e.value)
        << e.key;
  }
}

TEST_F(TMainTest, ANonIntegerWidthIsSavedAsZeroAndTheDesignFontAsNinePoints) {
  seWidth().clear();
  QTest::keyClicks(&seWidth(), "-");
  main_->close();  // the title bar's way
  const SettingsStore store(settings_path_);
  namespace keys = settings_keys;
  EXPECT_EQ(store.ReadText(keys::SettingSection(), keys::Width(), ""),
            std::string("0"));
  // Never shown, so never loaded: 12 pixels at 96 dots per inch.
  EXPECT_EQ(store.ReadInteger(keys::SettingSection(), keys::FontSize(), 0),
            int(std::lround(12 * 72.0 / Editor().logicalDpiY())));
}

// A failed save asks; No (the default) keeps the window open with nothing
// lost, and a later close that saves needs no answer.
TEST_F(TMainTest, AReadOnlyFileKeepsTheWindowOpenUntilACloseSucceeds) {
  WriteSettingsFile(settings_path_, "[Table]\r\n1,0=old\r\n");
  ASSERT_TRUE(ShowWindow());
  namespace fs = std::filesystem;
  fs::permissions(settings_path_, fs::perms(0444));
  PasteRows("new,1\n");
  Button("BitBtn4").click();
  EXPECT_TRUE(main_->isVisible());
  main_->close();
  EXPECT_TRUE(main_->isVisible());
  const std::string message = settings_path_ + " に書き込めません";
  EXPECT_EQ(messages_.close_questions,
            (std::vector<std::string>{message, message}));
  EXPECT_TRUE(messages_.errors.empty());
  EXPECT_EQ(test_support::ReadFile(settings_path_),
            Utf8ToCp932("[Table]\r\n1,0=old\r\n"));

  fs::permissions(settings_path_, fs::perms(0644));
  Button("BitBtn4").click();
  EXPECT_FALSE(main_->isVisible());
  EXPECT_EQ(messages_.close_questions.size(), std::size_t(2));
  const SettingsStore store(settings_path_);
  EXPECT_EQ(store.ReadText("Table", "1,0", ""), std::string("new"));
}

// Yes to the question is the way out of a save that cannot succeed: the
// window closes and the file stays as it was.
TEST_F(TMainTest, YesToTheQuestionClosesWithoutSaving) {
  WriteSettingsFile(settings_path_, "[Table]\r\n1,0=old\r\n");
  ASSERT_TRUE(ShowWindow());
  std::filesystem::permissions(settings_path_, std::filesystem::perms(0444));
  PasteRows("new,1\n");
  messages_.close_without_saving = true;
  Button("BitBtn4").click();
  EXPECT_FALSE(main_->isVisible());
  EXPECT_EQ(messages_.close_questions.size(), std::size_t(1));
  EXPECT_EQ(test_support::ReadFile(settings_path_),
            Utf8ToCp932("[Table]\r\n1,0=old\r\n"));
}

TEST_F(TMainTest, FontButtonSetsTheWholeFontWithoutRendering) {
  ASSERT_TRUE(ShowWindow());
  Editor().setPlainText("chart");
  Timer1().SwitchOff();
  QFont chosen("DejaVu Sans", 20);
  chosen.setUnderline(true);
  OnFontDialog(main_.get(), [&](OutputFontDialog& dialog) {
    EXPECT_EQ(dialog.SelectedFont().pointSize(), 10);
    EXPECT_EQ(dialog.SelectedFont().family(), QString("IPAGothic"));
    EXPECT_FALSE(dialog.Fonts->testOption(QFontDialog::MonospacedFonts));
    dialog.Fonts->setCurrentFont(chosen);
    dialog.accept();
  });
  Button("BitBtn6").click();
  EXPECT_EQ(Editor().font().family(), QString("DejaVu Sans"));
  EXPECT_EQ(Editor().font().pointSize(), 20);
  EXPECT_TRUE(Editor().font().underline());
  EXPECT_EQ(Editor().toPlainText(), QString("chart"));
  EXPECT_FALSE(Timer1().IsOn());

  // Escape cancels also from inside Qt's part of the dialog.
  OnFontDialog(main_.get(), [](OutputFontDialog& dialog) {
    dialog.Fonts->setCurrentFont(QFont("IPAGothic", 30));
    dialog.SetColour(Qt::red);
    QTest::keyClick(dialog.Fonts, Qt::Key_Escape);
    const bool closed = !dialog.isVisible();
    if (!closed) dialog.reject();
    EXPECT_TRUE(closed);
  });
  Button("BitBtn6").click();
  EXPECT_EQ(Editor().font().pointSize(), 20);
  EXPECT_EQ(Editor().palette().color(QPalette::Text),
            QApplication::palette().color(QPalette::Text));
}

// The colour button opens Qt's colour dialog on the pane's colour; the
// colour chosen there draws the pane's text from the dialog's OK on, and
// the settings file never hears of it.
TEST_F(TMainTest, FontButtonSetsTheTextColourForTheRunOnly) {
  ASSERT_TRUE(ShowWindow());
  main_->FormClose();
  const std::string saved_before = test_support::ReadFile(settings_path_);
  const QColor dark_red(0x80, 0x00, 0x00);
  QColor offered;
  OnFontDialog(main_.get(), [&](OutputFontDialog& dialog) {
    EXPECT_EQ(dialog.SelectedColour(),
              Editor().palette().color(QPalette::Text));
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
  Button("BitBtn6").click();
  EXPECT_EQ(offered, QApplication::palette().color(QPalette::Text));
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    EXPECT_EQ(Editor().palette().color(group, QPalette::Text), dark_red);
  }
  main_->FormClose();
  EXPECT_FALSE(saved_before.empty());
  EXPECT_EQ(test_support::ReadFile(settings_path_), saved_before);
}

// The build puts the icon and the help page beside the test program, as the
// package puts them beside the program; the current folder has neither.
// The help button and F1 alike.
TEST_F(TMainTest, HelpFindsItsFilesBesideTheProgramFromAnyFolder) {
  const struct {
    const char* name;
    std::function<void(TMainTest&)> ask;
  } cases[] = {
      {"the help button",
       [](TMainTest& test) { test.Button("BitBtn3").click(); }},
      {"F1 in the grid",
       [](TMainTest& test) { QTest::keyClick(&test.Table(), Qt::Key_F1); }},
  };
  for (const auto& c : cases) {
    Restart();
    ASSERT_TRUE(ShowWindow());
    main_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_.get()));
    std::vector<QUrl> opened;
    TAboutBox about([&opened](const QUrl& url) { opened.push_back(url); });
    main_->UseAboutBox(about);
    const QString start_folder = QDir::currentPath();

    EXPECT_TRUE(QDir::setCurrent(QString::fromStdString(folder_->Path())));
    c.ask(*this);
    EXPECT_TRUE(QDir::setCurrent(start_folder));
    EXPECT_TRUE(messages_.errors.empty()) << c.name;
    EXPECT_TRUE(about.isVisible()) << c.name;
    EXPECT_EQ(about.ProductName->text(), QString("Quillmark"));
    EXPECT_FALSE(about.ProgramIcon->pixmap().isNull());
    EXPECT_EQ(opened,
              std::vector<QUrl>{QUrl::fromLocalFile(
                  QCoreApplication::applicationDirPath() + "/Help.htm")})
        << c.name;
  }
}

// Ctrl+Z in a cell's editor reaches the session: the table and the pane
// before the paste come back into the grid and the pane, and a second one
// brings the paste back.
TEST_F(TMainTest, CtrlZInTheGridUndoesAndRedoesAPaste) {
  ASSERT_TRUE(ShowWindow());
  PasteRows("Tokyo,12.5\n大阪,7\n");
  main_->Timer1Timer();
  const QString chart = Editor().toPlainText();
  ASSERT_FALSE(chart.isEmpty());
  PasteRows("Kyoto,5\n");
  Timer1().SwitchOff();

  QTest::keyClick(CellEditor(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Shown(0, 1), "Tokyo");
  EXPECT_EQ(Shown(0, 2), "大阪");
  EXPECT_EQ(CellEditor()->text(), QString("Tokyo"));
  EXPECT_EQ(Editor().toPlainText(), chart);
  EXPECT_TRUE(Timer1().IsOn());

  QTest::keyClick(CellEditor(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Shown(0, 1), "Kyoto");
  EXPECT_EQ(Shown(0, 2), "");
  EXPECT_EQ(Editor().toPlainText(), QString());
}

// What is typed into a cell's editor is undone by the editor first, and
// typing after a paste leaves nothing for the grid's undo.
TEST_F(TMainTest, CtrlZUndoesTypingAfterAPasteAndNeverThePasteBehindIt) {
  ASSERT_TRUE(ShowWindow());
  PasteRows("typed,1\n");
  PasteRows("Kyoto,5\n札幌,9\n");
  QLineEdit* const editor = CellEditor();
  ASSERT_TRUE(editor);
  ASSERT_EQ(editor->text(), QString("Kyoto"));
  editor->setCursorPosition(static_cast<int>(editor->text().size()));
  QTest::keyClicks(editor, "wx");
  ASSERT_EQ(Table().TableCell(0, 1), std::string("Kyotowx"));
  for (int press = 0; press < 4; ++press) {
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  }
  EXPECT_EQ(Shown(0, 1), "Kyoto");
  EXPECT_EQ(Shown(0, 2), "札幌");
  EXPECT_EQ(editor->text(), QString("Kyoto"));
}

// What a drop carries: files (by name in the test's folder, made by the
// case), or a plain text.
struct DropCase {
  const char* name;
  std::function<void(const test_support::TempFolder&, QMimeData&)> make;
  std::string row1_label;  // UTF-8, when pasted
  std::string error;       // UTF-8, when refused
};
void PrintTo(const DropCase& drop, std::ostream* out) { *out << drop.name; }
std::string DropCaseName(const testing::TestParamInfo<DropCase>& row) {
  return row.param.name;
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

TEST_P(TMainDropTest, ADropIsHandledOnceItHasReturned) {
  const DropCase& drop = GetParam();
  ASSERT_TRUE(ShowWindow());
  PasteRows("before,1\n");
  Editor().setPlainText("old chart");
  Timer1().SwitchOff();
  TableGrid& grid = Table();
  grid.setCurrentIndex(grid.model()->index(29, 1));

  {
    QMimeData data;
    drop.make(*folder_, data);
    EXPECT_TRUE(DropOnWindow(*main_, data));
  }
  // Nothing has happened while the drop ran, and the drag's data is gone.
  EXPECT_EQ(Shown(0, 1), "before");
  EXPECT_TRUE(messages_.errors.empty());
  HandleDrop();

  if (drop.error.empty()) {
    EXPECT_TRUE(messages_.errors.empty());
    EXPECT_EQ(Shown(0, 1), drop.row1_label);
    EXPECT_EQ(Editor().toPlainText(), QString());
    EXPECT_TRUE(Timer1().IsOn());
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, 1));
    QTest::keyClick(CellEditor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(0, 1), "before");
    EXPECT_EQ(Editor().toPlainText(), QString("old chart"));
  } else {
    EXPECT_EQ(messages_.errors, std::vector<std::string>{drop.error});
    EXPECT_EQ(Shown(0, 1), "before");
    EXPECT_EQ(Editor().toPlainText(), QString("old chart"));
    EXPECT_FALSE(Timer1().IsOn());
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(29, 1));
  }
}

// A file with `bytes` in the test's folder, put on the drop as a URL.
std::function<void(const test_support::TempFolder&, QMimeData&)> FileHolding(
    const std::string& bytes) {
  return [bytes](const test_support::TempFolder& folder, QMimeData& data) {
    const std::string path = folder.File("table.csv");
    test_support::WriteFile(path, bytes);
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  };
}

INSTANTIATE_TEST_SUITE_P(
    , TMainDropTest,
    testing::Values(
        DropCase{"File", FileHolding("東京,5\r\nKyoto\t2.5\r\n"), "東京", ""},
        DropCase{"PlainText",
                 [](const test_support::TempFolder&, QMimeData& data) {
                   data.setText(QString::fromUtf8("札幌 5\nKyoto 2.5"));
                 },
                 "札幌", ""},
        DropCase{"TwoFiles",
                 [](const test_support::TempFolder& folder, QMimeData& data) {
                   QList<QUrl> urls;
                   for (const char* name : {"a.csv", "b.csv"}) {
                     test_support::WriteFile(folder.File(name), "A,1\n");
                     urls.append(QUrl::fromLocalFile(
                         QString::fromStdString(folder.File(name))));
                   }
                   data.setUrls(urls);
                 },
                 "", "ファイルは 1 つずつドロップしてください."}),
    DropCaseName);

}  // namespace
}  // namespace quillmark
