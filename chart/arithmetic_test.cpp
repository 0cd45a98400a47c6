// The counts the renderer draws with, shortcut and all, held against their
// formulas computed by the x87 unit's steps alone: on products where plain
// doubles give another count (which the shortcut must leave to the steps),
// and on products drawn next to whole numbers and halves. Each count is
// also computed with the software steps behind the shortcut, as WebAssembly
// computes it. Only where long double is the x87 format.
#include "chart/arithmetic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <random>
#include <string>

#include "chart/soft_extended.h"
#include "chart/x87_counts.h"

namespace quillmark::chart_internal {
namespace {

void ExpectSameCounts(double s, double x, double y) {
  const Counts steps = StepCounts(s, x, y);
  EXPECT_EQ(DrawnCounts<long double>(s, x, y), steps)
      << std::hexfloat << "s " << s << " x " << x << " y " << y;
  EXPECT_EQ(DrawnCounts<SoftExtended>(s, x, y), steps)
      << std::hexfloat << "s " << s << " x " << x << " y " << y;
}

struct Operands {
  std::string name;
  double s;
  double x;
  double y;
};

class CountsMatchTheSteps : public testing::TestWithParam<Operands> {};

TEST_P(CountsMatchTheSteps, OnTheUnitAndInSoftware) {
  ExpectSameCounts(GetParam().s, GetParam().x, GetParam().y);
}

std::string OperandsName(const testing::TestParamInfo<Operands>& info) {
  return info.param.name;
}

// Where plain doubles mislead: each product's double p is shown with what
// the extended product X, or X rounded to double (D), is.
INSTANTIATE_TEST_SUITE_P(
    Edges, CountsMatchTheSteps,
    testing::Values(
        // p is 49, X just below it.
        Operands{"ProductRoundsUpToWhole", 0x1.13a1289a2096fp+0,
                 0x1.6c1539a1454f5p+5, 3},
        // p is 0.5, X just above it.
        Operands{"ProductRoundsToHalf", 0x1.3f573d1cb30ffp+0,
                 0x1.9a720f7401de2p-2, 0.25},
        // p is the double below 42; X lies on the midpoint between the
        // two, and D, ties to even, is 42.
        Operands{"DoubleRoundingReachesWhole", 0x1.98af272507d33p-1,
                 0x1.a4f0f0451e679p+5, 0},
        Operands{"DoubleRoundingReachesWholeBelowZero", 0x1.98af272507d33p-1,
                 -0x1.a4f0f0451e679p+5, -60},
        // s is the double just below 1.2: 20 × s is 24 as a double,
        // just below 24 in extended.
        Operands{"ScaleJustBelowOnePointTwo", 1.2, 20, -20},
        Operands{"ScaleJustBelowOnePointTwoBelowZero", 1.2, -20, -40},
        // X − ⌈s × y⌉ = 2^20 − 1 + 2^-40 rounds to the double 2^20 − 1, a
        // whole number: its ceiling is not one more.
        Operands{"RoomRoundsDownToWhole", 1, -1 + 0x1p-40, -0x1p20 - 0.5},
        Operands{"RoomJustAboveWhole", 1, -1 + 0x1p-30, -0x1p20 - 0.5},
        Operands{"ZeroValue", 1.25, 0, -3},
        Operands{"NegativeZeroValue", 1.25, -0.0, 2},
        Operands{"ZeroScale", 0, 5, -5},
        Operands{"NegativeScale", -0.75, 4, -2},
        // The double product underflows to 0, the extended one does not.
        Operands{"UnderflowingProduct", 0x1p-600, -0x1p-600, 0},
        Operands{"SubnormalProduct", 0x1p-540, 0x1.8p-540, -0x1p-540},
        Operands{"BeyondTheShortcutsLimit", 3, 0x1.5p40, -0x1p41},
        Operands{"BeyondDouble", 1e300, 1e300, -1e300},
        Operands{"WholeBelowTheLimit", 1, 0x1p32 - 0.5, -0x1p32 + 0.5},
        Operands{"LargestDouble", DBL_MAX, 1, -DBL_MAX}),
    OperandsName);

// x a few doubles away from k / s, for random scales and whole numbers k,
// so that products land on, next to and between whole numbers and halves.
double NearMultiple(std::mt19937_64& random, double s, double k) {
  double x = k / s;
  const int steps = static_cast<int>(random() % 9) - 4;
  for (int i = 0; i < std::abs(steps); ++i) {
    x = std::nextafter(x, steps > 0 ? HUGE_VAL : -HUGE_VAL);
  }
  return x;
}

TEST(Counts, MatchTheStepsNextToWholeNumbers) {
  std::mt19937_64 random(25);
  std::uniform_real_distribution<double> mantissa(1, 2);
  std::uniform_int_distribution<int> power(-12, 12);
  std::uniform_int_distribution<int> whole(-300, 300);
  int declined = 0;
  constexpr int kDraws = 300'000;
  for (int i = 0; i < kDraws; ++i) {
    const double s = std::ldexp(mantissa(random), power(random)) *
                     (random() % 8 == 0 ? -1 : 1);
    const double x = NearMultiple(random, s, whole(random) * 0.5);
    const double y = NearMultiple(random, s, whole(random));
    if (!shortcut::FloorOfProduct(s, x)) ++declined;
    const Counts steps = StepCounts(s, x, y);
    ASSERT_EQ(DrawnCounts<long double>(s, x, y), steps)
        << std::hexfloat << "s " << s << " x " << x << " y " << y;
    ASSERT_EQ(DrawnCounts<SoftExtended>(s, x, y), steps)
        << std::hexfloat << "s " << s << " x " << x << " y " << y;
  }
  // Both ways were taken, the shortcut mostly.
  EXPECT_GT(declined, kDraws / 100);
  EXPECT_LT(declined, kDraws / 2);
}

TEST(Counts, MatchTheStepsOnAnyDoubles) {
  std::mt19937_64 random(26);
  const auto any = [&random] {
    for (;;) {
      const auto x = std::bit_cast<double>(random());
      if (std::isfinite(x)) return x;
    }
  };
  for (int i = 0; i < 100'000; ++i) {
    const double s = any();
    const double x = any();
    const double y = any();
    ASSERT_EQ(DrawnCounts<long double>(s, x, y), StepCounts(s, x, y))
        << std::hexfloat << "s " << s << " x " << x << " y " << y;
  }
}

}  // namespace
}  // namespace quillmark::chart_internal
