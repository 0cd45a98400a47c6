// One level of undo for the commands that replace the whole table: the paste
// (a file or text dropped on the window included), the clear and a settings
// file opened on the page (whose options its keeper keeps beside).
//
// Before such a command its keeper keeps what the command is about to
// replace: the data rows 1 to 50 and the output pane's text. Restoring swaps
// the kept state with the current one, so a second restore brings the
// command's result back: undo and redo of the last command, nothing more.
// The header row is never part of it: the user's column widths and header
// texts stay as they are.
//
// The slot only keeps, swaps and forgets. When to keep and when to forget is
// its keeper's rule (session/session.h): a cell typed by hand after the state
// was kept empties the slot (Session::EditCell), so a restore never throws
// away what the user typed after the command.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "table/data_table.h"

namespace quillmark {

// What a paste or a clear replaces. Texts in code page 932.
struct TableState {
  using Row = std::array<std::string, DataTable::kColumns>;

  // The data rows of `table` and the pane's text `pane`.
  static TableState Of(const DataTable& table, std::string pane);
  // Writes the data rows into `table`; row 0 stays as it is.
  void WriteRowsTo(DataTable& table) const;

  std::array<Row, DataTable::kLastRow> rows;  // rows[i] is table row i + 1
  std::string pane;

  bool operator==(const TableState&) const = default;
};

class UndoSlot {
 public:
  // Keeps `state`, in place of whatever was kept.
  void Keep(TableState state);
  // Empties the slot.
  void Forget();
  bool Holds() const { return kept_.has_value(); }
  // The kept state, with `current` kept in its place.
  // REQUIRES: Holds().
  TableState SwapWith(TableState current);

 private:
  std::optional<TableState> kept_;
};

}  // namespace quillmark
