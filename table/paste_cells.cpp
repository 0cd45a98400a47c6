#include "table/paste_cells.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/digit_grouping.h"
#include "table/paste_rows.h"

namespace quillmark {
namespace {

using Cells = std::vector<std::string>;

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
  explicit CellFields(const Cells& cells)
      : cells_(cells),
        count_(std::all_of(cells.begin(), cells.end(),
                           [](const std::string& cell) { return cell.empty(); })
                   ? 0
                   : cells.size()) {}

  std::optional<CellField> Next() {
    if (next_ >= count_) return std::nullopt;
    const CellField field{cells_[next_], next_ == 1};
    ++next_;
    return field;
  }

 private:
  const Cells& cells_;
  std::size_t count_;
  std::size_t next_ = 0;
};

class CellRows {
 public:
  explicit CellRows(const TableRows& rows) : rows_(rows) {}

  std::optional<CellFields> Next() {
    if (next_ >= rows_.size()) return std::nullopt;
    return CellFields(rows_[next_++]);
  }

 private:
  const TableRows& rows_;
  std::size_t next_ = 0;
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
  paste_rows::Fill(table, CellRows(rows));
}

}  // namespace quillmark
