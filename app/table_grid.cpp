#include "app/table_grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

#include "text/cp932.h"

namespace quillmark {
namespace {

// Every row and column is followed by a grid line of this width, which
// DefaultRowHeight and ColWidths leave out.
constexpr int kGridLine = 1;
constexpr int kTextOffset = 2;
constexpr int kInitialColWidths[DataTable::kColumns] = {133, 93};

}  // namespace

// Model row i is table row i + 1; the table's row 0 is the horizontal header.
class DataTableModel : public QAbstractTableModel {
 public:
  DataTableModel(const DataTable& table, TableGrid::CellWriter write,
                 QObject* parent)
      : QAbstractTableModel(parent), table_(table), write_(std::move(write)) {}

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : TableGrid::RowCount - 1;
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : DataTable::kColumns;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return Text(index.column(), index.row() + 1);
  }

  QVariant headerData(int section, Qt::Orientation orientation,
                      int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return Text(section, 0);
  }

  Qt::ItemFlags flags(const QModelIndex&) const override {
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  }

  bool setData(const QModelIndex& index, const QVariant& value,
               int role) override {
    if (role != Qt::EditRole) return false;
    std::string text = Utf8ToCp932(value.toString().toStdString());
    // The delegate also writes back an unchanged text, when its editor
    // loses the focus: that is no edit.
    if (text == table_.TableCell(index.column(), index.row() + 1)) return true;
    // Only the cell editor writes through here: this is typing by hand.
    write_(index.column(), index.row() + 1, std::move(text));
    emit dataChanged(index, index);
    return true;
  }

  QString Text(int column, int row) const {
    return QString::fromStdString(Cp932ToUtf8(table_.TableCell(column, row)));
  }

  void ShowCell(int column, int row) {
    if (row == 0) {
      emit headerDataChanged(Qt::Horizontal, column, column);
    } else if (row < TableGrid::RowCount) {
      emit dataChanged(index(row - 1, column), index(row - 1, column));
    }
  }

  void ShowAll() {
    emit headerDataChanged(Qt::Horizontal, 0, DataTable::kColumns - 1);
    emit dataChanged(index(0, 0),
                     index(rowCount({}) - 1, DataTable::kColumns - 1));
  }

 private:
  const DataTable& table_;
  TableGrid::CellWriter write_;
};

namespace {

// Paints the header row like a row of cells and reports mouse releases.
class GridHeader : public QHeaderView {
 public:
  GridHeader(std::function<void()> on_release, QWidget* parent)
      : QHeaderView(Qt::Horizontal, parent),
        on_release_(std::move(on_release)) {}

  QSize sizeHint() const override {
    return {QHeaderView::sizeHint().width(),
            TableGrid::DefaultRowHeight + kGridLine};
  }

 protected:
  // Beyond the last column the header row shows the window colour like the
  // rows below it, not the style's empty header.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().brush(QPalette::Base));
    for (int section = 0; section < count(); ++section) {
      paintSection(&painter,
                   QRect(sectionViewportPosition(section), 0,
                         sectionSize(section), viewport()->height()),
                   section);
    }
  }

  void paintSection(QPainter* painter, const QRect& rect,
                    int logical_index) const override {
    QStyleOptionViewItem cell;
    cell.initFrom(this);
    cell.rect = rect.adjusted(0, 0, -kGridLine, -kGridLine);
    cell.state &= ~QStyle::State_Selected;
    cell.font = font();
    TableGrid::PaintCell(
        *painter, cell,
        model()->headerData(logical_index, Qt::Horizontal).toString(), true);
    const QColor grid_colour = QColor::fromRgba(static_cast<QRgb>(
        style()->styleHint(QStyle::SH_Table_GridLineColor, &cell, this)));
    painter->save();
    painter->setPen(grid_colour);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    QHeaderView::mouseReleaseEvent(event);
    on_release_();
  }

 private:
  std::function<void()> on_release_;
};

// What the cell editor hands to the grid.
struct EditorReports {
  std::function<void(int key)> key_press;
  std::function<void(int key)> key_release;
  // True when the grid's owner took the undo key.
  std::function<bool(bool editor_has_typing)> undo;
  // True when the grid's owner took the paste.
  std::function<bool()> paste;
};

// The line editor of the current cell. It reports each key press and
// release itself and keeps the release from reaching the grid, which
// reports its own. The undo key goes to the grid's owner first, with
// whether the editor has typing of its own; the editor undoes that itself
// when the owner leaves the key to it. Ctrl+V goes to the grid's owner
// first. A tab or a line break that reaches its text some other way (the
// context menu's paste) becomes a space, since a cell holds neither. Drops
// go past it to the window, which takes them as a paste.
class CellEditor : public QLineEdit {
 public:
  CellEditor(EditorReports reports, QWidget* parent)
      : QLineEdit(parent), reports_(std::move(reports)) {
    setFrame(false);
    setAcceptDrops(false);
    connect(this, &QLineEdit::textEdited, this, &CellEditor::KeepOnOneLine);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Undo) &&
        reports_.undo(isUndoAvailable())) {
      event->accept();
      return;
    }
    if (event->matches(QKeySequence::Paste) && reports_.paste()) {
      event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }

  void keyReleaseEvent(QKeyEvent* event) override {
    QLineEdit::keyReleaseEvent(event);
    event->accept();
    if (!event->isAutoRepeat()) reports_.key_release(event->key());
  }

 private:
  void KeepOnOneLine(const QString& text) {
    static const QRegularExpression kBreaks(QStringLiteral("[\\t\\r\\n]"));
    if (!text.contains(kBreaks)) return;
    const int cursor = cursorPosition();
    QString one_line = text;
    one_line.replace(kBreaks, QStringLiteral(" "));
    setText(one_line);
    setCursorPosition(cursor);
    emit textEdited(one_line);
  }

 private:
  EditorReports reports_;
};

using CellPainter = std::function<void(QPainter&, const QStyleOptionViewItem&,
                                       int column, int row)>;

// Hands the painting of a cell to the grid and gives cells a line editor
// that writes every change into the model at once.
class CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(CellPainter on_paint, EditorReports reports, QObject* parent)
      : QStyledItemDelegate(parent),
        on_paint_(std::move(on_paint)),
        reports_(std::move(reports)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    on_paint_(*painter, option, index.column(), index.row() + 1);
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* editor = new CellEditor(reports_, parent);
    // textEdited, not textChanged: a text the model itself puts into the
    // editor must not be written back.
    connect(editor, &QLineEdit::textEdited, this, [this, editor] {
      emit const_cast<CellDelegate*>(this)->commitData(editor);
    });
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* line = static_cast<QLineEdit*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    // Setting the same text would move the caret while the user types.
    if (line->text() != text) line->setText(text);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    model->setData(index, static_cast<QLineEdit*>(editor)->text(),
                   Qt::EditRole);
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex&) const override {
    editor->setGeometry(option.rect);
  }

 protected:
  // The delegate takes Tab and Backtab from the editor before the editor
  // sees them, to move to the next cell: the press is noted here.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      reports_.key_press(static_cast<QKeyEvent*>(event)->key());
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  CellPainter on_paint_;
  EditorReports reports_;
};

}  // namespace

TableGrid::TableGrid(const DataTable& table, CellWriter write, QWidget* parent)
    : QTableView(parent),
      table_(table),
      model_(new DataTableModel(table, std::move(write), this)) {
  auto* header = new GridHeader([this] { emit mouseReleased(); }, this);
  setHorizontalHeader(header);
  setModel(model_);
  setItemDelegate(new CellDelegate(
      [this](QPainter& painter, const QStyleOptionViewItem& cell, int column,
             int row) { TableDrawCell(painter, cell, column, row); },
      EditorReports{[this](int key) { NoteKeyPress(key); },
                    [this](int key) { NoteKeyRelease(key); },
                    [this](bool editor_has_typing) {
                      return TakeUndo(editor_has_typing);
                    },
                    [this] { return TakePaste(); }},
      this));

  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(kGridLine);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(DefaultRowHeight + kGridLine);
  header->setMinimumSectionSize(kGridLine);
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setSectionsClickable(false);
  header->setSectionsMovable(false);
  header->setHighlightSections(false);
  for (int column = 0; column < DataTable::kColumns; ++column) {
    SetColWidths(column, kInitialColWidths[column]);
  }

  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // The editor is opened on every current cell instead (currentChanged).
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(true);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setCurrentIndex(model_->index(0, 0));
}

TableGrid::~TableGrid() = default;

const std::string& TableGrid::TableCell(int column, int row) const {
  return table_.TableCell(column, row);
}

void TableGrid::ShowFirstRow() {
  setCurrentIndex(model_->index(0, std::max(currentIndex().column(), 0)));
  scrollToTop();
}

int TableGrid::ColWidths(int column) const {
  return columnWidth(column) - kGridLine;
}

void TableGrid::SetColWidths(int column, int width) {
  setColumnWidth(column, width + kGridLine);
}

QString TableGrid::CellText(int column, int row) const {
  return model_->Text(column, row);
}

void TableGrid::PaintCell(QPainter& painter, const QStyleOptionViewItem& cell,
                          const QString& text, bool clip) {
  const bool selected = cell.state & QStyle::State_Selected;
  painter.save();
  painter.fillRect(cell.rect, cell.palette.brush(selected ? QPalette::Highlight
                                                          : QPalette::Base));
  if (clip) {
    painter.setClipRect(cell.rect, Qt::IntersectClip);
  } else {
    painter.setClipping(false);
  }
  painter.setFont(cell.font);
  painter.setPen(cell.palette.color(selected ? QPalette::HighlightedText
                                             : QPalette::Text));
  const QPoint origin = cell.rect.topLeft() + QPoint(kTextOffset, kTextOffset);
  painter.drawText(origin + QPoint(0, QFontMetrics(cell.font).ascent()), text);
  painter.restore();
}

void TableGrid::TableDrawCell(QPainter& painter,
                              const QStyleOptionViewItem& cell, int column,
                              int row) const {
  const QString text = CellText(column, row);
  PaintCell(painter, cell, text, true);
  if (column == 1) PaintCell(painter, cell, text, false);
}

void TableGrid::currentChanged(const QModelIndex& current,
                               const QModelIndex& previous) {
  const QWidget* focus = QApplication::focusWidget();
  const bool focused = focus == this || isAncestorOf(focus);
  QTableView::currentChanged(current, previous);
  // Hold the focus in the grid while the old editor goes, or it would pass
  // to the next control of the window.
  if (focused) setFocus();
  if (previous.isValid()) closePersistentEditor(previous);
  OpenEditorOnCurrentCell();
  if (focused) FocusEditor();
}

void TableGrid::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  FocusEditor();
}

// Tab and Backtab move the focus before keyPressEvent would see them.
bool TableGrid::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    NoteKeyPress(static_cast<QKeyEvent*>(event)->key());
  }
  return QTableView::event(event);
}

void TableGrid::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Undo)) {
    event->accept();
    TakeUndo(false);
    return;
  }
  if (event->matches(QKeySequence::Paste) && TakePaste()) {
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void TableGrid::keyReleaseEvent(QKeyEvent* event) {
  QTableView::keyReleaseEvent(event);
  if (!event->isAutoRepeat()) NoteKeyRelease(event->key());
}

void TableGrid::NoteKeyPress(int key) { keys_down_.insert(key); }

// A press goes to one widget and its release to another when the focus
// moves between them (Tab moves it from cell to cell), so the grid and its
// editors count keys together.
void TableGrid::NoteKeyRelease(int key) {
  const auto pressed = keys_down_.find(key);
  if (pressed == keys_down_.end()) return;
  keys_down_.erase(pressed);
  emit keyReleased();
}

void TableGrid::SetPasteTaker(PasteTaker take_paste) {
  take_paste_ = std::move(take_paste);
}

bool TableGrid::TakePaste() {
  const QModelIndex current = currentIndex();
  return take_paste_ && current.isValid() &&
         take_paste_(current.column(), current.row() + 1);
}

void TableGrid::SetUndoTaker(UndoTaker take_undo) {
  take_undo_ = std::move(take_undo);
}

bool TableGrid::TakeUndo(bool editor_has_typing) {
  return take_undo_ && take_undo_(editor_has_typing);
}

void TableGrid::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  emit mouseReleased();
}

void TableGrid::OpenEditorOnCurrentCell() {
  const QModelIndex current = currentIndex();
  if (current.isValid()) openPersistentEditor(current);
}

void TableGrid::FocusEditor() {
  if (auto* editor = qobject_cast<QLineEdit*>(indexWidget(currentIndex()))) {
    editor->setFocus();
    editor->selectAll();
  }
}

void TableGrid::ShowTableChanged() {
  model_->ShowAll();
  // A change of many cells does not reach an open editor; one of its cell
  // does.
  const QModelIndex current = currentIndex();
  if (current.isValid()) model_->ShowCell(current.column(), current.row() + 1);
}

}  // namespace quillmark
