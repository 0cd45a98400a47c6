// The table converter against glibc's iconv, on every code in both
// directions and on random text: the table must stand in for iconv byte for
// byte, replacements included. Natively both are always built, so these run
// whichever of the two the program itself uses.
#include "text/cp932_converters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "text/utf8.h"

namespace quillmark::text_internal {
namespace {

std::string Utf8Of(char32_t code_point) {
  std::string utf8;
  AppendUtf8(code_point, utf8);
  return utf8;
}

// glibc's choices that a table built by hand would most likely get wrong,
// written out: its single bytes, the user-defined area, which code wins for
// a character that has several, the one-way forms, the tag characters
// (which iconv itself would drop), and the replacement rules around them.
TEST(Cp932Converters, BothMakeGlibcsChoicesInCodePage932ToUtf8) {
  struct Case {
    const char* name;
    std::string cp932;
    std::string utf8;
  } const cases[] = {
      {"backslash and tilde stay ASCII", "\\~", "\\~"},
      {"0x80, 0xA0 and 0xFD-0xFF are undefined", "\x80\xA0\xFD\xFE\xFF",
       "?????"},
      {"half-width katakana", "\xA1\xDF", "｡ﾟ"},
      {"0x8160 is the full-width tilde", "\x81\x60", "～"},
      {"0x815C is the horizontal bar", "\x81\x5C", "\u2015"},
      {"0x8161 is the parallel sign", "\x81\x61", "\u2225"},
      {"0x817C is the full-width hyphen-minus", "\x81\x7C", "－"},
      {"NEC row 13 and IBM both give Roman one", "\x87\x54\xFA\x4A", "ⅠⅠ"},
      {"NEC-selected IBM and IBM both give small Roman one", "\xEE\xEF\xFA\x40",
       "ⅰⅰ"},
      {"user-defined area, first and last", "\xF0\x40\xF9\xFC", "\uE000\uE757"},
      {"unassigned pair, both bytes go", "a\x85\x40z", "a?z"},
      {"lead byte before a byte that cannot be second", "\x81\x7F\x81\x0A",
       "?\x7F?\n"},
      {"lead byte at the end", "a\xFC", "a?"},
      {"undefined lead byte 0xFD takes nothing along", "\xFD\x40", "?@"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IconvCp932ToUtf8(c.cp932), c.utf8);
    EXPECT_EQ(TableCp932ToUtf8(c.cp932), c.utf8);
  }
}

TEST(Cp932Converters, BothMakeGlibcsChoicesInUtf8ToCodePage932) {
  struct Case {
    const char* name;
    char32_t code_point;
    std::string cp932;
  } const cases[] = {
      {"yen sign to backslash", 0x00A5, "\\"},
      {"overline to tilde", 0x203E, "~"},
      {"wave dash", 0x301C, "\x81\x60"},
      {"full-width tilde", 0xFF5E, "\x81\x60"},
      {"em dash", 0x2014, "\x81\x5C"},
      {"double vertical line", 0x2016, "\x81\x61"},
      {"minus sign", 0x2212, "\x81\x7C"},
      {"cent, pound and not signs", 0x00A2, "\x81\x91"},
      {"pound sign", 0x00A3, "\x81\x92"},
      {"not sign", 0x00AC, "\x81\xCA"},
      {"Roman one: NEC row 13 over IBM", 0x2160, "\x87\x54"},
      {"small Roman one: IBM over NEC-selected IBM", 0x2170, "\xFA\x40"},
      {"because: JIS over NEC row 13 and IBM", 0x2235, "\x81\xE6"},
      {"a kanji of both IBM forms", 0x7E8A, "\xFA\x5C"},
      {"private use, first of the user-defined area", 0xE000, "\xF0\x40"},
      {"private use beyond the user-defined area", 0xE758, "?"},
      {"half-width katakana", 0xFF61, "\xA1"},
      {"byte order mark has no form", 0xFEFF, "?"},
      {"tag characters", 0xE0001, "?"},
      {"last tag character", 0xE007F, "?"},
      {"after the tag characters", 0xE0080, "?"},
      {"emoji", 0x1F600, "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string utf8 = "a" + Utf8Of(c.code_point) + "b";
    EXPECT_EQ(IconvUtf8ToCp932(utf8), "a" + c.cp932 + "b");
    EXPECT_EQ(TableUtf8ToCp932(utf8), "a" + c.cp932 + "b");
  }
}

// Every byte and every pair of bytes, alone and between others, so that each
// lead byte meets every possible next byte and the end of the text.
TEST(Cp932Converters, AgreeOnEveryByteAndPairInCodePage932) {
  for (int first = 0; first < 256; ++first) {
    const std::string single(1, static_cast<char>(first));
    ASSERT_EQ(TableCp932ToUtf8(single), IconvCp932ToUtf8(single))
        << testing::PrintToString(single);
    for (int second = 0; second < 256; ++second) {
      const std::string pair{static_cast<char>(first),
                             static_cast<char>(second)};
      ASSERT_EQ(TableCp932ToUtf8(pair), IconvCp932ToUtf8(pair))
          << testing::PrintToString(pair);
      const std::string framed = "a" + pair + "\x81";
      ASSERT_EQ(TableCp932ToUtf8(framed), IconvCp932ToUtf8(framed))
          << testing::PrintToString(framed);
    }
  }
}

TEST(Cp932Converters, AgreeOnEveryScalarValueInUtf8) {
  for (char32_t code_point = 0; code_point <= 0x10FFFF; ++code_point) {
    if (code_point == 0xD800) code_point = 0xE000;
    const std::string utf8 = Utf8Of(code_point);
    ASSERT_EQ(TableUtf8ToCp932(utf8), IconvUtf8ToCp932(utf8))
        << "U+" << std::hex << std::uint32_t{code_point};
  }
}

// Each malformed form once alone and once cut short by the character after
// it: surrogates, overlong forms, codes beyond U+10FFFF, every lead byte with
// the boundary values of its continuation bytes, and each character's form
// missing its last bytes.
std::vector<std::string> MalformedUtf8() {
  std::vector<std::string> forms;
  for (char32_t surrogate = 0xD800; surrogate <= 0xDFFF; ++surrogate) {
    forms.push_back({static_cast<char>(0xE0 | (surrogate >> 12)),
                     static_cast<char>(0x80 | ((surrogate >> 6) & 0x3F)),
                     static_cast<char>(0x80 | (surrogate & 0x3F))});
  }
  const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90,
                                 0x9F, 0xA0, 0xBF, 0xC0, 0xF5, 0xFF};
  for (int lead = 0x80; lead < 256; ++lead) {
    for (const unsigned char second : edges) {
      for (const unsigned char third : edges) {
        for (const unsigned char fourth : edges) {
          forms.push_back({static_cast<char>(lead), static_cast<char>(second),
                           static_cast<char>(third),
                           static_cast<char>(fourth)});
        }
      }
    }
  }
  for (const char32_t code_point : {0x80, 0x7FF, 0x800, 0x6771, 0xFFFF, 0x10000,
                                    0x1F600, 0xE0001, 0x10FFFF}) {
    const std::string whole = Utf8Of(code_point);
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
      forms.push_back(whole.substr(0, cut));
    }
  }
  return forms;
}

TEST(Cp932Converters, AgreeOnMalformedUtf8) {
  for (const std::string& form : MalformedUtf8()) {
    for (const std::string& utf8 : {form, form + "A", form + "東"}) {
      ASSERT_EQ(TableUtf8ToCp932(utf8), IconvUtf8ToCp932(utf8))
          << testing::PrintToString(utf8);
    }
  }
}

// Texts of random length: random bytes, random well-formed UTF-8 that is
// mostly Japanese, and such UTF-8 with bytes changed, dropped or cut off.
class RandomText {
 public:
  std::string Bytes() {
    std::string text(Below(64), '\0');
    for (char& byte : text) byte = static_cast<char>(Below(256));
    return text;
  }

  std::string Utf8() {
    std::string text;
    for (std::size_t n = Below(40); n > 0; --n) AppendUtf8(Character(), text);
    return text;
  }

  std::string DamagedUtf8() {
    std::string text = Utf8();
    for (std::size_t n = Below(4); n > 0 && !text.empty(); --n) {
      const std::size_t at = Below(text.size());
      switch (Below(3)) {
        case 0:
          text[at] = static_cast<char>(Below(256));
          break;
        case 1:
          text.erase(at, 1);
          break;
        default:
          text.resize(at);
      }
    }
    return text;
  }

 private:
  std::size_t Below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_);
  }

  char32_t Between(char32_t low, char32_t high) {
    return low + static_cast<char32_t>(Below(high - low + 1));
  }

  // Mostly kana, kanji and ASCII, some symbols of the duplicated and one-way
  // kinds, some characters from anywhere.
  char32_t Character() {
    switch (Below(8)) {
      case 0:
        return Between(0x20, 0x7E);
      case 1:
        return Between(0x3000, 0x30FF);
      case 2:
      case 3:
        return Between(0x4E00, 0x9FFF);
      case 4:
        return Between(0xFF01, 0xFFEF);
      case 5:
        return Between(0x2000, 0x2FFF);
      case 6:
        return Between(0xE000, 0xF8FF);
      default: {
        const char32_t any = Between(0, 0x10FFFF - 0x800);
        return any < 0xD800 ? any : any + 0x800;
      }
    }
  }

  std::mt19937_64 engine_{932};
};

TEST(Cp932Converters, AgreeOnRandomTexts) {
  RandomText random;
  for (int i = 0; i < 20000; ++i) {
    const std::string bytes = random.Bytes();
    ASSERT_EQ(TableCp932ToUtf8(bytes), IconvCp932ToUtf8(bytes))
        << testing::PrintToString(bytes);
    ASSERT_EQ(TableUtf8ToCp932(bytes), IconvUtf8ToCp932(bytes))
        << testing::PrintToString(bytes);
    const std::string utf8 = random.Utf8();
    ASSERT_EQ(TableUtf8ToCp932(utf8), IconvUtf8ToCp932(utf8))
        << testing::PrintToString(utf8);
    const std::string cp932 = IconvUtf8ToCp932(utf8);
    ASSERT_EQ(TableCp932ToUtf8(cp932), IconvCp932ToUtf8(cp932))
        << testing::PrintToString(cp932);
    const std::string damaged = random.DamagedUtf8();
    ASSERT_EQ(TableUtf8ToCp932(damaged), IconvUtf8ToCp932(damaged))
        << testing::PrintToString(damaged);
  }
}

}  // namespace
}  // namespace quillmark::text_internal
