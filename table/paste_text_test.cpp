#include "table/paste_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "table/paste_test_support.h"
#include "text/cp932.h"
#include "text/user_error.h"

namespace quillmark {
namespace {

using namespace std::string_literals;
using paste_test::ExpectFieldRefusal;
using paste_test::ExpectRows;
using paste_test::FilledTable;
using paste_test::NumberedRows;
using paste_test::Rows;

std::string Lines(int count, int line_without_separator = 0) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += i == line_without_separator
                ? "broken"
                : "L" + std::to_string(i) + "," + std::to_string(i);
    text += "\r\n";
  }
  return text;
}

struct PasteCase {
  const char* name;
  std::string pasted;  // code page 932
  Rows rows;           // data rows from row 1 on; the rest are cleared
  bool fails;
};

std::vector<PasteCase> PasteCases() {
  return {
      {"comma lines", "A,10\r\nB,20\r\n", {{"A", "10"}, {"B", "20"}}, false},
      {"spreadsheet copy",
       "A\t10\r\nB\t20\r\n",
       {{"A", "10"}, {"B", "20"}},
       false},
      {"blanks around", "  A  10\t", {{"A", "10"}}, false},
      {"no final line break",
       "A,10\r\nB,20",
       {{"A", "10"}, {"B", "20"}},
       false},
      {"lone CR and lone LF",
       "A,1\rB,2\nC,3",
       {{"A", "1"}, {"B", "2"}, {"C", "3"}},
       false},
      {"space splits a label", "New York,5", {{"New", "York"}}, false},
      {"ideographic space is no blank",
       Utf8ToCp932("東京　都,5"),
       {{Utf8ToCp932("東京　都"), "5"}},
       false},
      {"third field ignored", "A,10,20", {{"A", "10"}}, false},
      {"comma last gives an empty value", "A,", {{"A", ""}}, false},
      {"comma then blank gives no value", "A, ", {{"A", "0"}}, true},
      {"empty label", ",10", {{"", "10"}}, false},
      {"single field", "A", {{"A", "0"}}, true},
      {"empty line in between", "A,1\r\n\r\nB,2", {{"A", "1"}}, true},
      {"empty line at the end", "A,1\r\n\r\n", {{"A", "1"}}, true},
      {"empty text", "", {}, false},
      {"a single line break", "\r\n", {}, true},
      {"a line of blanks", "A,1\n \t ", {{"A", "1"}}, true},
      {"a comma alone", ",", {{"", ""}}, false},
      {"LF CR is two line ends", "A,1\n\rB,2", {{"A", "1"}}, true},
      {"text ends at NUL", "A,1\nB,2\0C,3\n"s, {{"A", "1"}, {"B", "2"}}, false},
      {"NUL hides a faulty rest", "A,1\0\n\nbroken"s, {{"A", "1"}}, false},
      {"NUL first", "\0A,1"s, {}, false},
      {"50 lines fill row 50", Lines(50), NumberedRows(50), false},
      {"60 lines keep the first 50", Lines(60), NumberedRows(50), false},
      {"faulty 55th of 60 lines", Lines(60, 55), NumberedRows(50), true},
      {"faulty 3rd line keeps rows 1 and 2",
       Lines(5, 3),
       {{"L1", "1"}, {"L2", "2"}, {"broken", "0"}},
       true},
      // Double quotes.
      {"quoted label with a space",
       "\"New York\",5",
       {{"New York", "5"}},
       false},
      {"doubled quote inside", "\"a\"\"b\",1", {{"a\"b", "1"}}, false},
      {"character after closing quote", "\"a\"b,1", {{"a", "b"}}, false},
      {"unclosed quote takes the line", "\"abc,1", {{"abc,1", "0"}}, true},
      {"empty quoted label", "\"\",7", {{"", "7"}}, false},
      {"quote inside a plain field", "a\"b,1", {{"a\"b", "1"}}, false},
      {"line break inside quotes ends the line",
       "\"a\r\nb\",1",
       {{"a", "0"}},
       true},
  };
}

void ExpectPaste(const PasteCase& c) {
  DataTable table = FilledTable();
  bool failed = false;
  try {
    FillTableFromText(table, c.pasted);
  } catch (const UserError& e) {
    failed = true;
    EXPECT_EQ(e.what(), PasteFailureMessage()) << c.name;
  }
  EXPECT_EQ(failed, c.fails) << c.name;
  SCOPED_TRACE(c.name);
  ExpectRows(table, c.rows);
}

TEST(Paste, FillsRowsAndFailsOnLinesWithFewerThanTwoFields) {
  for (const PasteCase& c : PasteCases()) ExpectPaste(c);
}

// How one line is cut into fields, seen through the row it fills: a line
// that gives a single field writes its label and fails.
TEST(Paste, CutsFieldsAtCommasAndBlanksHonouringQuotes) {
  const std::string long_bar = Utf8ToCp932("ー");  // 0x81 0x5B: "[" second
  const std::string hyou = Utf8ToCp932("表");      // 0x95 0x5C: "\" second
  const std::string so = Utf8ToCp932("ソ");        // 0x83 0x5C
  const PasteCase cases[] = {
      {"control bytes are blanks", " \t\x01\x1f ", {}, true},
      {"blanks and tabs", "a b\tc", {{"a", "b"}}, false},
      {"blanks around a comma", "a , b", {{"a", "b"}}, false},
      {"two commas", "a,,b", {{"a", ""}}, false},
      {"commas alone", ",,", {{"", ""}}, false},
      {"DEL is no blank",
       "a\x7f"
       "b",
       {{"a\x7f"
         "b",
         "0"}},
       true},
      {"quoted comma and blank", "\"a, b\" c", {{"a, b", "c"}}, false},
      {"pair before closing quote", "\"a\"\"\"", {{"a\"", "0"}}, true},
      {"only a pair", "\"\"\"\"", {{"\"", "0"}}, true},
      {"unclosed after a pair", "\"a\"\"", {{"a\"", "0"}}, true},
      {"empty quotes alone", "\"\"", {{"", "0"}}, true},
      {"comma after closing quote", "\"a\",", {{"a", ""}}, false},
      {"unclosed with a pair inside", "\"a\"\"b", {{"a\"b", "0"}}, true},
      {"second bytes that look like ASCII",
       long_bar + "," + hyou,
       {{long_bar, hyou}},
       false},
      {"second byte 0x5C inside quotes",
       "\"" + so + hyou + "\",1",
       {{so + hyou, "1"}},
       false},
      {"quote between double-byte characters",
       hyou + "\"" + so,
       {{hyou + "\"" + so, "0"}},
       true},
      // A stray lead byte takes the next byte along, whatever it is.
      {"stray lead byte hides a comma", "\x81,1", {{"\x81,1", "0"}}, true},
      {"stray lead byte hides a quote",
       "\"a\x81\",1",
       {{"a\x81\",1", "0"}},
       true},
      {"stray lead byte at the end", "a,1\x81", {{"a", "1\x81"}}, false},
  };
  for (const PasteCase& c : cases) ExpectPaste(c);
}

TEST(PasteFailureMessage, IsTheJapaneseTextInCodePage932) {
  EXPECT_EQ(PasteFailureMessage(),
            Utf8ToCp932("有効な表データをクリップボードにコピーしてから"
                        "貼り付けてください。"));
}

TEST(Paste, DoubleByteCharactersSurviveWhole) {
  DataTable table;
  const std::string text =
      Utf8ToCp932("表示,1\r\nソース\t２\r\n\"ーー\",-3\r\n");
  FillTableFromText(table, text);
  EXPECT_EQ(table.TableCell(0, 1), Utf8ToCp932("表示"));
  EXPECT_EQ(table.TableCell(0, 2), Utf8ToCp932("ソース"));
  EXPECT_EQ(table.TableCell(1, 2), Utf8ToCp932("２"));
  EXPECT_EQ(table.TableCell(0, 3), Utf8ToCp932("ーー"));
  EXPECT_EQ(table.TableCell(1, 3), "-3");
}

TEST(Paste, LongLinesAndManyLinesAreReadWhole) {
  DataTable table;
  const std::string label(10000, 'x');
  std::string text = label + ",1," + std::string(1 << 20, 'y') + "\n";
  for (int i = 0; i < 100000; ++i) text += "\"q\"\"\",2\n";
  FillTableFromText(table, text);
  EXPECT_EQ(table.TableCell(0, 1), label);
  EXPECT_EQ(table.TableCell(0, 50), "q\"");
  EXPECT_EQ(table.TableCell(1, 50), "2");
}

// A label or value longer than any chart line refuses the whole text before
// the table changes. Fields that are never stored (third fields, lines after
// the 50th) may be longer.
TEST(Paste, RefusesAFieldLongerThanAChartLineBeforeAnythingChanges) {
  const std::string longest(10000, 'x');
  const struct {
    const char* name;
    std::string pasted;
    std::size_t refused_line;  // 0: pasted
  } cases[] = {
      {"longest label and value", longest + "," + longest, 0},
      {"doubled quotes count once", "\"" + std::string(9999, 'x') + "\"\"\",1",
       0},
      {"third field is not stored", "A,1," + longest + "y", 0},
      {"label too long", longest + "y,1", 1},
      {"value too long in line 3", "A,1\nB,2\r\nC," + longest + "y", 3},
      {"quoted value too long", "A,\"" + longest + "\"\"\"\n", 1},
      {"line beyond the 50th", Lines(50) + longest + "y,1", 0},
      {"the 50th line", Lines(49) + longest + "y,1", 50},
      {"before a faulty line", Lines(3) + "broken\nA," + longest + "y", 5},
      {"after the NUL that ends the text",
       "A,1\n" + std::string(1, '\0') + longest + "y,1", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectFieldRefusal(c.refused_line, [&](DataTable& table) {
      CheckPastedFields(c.pasted);
      FillTableFromText(table, c.pasted);
    });
    if (c.refused_line == 0) continue;
    // The fill alone checks as much.
    DataTable untouched = FilledTable();
    EXPECT_THROW(FillTableFromText(untouched, c.pasted), UserError);
    EXPECT_EQ(untouched.TableCell(0, 1), "old label");
  }
}

// A block pasted into a cell fills from there to the right and down, as far
// as the table reaches, and leaves every other cell alone.
TEST(PasteBlock, FillsFromTheCellToTheRightAndDown) {
  const struct {
    const char* name;
    std::string pasted;
    int column;
    int row;
    std::vector<std::pair<std::pair<int, int>, std::string>> written;
  } cases[] = {
      {"two rows from a label",
       "札幌\t9\r\n福岡\t3.5",
       0,
       1,
       {{{0, 1}, "札幌"}, {{1, 1}, "9"}, {{0, 2}, "福岡"}, {{1, 2}, "3.5"}}},
      {"from a value cell, the rest of each line dropped",
       "1\t2\n3",
       1,
       4,
       {{{1, 4}, "1"}, {{1, 5}, "3"}}},
      {"a line with one field fills one cell",
       "A\nB,2\n",
       0,
       7,
       {{{0, 7}, "A"}, {{0, 8}, "B"}, {{1, 8}, "2"}}},
      {"an empty line fills nothing but takes its row",
       "A,1\n\nC,3",
       0,
       1,
       {{{0, 1}, "A"}, {{1, 1}, "1"}, {{0, 3}, "C"}, {{1, 3}, "3"}}},
      {"stops at row 50", "A\nB\nC", 0, 49, {{{0, 49}, "A"}, {{0, 50}, "B"}}},
      {"quoted fields keep their commas",
       "\"a,b\"\t\"x\"\"y\"",
       0,
       2,
       {{{0, 2}, "a,b"}, {{1, 2}, "x\"y"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataTable table = FilledTable();
    FillCellsFromText(table, Utf8ToCp932(c.pasted), c.column, c.row);
    for (int row = 0; row <= DataTable::kLastRow; ++row) {
      for (int column = 0; column < DataTable::kColumns; ++column) {
        std::string expected = column == 0 ? "old label" : "old value";
        for (const auto& [cell, text] : c.written) {
          if (cell == std::make_pair(column, row)) expected = Utf8ToCp932(text);
        }
        EXPECT_EQ(table.TableCell(column, row), expected)
            << "column " << column << ", row " << row;
      }
    }
  }
}

TEST(PasteBlock, AFieldTooLongForAChartLineChangesNothing) {
  DataTable table = FilledTable();
  const std::string text = "A\t1\nB\t" + std::string(10001, '9') + "\n";
  try {
    FillCellsFromText(table, text, 0, 3);
    FAIL() << "the block was pasted";
  } catch (const UserError& error) {
    EXPECT_EQ(Cp932ToUtf8(error.what()),
              "2 行目の項目が長すぎます（1 項目は 10000 バイトまで）");
  }
  EXPECT_EQ(table.TableCell(0, 3), "old label");
  // Beyond the last column the field is never written, so it may be long.
  FillCellsFromText(table, "A\t1\t" + std::string(10001, '9'), 0, 3);
  EXPECT_EQ(table.TableCell(1, 3), "1");
}

}  // namespace
}  // namespace quillmark
