#include "table/undo_slot.h"

#include <utility>

namespace quillmark {

TableState TableState::Of(const DataTable& table, std::string pane) {
  TableState state;
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    for (int column = 0; column < DataTable::kColumns; ++column) {
      state.rows[row - 1][column] = table.TableCell(column, row);
    }
  }
  state.pane = std::move(pane);
  return state;
}

void TableState::WriteRowsTo(DataTable& table) const {
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    for (int column = 0; column < DataTable::kColumns; ++column) {
      table.TableCell(column, row, rows[row - 1][column]);
    }
  }
}

void UndoSlot::Keep(TableState state) { kept_ = std::move(state); }

void UndoSlot::Forget() { kept_.reset(); }

TableState UndoSlot::SwapWith(TableState current) {
  std::swap(*kept_, current);
  return current;
}

}  // namespace quillmark
