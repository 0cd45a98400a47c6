#include "text/error_display.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp932.h"

namespace quillmark {
namespace {

TEST(WithFullStop, AppendsAfterCharactersAboveThePeriod) {
  struct Case {
    std::string message;
    std::string shown;
  } cases[] = {
      {"", ""},
      {"abc", "abc."},
      {"abc1", "abc1."},
      {"done.", "done."},
      {"wow!", "wow!"},
      {"(x)", "(x)"},
      {"trailing ", "trailing "},
      {"a-", "a-"},  // "-" sorts just below "."
      {"a/", "a/."},
      {Utf8ToCp932("除算"), Utf8ToCp932("除算") + "."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithFullStop(c.message), c.shown) << c.message;
  }
}

TEST(ShortenForDisplay, KeepsCharactersAndLineBreaksWhole) {
  const std::string kanji = "字";  // three bytes in UTF-8
  const std::string emoji = "😀";   // a surrogate pair in UTF-16
  auto repeat = [](const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
  };
  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"2000 characters stay whole", repeat(kanji, 2000), repeat(kanji, 2000)},
      {"2001 characters are cut", repeat(kanji, 2001),
       repeat(kanji, 1000) + "…" + repeat(kanji, 999)},
      {"characters beyond the BMP count once", repeat(emoji, 3000),
       repeat(emoji, 1000) + "…" + repeat(emoji, 999)},
      {"CR LF across the first cut",
       repeat("a", 999) + "\r\n" + repeat("b", 2000),
       repeat("a", 999) + "…" + repeat("b", 999)},
      {"CR LF across the second cut",
       repeat("a", 2000) + "\r\n" + repeat("b", 998),
       repeat("a", 1000) + "…" + repeat("b", 998)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShortenForDisplay(c.text), c.expected);
  }
}

}  // namespace
}  // namespace quillmark
