// The paste's rules, written once for every kind of pasted table: lines of
// text cut into fields, or the rows of a table's cells. Private to table/.
//
// A source of rows hands them out in order with Next(), an empty optional
// after the last. A row hands out its fields the same way. A field tells
// Size(), the length of the text a cell would store, and Text(), that text.
// Each pass below takes a source of its own, so a row beyond the 50th is
// read only as far as its first two fields and never copied.
#pragma once

#include <cstddef>
#include <optional>

#include "table/data_table.h"
#include "table/paste_text.h"
#include "text/lines.h"
#include "text/user_error.h"

namespace quillmark::paste_rows {

// Throws UserError(FieldTooLongMessage(row)) for the first of the first 50
// rows whose label or value is longer than kMaxLineBytes.
template <class Rows>
void CheckFields(Rows rows) {
  const auto too_long = [](const auto& field) {
    return field && field->Size() > std::size_t(kMaxLineBytes);
  };
  for (std::size_t number = 1; number <= DataTable::kLastRow; ++number) {
    auto row = rows.Next();
    if (!row) return;
    if (too_long(row->Next()) || too_long(row->Next())) {
      throw UserError(FieldTooLongMessage(number));
    }
  }
}

// What a row with no field at all is to the fill of the whole table.
enum class EmptyRow {
  kFails,  // a line of text: the paste fails there
  // A spreadsheet's empty row: its data row is left as the clear left it,
  // as a block pasted into a cell leaves it.
  kStaysEmpty,
};

// Writes row i (from 0) into data row i + 1, label then value; rows beyond
// the 50th are read for their first two fields only. Throws
// UserError(PasteFailureMessage()) at the first row with a single field,
// that row's label written, and at a row with no field when `empty_row` is
// kFails.
template <class Rows>
void Fill(DataTable& table, Rows rows, EmptyRow empty_row) {
  // Counted in std::size_t: a paste may hold more rows than an int counts.
  std::size_t number = 0;
  while (auto row = rows.Next()) {
    ++number;
    // Rows beyond the table are only checked, never copied.
    auto write = [&](int column, const auto& field) {
      if (number <= static_cast<std::size_t>(DataTable::kLastRow)) {
        table.TableCell(column, static_cast<int>(number), field.Text());
      }
    };
    const auto label = row->Next();
    if (!label && empty_row == EmptyRow::kStaysEmpty) continue;
    if (!label) throw UserError(PasteFailureMessage());
    write(0, *label);
    const auto value = row->Next();
    if (!value) throw UserError(PasteFailureMessage());
    write(1, *value);
  }
}

// A block pasted into the cells from (column, row) on: row i of the source
// goes to data row row + i and its field j to column column + j, as far as
// the table reaches (the last column, row 50); fields and rows beyond are
// not read. Throws UserError(FieldTooLongMessage(i + 1)) for the first source
// row with a field to write that is longer than kMaxLineBytes, before
// anything is written.
template <class Rows>
void FillBlock(DataTable& table, const Rows& source, int column, int row) {
  const auto each_cell = [&](auto take) {
    Rows rows = source;
    for (int r = row; r <= DataTable::kLastRow; ++r) {
      auto fields = rows.Next();
      if (!fields) return;
      for (int c = column; c < DataTable::kColumns; ++c) {
        const auto field = fields->Next();
        if (!field) break;
        take(c, r, *field);
      }
    }
  };
  each_cell([&](int, int r, const auto& field) {
    if (field.Size() > std::size_t(kMaxLineBytes)) {
      throw UserError(
          FieldTooLongMessage(static_cast<std::size_t>(r - row) + 1));
    }
  });
  each_cell([&](int c, int r, const auto& field) {
    table.TableCell(c, r, field.Text());
  });
}

}  // namespace quillmark::paste_rows
