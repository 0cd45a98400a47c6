// The extended number the chart computes with: the x87 double-extended
// format, 64-bit significand, on which the bar lengths depend to the last
// bit. Where long double is that format (the x86 desktop) Extended is long
// double and the floating-point unit computes; anywhere else (WebAssembly,
// whose long double is a 128-bit quad), or when the build defines
// QUILLMARK_SOFT_EXTENDED, it is SoftExtended, which gives the same bits.
// Private to the core.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "chart/soft_extended.h"

namespace quillmark {

#if LDBL_MANT_DIG == 64 && !defined(QUILLMARK_SOFT_EXTENDED)

using Extended = long double;

// x rounded to a whole number, ties to even: the unit's rounding mode is
// never changed from to-nearest.
inline long double NearestWhole(long double x) { return std::rint(x); }

// The same number in the unit's format: the x87 layout, significand first.
inline long double AsExtended(SoftExtended x) {
  long double number = 0;
  const std::uint64_t significand = x.Significand();
  const std::uint16_t sign_and_exponent = x.SignAndExponent();
  auto* bytes = reinterpret_cast<unsigned char*>(&number);
  std::memcpy(bytes, &significand, sizeof significand);
  std::memcpy(bytes + sizeof significand, &sign_and_exponent,
              sizeof sign_and_exponent);
  return number;
}

#else

using Extended = SoftExtended;

inline SoftExtended AsExtended(SoftExtended x) { return x; }

#endif

// True where the floating-point unit does the chart's arithmetic.
inline constexpr bool kHardwareExtended = std::is_same_v<Extended, long double>;

}  // namespace quillmark
