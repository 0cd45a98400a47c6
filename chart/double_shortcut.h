// Plain double arithmetic that settles one of the renderer's extended steps
// where it provably gives the same result, and says so by returning a
// value. Where it might not, it returns nothing and the caller runs the
// extended step (chart/arithmetic.h). Private to chart/.
//
// Why it holds. Let a and b be finite doubles, x = a × b exactly, p = a × b
// rounded once to double, X = x rounded to extended (Product) and D = X
// rounded to double (RoundedToDouble). Let p⁻ and p⁺ be the doubles just
// below and just above p.
//
// (1) p⁻ < X < p⁺, and D is p⁻, p or p⁺.
//     x rounds to p, so x lies between the midpoints m⁻ = (p⁻ + p) / 2 and
//     m⁺ = (p + p⁺) / 2, ends included. A midpoint has at most 54
//     significant bits, which extended holds exactly; and the extended
//     product of two doubles never overflows or underflows (|x| lies
//     between 2^-2148 and 2^2048), so X is x rounded once. Rounding is
//     monotonic, so m⁻ <= X <= m⁺; and m⁻ rounds to double as p⁻ or p, m⁺
//     as p or p⁺.
// (2) For a double t other than p: X > t exactly when p > t.
//     By (1), t <= p⁻ < X or X < p⁺ <= t. (An infinite p means |x| is past
//     every finite double, so it holds for that p too.) This settles X > 0.5
//     unless p is 0.5, X < 1, and ⌊X⌋ = ⌊p⌋ when p is not whole (t = ⌊p⌋
//     and ⌊p⌋ + 1, both doubles below kLimit).
// (3) When p⁻ > ⌊p⌋ and p⁺ < ⌊p⌋ + 1, no whole number lies in [p⁻, p⁺],
//     and every number in that range, X and D among them, has the floor
//     f = ⌊p⌋ and the ceiling f + 1.
// (4) Below kLimit, whole numbers, their differences and those plus one are
//     exact in double as in extended: the counts made of (3)'s floors and
//     ceilings are the same in both.
// (5) ⌈((X − C) rounded to extended) rounded to double⌉ for a whole C, the
//     room left of a negative outline box. With (3)'s f, w = X − C lies
//     strictly between the whole numbers L = f − C and L + 1, and
//     w − L = X − f > p⁻ − f. Rounding w to extended moves it by at most
//     |w| × 2^-64, the result to double by at most (|L| + 1) × 2^-53, and
//     neither leaves [L, L + 1], whose ends both formats hold. So when
//     p⁻ − f >= (|L| + 1) × 2^-52 the result lies in (L, L + 1] and its
//     ceiling is L + 1. (p⁻ − f is computed exactly except for p⁻ in
//     (−1/2, 0), where it is above 1/2 either way, and with |L| < 2^33 the
//     bound is far below 1/2.)
//
// The shortcut declines every product of kLimit or more in magnitude: a bar
// that long is refused anyway, and below it (4) needs no care. Both builds
// take the shortcut. render_test, arithmetic_test and the fuzz target
// shortcut_fuzz hold it against the x87 unit's steps; scripts/differential
// holds the two builds, and so the unit's and the software steps behind it,
// against each other. Bars depend on every test here: loosening one, or
// trading a step for one that "should" give the same result, changes them.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "chart/bit_cast.h"

namespace quillmark::chart_internal::shortcut {

// Every double operation rounds its exact result once, to nearest, to 53
// bits: no x87 registers holding doubles at extended precision (which
// FLT_EVAL_METHOD 2 would mean), no other format. No step here adds to a
// product, so a fused multiply-add could not change one either.
static_assert(std::numeric_limits<double>::is_iec559 &&
                  std::numeric_limits<double>::digits == 53 &&
                  std::numeric_limits<double>::round_style ==
                      std::round_to_nearest,
              "the shortcut needs IEEE 754 doubles rounding to nearest");
static_assert(FLT_EVAL_METHOD == 0,
              "the shortcut needs each double operation rounded to double");

constexpr double kLimit = 0x1p32;

// The doubles just below and just above p. REQUIRES: p finite and not 0.
inline double DoubleBelow(double p) {
  const auto bits = BitCast<std::uint64_t>(p);
  return BitCast<double>(p > 0 ? bits - 1 : bits + 1);
}
inline double DoubleAbove(double p) {
  const auto bits = BitCast<std::uint64_t>(p);
  return BitCast<double>(p > 0 ? bits + 1 : bits - 1);
}

// ⌊y⌋ for |y| < kLimit. WebAssembly has an instruction for it; the x86-64
// baseline has none, and there the conversion to a 64-bit integer, which
// cuts toward 0 and is exact below 2^63, costs less than std::floor.
inline double FloorBelowLimit(double y) {
#if defined(__wasm__)
  return std::floor(y);
#else
  const auto cut = static_cast<double>(static_cast<std::int64_t>(y));
  return cut > y ? cut - 1 : cut;
#endif
}

// f = ⌊p⌋ when p⁻ > f, p⁺ < f + 1 and |p| < kLimit (3).
inline std::optional<double> FloorAwayFromWhole(double p) {
  if (p == 0 || !(std::fabs(p) < kLimit)) return std::nullopt;
  const double floor = FloorBelowLimit(p);
  if (!(DoubleBelow(p) > floor && DoubleAbove(p) < floor + 1)) {
    return std::nullopt;
  }
  return floor;
}

// The number of whole k >= 1 with k <= X, X the extended a × b (2).
inline std::optional<std::uint64_t> CountUpToProduct(double a, double b) {
  const double p = a * b;
  if (p < 1) return 0;
  if (!(p < kLimit)) return std::nullopt;
  const double floor = FloorBelowLimit(p);
  if (floor == p) return std::nullopt;
  return static_cast<std::uint64_t>(floor);
}

// Whether the extended a × b is above 1/2 (2).
inline std::optional<bool> ProductAboveHalf(double a, double b) {
  const double p = a * b;
  if (p == 0.5) return std::nullopt;
  return p > 0.5;
}

// ⌊D⌋ and ⌈D⌉, D the extended a × b rounded to double (3). A zero operand
// makes the product exactly 0 (of either sign), its own floor and ceiling.
inline std::optional<double> FloorOfProduct(double a, double b) {
  if (a == 0 || b == 0) return a * b;
  return FloorAwayFromWhole(a * b);
}
inline std::optional<double> CeilOfProduct(double a, double b) {
  if (a == 0 || b == 0) return a * b;
  const std::optional<double> floor = FloorAwayFromWhole(a * b);
  if (!floor) return std::nullopt;
  return *floor + 1;
}

// The number of whole k >= 1 with k < w, for a whole w of at most 2^53 in
// magnitude, which (4)'s sums are.
inline std::uint64_t CountBelowWhole(double w) {
  return w > 1 ? static_cast<std::uint64_t>(w) - 1 : 0;
}

// ⌈((X − c) rounded to extended) rounded to double⌉ for the extended
// X = a × b and a whole c with |c| <= kLimit (5).
inline std::optional<double> CeilOfProductLessWhole(double a, double b,
                                                    double c) {
  const double p = a * b;
  const std::optional<double> floor = FloorAwayFromWhole(p);
  if (!floor) return std::nullopt;
  const double low = *floor - c;
  if (DoubleBelow(p) - *floor < (std::fabs(low) + 1) * 0x1p-52) {
    return std::nullopt;
  }
  return low + 1;
}

}  // namespace quillmark::chart_internal::shortcut
