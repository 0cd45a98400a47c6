// Conversions between texts and numbers for the renderer: the reading of a
// value cell or the manual scale into extended precision, and the writing of
// the legend's number. They never depend on the process's locale: the
// decimal separator is always ".".
#pragma once

#include <string>
#include <string_view>

#include "chart/extended.h"

namespace quillmark {

// Text to number, correctly rounded to extended precision: optional blanks
// (0x20), an optional sign, digits with an optional "." and more digits (at
// least a digit or the "."), an optional "E" or "e" with an optional sign
// and digits (none means 0; digits are read only while the exponent is below
// 500, so "1e500" reads and "1e5000" fails), optional blanks. A number too
// small for extended precision reads as 0. Throws UserError
// "'<text>' は浮動小数点数ではありません" for anything else or a number beyond
// the extended range. Linear in the length of the text.
Extended TextToNumber(std::string_view text);

// A value cell's number as LastValues keeps it: TextToNumber's number rounded
// to double. Throws what TextToNumber throws, and UserError
// "浮動小数点数のオーバーフロー" for a number beyond the double range.
double TextToValue(std::string_view text);

// Number to text in the general format with up to 15 significant digits:
// plain for 0.0001 <= |value| < 10^15 after rounding to 15 digits ("0.29",
// "12"), otherwise one digit, the further digits and the exponent ("5E-5",
// "1.2E17"); "-" before a negative number, "." as the separator.
std::string NumberToText(double value);

// x cut down to d significant digits (1 <= d <= 17), rounded toward negative
// infinity: ⌊x × 10^k⌋ / 10^k with k = d - ⌈log10 |x|⌉, the product rounded
// to a double before it is rounded down. 0 and non-finite x come back as is.
double TruncateDigits(double x, int d);

}  // namespace quillmark
