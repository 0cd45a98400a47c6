// SoftExtended against the x87 unit, bit for bit, on operands drawn to reach
// every regime: random bit patterns of doubles and of extended numbers,
// denormals, numbers near the overflow and underflow thresholds, products of
// doubles, integers near 2^53 and 2^64, and pairs whose exact sum, product
// or quotient lies on a tie.
#include "chart/soft_extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "chart/x87_bits.h"

namespace quillmark {
namespace {

constexpr int kBias = 16383;
constexpr int kLargestExponent = 32766;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr int kDraws = 400'000;

// A canonical encoding: a denormal's integer bit clear, a normal number's
// set.
long double FromParts(bool negative, int exponent, std::uint64_t significand) {
  significand =
      exponent == 0 ? significand & ~kIntegerBit : significand | kIntegerBit;
  return HardwareOf(
      {static_cast<std::uint16_t>((negative ? 0x8000 : 0) | exponent),
       significand});
}

int BiasedExponent(long double x) {
  return BitsOf(x).sign_and_exponent & 0x7fff;
}

class Numbers {
 public:
  explicit Numbers(std::uint64_t seed) : random_(seed) {}

  std::uint64_t Bits() { return random_(); }
  bool Coin() { return (random_() & 1) != 0; }
  int Between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
  }

  double AnyDouble() {
    for (;;) {
      const auto x = std::bit_cast<double>(Bits());
      if (std::isfinite(x)) return x;
    }
  }

  // Doubles at the ends of the range: subnormals, the smallest normals, the
  // largest.
  double EdgeDouble() {
    static constexpr int kExponents[] = {0, 0, 1, 2, 0x7fd, 0x7fe};
    const std::uint64_t exponent =
        kExponents[Between(0, std::size(kExponents) - 1)];
    const std::uint64_t fraction = Bits() >> Between(12, 63);
    return std::bit_cast<double>((Coin() ? std::uint64_t{1} << 63 : 0) |
                                 exponent << 52 | fraction);
  }

  // A finite number of a kind drawn at random.
  long double Any() {
    switch (Between(0, 10)) {
      case 0:
        return AnyDouble();
      case 1:
        return FromParts(Coin(), Between(0, kLargestExponent), Bits());
      case 2:  // denormals and the smallest normal numbers
        return FromParts(Coin(), Between(0, 70), Bits());
      case 3:  // next to overflow
        return FromParts(
            Coin(), Between(kLargestExponent - 70, kLargestExponent), Bits());
      case 4:
        return static_cast<long double>(AnyDouble()) * AnyDouble();
      case 5:
        return Special();
      case 6:
        return NearPowerOfTwo();
      case 7:  // few significant bits, anywhere
        return std::ldexp(static_cast<long double>(Between(1, 4095)),
                          Between(-16460, 16370));
      case 8:
        return EdgeDouble();
      case 9:  // few significant bits, in extended layout
        return FromParts(Coin(), Between(0, kLargestExponent),
                         Bits() << Between(40, 63));
      default:
        return HalfwayPattern(Between(0, kLargestExponent));
    }
  }

  // A second operand for x: unrelated; of the same size; one that puts the
  // exact sum or product on a tie; one that nearly cancels; a power of two
  // or a factor that takes the result next to the underflow or overflow
  // threshold.
  long double PartnerOf(long double x) {
    if (x == 0 || !std::isfinite(x)) return Any();
    const int exponent = std::ilogb(x);
    switch (Between(0, 9)) {
      case 0:
        return Any();
      case 1:
        return FromParts(Coin(), BiasedExponent(x), Bits());
      case 2: {  // an odd number of half units in x's last place
        const long double half_ulp = std::ldexp(1.0L, exponent - 64);
        return (Coin() ? 1 : -1) * (2 * Between(0, 3) + 1) * half_ulp;
      }
      case 3: {  // -x, its lowest bits changed
        X87Bits bits = BitsOf(-x);
        bits.significand ^= Bits() >> Between(32, 63);
        return FromParts(bits.sign_and_exponent >> 15,
                         bits.sign_and_exponent & 0x7fff, bits.significand);
      }
      case 4:  // 1 + 2^-k: with a HalfwayPattern x the product is a tie
        return std::ldexp(1 + std::ldexp(1.0L, -Between(1, 63)),
                          Between(-3, 3));
      case 5:
        return std::ldexp(Coin() ? 1.0L : -1.0L, Between(-16445, 16383));
      case 6:
        return x;
      case 7:  // x × y or x / y next to 2^-16382 or 2^16384
      case 8: {
        const int target =
            Coin() ? Between(-16450, -16370) : Between(16370, 16384);
        const int power =
            Between(0, 1) == 0 ? target - exponent : exponent - target;
        const int clamped = std::max(-16440, std::min(16383, power));
        return std::ldexp(
            static_cast<long double>(Between(1, 1 << 20)) / (1 << 20), clamped);
      }
      default:
        return HalfwayPattern(BiasedExponent(x));
    }
  }

  // Just below, on or just above a whole number or a half, near 2^53,
  // 2^63 and 2^64.
  long double NearPowerOfTwo() {
    static constexpr int kPowers[] = {0, 1, 52, 53, 62, 63, 64, 65};
    const long double base =
        std::ldexp(1.0L, kPowers[Between(0, std::size(kPowers) - 1)]);
    const long double offset = Between(-6, 6) * 0.5L;
    return (Coin() ? 1 : -1) * (base + offset);
  }

  // A significand whose lowest k bits are 1 followed by zeros.
  long double HalfwayPattern(int biased_exponent) {
    const int k = Between(1, 63);
    const std::uint64_t low = std::uint64_t{1} << (k - 1);
    const std::uint64_t significand = (Bits() & ~(2 * low - 1)) | low;
    return FromParts(Coin(), biased_exponent, significand);
  }

  long double Special() {
    static const long double kSpecial[] = {
        0.0L,
        -0.0L,
        1.0L,
        0.5L,
        2.0L,
        DBL_MAX,
        DBL_MIN,
        DBL_TRUE_MIN,
        LDBL_MAX,
        LDBL_MIN,
        LDBL_TRUE_MIN,
        std::nextafter(1.0L, 0.0L),
        std::nextafter(LDBL_MIN, 0.0L),
        0x1p53L,
        0x1p63L,
        0x1p64L,
        0x1p1024L,
        0x1p-1075L,
    };
    const long double x = kSpecial[Between(0, std::size(kSpecial) - 1)];
    return Coin() ? -x : x;
  }

 private:
  std::mt19937_64 random_;
};

std::string Describe(long double x) {
  std::ostringstream text;
  text << BitsOf(x);
  return text.str();
}

bool Same(X87Bits a, X87Bits b) { return a == b; }
bool Same(bool a, bool b) { return a == b; }
bool Same(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Collects the differences of one test, with the first few spelled out. The
// description of the case is built only for a difference.
class Differences {
 public:
  template <class Result, class Description>
  void Check(Result hardware, Result soft, Description describe) {
    if (Same(hardware, soft)) return;
    if (++count_ > 10) return;
    std::ostringstream text;
    text << std::boolalpha << std::hexfloat << describe() << ": x87 "
         << hardware << ", soft " << soft << "\n";
    examples_ += text.str();
  }
  void CheckBinary(const char* op, long double a, long double b,
                   long double hardware, SoftExtended soft) {
    Check(BitsOf(hardware), BitsOf(soft),
          [&] { return Describe(a) + " " + op + " " + Describe(b); });
  }
  long long Count() const { return count_; }
  const std::string& Examples() const { return examples_; }

 private:
  long long count_ = 0;
  std::string examples_;
};

TEST(SoftExtended, ArithmeticGivesTheBitsOfTheX87Unit) {
  Numbers numbers(20240601);
  Differences differences;
  for (int i = 0; i < kDraws; ++i) {
    const long double a = numbers.Any();
    const long double b = numbers.PartnerOf(a);
    const SoftExtended soft_a = SoftOf(a);
    const SoftExtended soft_b = SoftOf(b);
    differences.CheckBinary("+", a, b, a + b, soft_a + soft_b);
    differences.CheckBinary("-", a, b, a - b, soft_a - soft_b);
    differences.CheckBinary("*", a, b, a * b, soft_a * soft_b);
    if (b != 0) differences.CheckBinary("/", a, b, a / b, soft_a / soft_b);
    if (a != 0) differences.CheckBinary("/", b, a, b / a, soft_b / soft_a);
    differences.Check(BitsOf(-a), BitsOf(-soft_a),
                      [&] { return "-" + Describe(a); });
  }
  EXPECT_EQ(differences.Count(), 0) << differences.Examples();
}

TEST(SoftExtended, ComparisonsAgreeWithTheX87Unit) {
  Numbers numbers(7);
  Differences differences;
  const long double kInfinity = std::numeric_limits<long double>::infinity();
  for (int i = 0; i < kDraws; ++i) {
    long double a = numbers.Any();
    long double b = numbers.Between(0, 3) == 0 ? a : numbers.PartnerOf(a);
    if (numbers.Between(0, 20) == 0)
      a = numbers.Coin() ? kInfinity : -kInfinity;
    if (numbers.Between(0, 20) == 0)
      b = numbers.Coin() ? kInfinity : -kInfinity;
    if (numbers.Between(0, 10) == 0) b = numbers.Coin() ? 0.5 : 1;
    const SoftExtended soft_a = SoftOf(a);
    const SoftExtended soft_b = SoftOf(b);
    const auto pair = [&] { return Describe(a) + " against " + Describe(b); };
    differences.Check(a < b, soft_a < soft_b, [&] { return pair() + " <"; });
    differences.Check(a <= b, soft_a <= soft_b, [&] { return pair() + " <="; });
    differences.Check(a == b, soft_a == soft_b, [&] { return pair() + " =="; });
    differences.Check(a != b, soft_a != soft_b, [&] { return pair() + " !="; });
    differences.Check(a > b, soft_a > soft_b, [&] { return pair() + " >"; });
    differences.Check(a >= b, soft_a >= soft_b, [&] { return pair() + " >="; });
    differences.Check(a > 0.5, soft_a > 0.5,
                      [&] { return Describe(a) + " > 0.5"; });
    differences.Check(a >= 1, soft_a >= 1,
                      [&] { return Describe(a) + " >= 1"; });
    differences.Check(static_cast<bool>(std::isinf(a)), soft_a.IsInf(),
                      [&] { return Describe(a) + " is infinite"; });
  }
  EXPECT_EQ(differences.Count(), 0) << differences.Examples();
}

// Numbers whose rounding to double is decided in the last bits: around the
// double's last place from its largest numbers down through its subnormals.
long double NearADoublesLastPlace(Numbers& numbers) {
  const int exponent = numbers.Coin()
                           ? kBias + numbers.Between(-1022 - 60, -1022 + 2)
                           : kBias + numbers.Between(1020, 1024);
  return numbers.HalfwayPattern(exponent);
}

TEST(SoftExtended, ConversionsGiveTheBitsOfTheX87Unit) {
  Numbers numbers(99);
  Differences differences;
  const long double kInfinity = std::numeric_limits<long double>::infinity();
  for (int i = 0; i < kDraws; ++i) {
    long double x =
        numbers.Coin() ? numbers.Any() : NearADoublesLastPlace(numbers);
    if (numbers.Between(0, 50) == 0)
      x = numbers.Coin() ? kInfinity : -kInfinity;
    differences.Check(static_cast<double>(x), static_cast<double>(SoftOf(x)),
                      [&] { return "double(" + Describe(x) + ")"; });

    const double d =
        numbers.Coin() ? numbers.AnyDouble() : numbers.EdgeDouble();
    differences.Check(BitsOf(static_cast<long double>(d)),
                      BitsOf(SoftExtended(d)), [&] {
                        std::ostringstream text;
                        text << "from " << std::hexfloat << d;
                        return text.str();
                      });

    // Any 64 bits, or a power of two from 2^52 up, give or take a few, as
    // signed numbers of both signs.
    const std::uint64_t bits = numbers.Bits() >> numbers.Between(0, 63);
    const std::uint64_t near_edge =
        (std::uint64_t{1} << numbers.Between(52, 63)) + numbers.Between(-3, 3);
    for (const std::uint64_t pattern :
         {bits, 0 - bits, near_edge, 0 - near_edge, std::uint64_t{1} << 63}) {
      const auto n = static_cast<std::int64_t>(pattern);
      differences.Check(BitsOf(static_cast<long double>(n)),
                        BitsOf(SoftExtended(n)),
                        [&] { return "from " + std::to_string(n); });
    }
    const std::uint64_t unsigned_near_top =
        std::numeric_limits<std::uint64_t>::max() - numbers.Between(0, 2048);
    for (const std::uint64_t n : {bits, unsigned_near_top}) {
      differences.Check(BitsOf(static_cast<long double>(n)),
                        BitsOf(SoftExtended(n)),
                        [&] { return "from " + std::to_string(n); });
    }
  }
  for (const double x : {std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()}) {
    differences.Check(BitsOf(static_cast<long double>(x)),
                      BitsOf(SoftExtended(x)),
                      [] { return std::string("from an infinity"); });
  }
  EXPECT_EQ(differences.Count(), 0) << differences.Examples();
}

TEST(SoftExtended, NearestWholeIsFrndint) {
  Numbers numbers(5);
  Differences differences;
  for (int i = 0; i < kDraws; ++i) {
    long double x = numbers.Any();
    switch (numbers.Between(0, 3)) {
      case 0:  // whole numbers, halves and quarters
        x = numbers.Between(-4000, 4000) * 0.25L;
        break;
      case 1:  // a fraction next to a whole number, up to 2^64
        x = std::ldexp(static_cast<long double>(numbers.Bits() | 1),
                       -numbers.Between(0, 70));
        break;
      default:
        break;
    }
    differences.Check(BitsOf(std::rint(x)), BitsOf(NearestWhole(SoftOf(x))),
                      [&] { return "rint(" + Describe(x) + ")"; });
  }
  for (const long double x : {std::numeric_limits<long double>::infinity(),
                              -std::numeric_limits<long double>::infinity()}) {
    differences.Check(BitsOf(std::rint(x)), BitsOf(NearestWhole(SoftOf(x))),
                      [&] { return "rint(" + Describe(x) + ")"; });
  }
  EXPECT_EQ(differences.Count(), 0) << differences.Examples();
}

// The rules in a few cases, written out: a failure names the rule.
struct Case {
  const char* name;
  SoftExtended result;
  long double expected;
};

class SoftExtendedRounds : public testing::TestWithParam<Case> {};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

TEST_P(SoftExtendedRounds, AsWrittenOut) {
  EXPECT_EQ(BitsOf(GetParam().result), BitsOf(GetParam().expected));
}

const SoftExtended kOne = 1;
const SoftExtended kSmallest = SoftExtended::FromBits(0, 1);  // 2^-16445
const SoftExtended kLargest =
    SoftExtended::FromBits(0x7ffe, ~std::uint64_t{0});  // just below 2^16384

INSTANTIATE_TEST_SUITE_P(
    Table, SoftExtendedRounds,
    testing::Values(
        Case{"HalfwayTiesToEvenDown", kOne + SoftExtended(0x1p-64), 1.0L},
        Case{"HalfwayTiesToEvenUp", kOne + SoftExtended(0x1p-64) * 3,
             1.0L + 0x1p-62L},
        Case{"JustAboveHalfwayRoundsUp",
             kOne + (SoftExtended(0x1p-64) + SoftExtended(0x1p-120)),
             1.0L + 0x1p-63L},
        Case{"SmallestDenormalHalvedIsZero", kSmallest / 2, 0.0L},
        Case{"NegativeUnderflowKeepsItsSign", -kSmallest / 2, -0.0L},
        Case{"ThreeQuartersOfTheSmallestIsTheSmallest",
             kSmallest* SoftExtended(0.75), 0x1p-16445L},
        Case{"DenormalsAddExactly", kSmallest + kSmallest, 0x1p-16444L},
        Case{"OverflowIsInfinity", kLargest * 2,
             std::numeric_limits<long double>::infinity()},
        Case{"LargestSurvivesAQuarterUlp",
             kLargest + SoftExtended::FromBits(0x7ffe - 65, kIntegerBit),
             LDBL_MAX},
        Case{"ExactCancellationIsPositiveZero", kOne - kOne, 0.0L},
        Case{"OneThird", kOne / 3, 1.0L / 3},
        Case{"NearestWholeTiesToEven", NearestWhole(SoftExtended(2.5)), 2.0L},
        Case{"NearestWholeKeepsTheSignOfZero", NearestWhole(SoftExtended(-0.5)),
             -0.0L},
        Case{"NearestWholeOfAHalfAndABit",
             NearestWhole(SoftExtended(0.5) + SoftExtended(0x1p-60)), 1.0L}),
    CaseName);

TEST(SoftExtended, ToDoubleRoundsOnceFromExtended) {
  // 1 + 2^-53 is halfway between 1 and the next double; a little more is
  // above it.
  EXPECT_EQ(
      static_cast<double>(kOne + SoftExtended(0x1p-53) + SoftExtended(0x1p-63)),
      1 + 0x1p-52);
  EXPECT_EQ(static_cast<double>(kOne + SoftExtended(0x1p-53)), 1.0);
  // Halfway between the two smallest subnormal doubles, and a little above.
  EXPECT_EQ(static_cast<double>(SoftExtended(0x1p-1074) * 3 / 2), 0x1p-1073);
  const SoftExtended half_the_smallest = SoftExtended(0x1p-1074) / 2;
  EXPECT_EQ(static_cast<double>(half_the_smallest), 0.0);
  EXPECT_EQ(static_cast<double>(half_the_smallest + half_the_smallest / 1024),
            0x1p-1074);
  EXPECT_EQ(static_cast<double>(kLargest),
            std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace quillmark
