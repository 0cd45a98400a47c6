#include "chart/number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>

#include "chart/bit_cast.h"
#include "chart/chart.h"
#include "text/cp932.h"
#include "text/user_error.h"

namespace quillmark {
namespace {

class TextToNumberRejects : public testing::TestWithParam<std::string> {};

TEST_P(TextToNumberRejects, NamesTheWholeText) {
  const std::string text = Utf8ToCp932(GetParam());
  try {
    TextToNumber(text);
    FAIL() << GetParam() << " was read as a number";
  } catch (const UserError& error) {
    EXPECT_EQ(Cp932ToUtf8(error.what()),
              "'" + GetParam() + "' は浮動小数点数ではありません");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextToNumberRejects,
    testing::Values("", " ", "-", "+", "+-1", "--1", "1,5", "１５", "1．5",
                    "\t1", "1\t", "1 2", "1..2", "1.2.3", "e5", "E", "-e5",
                    "1ee", "1e+-2", "1e5 x", "0x10", "inf", "nan", "1_000",
                    // The fourth exponent digit after 500 is left over.
                    "1e5000", "1e-5000", "1e50000",
                    // Beyond the extended range.
                    "1e4999", "1.2e4932", "-1e4933"));
TEST(TextToNumber, MegabyteNumberBeyondRangeFails) {
  const std::string huge = "1" + std::string(1'000'000, '0');
  EXPECT_THROW(TextToNumber(huge), UserError);
}

TEST(TextToNumber, IgnoresTheProcessLocale) {
  const char* saved = std::setlocale(LC_NUMERIC, nullptr);
  const std::string restore = saved ? saved : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    GTEST_SKIP() << "no locale with a decimal comma installed";
  }
  EXPECT_EQ(static_cast<double>(TextToNumber("1.5")), 1.5);
  EXPECT_THROW(TextToNumber("1,5"), UserError);
  EXPECT_EQ(NumberToText(0.29), "0.29");
  std::setlocale(LC_NUMERIC, restore.c_str());
}

struct Formatted {
  double value;
  std::string text;
};

class NumberToTextFormats : public testing::TestWithParam<Formatted> {};

TEST_P(NumberToTextFormats, GeneralFormatWithFifteenDigits) {
  EXPECT_EQ(NumberToText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberToTextFormats,
    testing::Values(Formatted{0.29, "0.29"}, Formatted{2, "2"},
                    Formatted{12, "12"}, Formatted{100, "100"},
                    Formatted{-1.3, "-1.3"}, Formatted{0, "0"},
                    Formatted{-0.0, "0"}, Formatted{0.1 + 0.2, "0.3"},
                    Formatted{1.0 / 3, "0.333333333333333"},
                    Formatted{2.0 / 3, "0.666666666666667"},
                    Formatted{0.0001, "0.0001"}, Formatted{0.00012, "0.00012"},
                    Formatted{5e-5, "5E-5"}, Formatted{-5e-5, "-5E-5"},
                    Formatted{1.2e17, "1.2E17"}, Formatted{1e15, "1E15"},
                    Formatted{999999999999999, "999999999999999"},
                    Formatted{123456789012345678.0, "1.23456789012346E17"},
                    // Rounded to 15 digits first, so it reaches 10^15.
                    Formatted{999999999999999.9, "1E15"},
                    Formatted{0.000099999999999999999, "0.0001"},
                    Formatted{1.7976931348623157e308, "1.79769313486232E308"},
                    Formatted{5e-324, "4.94065645841247E-324"},
                    Formatted{1e-100, "1E-100"}));

struct Stored {
  std::string text;
  double expected;
};

class TextToValueStores : public testing::TestWithParam<Stored> {};

// Compared bit for bit, so the sign of a zero counts.
TEST_P(TextToValueStores, TheNumberRoundedToExtendedThenToDouble) {
  EXPECT_EQ(BitCast<std::uint64_t>(TextToValue(GetParam().text)),
            BitCast<std::uint64_t>(GetParam().expected))
      << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextToValueStores,
    testing::Values(Stored{"12.5", 12.5}, Stored{" -3.7 ", -3.7},
                    Stored{"0.1", 0.1}, Stored{"-0", -0.0}, Stored{"-.", -0.0},
                    Stored{".", 0}, Stored{"5.", 5}, Stored{"+.25", 0.25},
                    Stored{"0.0001", 0.0001},
                    Stored{"1234567890.1234", 1234567890.1234},
                    Stored{"999999999999999", 999999999999999},
                    Stored{"9999999999999999", 1e16}, Stored{"1e3", 1000},
                    Stored{"125e-4", 0.0125}, Stored{"1.5e308", 1.5e308},
                    // Rounded to extended, these land on the midpoint between
                    // two doubles, and ties go to the even one, not to the
                    // double nearest the text.
                    Stored{"4.517401", 0x1.211d19157abb8p+2},
                    Stored{"21.46155583", 0x1.5762885db20cep+4},
                    Stored{"-21.46155583", -0x1.5762885db20cep+4}));

TEST(TextToValue, NumberBeyondDoubleOverflows) {
  for (const char* text : {"1e400", "-2e308", "1.8e308"}) {
    try {
      TextToValue(text);
      FAIL() << text << " was stored";
    } catch (const UserError& error) {
      EXPECT_EQ(Cp932ToUtf8(error.what()), "浮動小数点数のオーバーフロー");
    }
  }
  EXPECT_THROW(TextToValue("1,5"), UserError);
}

struct Truncated {
  double x;
  double expected;
};

class TruncateDigitsToTwo : public testing::TestWithParam<Truncated> {};

TEST_P(TruncateDigitsToTwo, RoundsTowardNegativeInfinity) {
  EXPECT_EQ(TruncateDigits(GetParam().x, 2), GetParam().expected)
      << GetParam().x;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TruncateDigitsToTwo,
    testing::Values(Truncated{0.2985, 0.29}, Truncated{1.0 / 3.35, 0.29},
                    Truncated{3.35, 3.3}, Truncated{12.7, 12},
                    Truncated{10, 10}, Truncated{2, 2}, Truncated{-1.234, -1.3},
                    Truncated{0, 0}, Truncated{99.99, 99}, Truncated{100, 100},
                    Truncated{1234567, 1200000}, Truncated{0.000123, 0.00012},
                    // The double nearest 0.29 lies below it; 100 times it,
                    // rounded to a double, is below 29 and rounds down to 28.
                    Truncated{0.29, 0.28},
                    Truncated{1.7976931348623157e308, 1.7e308},
                    // 10^k stays in extended range for subnormal x.
                    Truncated{1.23456e-310, 1.2e-310},
                    Truncated{5e-324, 5e-324},
                    // The desktop's ⌈log10⌉ is one off at these doubles, the
                    // exact one is not; both keep the same digits.
                    Truncated{1e7, 1e7}, Truncated{1e15, 1e15},
                    Truncated{1e80, 1e80}, Truncated{-1e303, -1e303},
                    Truncated{1e-306, 1e-306}, Truncated{-1e-41, -1e-41}));

TEST(DeclinesToRender, OnlyTheThreeExactTexts) {
  for (const char* text : {"0", "0.", "."}) {
    EXPECT_TRUE(DeclinesToRender(text)) << text;
  }
  for (const char* text :
       {" 0", "0 ", "0.0", "00", "-0", "", ".0", "-.", "1"}) {
    EXPECT_FALSE(DeclinesToRender(text)) << text;
  }
}

}  // namespace
}  // namespace quillmark
