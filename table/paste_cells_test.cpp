#include "table/paste_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "table/paste_test_support.h"
#include "table/paste_text.h"
#include "testsupport/temp_folder.h"
#include "text/cp932.h"
#include "text/user_error.h"

namespace quillmark {
namespace {

using paste_test::ExpectFieldRefusal;
using paste_test::ExpectRows;
using paste_test::FilledTable;
using paste_test::NumberedRows;
using paste_test::Rows;

TableRows NumberedCells(int count, int single_cell_row = 0) {
  TableRows rows;
  for (int i = 1; i <= count; ++i) {
    if (i == single_cell_row) {
      rows.push_back({"broken"});
    } else {
      rows.push_back({"L" + std::to_string(i), std::to_string(i)});
    }
  }
  return rows;
}

struct FillCase {
  const char* name;
  TableRows cells;  // code page 932
  Rows rows;        // data rows from row 1 on; the rest are cleared
  bool fails;
};

TEST(FillTableFromCells, FollowsTheRulesOfThePasteWithCellsForFields) {
  const FillCase cases[] = {
      {"label with a space", {{"New York", "5"}}, {{"New York", "5"}}, false},
      {"cells keep commas, quotes and blanks",
       {{"Smith, \"Jr\"", "1"}, {" a\tb ", " 2 "}},
       {{"Smith, \"Jr\"", "1"}, {" a\tb ", " 2 "}},
       false},
      {"third cell ignored", {{"A", "10", "20"}}, {{"A", "10"}}, false},
      {"empty value", {{"A", ""}}, {{"A", ""}}, false},
      {"empty label", {{"", "10"}}, {{"", "10"}}, false},
      {"no rows", {}, {}, false},
      {"single cell", {{"A"}}, {{"A", "0"}}, true},
      {"row without cells", {{"A", "1"}, {}, {"B", "2"}}, {{"A", "1"}}, true},
      {"row of empty cells is an empty line",
       {{"A", "1"}, {"", "", ""}, {"B", "2"}},
       {{"A", "1"}},
       true},
      {"an empty cell beside a full one is a field",
       {{"", "", "x"}},
       {{"", ""}},
       false},
      {"single cell after rows",
       {{"A", "1"}, {"B", "2"}, {"C"}},
       {{"A", "1"}, {"B", "2"}, {"C", "0"}},
       true},
      {"50 rows fill row 50", NumberedCells(50), NumberedRows(50), false},
      {"60 rows keep the first 50", NumberedCells(60), NumberedRows(50), false},
      {"faulty 55th of 60 rows", NumberedCells(60, 55), NumberedRows(50), true},
      {"grouped value read as its number, label as shown",
       {{"1,234", "1,234"}, {"B", "-12,345.5"}, {"C", "1,23"}},
       {{"1,234", "1234"}, {"B", "-12345.5"}, {"C", "1,23"}},
       false},
      {"a third cell is never ungrouped",
       {{"A", "1", "2,000"}},
       {{"A", "1"}},
       false},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    DataTable table = FilledTable();
    bool failed = false;
    try {
      FillTableFromCells(table, c.cells);
    } catch (const UserError& e) {
      failed = true;
      EXPECT_EQ(e.what(), PasteFailureMessage());
    }
    EXPECT_EQ(failed, c.fails);
    ExpectRows(table, c.rows);
  }
}

// What a user does: copies a range in Calc and pastes it.
TEST(FillTableFromCells, FillsTheTableFromARealCalcCopy) {
  const auto rows = ReadHtmlTable(
      test_support::ReadFile(QUILLMARK_TABLE_TESTDATA "/calc_copy.html"));
  ASSERT_TRUE(rows);
  DataTable table;
  FillTableFromCells(table, *rows);
  const Rows expected = {{"New York", "5"},
                         {"Smith, \"Jr\" & Co", "12.5"},
                         {Utf8ToCp932("東京"), "1234"},
                         {Utf8ToCp932("大阪"), "-3.75"},
                         {Utf8ToCp932("名古屋"), "-12345.5"}};
  for (int row = 1; row <= 6; ++row) {
    const bool named = row <= static_cast<int>(expected.size());
    EXPECT_EQ(table.TableCell(0, row), named ? expected[row - 1].first : "");
    EXPECT_EQ(table.TableCell(1, row), named ? expected[row - 1].second : "0");
  }
}

// A label or value longer than any chart line refuses the whole table before
// the table changes; a value is measured as it would be stored.
TEST(FillTableFromCells,
     RefusesACellLongerThanAChartLineBeforeAnythingChanges) {
  const std::string longest(10000, 'x');
  std::string grouped = "1";  // 13,333 bytes shown, 10,000 stored
  while (grouped.size() < 13333) grouped += ",000";
  const struct {
    const char* name;
    TableRows cells;
    std::size_t refused_row;  // 0: pasted
  } cases[] = {
      {"longest label and value", {{longest, longest}}, 0},
      {"grouped value measured without its commas", {{"A", grouped}}, 0},
      {"label too long", {{longest + "y", "1"}}, 1},
      {"value too long in row 3",
       {{"A", "1"}, {"B", "2"}, {"C", longest + "1"}},
       3},
      {"third cell is not stored", {{"A", "1", longest + "y"}}, 0},
      {"row beyond the 50th",
       [&] {
         TableRows rows = NumberedCells(50);
         rows.push_back({longest + "y", "1"});
         return rows;
       }(),
       0},
      {"after a faulty row", {{"A", "1"}, {"broken"}, {"B", longest + "1"}}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectFieldRefusal(c.refused_row, [&](DataTable& table) {
      CheckPastedCells(c.cells);
      FillTableFromCells(table, c.cells);
    });
  }
}

// A copied table pasted into a cell: its cells from there on, the second
// of each row read as a value; a row of empty cells fills nothing.
TEST(FillCellsFromCells, FillsFromTheCellToTheRightAndDown) {
  DataTable table = FilledTable();
  const TableRows rows = {{"New York", "1,234", "x"}, {"", ""}, {"B"}};
  FillCellsFromCells(table, rows, 0, 10);
  EXPECT_EQ(table.TableCell(0, 10), "New York");
  EXPECT_EQ(table.TableCell(1, 10), "1234");
  EXPECT_EQ(table.TableCell(0, 11), "old label");
  EXPECT_EQ(table.TableCell(1, 11), "old value");
  EXPECT_EQ(table.TableCell(0, 12), "B");
  EXPECT_EQ(table.TableCell(1, 12), "old value");
  EXPECT_EQ(table.TableCell(0, 13), "old label");
}

}  // namespace
}  // namespace quillmark
