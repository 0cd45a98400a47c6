// Decimal numbers against binary ones, exactly: the extended number nearest
// to a decimal, and how many decimal places a double has before the point.
// Both work on the exact values in big-integer arithmetic, so neither the C
// library nor the floating-point unit has a say in the result. Private to the
// core.
#pragma once

#include <string_view>

#include "chart/soft_extended.h"

namespace quillmark {

// digits × 10^exponent rounded once to extended precision, to nearest with
// ties to even, as the x87 unit would round the exact value: a denormal below
// 2^-16382, 0 below half the smallest denormal, infinity beyond the largest
// finite number. Time and memory grow with the square of digits.size() +
// |exponent|, so the caller bounds both.
// REQUIRES: digits is one or more of the characters 0 to 9.
SoftExtended DecimalToExtended(std::string_view digits, long long exponent);

// The smallest whole m with |x| <= 10^m, that is ⌈log10 |x|⌉, found by
// comparing |x| with powers of ten exactly.
// REQUIRES: x is finite and not 0.
int CeilLog10(double x);

}  // namespace quillmark
