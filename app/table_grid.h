// The grid `Table`: the main window's view of the data table.
//
// It shows the header row (row 0) and data rows 1 to 49 of a DataTable that it
// does not own and never writes: every change of its cell editor goes at once
// to its owner's cell writer, which writes the table, and the owner tells the
// grid what changed. It reports key releases and mouse releases to its owner,
// and asks it first at each undo key and each paste. Drops on the grid are left
// to the window. A value too long for its cell runs on past the cell's right
// edge. It never renders, schedules or converts values; texts cross from code
// page 932 to the widget's Unicode only here.
//
// Geometry is in pixels: a row is 14 pixels high and a column as wide as
// ColWidths says, each plus the one-pixel grid line after it.
#pragma once

#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <functional>
#include <set>
#include <string>

#include "table/data_table.h"

namespace quillmark {

class DataTableModel;

class TableGrid : public QTableView {
  Q_OBJECT

 public:
  // Rows the grid shows: the header row and data rows 1 to RowCount - 1.
  static constexpr int RowCount = 50;
  static constexpr int DefaultRowHeight = 14;

  // Writes a cell typed by hand (column, data row, text in code page 932)
  // into the table the grid shows.
  using CellWriter = std::function<void(int column, int row, std::string)>;
  // Ctrl+V in cell (column, data row): true when the owner took the paste,
  // so that the cell's editor leaves it alone.
  using PasteTaker = std::function<bool(int column, int row)>;
  // The undo key (Ctrl+Z) in the grid or its cell editor, with whether the
  // editor has typing of its own to undo: true when the owner took the key,
  // false when the editor is to undo its own typing.
  using UndoTaker = std::function<bool(bool editor_has_typing)>;

  // `table` must outlive the grid. The current cell starts at column 0 of
  // data row 1.
  TableGrid(const DataTable& table, CellWriter write,
            QWidget* parent = nullptr);
  ~TableGrid() override;

  // Reads a cell of the table (rows 0 to 50).
  const std::string& TableCell(int column, int row) const;

  // Shows the table anew after its owner changed it, in the open cell
  // editor too.
  void ShowTableChanged();

  // Who is asked first at each Ctrl+V in the grid; without one, the cell's
  // editor pastes as a line editor does.
  void SetPasteTaker(PasteTaker take_paste);
  // Who is asked at each undo key; without one, the cell's editor undoes its
  // own typing and the grid nothing.
  void SetUndoTaker(UndoTaker take_undo);

  // Scrolls data row 1 to the top of the grid and makes the cell of row 1 in
  // the current column the current cell, so that what the user types next
  // lands where they are looking.
  void ShowFirstRow();

  // The width of column 0 or 1 in pixels, without its grid line.
  int ColWidths(int column) const;
  void SetColWidths(int column, int width);

  // The text of a table cell as the widget shows it.
  QString CellText(int column, int row) const;

  // The ordinary painting of a cell: the background chosen for it (selection
  // colour when selected, window colour otherwise), then `text` from 2 pixels
  // right of and below the cell's top-left corner, clipped to the cell unless
  // `clip` is false.
  static void PaintCell(QPainter& painter, const QStyleOptionViewItem& cell,
                        const QString& text, bool clip);

 signals:
  // A key was released in the grid or in its cell editor (auto-repeat
  // aside), one that was pressed there too: the release of a key that closed
  // a message box, whose press the box took, is no key of the grid's.
  void keyReleased();
  // A mouse button was released over the cells or the header row, not inside
  // the cell editor. A width dragged in the header has taken effect by then.
  void mouseReleased();

 protected:
  void currentChanged(const QModelIndex& current,
                      const QModelIndex& previous) override;
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Paints data cell (column, row) of the table: the ordinary painting, and
  // for a value (column 1) a second one without the clipping, over the same
  // background, so that a long value stays readable in full.
  void TableDrawCell(QPainter& painter, const QStyleOptionViewItem& cell,
                     int column, int row) const;
  void OpenEditorOnCurrentCell();
  void FocusEditor();
  // The grid's and its editors' key presses and releases, as one: the
  // release of a key whose press they saw is reported.
  void NoteKeyPress(int key);
  void NoteKeyRelease(int key);
  bool TakePaste();
  bool TakeUndo(bool editor_has_typing);

  const DataTable& table_;
  DataTableModel* model_;
  PasteTaker take_paste_;
  UndoTaker take_undo_;
  std::set<int> keys_down_;
};

}  // namespace quillmark
