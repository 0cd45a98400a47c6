#include "table/undo_slot.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

DataTable TableWith(const char* label, const char* value) {
  DataTable table;
  table.TableCell(0, 0, "header");
  table.ClearDataRows();
  table.TableCell(0, 1, label);
  table.TableCell(1, 1, value);
  table.TableCell(0, 50, "last");
  return table;
}

TEST(TableStateTest, HoldsEveryDataRowAndThePaneButNotTheHeader) {
  const TableState state = TableState::Of(TableWith("A", "1"), "chart");
  DataTable other = TableWith("B", "2");
  other.TableCell(0, 0, "other header");
  other.TableCell(1, 30, "9");
  state.WriteRowsTo(other);
  EXPECT_EQ(other.TableCell(0, 0), "other header");
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    for (int column = 0; column < DataTable::kColumns; ++column) {
      EXPECT_EQ(other.TableCell(column, row),
                TableWith("A", "1").TableCell(column, row))
          << "column " << column << " row " << row;
    }
  }
  EXPECT_EQ(state.pane, "chart");
}

TEST(UndoSlotTest, SwappingTwiceIsUndoThenRedo) {
  const TableState before = TableState::Of(TableWith("A", "1"), "old");
  const TableState after = TableState::Of(TableWith("B", "2"), "");
  UndoSlot slot;
  EXPECT_FALSE(slot.Holds());
  slot.Keep(before);
  ASSERT_TRUE(slot.Holds());
  EXPECT_EQ(slot.SwapWith(after), before);
  EXPECT_EQ(slot.SwapWith(before), after);
  EXPECT_TRUE(slot.Holds());
}

TEST(UndoSlotTest, KeepReplacesAndForgetEmpties) {
  const TableState first = TableState::Of(TableWith("A", "1"), "");
  const TableState second = TableState::Of(TableWith("B", "2"), "");
  UndoSlot slot;
  slot.Keep(first);
  slot.Keep(second);
  EXPECT_EQ(slot.SwapWith(first), second);
  slot.Forget();
  EXPECT_FALSE(slot.Holds());
}

}  // namespace
}  // namespace quillmark
