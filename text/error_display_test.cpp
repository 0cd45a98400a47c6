#include "text/error_display.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp932.h"

namespace quillmark {
namespace {

std::string Repeat(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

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
  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"2000 characters stay whole", Repeat(kanji, 2000), Repeat(kanji, 2000)},
      {"2001 characters are cut", Repeat(kanji, 2001),
       Repeat(kanji, 1000) + "…" + Repeat(kanji, 999)},
      {"characters beyond the BMP count once", Repeat(emoji, 3000),
       Repeat(emoji, 1000) + "…" + Repeat(emoji, 999)},
      {"CR LF across the first cut",
       Repeat("a", 999) + "\r\n" + Repeat("b", 2000),
       Repeat("a", 999) + "…" + Repeat("b", 999)},
      {"CR LF across the second cut",
       Repeat("a", 2000) + "\r\n" + Repeat("b", 998),
       Repeat("a", 1000) + "…" + Repeat("b", 998)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShortenForDisplay(c.text), c.expected);
  }
}

// A message as shown: an error with its full stop, either kind cut down as
// a message box cuts it, and still code page 932. One shown whole keeps
// even the bytes code page 932 does not define.
TEST(ShownMessage, AnErrorGetsItsFullStopAndEitherIsCutDown) {
  const std::string kanji = Utf8ToCp932("字");
  const struct {
    const char* name;
    std::string message;
    std::string notice;
    std::string error;
  } cases[] = {
      {"a short message", Utf8ToCp932("除算"), Utf8ToCp932("除算"),
       Utf8ToCp932("除算.")},
      {"an undefined byte kept", "A\x80", "A\x80", "A\x80."},
      {"2000 characters", Repeat(kanji, 2000), Repeat(kanji, 2000),
       Repeat(kanji, 1000) + Utf8ToCp932("…") + Repeat(kanji, 998) + "."},
      {"2001 characters", Repeat(kanji, 2001),
       Repeat(kanji, 1000) + Utf8ToCp932("…") + Repeat(kanji, 999),
       Repeat(kanji, 1000) + Utf8ToCp932("…") + Repeat(kanji, 998) + "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShownNotice(c.message), c.notice);
    EXPECT_EQ(ShownError(c.message), c.error);
  }
}

}  // namespace
}  // namespace quillmark
