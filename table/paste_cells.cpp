#include "table/paste_cells.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "table/digit_grouping.h"
#include "table/paste_rows.h"

namespace quillmark {
namespace {

// A cell as the paste stores it: the value without its digit grouping.
struct CellField {
  std::string_view text;
  bool is_value = false;

  std::size_t Size() const { return is_value ? Text().size() : text.size(); }
  std::string Text() const {
    return is_value ? WithoutDigitGrouping(text) : std::string(text);
  }
};

// The cells of one row as its fields; a row of empty cells has none.
class CellFields {
 public:
  explicit CellFields(const TableRows::Row& row)
      : next_(row.begin()), end_(row.IsBlank() ? row.begin() : row.end()) {}

  std::optional<CellField> Next() {
    if (next_ == end_) return std::nullopt;
    const CellField field{*next_, taken_ == 1};
    ++next_;
    ++taken_;
    return field;
  }

 private:
  TableRows::Row::CellIterator next_;
  TableRows::Row::CellIterator end_;
  std::size_t taken_ = 0;
};

class CellRows {
 public:
  explicit CellRows(const TableRows& rows)
      : next_(rows.begin()), end_(rows.end()) {}

  std::optional<CellFields> Next() {
    if (next_ == end_) return std::nullopt;
    return CellFields(*next_++);
  }

 private:
  TableRows::RowIterator next_;
  TableRows::RowIterator end_;
};

}  // namespace

void CheckPastedCells(const TableRows& rows) {
  paste_rows::CheckFields(CellRows(rows));
}

void FillCellsFromCells(DataTable& table, const TableRows& rows, int column,
                        int row) {
  paste_rows::FillBlock(table, CellRows(rows), column, row);
}

void FillTableFromCells(DataTable& table, const TableRows& rows) {
  CheckPastedCells(rows);
  table.ClearDataRows();
  paste_rows::Fill(table, CellRows(rows), paste_rows::EmptyRow::kStaysEmpty);
}

}  // namespace quillmark
