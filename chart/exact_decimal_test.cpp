// The exact decimal conversions against glibc, whose strtold rounds
// correctly in every rounding mode: random decimals over the whole extended
// range, inputs of thousands of digits, the exact halfway points between
// neighbouring extended numbers (also through the chart's reader); and
// ⌈log10 |x|⌉ around every power of ten a double reaches and at random.
#include "chart/exact_decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "chart/number.h"
#include "chart/x87_bits.h"
#include "text/user_error.h"

namespace quillmark {
namespace {

std::string Digits(std::mt19937_64& random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) {
    digits += static_cast<char>('0' + random() % 10);
  }
  return digits;
}

int Between(std::mt19937_64& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

long double Strtold(const std::string& digits, long long exponent) {
  return std::strtold((digits + "e" + std::to_string(exponent)).c_str(),
                      nullptr);
}

// Exponents that put a decimal of a few dozen digits anywhere: in the
// double range, over the whole extended range, and next to its ends.
long long AnyExponent(std::mt19937_64& random) {
  switch (Between(random, 0, 4)) {
    case 0:
      return Between(random, -30, 30);
    case 1:
      return Between(random, -360, 330);
    case 2:
      return Between(random, -5050, 5000);
    case 3:  // the denormals and the smallest normal numbers
      return Between(random, -4995, -4900);
    default:  // the largest numbers and overflow
      return Between(random, 4890, 4935);
  }
}

TEST(DecimalToExtended, AgreesWithStrtoldOnRandomDecimals) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 20000; ++i) {
    const std::string digits = Digits(random, Between(random, 1, 40));
    const long long exponent =
        AnyExponent(random) - static_cast<long long>(digits.size()) + 1;
    ASSERT_EQ(BitsOf(DecimalToExtended(digits, exponent)),
              BitsOf(Strtold(digits, exponent)))
        << digits << "e" << exponent;
  }
}

TEST(DecimalToExtended, AgreesWithStrtoldOnThousandsOfDigits) {
  std::mt19937_64 random(12);
  for (int i = 0; i < 24; ++i) {
    const std::string digits = Digits(random, Between(random, 1000, 12001));
    const long long exponent =
        AnyExponent(random) - static_cast<long long>(digits.size()) + 1;
    ASSERT_EQ(BitsOf(DecimalToExtended(digits, exponent)),
              BitsOf(Strtold(digits, exponent)))
        << digits.size() << " digits, e" << exponent;
  }
}

// A nonnegative decimal as digits × 10^-places.
struct Decimal {
  std::string digits;
  int places = 0;
};

// The exact decimal expansion of x, as glibc's printf writes it. REQUIRES:
// places is enough for x's last bit.
Decimal ExactDecimal(long double x, int places) {
  // Room for the 4,933 digits before the point of the largest number.
  std::string text(static_cast<std::size_t>(places) + 5000, '\0');
  const int size = std::snprintf(text.data(), text.size(), "%.*Lf", places, x);
  text.resize(static_cast<std::size_t>(size));
  std::erase(text, '.');
  return {text, places};
}

// Schoolbook sum of two decimals with the same number of places.
Decimal Sum(const Decimal& a, const Decimal& b) {
  std::string sum;
  int carry = 0;
  for (std::size_t i = 0; i < std::max(a.digits.size(), b.digits.size()); ++i) {
    const auto digit = [i](const std::string& d) {
      return i < d.size() ? d[d.size() - 1 - i] - '0' : 0;
    };
    const int total = digit(a.digits) + digit(b.digits) + carry;
    sum += static_cast<char>('0' + total % 10);
    carry = total / 10;
  }
  if (carry != 0) sum += '1';
  std::reverse(sum.begin(), sum.end());
  return {sum, a.places};
}

// x / 2 = x × 5 / 10, exactly.
Decimal Half(const Decimal& x) {
  Decimal half{"", x.places + 1};
  int carry = 0;
  for (std::size_t i = x.digits.size(); i-- > 0;) {
    const int total = (x.digits[i] - '0') * 5 + carry;
    half.digits += static_cast<char>('0' + total % 10);
    carry = total / 10;
  }
  half.digits += static_cast<char>('0' + carry);
  std::reverse(half.digits.begin(), half.digits.end());
  return half;
}

Decimal TimesTen(Decimal x) {
  x.digits += '0';
  ++x.places;
  return x;
}

// The text TextToNumber reads: the digits with the point placed.
std::string Text(const Decimal& x) {
  std::string digits = x.digits;
  if (digits.size() <= static_cast<std::size_t>(x.places)) {
    digits.insert(0, x.places - digits.size() + 1, '0');
  }
  digits.insert(digits.size() - x.places, ".");
  return digits;
}

// For a nonnegative finite x: the exact midpoint between x and the next
// extended number up, and what a correct reading gives for the midpoint
// (the neighbour with the even significand), just above it (the upper
// neighbour) and just below it (x).
struct Midpoint {
  Decimal exact;
  long double at;
  long double above;
};

Midpoint MidpointAbove(long double x) {
  const long double ulp =
      x < LDBL_MIN ? LDBL_TRUE_MIN : std::ldexp(1.0L, std::ilogb(x) - 63);
  const int places = std::max(0, -std::ilogb(ulp));
  const Decimal midpoint =
      Sum(TimesTen(ExactDecimal(x, places)), Half(ExactDecimal(ulp, places)));
  const long double next = x + ulp;  // infinity above the largest number
  return {midpoint, BitsOf(x).significand % 2 == 0 ? x : next, next};
}

void ExpectReadAs(const Decimal& decimal, long double expected) {
  const auto exponent = static_cast<long long>(-decimal.places);
  EXPECT_EQ(BitsOf(DecimalToExtended(decimal.digits, exponent)),
            BitsOf(expected))
      << decimal.digits.size() << " digits, e" << exponent;
  EXPECT_EQ(BitsOf(Strtold(decimal.digits, exponent)), BitsOf(expected))
      << "strtold disagrees";
  // The chart's reader keeps 12,000 significant digits and a sticky one.
  if (std::isinf(expected)) {
    EXPECT_THROW(TextToNumber(Text(decimal)), UserError);
  } else {
    EXPECT_EQ(BitsOf(TextToNumber(Text(decimal))), BitsOf(expected));
  }
}

// x plus or minus one unit in its last place. REQUIRES: x > 0.
Decimal OneUnitMore(Decimal x) {
  std::size_t i = x.digits.size();
  while (i > 0 && x.digits[i - 1] == '9') x.digits[--i] = '0';
  if (i == 0) {
    x.digits.insert(0, "1");
  } else {
    ++x.digits[i - 1];
  }
  return x;
}
Decimal OneUnitLess(Decimal x) {
  std::size_t i = x.digits.size() - 1;
  for (; x.digits[i] == '0'; --i) x.digits[i] = '9';
  --x.digits[i];
  return x;
}

void ExpectHalfwayRoundsToEven(long double x) {
  SCOPED_TRACE(testing::Message() << "above " << BitsOf(x));
  const Midpoint midpoint = MidpointAbove(x);
  ExpectReadAs(midpoint.exact, midpoint.at);
  ExpectReadAs(OneUnitMore(TimesTen(midpoint.exact)), midpoint.above);
  ExpectReadAs(OneUnitLess(TimesTen(midpoint.exact)), x);
  // A whole midpoint read as a whole number: one more or less is then far
  // below the places kept, and only a sticky bit tells it from the tie.
  const auto places = static_cast<std::size_t>(midpoint.exact.places);
  const std::string& digits = midpoint.exact.digits;
  if (digits.find_first_not_of('0', digits.size() - places) ==
      std::string::npos) {
    const Decimal whole{digits.substr(0, digits.size() - places), 0};
    ExpectReadAs(OneUnitMore(whole), midpoint.above);
    ExpectReadAs(OneUnitLess(whole), x);
  }
}

TEST(DecimalToExtended, HalfwayPointsRoundToEven) {
  for (const long double x :
       {0.0L, 1.0L, 1.0L + 0x1p-63L, 0.1L, 1e308L, LDBL_TRUE_MIN,
        2 * LDBL_TRUE_MIN, LDBL_MIN - LDBL_TRUE_MIN, LDBL_MIN, LDBL_MAX,
        std::nextafter(LDBL_MAX, 0.0L)}) {
    ExpectHalfwayRoundsToEven(x);
  }
  std::mt19937_64 random(13);
  for (int i = 0; i < 40; ++i) {
    const int exponent = i < 10   ? 0                              // denormals
                         : i < 15 ? Between(random, 32700, 32766)  // largest
                         : i < 30 ? Between(random, 16383 - 70, 16383 + 200)
                                  : Between(random, 1, 32766);
    const std::uint64_t significand =
        exponent == 0 ? random() >> 1 : random() | (std::uint64_t{1} << 63);
    ExpectHalfwayRoundsToEven(
        HardwareOf({static_cast<std::uint16_t>(exponent), significand}));
  }
}

// 10^m rounded down to extended, by strtold in that rounding mode: a double
// x has |x| <= 10^m exactly when |x| <= this.
class PowersOfTenRoundedDown {
 public:
  static constexpr int kLowest = -400;
  PowersOfTenRoundedDown() {
    const int mode = std::fegetround();
    std::fesetround(FE_DOWNWARD);
    for (int m = kLowest; m <= 400; ++m) {
      powers_.push_back(
          std::strtold(("1e" + std::to_string(m)).c_str(), nullptr));
    }
    std::fesetround(mode);
  }
  int CeilLog10(double x) const {
    const long double magnitude = std::fabs(static_cast<long double>(x));
    return kLowest +
           static_cast<int>(
               std::lower_bound(powers_.begin(), powers_.end(), magnitude) -
               powers_.begin());
  }

 private:
  std::vector<long double> powers_;
};

int HardwareCeilLog10(double x) {
  return static_cast<int>(
      std::ceil(std::log10(std::fabs(static_cast<long double>(x)))));
}

// Where glibc's log10l on one machine's x87 unit (an Intel one) led ⌈log10⌉
// astray: only at the double nearest to 10^m for these m, with this result.
// For 1e7, 1e14 and 1e15 (exact doubles) it gave one more than m; elsewhere
// the double lies just above 10^m and it gave m instead of m + 1. The
// unit's logarithm is not the same on every processor: an AMD EPYC is off
// at other m, and at 10^-288 its result keeps other digits, so charts drawn
// with it depended on the processor. The chart no longer takes it.
const std::map<int, int> kRecordedCeilLog10Differs = {
    {-306, -306}, {-300, -300}, {-297, -297}, {-296, -296}, {-294, -294},
    {-293, -293}, {-292, -292}, {-289, -289}, {-287, -287}, {-286, -286},
    {-284, -284}, {-282, -282}, {-281, -281}, {-270, -270}, {-264, -264},
    {-263, -263}, {-262, -262}, {-255, -255}, {-251, -251}, {-247, -247},
    {-232, -232}, {-224, -224}, {-221, -221}, {-219, -219}, {-218, -218},
    {-206, -206}, {-205, -205}, {-204, -204}, {-194, -194}, {-191, -191},
    {-190, -190}, {-187, -187}, {-183, -183}, {-180, -180}, {-179, -179},
    {-169, -169}, {-167, -167}, {-165, -165}, {-155, -155}, {-150, -150},
    {-146, -146}, {-136, -136}, {-125, -125}, {-119, -119}, {-107, -107},
    {-52, -52},   {-51, -51},   {-41, -41},   {7, 8},       {14, 15},
    {15, 16},     {80, 80},     {164, 164},   {277, 277},   {303, 303}};

TEST(CeilLog10, IsExactWithin2000UlpsOfEveryPowerOfTen) {
  const PowersOfTenRoundedDown exact;
  long long wrong = 0;
  for (int m = -330; m <= 310; ++m) {
    const double nearest =
        std::strtod(("1e" + std::to_string(m)).c_str(), nullptr);
    const auto center =
        static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(nearest));
    for (std::int64_t step = -2000; step <= 2000; ++step) {
      const std::int64_t bits = center + step;
      const auto x = std::bit_cast<double>(static_cast<std::uint64_t>(bits));
      if (bits <= 0 || !std::isfinite(x)) continue;
      const int result = CeilLog10(x);
      if (result != exact.CeilLog10(x) && ++wrong <= 10) {
        ADD_FAILURE() << std::hexfloat << x << ": " << result << ", exactly "
                      << exact.CeilLog10(x);
      }
      if (step == 0) {
        EXPECT_EQ(CeilLog10(-x), result);
      }
      // This machine's log10l may be off only where the double is nearest
      // to a power of ten.
      if (HardwareCeilLog10(x) != result) {
        EXPECT_EQ(step, 0) << std::hexfloat << x;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(CeilLog10, IsExactOnRandomDoubles) {
  const PowersOfTenRoundedDown exact;
  std::mt19937_64 random(15);
  long long wrong = 0;
  long long hardware_differs = 0;
  for (int i = 0; i < 1'000'000; ++i) {
    const auto x = std::bit_cast<double>(random());
    if (x == 0 || !std::isfinite(x)) continue;
    const int result = CeilLog10(x);
    if (result != exact.CeilLog10(x) && ++wrong <= 10) {
      ADD_FAILURE() << std::hexfloat << x << ": " << result << ", exactly "
                    << exact.CeilLog10(x);
    }
    hardware_differs += HardwareCeilLog10(x) != result ? 1 : 0;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(hardware_differs, 0);
}

// Where log10l is one off, ⌊x × 10^k⌋ / 10^k keeps the same digits with its
// k as with the exact one, for every count of digits: so TruncateDigits
// takes the exact ⌈log10⌉ and the charts that machine drew stay as they
// were.
TEST(CeilLog10, WhereLog10lIsOneOffTheKeptDigitsAreTheSame) {
  const auto truncated = [](double x, int k) {
    const long double c =
        std::strtold(("1e" + std::to_string(k)).c_str(), nullptr);
    const auto product = static_cast<double>(static_cast<long double>(x) * c);
    return static_cast<double>(std::floor(static_cast<long double>(product)) /
                               c);
  };
  for (const auto& [m, hardware] : kRecordedCeilLog10Differs) {
    const double nearest =
        std::strtod(("1e" + std::to_string(m)).c_str(), nullptr);
    for (const double x : {nearest, -nearest}) {
      for (int d = 1; d <= 17; ++d) {
        EXPECT_EQ(truncated(x, d - hardware), truncated(x, d - CeilLog10(x)))
            << "10^" << m << ", sign " << (x < 0 ? "-" : "+") << ", " << d
            << " digits";
      }
    }
  }
}

}  // namespace
}  // namespace quillmark
