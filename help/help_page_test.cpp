#include "help/help_page.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace quillmark {
namespace {

TEST(HelpPageTest, EachFrontEndKeepsItsOwnPartsAndTheShared) {
  const struct {
    const char* name;
    std::string source;
    std::string window;
    std::string page;
  } cases[] = {
      {"within a line", "a{{window}}b{{/window}}{{page}}c{{/page}}d", "abd",
       "acd"},
      {"whole lines",
       "x\n{{window}}\ny\n{{/window}}\n{{page}}\nz\n{{/page}}\nw\n",
       "x\ny\nw\n", "x\nz\nw\n"},
      {"a directive beside text keeps the line's end",
       "x {{page}}\ny{{/page}}\n", "x \n", "x \ny\n"},
      {"no directive", "<p>a & b</p>\n", "<p>a & b</p>\n", "<p>a & b</p>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MakeHelpPage(c.source, FrontEnd::kWindow), c.window);
    EXPECT_EQ(MakeHelpPage(c.source, FrontEnd::kPage), c.page);
  }
}

// A chapter of the page alone moves the later chapters' numbers in the page
// only; an id below a heading is in that heading's chapter.
TEST(HelpPageTest, ChaptersAreNumberedInThePageMade) {
  const std::string source =
      "<h2 id=\"a\">{{chapter a}}.</h2>\n"
      "{{page}}\n<h2 id=\"p\">{{chapter p}}.</h2>\n{{/page}}\n"
      "<h2 id=\"b\">{{chapter b}}.</h2>\n"
      "<h3 id=\"c\">see {{chapter c}} and {{chapter a}}</h3>\n";
  EXPECT_EQ(MakeHelpPage(source, FrontEnd::kWindow),
            "<h2 id=\"a\">1.</h2>\n<h2 id=\"b\">2.</h2>\n"
            "<h3 id=\"c\">see 2 and 1</h3>\n");
  EXPECT_EQ(MakeHelpPage(source, FrontEnd::kPage),
            "<h2 id=\"a\">1.</h2>\n<h2 id=\"p\">2.</h2>\n"
            "<h2 id=\"b\">3.</h2>\n<h3 id=\"c\">see 3 and 1</h3>\n");
}

// Each message as the window's boxes and the page's notices show it: an
// error with its full stop, a notice as it is.
TEST(HelpPageTest, MessagesReadAsTheUserSeesThem) {
  const struct {
    const char* directive;
    const char* shown;
  } cases[] = {
      {"not-a-number 1,5", "'1,5' は浮動小数点数ではありません."},
      {"overflow", "浮動小数点数のオーバーフロー."},
      {"zero-divide", "0 による浮動小数点数除算."},
      {"invalid-operation", "不正な浮動小数点数演算命令."},
      {"paste-failure",
       "有効な表データをクリップボードにコピーしてから貼り付けてください。"},
      {"field-too-long 3",
       "3 行目の項目が長すぎます（1 項目は 10000 バイトまで）."},
      {"folder （パス）", "フォルダー （パス） は読み込めません."},
      {"unreadable （パス）", "ファイル （パス） を読み込めません."},
      {"not-a-file （パス）",
       "（パス） は普通のファイルではないため読み込めません."},
      {"file-too-large data.csv",
       "ファイル data.csv は大きすぎます（64 MiB まで）."},
      {"empty-file data.csv", "ファイル data.csv は空です."},
      {"nul-byte data.csv 3",
       "ファイル data.csv の 3 行目に NUL バイトがあります."},
      {"utf-16 data.csv",
       "ファイル data.csv は UTF-16 のため読み込めません（UTF-8 かシフト JIS "
       "で保存してください）."},
      {"one-file-at-a-time", "ファイルは 1 つずつドロップしてください."},
      {"cannot-write /home/a/quillmark.INI",
       "/home/a/quillmark.INI に書き込めません."},
      {"settings-too-large quillmark.INI",
       "ファイル quillmark.INI は大きすぎます（16 MiB まで）."},
      {"replaced 𠮷😀",
       "次の文字はシフト JIS にないため ? に置き換えました: 𠮷 😀"},
      {"not-a-number <b>&amp;",
       "'&lt;b&gt;&amp;amp;' は浮動小数点数ではありません."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.directive);
    EXPECT_EQ(
        MakeHelpPage(std::string("<td>{{message ") + c.directive + "}}</td>",
                     FrontEnd::kPage),
        std::string("<td>") + c.shown + "</td>");
  }
}

TEST(HelpPageTest, AFaultInTheSourceMakesNoPage) {
  const struct {
    const char* name;
    const char* source;
  } cases[] = {
      {"part not closed", "{{window}}a"},
      {"close without an open", "a{{/page}}"},
      {"part inside a part", "{{window}}{{page}}a{{/page}}{{/window}}"},
      {"part closed by the other's name", "{{window}}a{{/page}}"},
      {"directive not closed", "a {{chapter x"},
      {"unknown directive", "{{chapters a}}"},
      {"chapter without an id", "{{chapter}}"},
      {"chapter of no id", "<h2 id=\"a\">{{chapter b}}</h2>"},
      {"id before any chapter", "<p id=\"a\">{{chapter a}}</p><h2>"},
      {"id twice", "<h2 id=\"a\"></h2><h2 id=\"a\"></h2>"},
      {"message without a name", "{{message}}"},
      {"unknown message", "{{message nothing}}"},
      {"too many arguments", "{{message zero-divide 1}}"},
      {"too few arguments", "{{message nul-byte data.csv}}"},
      {"line not a number", "{{message field-too-long x}}"},
      {"line 0", "{{message field-too-long 0}}"},
      {"malformed UTF-8", "{{message replaced \xFF}}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(MakeHelpPage(c.source, FrontEnd::kWindow),
                 std::invalid_argument);
  }
}

}  // namespace
}  // namespace quillmark
