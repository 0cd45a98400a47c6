// For the tests that hold the renderer's counts against the x87 unit: the
// five counts of chart/arithmetic.h computed by the unit's steps alone, and
// as the renderer draws them, the shortcut first and Number's steps behind
// it. Only where long double is the x87 format.
#pragma once

#include <cfloat>
#include <ostream>

#include "chart/arithmetic.h"

static_assert(LDBL_MANT_DIG == 64, "these tests need the x87 unit");

namespace quillmark::chart_internal {

// The counts for a scale s and values x and y.
struct Counts {
  Count up_to = 0;          // CountUpTo(s × x)
  bool above_half = false;  // s × x > 0.5
  Count floors = 0;         // CountBelow(⌊s × x⌋ − ⌊s × y⌋)
  Count ceilings = 0;       // CountBelow(⌈s × x⌉ − ⌈s × y⌉ + 1)
  Count room = 0;           // CountBelow(⌈s × x − ⌈s × y⌉⌉ + 1)
  friend bool operator==(const Counts&, const Counts&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << "{up to " << c.up_to << ", above half " << c.above_half
             << ", floors " << c.floors << ", ceilings " << c.ceilings
             << ", room " << c.room << "}";
}

// The formulas on the x87 unit, step by step, without the shortcut.
inline Counts StepCounts(double s, double x, double y) {
  using X87 = long double;
  const X87 room = Product<X87>(s, x) - CeilOfProduct<X87>(s, y);
  return {CountUpTo(Product<X87>(s, x)), Product<X87>(s, x) > 0.5,
          CountBelow(FloorOfProduct<X87>(s, x) - FloorOfProduct<X87>(s, y)),
          CountBelow(CeilOfProduct<X87>(s, x) - CeilOfProduct<X87>(s, y) + 1),
          CountBelow(Ceil(RoundedToDouble(room)) + 1)};
}

// The counts as the renderer draws them, with Number's steps behind the
// shortcut.
template <class Number>
Counts DrawnCounts(double s, double x, double y) {
  return {CountUpToProduct<Number>(s, x), ProductAboveHalf<Number>(s, x),
          CountBelowFloorDifference<Number>(s, x, y),
          CountBelowCeilDifference<Number>(s, x, y),
          CountBelowCeilOfRoom<Number>(s, x, y)};
}

}  // namespace quillmark::chart_internal
