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

TEST(PlainTextLineEnds, AreCrLfOnWindowsAndLfElsewhere) {
  const struct {
    Platform platform;
    const char* lf_text;
    const char* text;
  } cases[] = {
      {Platform::kWindows, "A|*\n\nlegend", "A|*\r\n\r\nlegend"},
      {Platform::kMacOs, "A|*\n\nlegend", "A|*\n\nlegend"},
      {Platform::kLinux, "A|*\n\nlegend", "A|*\n\nlegend"},
      {Platform::kWindows, "", ""},
      {Platform::kLinux, "no line end", "no line end"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlainTextLineEnds(c.lf_text, c.platform), c.text)
        << static_cast<int>(c.platform) << " " << c.lf_text;
  }
}

// The list as UTF-8 names, joined by " | ".
std::string FamiliesOf(Platform platform, const char* shown_in) {
  std::string joined;
  for (const std::string& family :
       ChartFontFamilies(platform, Utf8ToCp932(shown_in))) {
    joined += (joined.empty() ? "" : " | ") + Cp932ToUtf8(family);
  }
  return joined;
}

TEST(ChartFontFamilies, LeadWithTheShownFontThenThePlatformsOwn) {
  const struct {
    const char* name;
    Platform platform;
    const char* shown_in;
    const char* families;
  } cases[] = {
      {"the window's pane in IPAGothic", Platform::kLinux, "IPAGothic",
       "IPAGothic | ＭＳ ゴシック | MS Gothic | Osaka-Mono | Noto Sans Mono "
       "CJK "
       "JP"},
      {"a pane font of the user's", Platform::kLinux, "DejaVu Sans Mono",
       "DejaVu Sans Mono | IPAGothic | ＭＳ ゴシック | MS Gothic | Osaka-Mono "
       "| "
       "Noto Sans Mono CJK JP"},
      {"a listed font in other case", Platform::kLinux, "ms gothic",
       "ms gothic | IPAGothic | ＭＳ ゴシック | Osaka-Mono | Noto Sans Mono "
       "CJK "
       "JP"},
      {"the page on Windows", Platform::kWindows, "",
       "ＭＳ ゴシック | MS Gothic | Osaka-Mono | IPAGothic | Noto Sans Mono "
       "CJK "
       "JP"},
      {"the page on macOS", Platform::kMacOs, "",
       "Osaka-Mono | ＭＳ ゴシック | MS Gothic | IPAGothic | Noto Sans Mono "
       "CJK "
       "JP"},
      {"the page on Linux", Platform::kLinux, "",
       "IPAGothic | ＭＳ ゴシック | MS Gothic | Osaka-Mono | Noto Sans Mono "
       "CJK "
       "JP"},
      // Full-width letters are no ASCII letters: another name.
      {"full-width letters keep their case", Platform::kWindows,
       "ｍｓ ゴシック",
       "ｍｓ ゴシック | ＭＳ ゴシック | MS Gothic | Osaka-Mono | IPAGothic | "
       "Noto "
       "Sans Mono CJK JP"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FamiliesOf(c.platform, c.shown_in), c.families) << c.name;
  }
}

// "ゴ" is 0x83 0x53 and "ピ" 0x83 0x73: their second bytes are "S" and "s"
// in ASCII, yet the two names differ.
TEST(ChartFontFamilies, ComparesDoubleByteCharactersWhole) {
  ASSERT_EQ(Utf8ToCp932("ゴピ"), "\x83\x53\x83\x73");
  EXPECT_EQ(
      FamiliesOf(Platform::kWindows, "ＭＳ ピシック"),
      "ＭＳ ピシック | ＭＳ ゴシック | MS Gothic | Osaka-Mono | IPAGothic "
      "| Noto Sans Mono CJK JP");
}

// The HTML's opening: the style rule and the <pre>, both naming `fonts`.
std::string HtmlOpening(const std::string& fonts) {
  return "<style>pre.quillmark-chart { font-family: " + fonts +
         " }</style><pre class=\"quillmark-chart\" style=\"font-family: " +
         fonts + "; white-space: pre\">";
}

TEST(ChartHtml, IsThePreformattedChartInTheGivenFamilies) {
  const std::string open = HtmlOpening("'IPAGothic', 'MS Gothic', monospace");
  const struct {
    std::string text;
    std::string html;  // between the tags
  } cases[] = {
      {"", ""},
      {"A|  * 1\r\nB|* <2>&", "A|  * 1\r\nB|* &lt;2&gt;&amp;"},
      {"A|*\nB|*", "A|*\nB|*"},
      // "ー" is 0x81 0x5B and "ｼ" 0xBC: no byte of a double-byte character is
      // taken for markup; a lone lead byte before "<" leaves it markup all
      // the same.
      {Utf8ToCp932("ー<ｼ"), Utf8ToCp932("ー&lt;ｼ")},
      {"\x81<b>", "\x81&lt;b&gt;"},
      {"a &nbspb", "a &amp;nbspb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChartHtml(c.text, {"IPAGothic", "MS Gothic"}),
              open + c.html + "</pre>");
  }
  EXPECT_EQ(ChartHtml("x", {}), HtmlOpening("monospace") + "x</pre>");
}

// A family stands in an attribute and in a style element, which read
// references differently: what either would take for markup is a CSS escape.
TEST(ChartHtml, QuotesEachFamilyForCssInBothPlaces) {
  const struct {
    const char* name;
    std::string family;
    std::string quoted;
  } cases[] = {
      {"Japanese", Utf8ToCp932("ＭＳ ゴシック"),
       Utf8ToCp932("'ＭＳ ゴシック'")},
      {"quote and backslash", "O'Neil\\Mono", "'O\\27 Neil\\5C Mono'"},
      {"a second byte 0x5C is no backslash", Utf8ToCp932("ソ明朝"),
       Utf8ToCp932("'ソ明朝'")},
      {"markup characters", "A&B \"</style>\"",
       "'A\\26 B \\22 \\3C /style\\3E \\22 '"},
      {"line break and tab", "a\nb\tc", "'a\\A b\\9 c'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChartHtml("x", {c.family}),
              HtmlOpening(c.quoted + ", monospace") + "x</pre>")
        << c.name;
  }
}

}  // namespace
}  // namespace quillmark
