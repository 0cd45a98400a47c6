#include "table/table_rows.h"

#include <utility>

namespace quillmark {

std::string_view TableRows::Row::CellIterator::operator*() const {
  return std::string_view(at_);
}

TableRows::Row::CellIterator& TableRows::Row::CellIterator::operator++() {
  at_ += std::string_view(at_).size() + 1;
  return *this;
}

TableRows::Row::CellIterator TableRows::Row::CellIterator::operator++(int) {
  CellIterator before = *this;
  ++*this;
  return before;
}

TableRows::RowIterator::RowIterator(const TableRows* rows, std::size_t row,
                                    std::size_t at)
    : rows_(rows), row_(row), at_(at), end_(rows->RowEnd(row, at)) {}

TableRows::Row TableRows::RowIterator::operator*() const {
  return Row(std::string_view(rows_->cell_texts_).substr(at_, end_ - at_),
             rows_->cells_per_row_[row_]);
}

TableRows::RowIterator& TableRows::RowIterator::operator++() {
  at_ = end_;
  ++row_;
  end_ = rows_->RowEnd(row_, at_);
  return *this;
}

TableRows::RowIterator TableRows::RowIterator::operator++(int) {
  RowIterator before = *this;
  ++*this;
  return before;
}

TableRows::TableRows(std::initializer_list<std::vector<std::string>> rows) {
  for (const std::vector<std::string>& cells : rows) push_back(cells);
}

TableRows::TableRows(std::string cell_texts,
                     std::vector<std::uint32_t> cells_per_row)
    : cell_texts_(std::move(cell_texts)),
      cells_per_row_(std::move(cells_per_row)) {}

void TableRows::push_back(const std::vector<std::string>& cells) {
  for (const std::string& cell : cells) {
    cell_texts_ += cell;
    cell_texts_ += '\0';
  }
  cells_per_row_.push_back(static_cast<std::uint32_t>(cells.size()));
}

std::vector<std::vector<std::string>> TableRows::Cells() const {
  std::vector<std::vector<std::string>> cells;
  for (const Row row : *this) {
    cells.emplace_back(row.begin(), row.end());
  }
  return cells;
}

std::size_t TableRows::RowEnd(std::size_t row, std::size_t at) const {
  if (row >= cells_per_row_.size()) return at;
  for (std::uint32_t cell = 0; cell < cells_per_row_[row]; ++cell) {
    at = cell_texts_.find('\0', at) + 1;
  }
  return at;
}

}  // namespace quillmark
