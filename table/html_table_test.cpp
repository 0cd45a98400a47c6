#include "table/html_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testsupport/temp_folder.h"
#include "text/cp932.h"

namespace quillmark {
namespace {

using namespace std::string_literals;
using Utf8Rows = std::vector<std::vector<std::string>>;

// The expected rows, written in UTF-8 for the reader of the test.
TableRows InCp932(const Utf8Rows& rows) {
  TableRows converted;
  for (const auto& row : rows) {
    std::vector<std::string> cells;
    cells.reserve(row.size());
    for (const std::string& cell : row) cells.push_back(Utf8ToCp932(cell));
    converted.push_back(cells);
  }
  return converted;
}

std::string Capture(const char* name) {
  std::string html =
      test_support::ReadFile(std::string(QUILLMARK_TABLE_TESTDATA "/") + name);
  EXPECT_FALSE(html.empty()) << name << " is missing";
  return html;
}

// Copies made by the real programs with Ctrl+C (tests/
// capture_clipboard_fixtures.sh), byte for byte as they offered them.
TEST(ReadHtmlTable, ReadsTheCellsOfARealCalcCopy) {
  // Number formats shown as the sheet shows them; <font> around Japanese
  // labels; entities in a label; a <style> and <meta> in the head.
  EXPECT_EQ(ReadHtmlTable(Capture("calc_copy.html")),
            InCp932({{"New York", "5"},
                     {"Smith, \"Jr\" & Co", "12.5"},
                     {"東京", "1,234"},
                     {"大阪", "-3.75"},
                     {"名古屋", "-12,345.5"}}));
}

TEST(ReadHtmlTable, ReadsTheCellsOfARealChromiumCopy) {
  // A bare fragment with a long quoted style attribute, a caption, header
  // cells, a no-break space, a <br> and inline tags in cells.
  EXPECT_EQ(ReadHtmlTable(Capture("chromium_copy.html")),
            InCp932({{"City", "Sales"},
                     {"New York", "1,234,567"},
                     {"Smith, \"Jr\" & Co", "-12,345.5"},
                     {"東京 本社", "-3.75"},
                     {"大阪 支店", "42"}}));
}

struct ReadCase {
  const char* name;
  std::string html;              // UTF-8
  std::optional<Utf8Rows> rows;  // std::nullopt: no table
};

void ExpectRead(const ReadCase& c) {
  const std::optional<TableRows> expected =
      c.rows ? std::optional(InCp932(*c.rows)) : std::nullopt;
  EXPECT_EQ(ReadHtmlTable(c.html), expected) << c.name;
}

TEST(ReadHtmlTable, FindsTheFirstTableAndItsRowsAndCells) {
  const ReadCase cases[] = {
      {"no table", "<p>New York 5</p>", std::nullopt},
      {"empty input", "", std::nullopt},
      {"table in a comment", "<!-- <table><tr><td>a</table> -->", std::nullopt},
      {"table in a script", "<script>'<table>'</script>", std::nullopt},
      // A table with no cell has nothing to paste: the text beside it is
      // pasted instead.
      {"table without rows", "<table></table>", std::nullopt},
      {"rows without cells", "<table><tr></tr><tbody><tr></table>",
       std::nullopt},
      {"two cells", "<table><tr><td>a</td><td>b</td></tr></table>",
       Utf8Rows{{"a", "b"}}},
      {"end tags left out", "<table><tr><td>a<td>b<tr><td>c<td>d",
       Utf8Rows{{"a", "b"}, {"c", "d"}}},
      {"cells before any row", "<table><td>a<td>b</table>",
       Utf8Rows{{"a", "b"}}},
      {"row groups and header cells",
       "<table><thead><tr><th>L<th>V</thead><tbody><tr><td>a<td>1</tbody>"
       "<tfoot><tr><td>z<td>9</tfoot></table>",
       Utf8Rows{{"L", "V"}, {"a", "1"}, {"z", "9"}}},
      {"a row group ends an open row", "<table><td>a<tbody><td>b</table>",
       Utf8Rows{{"a"}, {"b"}}},
      {"rows without cells kept",
       "<table><tr></tr><tr><td>a</td></tr><tr></table>",
       Utf8Rows{{}, {"a"}, {}}},
      {"empty cells kept", "<table><tr><td></td><td> </td></tr></table>",
       Utf8Rows{{"", ""}}},
      {"only the first table",
       "<table><tr><td>a</table><table><tr><td>b</table>", Utf8Rows{{"a"}}},
      {"a table outside any cell ends the first",
       "<table><tr><td>a</td></tr><table><tr><td>b", Utf8Rows{{"a"}}},
      {"caption and stray text belong to no cell",
       "<table><caption>Title</caption>x<tr>y<td>a</td>z</tr></table>",
       Utf8Rows{{"a"}}},
      {"colgroup", "<table><colgroup span=2></colgroup><tr><td>a</table>",
       Utf8Rows{{"a"}}},
      {"stray end tags", "<table></td></tr><tr><td>a</p></td></td><td>b",
       Utf8Rows{{"a", "b"}}},
      {"a row group's end tag ends the row", "<table><tr><td>a</tbody><td>b",
       Utf8Rows{{"a"}, {"b"}}},
      {"spans add no cells",
       "<table><tr><td rowspan=2>a<td colspan=3>b<td>c<tr><td>d",
       Utf8Rows{{"a", "b", "c"}, {"d"}}},
      {"nested table is text of its cell",
       "<table><tr><td>a<table><tr><td>b<td>c<tr><td>d</table>e</td>"
       "<td>f</td></tr></table>",
       Utf8Rows{{"a b c d e", "f"}}},
      {"deeper nesting",
       "<table><tr><td><table><tr><td><table><tr><td>x</table></table>"
       "<td>y</table>",
       Utf8Rows{{"x", "y"}}},
      {"nested table never closed", "<table><tr><td><table><tr><td>x</td><td>y",
       Utf8Rows{{"x y"}}},
      {"text after the table", "<table><td>a</table><td>b", Utf8Rows{{"a"}}},
  };
  for (const ReadCase& c : cases) ExpectRead(c);
}

TEST(ReadHtmlTable, ReadsMarkupAsABrowserDoes) {
  const ReadCase cases[] = {
      {"tags in any case", "<TABLE><Tr><TD>a</Td><tD>b</TABLE>",
       Utf8Rows{{"a", "b"}}},
      {"quoted attribute values with > and quotes",
       "<table title=\"a>b\" data-x='<td>c'><tr class=\"x\"><td "
       "style=\"font-family: &quot;A&gt;&quot;\">d</td></tr></table>",
       Utf8Rows{{"d"}}},
      {"unquoted attributes and odd names",
       "<table border=1 =x \"y\"=z><tr><td a=b/c>d<td/>e</table>",
       Utf8Rows{{"d", "e"}}},
      {"comments anywhere",
       "<table><!-- <td>no --><tr><td>a<!-- x --->b<!---->c<!-->d</table>",
       Utf8Rows{{"abcd"}}},
      {"comment never closed", "<table><tr><td>a<!-- <td>b", Utf8Rows{{"a"}}},
      {"doctype and processing instruction",
       "<!DOCTYPE html><?xml x?><table><tr><td>a</table>", Utf8Rows{{"a"}}},
      {"head of a full page",
       "<html><head><meta charset=\"shift_jis\"><title>t<td>x</title>"
       "<style>td>p{}</style><script>if(a<b)'</td>'</script></head><body>"
       "<table><tr><td>a</table></body></html>",
       Utf8Rows{{"a"}}},
      {"script inside a cell",
       "<table><tr><td>a<script>'</td><td>'</SCRIPT >b</table>",
       Utf8Rows{{"ab"}}},
      {"script end tag needs its name whole",
       "<table><tr><td>a<script></scripts></script>b</table>",
       Utf8Rows{{"ab"}}},
      {"lone < is text", "<table><tr><td>a < b <3 <</table>",
       Utf8Rows{{"a < b <3 <"}}},
      {"</> is ignored and </ 1> is skipped",
       "<table><tr><td>a</>b</ 1>c</table>", Utf8Rows{{"abc"}}},
      {"tag cut off at the end", "<table><tr><td>a<b c=\"d", Utf8Rows{{"a"}}},
      {"tag name cut off at the end", "<table><tr><td>a</t", Utf8Rows{{"a"}}},
      {"byte order mark", "\xEF\xBB\xBF<table><td>a", Utf8Rows{{"a"}}},
      {"CRLF inside markup",
       "<table\r\nborder=1>\r\n<tr\r\n>\r\n<td\r\n>a\r\nb</td\r\n></table>",
       Utf8Rows{{"a b"}}},
  };
  for (const ReadCase& c : cases) ExpectRead(c);
}

TEST(ReadHtmlTable, GivesEachCellTheTextABrowserShowsOnOneLine) {
  const auto cell = [](const std::string& markup) {
    return "<table><tr><td>" + markup + "</td></tr></table>";
  };
  const ReadCase cases[] = {
      {"blanks collapse and are trimmed", cell(" \t New \r\n\n York\f "),
       Utf8Rows{{"New York"}}},
      {"no-break spaces collapse too",
       cell("&nbsp;New\xC2\xA0&nbsp; York&#160;"), Utf8Rows{{"New York"}}},
      {"a cell of no-break spaces is empty", cell("&nbsp; \xC2\xA0"),
       Utf8Rows{{""}}},
      {"ideographic space is text", cell("東京　都"), Utf8Rows{{"東京　都"}}},
      {"line break keeps words apart", cell("a<br>b<BR/>c<br>"),
       Utf8Rows{{"a b c"}}},
      {"blocks keep words apart", cell("<p>a</p><p>b</p><div>c</div>d"),
       Utf8Rows{{"a b c d"}}},
      {"inline tags join", cell("1<sup>2</sup><b>3</b><span> 4</span>"),
       Utf8Rows{{"123 4"}}},
      {"named references", cell("&amp;&lt;&gt;&quot;&apos;&AMP;&LT;&GT;&QUOT;"),
       Utf8Rows{{"&<>\"'&<>\""}}},
      {"references for numbers and units",
       cell("&yen;&minus;&times;&divide;&plusmn;&deg;"), Utf8Rows{{"\\−×÷±°"}}},
      {"unknown or unterminated names stay",
       cell("&copy; &amp &Amp; &nbspx; & ; &"),
       Utf8Rows{{"&copy; &amp &Amp; &nbspx; & ; &"}}},
      {"numeric references", cell("&#26481;&#x4EAC;&#X4eac;&#65"),
       Utf8Rows{{"東京京A"}}},
      {"numeric reference of a space", cell("a&#32;&#x20;b&#10;"),
       Utf8Rows{{"a b"}}},
      {"numeric references naming no character",
       cell("&#0;&#xD800;&#x110000;&#99999999999999999999;"),
       Utf8Rows{{"????"}}},
      {"&# without digits stays", cell("&#;&#x;&#a"), Utf8Rows{{"&#;&#x;&#a"}}},
      {"references in an entity's text are not read twice", cell("&amp;lt;"),
       Utf8Rows{{"&lt;"}}},
      {"no form in code page 932", cell("a€bé😀"), Utf8Rows{{"a?b??"}}},
      {"bytes that are not UTF-8", cell("a\x93\x8C\xFF"), Utf8Rows{{"a???"}}},
      {"a NUL byte", cell("a\0b"s), Utf8Rows{{"a?b"}}},
      {"continuation byte A0 is no space", cell("冠 加"),  // E5 86 A0
       Utf8Rows{{"冠 加"}}},
  };
  for (const ReadCase& c : cases) ExpectRead(c);
}

// A long cell's text is converted a piece at a time; wherever a piece ends,
// in a character or among bytes that are no UTF-8, the text comes out as
// one conversion of it would give.
TEST(ReadHtmlTable, ALongCellConvertsAsAWhole) {
  // Two sequences cut short, "\xE3\x81" and "\xFF\x80".
  const std::string mixed =
      "あ\xE3\x81"
      "bい\xFF\x80"
      "c";
  const std::string converted = "\x82\xA0??b\x82\xA2??c";
  for (std::size_t shift = 0; shift < 8; ++shift) {
    std::string text(std::size_t{64} * 1024 - shift, 'a');
    std::string expected = text;
    for (int i = 0; i < 3; ++i) {
      text += mixed;
      expected += converted;
    }
    const std::optional<TableRows> rows = ReadHtmlTable("<table><td>" + text);
    ASSERT_TRUE(rows.has_value());
    EXPECT_TRUE(rows->Cells() == Utf8Rows{{expected}}) << "shift " << shift;
  }
}

// No nesting is too deep and no input too odd: the reader counts tables
// instead of recursing, and every step moves forward.
TEST(ReadHtmlTable, SurvivesDeepNestingAndMarkupCutAnywhere) {
  std::string nested = "<table><tr><td>a";
  for (int i = 0; i < 200000; ++i) nested += "<table><tr><td><b>";
  nested += "z";
  EXPECT_EQ(ReadHtmlTable(nested), InCp932({{"a z"}}));

  const std::string page = Capture("calc_copy.html");
  for (std::size_t length = 0; length <= page.size(); ++length) {
    ReadHtmlTable(page.substr(0, length));
  }
}

}  // namespace
}  // namespace quillmark
