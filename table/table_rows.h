// The rows of a table read from the clipboard's HTML (table/html_table.h),
// each the list of its cells' texts in code page 932, held compactly: the
// texts of all cells in one string, and one count of cells for each row. So
// a row costs four bytes beside its texts, and a cell one: a table of
// millions of empty rows or cells takes at most the size of its markup.
// A value: no clipboard, no window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

class TableRows {
 public:
  // A row's cells, read in order; a view into the table it came from.
  class Row {
   public:
    class CellIterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = std::string_view;
      using difference_type = std::ptrdiff_t;
      using pointer = const std::string_view*;
      using reference = std::string_view;

      CellIterator() = default;
      std::string_view operator*() const;
      CellIterator& operator++();
      CellIterator operator++(int);
      friend bool operator==(const CellIterator& a, const CellIterator& b) {
        return a.at_ == b.at_;
      }

     private:
      friend class Row;
      explicit CellIterator(const char* at) : at_(at) {}
      const char* at_ = nullptr;
    };

    std::size_t size() const { return cells_; }
    // True when the row has no cell with any text, no cell at all included.
    bool IsBlank() const { return texts_.size() == cells_; }
    CellIterator begin() const { return CellIterator(texts_.data()); }
    CellIterator end() const {
      return CellIterator(texts_.data() + texts_.size());
    }

   private:
    friend class TableRows;
    Row(std::string_view texts, std::size_t cells)
        : texts_(texts), cells_(cells) {}
    std::string_view texts_;  // each cell's text ended by a NUL
    std::size_t cells_;
  };

  class RowIterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Row;
    using difference_type = std::ptrdiff_t;
    using pointer = const Row*;
    using reference = Row;

    RowIterator() = default;
    Row operator*() const;
    RowIterator& operator++();
    RowIterator operator++(int);
    friend bool operator==(const RowIterator& a, const RowIterator& b) {
      return a.row_ == b.row_;
    }

   private:
    friend class TableRows;
    RowIterator(const TableRows* rows, std::size_t row, std::size_t at);
    const TableRows* rows_ = nullptr;
    std::size_t row_ = 0;
    std::size_t at_ = 0;   // where the row's texts start
    std::size_t end_ = 0;  // and end
  };

  TableRows() = default;
  // The rows given cell by cell. REQUIRES: no cell holds a NUL.
  TableRows(std::initializer_list<std::vector<std::string>> rows);
  // A table built whole, as the reader builds it: `cell_texts` holds the
  // text of every cell, row after row, each ended by a NUL, and
  // `cells_per_row` the number of cells of each row. REQUIRES: they agree,
  // and no text holds a NUL of its own.
  TableRows(std::string cell_texts, std::vector<std::uint32_t> cells_per_row);

  // Appends a row of `cells`. REQUIRES: no cell holds a NUL, and fewer than
  // 2^32 cells.
  void push_back(const std::vector<std::string>& cells);

  std::size_t size() const { return cells_per_row_.size(); }
  bool empty() const { return cells_per_row_.empty(); }
  RowIterator begin() const { return RowIterator(this, 0, 0); }
  RowIterator end() const {
    return RowIterator(this, cells_per_row_.size(), cell_texts_.size());
  }

  // Every cell, row by row: for tests and for tools that show a table.
  std::vector<std::vector<std::string>> Cells() const;

  friend bool operator==(const TableRows&, const TableRows&) = default;

 private:
  // Where the texts of row `row`, starting at `at`, end.
  std::size_t RowEnd(std::size_t row, std::size_t at) const;

  std::string cell_texts_;
  std::vector<std::uint32_t> cells_per_row_;
};

}  // namespace quillmark
