// The renderer's arithmetic: x87 extended products of doubles, their
// rounding to double where a bar needs a whole number, and the two counts
// that turn such numbers into numbers of characters.
//
// Bar lengths depend on every rounding step here, so no step may be
// "simplified" into plain double arithmetic. Extended is the x87 unit's long
// double on the desktop and the same arithmetic in software elsewhere
// (chart/extended.h). Each step is written once for either type (Number,
// Extended unless named), so that the tests and the fuzz targets can run
// the software steps beside the unit's. Private to chart/.
//
// The steps are slow, in software most of all. So the counts the renderer
// draws with (at the end of this file) first ask the double shortcut
// (chart/double_shortcut.h), which answers only where plain doubles
// provably give the same count as the steps; the steps answer the rest.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "chart/double_shortcut.h"
#include "chart/extended.h"
#include "chart/messages.h"
#include "text/user_error.h"

namespace quillmark::chart_internal {

// Where the unit computes, long double must be its format, subnormals and
// all.
static_assert(!kHardwareExtended ||
                  (std::numeric_limits<long double>::digits == 64 &&
                   std::numeric_limits<long double>::min_exponent == -16381 &&
                   std::numeric_limits<long double>::max_exponent == 16384 &&
                   std::numeric_limits<long double>::has_denorm ==
                       std::denorm_present),
              "the chart needs x87 extended precision (64-bit significand)");
static_assert(std::numeric_limits<double>::is_iec559,
              "doubles must be IEEE 754 so that an overflow gives infinity");

// A number of characters. Counts saturate at kHugeCount, far beyond any line
// that may be drawn, so that an astronomic bar is "huge", never undefined.
// Every whole number up to it is exact as a double.
using Count = std::uint64_t;
constexpr Count kHugeCount = Count{1} << 53;

// ⌊x⌋ and ⌈x⌉ from rounding to the nearest whole number, which the x87 unit
// does in its current mode; std::floor and std::ceil would switch the
// rounding mode for every call, and that stalls the unit.
template <class Number>
Number Floor(Number x) {
  const Number nearest = NearestWhole(x);
  return nearest > x ? nearest - 1 : nearest;
}
template <class Number>
Number Ceil(Number x) {
  const Number nearest = NearestWhole(x);
  return nearest < x ? nearest + 1 : nearest;
}

// A whole number from 0 to kHugeCount as a count, by way of a double (exact
// there), which converts without switching the x87 rounding mode either.
template <class Number>
Count WholeCount(Number whole) {
  return static_cast<Count>(static_cast<double>(whole));
}

// a × b formed exactly as the x87 unit forms it: in extended precision.
template <class Number = Extended>
Number Product(double a, double b) {
  return static_cast<Number>(a) * static_cast<Number>(b);
}

// An extended value rounded to double before a whole-number step. A value
// beyond double range stays extended: the counts built from it are then huge
// (or 0), never infinite or not-a-number.
template <class Number>
Number RoundedToDouble(Number x) {
  const auto rounded = static_cast<double>(x);
  return std::isinf(rounded) ? x : static_cast<Number>(rounded);
}

// An extended result stored as a double: the x87 store that refuses to
// overflow.
template <class Number>
double StoredAsDouble(Number x) {
  const auto stored = static_cast<double>(x);
  if (std::isinf(stored)) throw UserError(OverflowMessage());
  return stored;
}

// ⌊a × b⌋ and ⌈a × b⌉, the product rounded to double first.
template <class Number = Extended>
Number FloorOfProduct(double a, double b) {
  return Floor(RoundedToDouble(Product<Number>(a, b)));
}
template <class Number = Extended>
Number CeilOfProduct(double a, double b) {
  return Ceil(RoundedToDouble(Product<Number>(a, b)));
}

// The number of whole k >= 1 with k <= x (0 when x < 1, else ⌊x⌋).
template <class Number>
Count CountUpTo(Number x) {
  if (!(x >= 1)) return 0;
  if (x >= static_cast<Number>(kHugeCount)) return kHugeCount;
  return WholeCount(Floor(x));
}

// The number of whole k >= 1 with k < x (0 when x <= 1, else ⌈x⌉ - 1).
template <class Number>
Count CountBelow(Number x) {
  if (!(x > 1)) return 0;
  if (x > static_cast<Number>(kHugeCount)) return kHugeCount;
  return WholeCount(Ceil(x)) - 1;
}

// --- The counts the renderer draws with ------------------------------------
//
// Each is the formula in its comment: the shortcut's count where it gives
// one, else the steps above on Number.

// CountUpTo(a × b).
template <class Number = Extended>
Count CountUpToProduct(double a, double b) {
  if (const auto count = shortcut::CountUpToProduct(a, b)) return *count;
  return CountUpTo(Product<Number>(a, b));
}

// a × b > 0.5.
template <class Number = Extended>
bool ProductAboveHalf(double a, double b) {
  if (const auto above = shortcut::ProductAboveHalf(a, b)) return *above;
  return Product<Number>(a, b) > 0.5;
}

// CountBelow(⌊s × x⌋ − ⌊s × y⌋).
template <class Number = Extended>
Count CountBelowFloorDifference(double s, double x, double y) {
  const auto floor_x = shortcut::FloorOfProduct(s, x);
  const auto floor_y = shortcut::FloorOfProduct(s, y);
  if (floor_x && floor_y) return shortcut::CountBelowWhole(*floor_x - *floor_y);
  return CountBelow(FloorOfProduct<Number>(s, x) -
                    FloorOfProduct<Number>(s, y));
}

// CountBelow(⌈s × x⌉ − ⌈s × y⌉ + 1).
template <class Number = Extended>
Count CountBelowCeilDifference(double s, double x, double y) {
  const auto ceil_x = shortcut::CeilOfProduct(s, x);
  const auto ceil_y = shortcut::CeilOfProduct(s, y);
  if (ceil_x && ceil_y) return shortcut::CountBelowWhole(*ceil_x - *ceil_y + 1);
  return CountBelow(CeilOfProduct<Number>(s, x) - CeilOfProduct<Number>(s, y) +
                    1);
}

// CountBelow(⌈s × x − ⌈s × y⌉⌉ + 1): the whole ⌈s × y⌉ is subtracted from
// the extended product s × x at extended precision, and the difference is
// rounded to double before it is rounded up.
template <class Number = Extended>
Count CountBelowCeilOfRoom(double s, double x, double y) {
  if (const auto ceil_y = shortcut::CeilOfProduct(s, y)) {
    if (const auto room = shortcut::CeilOfProductLessWhole(s, x, *ceil_y)) {
      return shortcut::CountBelowWhole(*room + 1);
    }
  }
  const Number room = Product<Number>(s, x) - CeilOfProduct<Number>(s, y);
  return CountBelow(Ceil(RoundedToDouble(room)) + 1);
}

}  // namespace quillmark::chart_internal
