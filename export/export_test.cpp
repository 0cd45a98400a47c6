#include "export/export.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp932.h"

namespace quillmark {
namespace {

TEST(ReplaceSpacePairs, TurnsEachPairIntoASpaceAndAnEntity) {
  const std::string ideographic_space = Utf8ToCp932("　");
  const struct {
    std::string text;
    std::string html;
  } cases[] = {
      {"", ""},
      {"a b", "a b"},
      {"a  b", "a &nbspb"},
      {"a   b", "a &nbsp b"},
      {"a    b", "a &nbsp &nbspb"},
      {"a     b", "a &nbsp &nbsp b"},
      {"A|  \r\nB|", "A| &nbsp\r\nB|"},
      {"a &nbsp", "a &nbsp"},  // what is written is never scanned again
      {"&<> \"'", "&<> \"'"},
      {ideographic_space + ideographic_space,
       ideographic_space + ideographic_space},
      {"\t\t", "\t\t"},
      {"a\r\n", "a\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceSpacePairs(c.text), c.html)
        << testing::PrintToString(c.text);
  }
}

// A page drops a plain space at the start of a line, so there the first space
// becomes the entity alone and the pairs are counted from the byte after it.
TEST(ReplaceSpacePairs, WritesTheFirstSpaceOfALineAsTheEntity) {
  const std::string ideographic_space = Utf8ToCp932("　");
  const struct {
    const char* name;
    std::string text;
    std::string html;
  } cases[] = {
      {"one space", " x", "&nbspx"},
      {"two spaces", "  x", "&nbsp x"},
      {"three spaces", "   x", "&nbsp &nbspx"},
      {"four spaces", "    x", "&nbsp &nbsp x"},
      {"a lone space", " ", "&nbsp"},
      {"a lone pair", "  ", "&nbsp "},
      {"after CR LF", "a\r\n  b", "a\r\n&nbsp b"},
      {"after LF", "a\n  b", "a\n&nbsp b"},
      {"each line", " a\r\n b\n c", "&nbspa\r\n&nbspb\n&nbspc"},
      {"an empty line between", " a\r\n\r\n b", "&nbspa\r\n\r\n&nbspb"},
      {"after a lone CR the line goes on", "a\r  b", "a\r &nbspb"},
      {"spaces elsewhere keep the pair rule", " |  |   |",
       "&nbsp| &nbsp| &nbsp |"},
      {"a full-width space is no space", ideographic_space + "  x",
       ideographic_space + " &nbspx"},
      {"a top edge line", " ______\r\n|______|", "&nbsp______\r\n|______|"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceSpacePairs(c.text), c.html) << c.name;
  }
}

TEST(ChartHtml, IsThePreformattedChartInAFixedPitchJapaneseFont) {
  const std::string open = Utf8ToCp932(
      "<pre style=\"font-family: 'ＭＳ ゴシック', 'MS Gothic', 'Osaka-Mono', "
      "'IPAGothic', 'Noto Sans Mono CJK JP', monospace; white-space: "
      "pre\">");
  const struct {
    std::string text;
    std::string html;  // between the tags
  } cases[] = {
      {"", ""},
      {"A|  * 1\r\nB|* <2>&", "A|  * 1\r\nB|* &lt;2&gt;&amp;"},
      // "ー" is 0x81 0x5B and "ｼ" 0xBC: no byte of a double-byte character is
      // taken for markup; a lone lead byte before "<" leaves it markup all
      // the same.
      {Utf8ToCp932("ー<ｼ"), Utf8ToCp932("ー&lt;ｼ")},
      {"\x81<b>", "\x81&lt;b&gt;"},
      {"a &nbspb", "a &amp;nbspb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChartHtml(c.text), open + c.html + "</pre>");
  }
}

}  // namespace
}  // namespace quillmark
