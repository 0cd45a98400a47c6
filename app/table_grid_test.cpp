#include "app/table_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "table/grid_headers.h"
#include "testsupport/qt_printers.h"
#include "text/cp932.h"

namespace quillmark {
namespace {

// A grid on a table of its own, shown and focused, its editor open on the
// label cell of row 1. The cells typed by hand go into the table and are
// counted.
class TableGridTest : public testing::Test {
 protected:
  void SetUp() override {
    grid_ = std::make_unique<TableGrid>(
        table_, [this](int column, int row, std::string text) {
          table_.TableCell(column, row, std::move(text));
          ++edits_;
        });
    grid_->resize(253, 318);
    grid_->show();
    grid_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid_.get()));
    grid_->setFocus();
  }

  QLineEdit* Editor() const {
    return qobject_cast<QLineEdit*>(grid_->indexWidget(grid_->currentIndex()));
  }
  // The table row and column of the current cell.
  QPoint Current() const {
    return {grid_->currentIndex().column(), grid_->currentIndex().row() + 1};
  }
  QPoint CellCentre(int column, int row) const {
    const QModelIndex index = grid_->model()->index(row - 1, column);
    return grid_->visualRect(index).center();
  }

  // A change of the table by its owner, shown.
  void Write(int column, int row, std::string text) {
    table_.TableCell(column, row, std::move(text));
    grid_->ShowTableChanged();
  }

  DataTable table_;
  int edits_ = 0;
  std::unique_ptr<TableGrid> grid_;
};

TEST_F(TableGridTest, ShowsRowsZeroTo49WithTheDesignGeometry) {
  EXPECT_EQ(grid_->model()->rowCount(), TableGrid::RowCount - 1);
  EXPECT_EQ(grid_->model()->columnCount(), 2);
  EXPECT_EQ(grid_->ColWidths(0), 133);
  EXPECT_EQ(grid_->ColWidths(1), 93);
  EXPECT_EQ(grid_->rowHeight(0) - 1, TableGrid::DefaultRowHeight);
  EXPECT_EQ(grid_->horizontalHeader()->height() - 1,
            TableGrid::DefaultRowHeight);
  EXPECT_EQ(Current(), QPoint(0, 1));
  ASSERT_NE(Editor(), nullptr);
  EXPECT_TRUE(Editor()->hasFocus());
}

TEST_F(TableGridTest, HeaderRowShowsTableRowZero) {
  Write(0, 0, InitialLabelHeader());
  Write(1, 0, CentredValueHeader(93));
  EXPECT_EQ(grid_->model()->headerData(0, Qt::Horizontal).toString(),
            QString::fromUtf8("\u3000    \u3000  \u3000ラベル"));
  EXPECT_EQ(grid_->model()->headerData(1, Qt::Horizontal).toString(),
            QString::fromUtf8("        数値"));
}

TEST_F(TableGridTest, TypedTextIsInTheTableBeforeTheKeyIsReleased) {
  QTest::keyClick(Editor(), Qt::Key_Tab);  // to the value cell of row 1
  ASSERT_EQ(Current(), QPoint(1, 1));
  QTest::keyClicks(Editor(), "12");
  QTest::keyPress(Editor(), '5');
  EXPECT_EQ(table_.TableCell(1, 1), "125");
  QTest::keyRelease(Editor(), '5');
  // The cursor stays where the user typed, not moved by the write-back.
  QTest::keyClick(Editor(), Qt::Key_Left);
  QTest::keyClick(Editor(), '.');
  EXPECT_EQ(table_.TableCell(1, 1), "12.5");
}

TEST_F(TableGridTest, EditorTextIsStoredInCodePage932) {
  Editor()->insert(QString::fromUtf8("東京"));
  EXPECT_EQ(table_.TableCell(0, 1), Utf8ToCp932("東京"));
}

TEST_F(TableGridTest, TabAndArrowKeysMoveTheEditorBetweenCells) {
  QTest::keyClick(Editor(), Qt::Key_Tab);
  EXPECT_EQ(Current(), QPoint(1, 1));
  QTest::keyClick(Editor(), Qt::Key_Tab);
  EXPECT_EQ(Current(), QPoint(0, 2));
  QTest::keyClick(Editor(), Qt::Key_Backtab);
  EXPECT_EQ(Current(), QPoint(1, 1));
  QTest::keyClick(Editor(), Qt::Key_Down);
  ASSERT_EQ(Current(), QPoint(1, 2));
  EXPECT_TRUE(Editor()->hasFocus());
  QTest::keyClicks(Editor(), "7");
  EXPECT_EQ(table_.TableCell(1, 2), "7");
}

TEST_F(TableGridTest, AChangedTableShowsInTheCellsAndTheOpenEditor) {
  Write(0, 1, "Nagoya");
  EXPECT_EQ(Editor()->text(), QString("Nagoya"));
  table_.ClearDataRows();
  grid_->ShowTableChanged();
  EXPECT_EQ(Editor()->text(), QString());
  EXPECT_EQ(grid_->CellText(1, 49), QString("0"));
  EXPECT_EQ(edits_, 0);
}

// From the last row, reached with the keys as a user scrolls, back to row
// 1: its cell in the current column takes the editor and the focus.
TEST_F(TableGridTest, ShowFirstRowScrollsToTheTopAndMovesTheCurrentCellThere) {
  QTest::keyClick(Editor(), Qt::Key_Tab);
  for (int row = 1; row < TableGrid::RowCount - 1; ++row) {
    QTest::keyClick(Editor(), Qt::Key_Down);
  }
  ASSERT_EQ(Current(), QPoint(1, TableGrid::RowCount - 1));
  ASSERT_GT(grid_->rowAt(0), 0);

  grid_->ShowFirstRow();
  EXPECT_EQ(grid_->rowAt(0), 0);
  EXPECT_EQ(Current(), QPoint(1, 1));
  ASSERT_NE(Editor(), nullptr);
  EXPECT_TRUE(Editor()->hasFocus());
}

TEST_F(TableGridTest, EveryKeyReleaseIsReportedOnce) {
  QSignalSpy released(grid_.get(), &TableGrid::keyReleased);
  QTest::keyClick(Editor(), 'a');
  QTest::keyClick(Editor(), Qt::Key_Shift);
  QTest::keyClick(Editor(), Qt::Key_Down);  // moves the editor on
  EXPECT_EQ(released.count(), 3);
  QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a", true);
  QApplication::sendEvent(Editor(), &repeat);
  EXPECT_EQ(released.count(), 3);
}

// Enter, Space or Esc that closes a message box: its press went to the box,
// and its release, which reaches the grid, is no key of the grid's. Were it
// one, the render that showed the box would run again 2 s later, and again.
// A key pressed in one cell's editor and released in the next one's (Tab
// moves the editor) is the grid's all the same.
TEST_F(TableGridTest, AReleaseWithoutItsPressIsNoKeyOfTheGrids) {
  QSignalSpy released(grid_.get(), &TableGrid::keyReleased);
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape}) {
    QTest::keyRelease(Editor(), key);
    QTest::keyRelease(grid_.get(), key);
  }
  EXPECT_EQ(released.count(), 0);
  QLineEdit* const first = Editor();
  QTest::keyPress(first, Qt::Key_Tab);
  ASSERT_NE(Editor(), first);
  QTest::keyRelease(Editor(), Qt::Key_Tab);
  EXPECT_EQ(released.count(), 1);
}

TEST_F(TableGridTest,
       MouseReleaseOverCellsAndHeaderIsReportedButNotInTheEditor) {
  QSignalSpy released(grid_.get(), &TableGrid::mouseReleased);
  QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, CellCentre(1, 3));
  EXPECT_EQ(Current(), QPoint(1, 3));
  EXPECT_EQ(released.count(), 1);
  QTest::mouseClick(grid_->horizontalHeader()->viewport(), Qt::RightButton, {},
                    QPoint(20, 5));
  EXPECT_EQ(released.count(), 2);
  QTest::mouseClick(Editor(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(released.count(), 2);
}

// Only the user's typing reaches the cell writer: the owner's changes and
// the delegate's write-back of an unchanged text when the focus moves do not.
TEST_F(TableGridTest, OnlyAChangeTypedInTheEditorIsWrittenAsAnEdit) {
  Write(0, 1, "A");
  Write(1, 1, "5");
  QTest::keyClick(Editor(), Qt::Key_Tab);
  QTest::keyClick(Editor(), Qt::Key_Backtab);
  EXPECT_EQ(edits_, 0);
  QTest::keyClicks(Editor(), "x");
  EXPECT_EQ(edits_, 1);
  EXPECT_EQ(table_.TableCell(0, 1), "x");
}

// The owner is asked at each undo key, told whether the editor has typing
// of its own; a key it leaves undoes that typing in the editor.
TEST_F(TableGridTest, CtrlZAsksTheOwnerFirstAndElseUndoesTheEditorsTyping) {
  std::vector<bool> asked;
  bool owner_takes = false;
  grid_->SetUndoTaker([&](bool editor_has_typing) {
    asked.push_back(editor_has_typing);
    return owner_takes;
  });
  QTest::keyClicks(Editor(), "ab");
  QTest::keyClick(Editor(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(asked, std::vector<bool>{true});
  EXPECT_EQ(table_.TableCell(0, 1), std::string());
  QTest::keyClick(Editor(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(asked, (std::vector<bool>{true, false}));
  QTest::keyClicks(Editor(), "c");
  owner_takes = true;
  QTest::keyClick(Editor(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(table_.TableCell(0, 1), std::string("c"));
  grid_->setFocus();
  QTest::keyClick(grid_.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(asked, (std::vector<bool>{true, false, true, false}));
}

TEST_F(TableGridTest, ItsEditorLeavesDropsToTheWindow) {
  EXPECT_FALSE(Editor()->acceptDrops());
  EXPECT_FALSE(grid_->acceptDrops());
  EXPECT_FALSE(grid_->viewport()->acceptDrops());
}

TEST_F(TableGridTest, DraggedColumnWidthHasTakenEffectAtTheRelease) {
  int width_at_release = -1;
  QObject::connect(grid_.get(), &TableGrid::mouseReleased, grid_.get(),
                   [&] { width_at_release = grid_->ColWidths(0); });
  QWidget* header = grid_->horizontalHeader()->viewport();
  const QPoint boundary(grid_->columnWidth(0) - 1, 7);
  QTest::mousePress(header, Qt::LeftButton, {}, boundary);
  QMouseEvent move(QEvent::MouseMove, boundary - QPoint(70, 0),
                   header->mapToGlobal(boundary - QPoint(70, 0)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(header, &move);
  QTest::mouseRelease(header, Qt::LeftButton, {}, boundary - QPoint(70, 0));
  EXPECT_EQ(grid_->ColWidths(0), 63);
  EXPECT_EQ(width_at_release, 63);
}

// The grid is wider than its two columns, so a value's text can run on into
// the empty strip to their right; a label's stays in its cell.
TEST_F(TableGridTest, OnlyValueTextsRunPastTheirCells) {
  grid_->resize(400, 318);
  const int strip_left = grid_->columnWidth(0) + grid_->columnWidth(1);
  const QString long_text = "12345678901234567890123456789012345";
  auto inked_right_of_columns = [&](int row) {
    const QImage image = grid_->viewport()->grab().toImage();
    const QRect cell = grid_->visualRect(grid_->model()->index(row - 1, 1));
    const QRgb base = grid_->palette().color(QPalette::Base).rgb();
    for (int x = strip_left + 1; x < image.width(); ++x) {
      for (int y = cell.top(); y <= cell.bottom(); ++y) {
        if (image.pixel(x, y) != base) return true;
      }
    }
    return false;
  };
  Write(0, 2, long_text.toStdString());
  EXPECT_FALSE(inked_right_of_columns(2));
  Write(1, 3, long_text.toStdString());
  EXPECT_TRUE(inked_right_of_columns(3));
}

TEST_F(TableGridTest, UnclippedPaintingRunsPastTheCell) {
  QImage image(120, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  QStyleOptionViewItem cell;
  cell.rect = QRect(0, 0, 20, 14);
  cell.palette.setColor(QPalette::Base, Qt::white);
  cell.palette.setColor(QPalette::Text, Qt::black);
  cell.font.setPixelSize(12);
  auto inked_right_of_cell = [&] {
    for (int x = 21; x < image.width(); ++x) {
      for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
      }
    }
    return false;
  };
  {
    QPainter painter(&image);
    TableGrid::PaintCell(painter, cell, "123456789012", true);
  }
  EXPECT_FALSE(inked_right_of_cell());
  {
    QPainter painter(&image);
    TableGrid::PaintCell(painter, cell, "123456789012", false);
  }
  EXPECT_TRUE(inked_right_of_cell());
}

}  // namespace
}  // namespace quillmark
