// Filling the data table from a table's cells, as a spreadsheet or a page
// puts them on the clipboard (ReadHtmlTable): the rules of the text paste,
// with cells for fields, so a label such as "New York" keeps its space.
//
// Plain functions of code page 932 texts; no clipboard, no window.
#pragma once

#include "table/data_table.h"
#include "table/html_table.h"

namespace quillmark {

// Measures the label and value of each of the first 50 rows as the fill
// would store them: throws
// UserError(FieldTooLongMessage(row)) for the first row where one is longer
// than kMaxLineBytes. A caller that changes anything of its own before the
// paste checks first, so that such a table changes nothing.
void CheckPastedCells(const TableRows& rows);

// The paste into the table. It runs CheckPastedCells first, so a huge cell is
// refused before the table changes. Then it clears the data rows and writes
// row i (from 0) into data row i + 1: its first cell is the label, its
// second the value, further cells are ignored. A value that reads as a
// number with digit grouping is stored without its commas
// (WithoutDigitGrouping); labels are stored as they are. A row with no cell,
// or whose cells are all empty (a spreadsheet's empty row), is an empty data
// row: it fills nothing, so its data row stays as the clear left it, as
// FillCellsFromCells leaves it. Rows beyond the 50th are still checked,
// their cells dropped. Throws UserError(PasteFailureMessage()) at the first
// row with a single cell; what was written before that stays, including
// that cell's label. No rows fill nothing and do not fail. Linear in the
// size of the rows.
void FillTableFromCells(DataTable& table, const TableRows& rows);

// A copied table pasted into the cells from (column, row) on, as
// FillCellsFromText pastes a block of text: row i fills data row row + i,
// its cells the columns from `column` on, as far as the table reaches. The
// second cell of a copied row is a value, stored without its digit
// grouping; a row of empty cells fills nothing. A cell to write that is
// longer than kMaxLineBytes refuses the whole block before anything changes.
// REQUIRES: 0 <= column < DataTable::kColumns, 1 <= row <= kLastRow.
void FillCellsFromCells(DataTable& table, const TableRows& rows, int column,
                        int row);

}  // namespace quillmark
