// Filling the data table from pasted text: a spreadsheet's two columns or
// lines typed by hand, one data row per line, label first and value second.
//
// Plain functions of code page 932 text; no clipboard, no window, no timer:
// the session hands in what a front end took from the clipboard or a drop.
#pragma once

#include <string>
#include <string_view>

#include "table/data_table.h"

namespace quillmark {

// The paste's failure message for a text that fills no table.
const std::string& PasteFailureMessage();

// The refusal of a paste whose line or table row `line` (counted from 1)
// holds a label or value longer than kMaxLineBytes: "<line>
// 行目の項目が長すぎます（1 項目は 10000 バイトまで）".
std::string FieldTooLongMessage(std::size_t line);

// Measures the label and value of every line that would fill a data row (the
// first 50), without copying any: throws UserError(FieldTooLongMessage(line))
// for the first line where one is longer than kMaxLineBytes, which no chart
// line could hold. Later lines fill no row and are not measured here (the
// fill checks only that they have two fields). A caller that changes
// anything of its own before the paste checks first, so that such a text
// changes nothing. The text ends at its first NUL byte. Linear.
void CheckPastedFields(std::string_view pasted);

// The paste into the table. It runs CheckPastedFields first, so a huge field
// is refused before the table changes and never copied into a cell. Then it
// clears the data rows and writes line i (from 0)
// into row i + 1, label then value. Lines end at CR LF, a lone CR or a lone
// LF; a line break at the very end opens no empty last line. Fields are cut
// at commas and runs of blanks (bytes 0x01-0x20); a field that starts with a
// double quote runs to the next quote that is not doubled (an unclosed one to
// the end of the line), and its doubled quotes are read as one; a comma
// that ends the line is followed by an empty field. Double-byte
// characters are read as units, so their second byte is never taken for a
// comma, quote or blank. The text ends at its first NUL byte.
// Lines beyond the 50th fill no row: each is still cut into fields and
// fails the paste when it has fewer than two, but no field of it is ever
// copied.
// Throws UserError(PasteFailureMessage()) at the first line with no field or
// a single field; what was written before that stays, including that line's
// label. Linear in the size of the text.
void FillTableFromText(DataTable& table, std::string_view pasted);

// A block of text pasted into the cells from (column, row) on, as a
// spreadsheet pastes one: line i fills data row row + i, its fields, cut as
// the paste cuts them, the columns from `column` to the right, as far as the
// table reaches (the last column, row 50); what lies beyond is dropped. A
// line with fewer fields fills fewer cells, and nothing fails for it. A
// field to write that is longer than kMaxLineBytes refuses the whole block
// (UserError(FieldTooLongMessage(line))) before anything changes. The text
// ends at its first NUL byte.
// REQUIRES: 0 <= column < DataTable::kColumns, 1 <= row <= kLastRow.
void FillCellsFromText(DataTable& table, std::string_view pasted, int column,
                       int row);

}  // namespace quillmark
