// What the paste tests of table/ share: numbered rows, a table with every
// cell written beforehand, and how a paste leaves it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "table/data_table.h"
#include "text/cp932.h"
#include "text/user_error.h"

namespace quillmark::paste_test {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Rows 1 to `count` as "L<n>" and "<n>".
inline Rows NumberedRows(int count) {
  Rows rows;
  for (int i = 1; i <= count; ++i) {
    rows.emplace_back("L" + std::to_string(i), std::to_string(i));
  }
  return rows;
}

// Every cell written beforehand, so that each case also shows the clear and
// that the header row is left alone.
inline DataTable FilledTable() {
  DataTable table;
  for (int row = 0; row <= DataTable::kLastRow; ++row) {
    table.TableCell(0, row, "old label");
    table.TableCell(1, row, "old value");
  }
  return table;
}

// The header row untouched, `rows` from row 1 on and every other data row
// cleared.
inline void ExpectRows(const DataTable& table, const Rows& rows) {
  EXPECT_EQ(table.TableCell(0, 0), "old label");
  EXPECT_EQ(table.TableCell(1, 0), "old value");
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    const bool named = row <= static_cast<int>(rows.size());
    EXPECT_EQ(table.TableCell(0, row), named ? rows[row - 1].first : "")
        << "row " << row;
    EXPECT_EQ(table.TableCell(1, row), named ? rows[row - 1].second : "0")
        << "row " << row;
  }
}

// `paste` run on a FilledTable: it pastes when `refused_row` is 0, else it
// is refused for a field too long in that row, the table as it was.
inline void ExpectFieldRefusal(std::size_t refused_row,
                               const std::function<void(DataTable&)>& paste) {
  DataTable table = FilledTable();
  std::string refusal;
  try {
    paste(table);
  } catch (const UserError& e) {
    refusal = e.what();
  }
  if (refused_row == 0) {
    EXPECT_EQ(refusal, "");
    return;
  }
  EXPECT_EQ(Cp932ToUtf8(refusal),
            std::to_string(refused_row) +
                " 行目の項目が長すぎます（1 項目は 10000 バイトまで）");
  EXPECT_EQ(table.TableCell(0, 1), "old label");
  EXPECT_EQ(table.TableCell(1, 50), "old value");
}

}  // namespace quillmark::paste_test
