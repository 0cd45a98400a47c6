// The reading of numbers held bit for bit against the x87 unit and glibc's
// correctly rounded strtold: only where long double is the x87 format.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "chart/number.h"
#include "chart/x87_bits.h"
#include "text/cp932.h"
#include "text/user_error.h"

namespace quillmark {
namespace {

struct Accepted {
  std::string text;
  long double expected;
};

class TextToNumberAccepts : public testing::TestWithParam<Accepted> {};

// Compared bit for bit, so the sign of a zero counts.
TEST_P(TextToNumberAccepts, ReadsTheNumber) {
  EXPECT_EQ(BitsOf(TextToNumber(GetParam().text)), BitsOf(GetParam().expected))
      << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextToNumberAccepts,
    testing::Values(
        Accepted{"1.5", 1.5L}, Accepted{" 1.5 ", 1.5L},
        Accepted{"   -2.25", -2.25L}, Accepted{"+5", 5}, Accepted{"0", 0},
        Accepted{"0.", 0}, Accepted{".", 0}, Accepted{"-.", -0.0L},
        Accepted{"-0", -0.0L}, Accepted{"00012", 12}, Accepted{".5", 0.5L},
        Accepted{"5.", 5},
        // No exponent digits at all count as exponent 0.
        Accepted{"1e", 1}, Accepted{"1e+", 1}, Accepted{"1E-", 1},
        Accepted{"1E-3", 1e-3L}, Accepted{"2.5e+2", 250}, Accepted{".e5", 0},
        Accepted{"  -0012.50e+1  ", -125},
        // Correctly rounded to extended, not to double.
        Accepted{"0.1", 0.1L},
        Accepted{"0.3333333333333333333333333333", 1.0L / 3},
        // 1 + 2^-64 lies halfway between 1 and the next extended number:
        // ties go to even.
        Accepted{
            "1."
            "0000000000000000000542101086242752217003726400434970855712890625",
            1.0L},
        Accepted{
            "1."
            "00000000000000000005421010862427522170037264004349708557128906251",
            1.0L + 0x1p-63L},
        // Exponent digits are read while the exponent is below 500.
        Accepted{"1e500", 1e500L}, Accepted{"1e499", 1e499L},
        Accepted{"1e-500", 1e-500L}, Accepted{"1e4932", 1e4932L},
        Accepted{"1.18973149535723176502e4932", 1.18973149535723176502e4932L},
        // Too small for extended is 0, not a failure.
        Accepted{"1e-4999", 0}, Accepted{"-1e-4999", -0.0L},
        Accepted{"1e308", 1e308L}, Accepted{"1e400", 1e400L}));
// Short numbers take a shortcut of one exact multiplication or division;
// around its edges it must agree with glibc's correctly rounded strtold.
TEST(TextToNumber, AgreesWithStrtoldAroundTheShortcut) {
  for (const char* text :
       {"0.1", "0.7", "2.675", "9999999999999999999", "18446744073709551615",
        "9223372036854775809", "1e27", "1e28", "3e-27", "3e-28",
        "1234567890123456789e-27", "1234567890123456789e-28",
        "12345678901234567891", "0.000000000000000000000000001",
        "4.9406564584124654e-324", "1.7976931348623157e308", "123.456e-5"}) {
    EXPECT_EQ(BitsOf(TextToNumber(text)), BitsOf(std::strtold(text, nullptr)))
        << text;
  }
}

// Up to 40 digits, the point anywhere or nowhere, exponents over the whole
// extended range and often next to the shortcut's.
std::string RandomNumberText(std::mt19937_64& random) {
  const auto between = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::string text = between(0, 2) == 0 ? "-" : "";
  const int digits = between(1, 40);
  const int point = between(-1, digits);
  for (int i = 0; i < digits; ++i) {
    if (i == point) text += '.';
    text += static_cast<char>('0' + between(0, 9));
  }
  if (between(0, 3) == 0) return text;
  const int exponent = between(0, 1) == 0   ? between(-30, 30)
                       : between(0, 1) == 0 ? between(-4999, 4999)
                                            : between(-340, 340);
  return text + "e" + std::to_string(exponent);
}

TEST(TextToNumber, AgreesWithStrtoldOnRandomNumbers) {
  std::mt19937_64 random(3);
  for (int i = 0; i < 20000; ++i) {
    const std::string text = RandomNumberText(random);
    const long double expected = std::strtold(text.c_str(), nullptr);
    if (std::isinf(expected)) {
      EXPECT_THROW(TextToNumber(text), UserError) << text;
    } else {
      ASSERT_EQ(BitsOf(TextToNumber(text)), BitsOf(expected)) << text;
    }
  }
}

// Nothing is computed beyond 10^5000 (always overflow) or below 10^-5000
// (always 0); next to both cuts, and at the ends of the extended range, the
// reading agrees with strtold.
TEST(TextToNumber, AgreesWithStrtoldAtTheEndsOfItsRange) {
  for (const char* text :
       {"1e4999", "0.1e4999", "10e4999", "1e4932",
        "1.18973149535723176502e4932", "1.18973149535723176508e4932",
        "1.189731495357231765085759326628007e4932", "0.1e-4999", "0.01e-4999",
        "0.001e-4999", "0.0999e-4999", "3.6451995318824746025e-4951",
        "1.82259976594123730126e-4951", "1.8225997659412373012e-4951",
        "1.8225997659412373013e-4951", "3.3621031431120935063e-4932"}) {
    const long double expected = std::strtold(text, nullptr);
    if (std::isinf(expected)) {
      EXPECT_THROW(TextToNumber(text), UserError) << text;
    } else {
      EXPECT_EQ(BitsOf(TextToNumber(text)), BitsOf(expected)) << text;
    }
  }
}

TEST(TextToNumber, AgreesWithStrtoldBeyondTheKeptDigits) {
  std::mt19937_64 random(14);
  for (int i = 0; i < 6; ++i) {
    std::string text = "0.";
    const auto digits =
        std::uniform_int_distribution<int>(12001, 40000)(random);
    for (int d = 0; d < digits; ++d) {
      text += static_cast<char>('0' + random() % 10);
    }
    text += "e" + std::to_string(
                      std::uniform_int_distribution<int>(-4900, 4900)(random));
    EXPECT_EQ(BitsOf(TextToNumber(text)),
              BitsOf(std::strtold(text.c_str(), nullptr)))
        << digits << " digits";
  }
}

// A value cell's number is the text rounded to extended and then to double:
// strtold's, rounded to double. Short decimals take a shortcut in plain
// doubles; these straddle its edges (15 and 16 digits, 4 and 5 decimal
// places, exponents that move the point in and out of them).
std::string RandomShortDecimal(std::mt19937_64& random) {
  const auto between = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::string text(static_cast<std::size_t>(between(0, 2)), ' ');
  text += between(0, 3) == 0 ? "-" : between(0, 5) == 0 ? "+" : "";
  const int digits = between(1, 17);
  const int places = between(0, std::min(digits, 7));
  for (int i = 0; i < digits; ++i) {
    if (i == digits - places) text += '.';
    text += static_cast<char>('0' + between(0, 9));
  }
  if (between(0, 4) == 0) text += "e" + std::to_string(between(-6, 3));
  return text + std::string(static_cast<std::size_t>(between(0, 1)), ' ');
}

TEST(TextToValue, AgreesWithStrtoldRoundedToDouble) {
  std::mt19937_64 random(25);
  for (int i = 0; i < 200'000; ++i) {
    const std::string text = RandomShortDecimal(random);
    const auto expected =
        static_cast<double>(std::strtold(text.c_str(), nullptr));
    ASSERT_EQ(std::bit_cast<std::uint64_t>(TextToValue(text)),
              std::bit_cast<std::uint64_t>(expected))
        << text;
  }
}

TEST(TextToNumber, MegabyteOfDigitsIsReadCorrectly) {
  const std::string thirds = "0." + std::string(1'000'000, '3');
  EXPECT_EQ(BitsOf(TextToNumber(thirds)), BitsOf(1.0L / 3));

  // A nonzero digit far past the first 12,000 still decides a tie.
  const std::string halfway =
      "1.0000000000000000000542101086242752217003726400434970855712890625";
  EXPECT_EQ(BitsOf(TextToNumber(halfway + std::string(1'000'000, '0'))),
            BitsOf(1.0L));
  EXPECT_EQ(BitsOf(TextToNumber(halfway + std::string(1'000'000, '0') + "1")),
            BitsOf(1.0L + 0x1p-63L));

  const std::string leading_zeros = std::string(1'000'000, '0') + "7.25";
  EXPECT_EQ(BitsOf(TextToNumber(leading_zeros)), BitsOf(7.25L));
  const std::string tiny = "0." + std::string(1'000'000, '0') + "1";
  EXPECT_EQ(BitsOf(TextToNumber(tiny)), BitsOf(0.0L));
}

}  // namespace
}  // namespace quillmark
