#include "text/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace quillmark {
namespace {

TEST(IsUtf8, RefusesEveryMalformedSequence) {
  struct Case {
    const char* name;
    std::string bytes;
    bool utf8;
  } const cases[] = {
      {"empty", "", true},
      {"four bytes, U+10FFFF", "\xF4\x8F\xBF\xBF", true},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
      {"overlong slash", "\xC0\xAF", false},
      {"overlong three bytes", "\xE0\x80\xAF", false},
      {"overlong four bytes", "\xF0\x80\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"cut at the end", "A\xE6\x9D", false},
      {"lone continuation", "\x80", false},
      {"lead followed by ASCII",
       "\xC3"
       "A",
       false},
      {"code page 932 kanji", "\x93\x8C\x8B\x9E", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsUtf8(c.bytes), c.utf8);
  }
}

TEST(DecodeUtf8, ReadsTheFirstCharacterOnly) {
  struct Case {
    const char* name;
    std::string bytes;
    char32_t code_point;
    std::size_t length;
  } const cases[] = {
      {"NUL", std::string(1, '\0'), 0, 1},
      {"ASCII", "Ax", U'A', 1},
      {"two bytes, lowest", "\xC2\x80", 0x80, 2},
      {"two bytes, highest", "\xDF\xBF", 0x7FF, 2},
      {"three bytes, lowest", "\xE0\xA0\x80", 0x800, 3},
      {"kanji", "東京", 0x6771, 3},
      {"last before the surrogates", "\xED\x9F\xBF", 0xD7FF, 3},
      {"first after the surrogates", "\xEE\x80\x80", 0xE000, 3},
      {"noncharacter U+FFFF", "\xEF\xBF\xBF", 0xFFFF, 3},
      {"four bytes, lowest", "\xF0\x90\x80\x80", 0x10000, 4},
      {"emoji", "😀", 0x1F600, 4},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Utf8Char decoded = DecodeUtf8(c.bytes);
    EXPECT_EQ(decoded.code_point, c.code_point);
    EXPECT_EQ(decoded.length, c.length);
  }
}

TEST(DecodeUtf8, GivesLengthZeroForWhatIsNoCharacter) {
  struct Case {
    const char* name;
    std::string bytes;
  } const cases[] = {
      {"empty", ""},
      {"lone continuation", "\x80"},
      {"overlong two bytes", "\xC1\xBF"},
      {"overlong three bytes", "\xE0\x9F\xBF"},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF"},
      {"surrogate", "\xED\xA0\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
      {"lead byte F5", "\xF5\x80\x80\x80"},
      {"cut at the end", "\xE6\x9D"},
      {"third byte not a continuation",
       "\xE6\x9D"
       "A"},
      {"fourth byte not a continuation", "\xF0\x9F\x98\xC0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeUtf8(c.bytes).length, 0u);
  }
}

TEST(AppendUtf8, WritesTheShortestForm) {
  struct Case {
    char32_t code_point;
    std::string bytes;
  } const cases[] = {
      {0x00, std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x6771, "東"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    std::string out = "x";
    AppendUtf8(c.code_point, out);
    EXPECT_EQ(out, "x" + c.bytes) << std::hex << std::uint32_t{c.code_point};
  }
}

// Every scalar value written and read back: the two directions agree on the
// whole range, not only on the boundaries above.
TEST(AppendUtf8, EveryScalarValueDecodesBack) {
  for (char32_t code_point = 0; code_point <= 0x10FFFF; ++code_point) {
    if (code_point == 0xD800) code_point = 0xE000;
    std::string bytes;
    AppendUtf8(code_point, bytes);
    const Utf8Char decoded = DecodeUtf8(bytes);
    ASSERT_EQ(decoded.code_point, code_point);
    ASSERT_EQ(decoded.length, bytes.size());
  }
}

}  // namespace
}  // namespace quillmark
