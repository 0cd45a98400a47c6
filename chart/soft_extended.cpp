// Each operation forms its exact result, or enough of it: the leading 128
// bits with any nonzero rest folded into the lowest bit, which lies more than
// two places below the last bit kept, so that it can only tell "a little
// above" from "exactly". One rounding step then turns that into the number.
//
// unsigned __int128 holds the 128-bit intermediates: both compilers the chart
// is built with (g++ for the desktop, clang for WebAssembly) have it.

#include "chart/soft_extended.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "chart/bit_cast.h"

namespace quillmark {
namespace {

using Wide = unsigned __int128;

constexpr int kBias = 16383;
constexpr int kInfinityExponent = 0x7fff;
constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// A number as significand × 2^(exponent - kBias - 63). For a nonzero number
// the significand's top bit is set, so a denormal has an exponent below 1.
struct Unpacked {
  bool negative = false;
  int exponent = 0;
  std::uint64_t significand = 0;  // 0 only for a zero
};

Unpacked Unpack(std::uint16_t sign_and_exponent, std::uint64_t significand) {
  Unpacked u;
  u.negative = (sign_and_exponent & kSignBit) != 0;
  u.exponent = sign_and_exponent & kInfinityExponent;
  u.significand = significand;
  if (significand == 0) return u;
  if (u.exponent == 0) u.exponent = 1;
  const int shift = std::countl_zero(significand);
  u.significand <<= shift;
  u.exponent -= shift;
  return u;
}

Wide Join(std::uint64_t high, std::uint64_t low) {
  return (Wide{high} << 64) | low;
}
std::uint64_t High(Wide w) { return static_cast<std::uint64_t>(w >> 64); }
std::uint64_t Low(Wide w) { return static_cast<std::uint64_t>(w); }

// w shifted right by `shift` bits, any bit shifted out kept in the lowest.
// Worked in 64-bit halves: a 128-bit shift by a variable amount is a
// library call on WebAssembly, which has no 128-bit registers.
Wide ShiftRightSticky(Wide w, int shift) {
  const auto high = static_cast<std::uint64_t>(w >> 64);
  const auto low = static_cast<std::uint64_t>(w);
  if (shift == 0) return w;
  if (shift >= 128) return (high | low) != 0 ? 1 : 0;
  if (shift >= 64) {
    const int within = shift - 64;
    const std::uint64_t lost =
        low | (within == 0 ? 0 : high & ((std::uint64_t{1} << within) - 1));
    return Wide{(within == 0 ? high : high >> within) | (lost != 0 ? 1 : 0)};
  }
  const std::uint64_t lost = low & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t new_low =
      (low >> shift) | (high << (64 - shift)) | (lost != 0 ? 1 : 0);
  return (Wide{high >> shift} << 64) | new_low;
}

// w shifted left by `shift` bits, 0 <= shift < 128, in 64-bit halves too.
Wide ShiftLeft(Wide w, int shift) {
  const auto high = static_cast<std::uint64_t>(w >> 64);
  const auto low = static_cast<std::uint64_t>(w);
  if (shift == 0) return w;
  if (shift >= 64) return Wide{low << (shift - 64)} << 64;
  return (Wide{(high << shift) | (low >> (64 - shift))} << 64) | (low << shift);
}

// a × b in full, from four products of 32-bit halves: a 128-bit product is
// a library call on WebAssembly.
Wide Multiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_low = a & 0xffffffffU;
  const std::uint64_t a_high = a >> 32;
  const std::uint64_t b_low = b & 0xffffffffU;
  const std::uint64_t b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t high_low = a_high * b_low;
  const std::uint64_t low_high = a_low * b_high;
  const std::uint64_t high_high = a_high * b_high;
  const std::uint64_t middle =
      (low_low >> 32) + (high_low & 0xffffffffU) + (low_high & 0xffffffffU);
  const std::uint64_t high =
      high_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32);
  const std::uint64_t low = (middle << 32) | (low_low & 0xffffffffU);
  return (Wide{high} << 64) | low;
}

int CountLeadingZeros(Wide w) {
  return High(w) != 0 ? std::countl_zero(High(w))
                      : 64 + std::countl_zero(Low(w));
}

Unpacked Unpack(SoftExtended x) {
  return Unpack(x.SignAndExponent(), x.Significand());
}

SoftExtended Zero(bool negative) {
  return SoftExtended::FromBits(negative ? kSignBit : 0, 0);
}

// The one rounding step: (high + low / 2^64) × 2^(exponent - kBias - 63),
// high's top bit set, to the nearest number.
SoftExtended Round(bool negative, int exponent, std::uint64_t high,
                   std::uint64_t low) {
  const std::uint16_t sign = negative ? kSignBit : 0;
  if (exponent < 1) {
    // Below the normal range the last place kept is 2^-16445, the place of
    // the significand's lowest bit at exponent 1.
    const Wide shifted = ShiftRightSticky(Join(high, low), 1 - exponent);
    high = High(shifted);
    low = Low(shifted);
    exponent = 0;
  }
  if (low > kIntegerBit || (low == kIntegerBit && (high & 1) != 0)) {
    ++high;
    if (high == 0) {
      high = kIntegerBit;
      ++exponent;
    }
  }
  // A denormal that rounded up to 2^-16382 is the smallest normal number.
  if (exponent == 0 && (high & kIntegerBit) != 0) exponent = 1;
  if (exponent >= kInfinityExponent) {
    return SoftExtended::FromBits(sign | kInfinityExponent, kIntegerBit);
  }
  return SoftExtended::FromBits(static_cast<std::uint16_t>(sign | exponent),
                                high);
}

// significand / 2^shift rounded to a whole number, ties to even.
// REQUIRES: 1 <= shift <= 64.
std::uint64_t RoundedShift(std::uint64_t significand, int shift) {
  if (shift == 64) return significand > kIntegerBit ? 1 : 0;
  const std::uint64_t whole = significand >> shift;
  const std::uint64_t rest = significand & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  return rest > half || (rest == half && (whole & 1) != 0) ? whole + 1 : whole;
}

}  // namespace

SoftExtended SoftExtended::FromBits(std::uint16_t sign_and_exponent,
                                    std::uint64_t significand) {
  SoftExtended x;
  x.sign_and_exponent_ = sign_and_exponent;
  x.significand_ = significand;
  return x;
}

SoftExtended SoftExtended::Rounded(bool negative, std::uint64_t high,
                                   std::uint64_t low, int exponent) {
  return Round(negative, exponent + kBias + 127, high, low);
}

SoftExtended SoftExtended::FromMagnitude(bool negative,
                                         std::uint64_t magnitude) {
  if (magnitude == 0) return Zero(negative);
  const int shift = std::countl_zero(magnitude);
  return FromBits(static_cast<std::uint16_t>((negative ? kSignBit : 0) |
                                             (kBias + 63 - shift)),
                  magnitude << shift);
}

SoftExtended::SoftExtended(double x) {
  const auto bits = BitCast<std::uint64_t>(x);
  const bool negative = (bits >> 63) != 0;
  const auto exponent = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint16_t sign = negative ? kSignBit : 0;
  if (exponent == 0x7ff) {
    *this = FromBits(sign | kInfinityExponent, kIntegerBit);
  } else if (exponent == 0) {
    // A subnormal double, fraction × 2^-1074, is a normal extended number.
    if (fraction == 0) {
      *this = Zero(negative);
      return;
    }
    const int shift = std::countl_zero(fraction);
    *this =
        FromBits(static_cast<std::uint16_t>(sign | (kBias + 63 - 1074 - shift)),
                 fraction << shift);
  } else {
    *this =
        FromBits(static_cast<std::uint16_t>(sign | (exponent - 1023 + kBias)),
                 ((std::uint64_t{1} << 52) | fraction) << 11);
  }
}

bool SoftExtended::IsInf() const {
  return (sign_and_exponent_ & kInfinityExponent) == kInfinityExponent;
}

SoftExtended::operator double() const {
  const Unpacked u = Unpack(*this);
  const std::uint64_t sign = u.negative ? std::uint64_t{1} << 63 : 0;
  const auto infinity = sign | (std::uint64_t{0x7ff} << 52);
  if (IsInf()) return BitCast<double>(infinity);
  if (u.significand == 0) return BitCast<double>(sign);
  // The number is 1.f × 2^power; a double keeps 53 bits from 2^-1022 up and
  // the places down to 2^-1074 below it.
  const int power = u.exponent - kBias;
  if (power > 1023) return BitCast<double>(infinity);
  const int dropped = 11 + (power < -1022 ? -1022 - power : 0);
  if (dropped > 64) return BitCast<double>(sign);
  std::uint64_t kept = RoundedShift(u.significand, dropped);
  if (power < -1022) {
    // A subnormal double; 2^52 here is the smallest normal one, whose
    // encoding follows on directly.
    return BitCast<double>(sign | kept);
  }
  int biased = power + 1023;
  if (kept == std::uint64_t{1} << 53) {
    kept >>= 1;
    ++biased;
    if (biased == 0x7ff) return BitCast<double>(infinity);
  }
  return BitCast<double>(sign | (static_cast<std::uint64_t>(biased) << 52) |
                         (kept & ((std::uint64_t{1} << 52) - 1)));
}

SoftExtended operator-(SoftExtended x) {
  return SoftExtended::FromBits(x.SignAndExponent() ^ kSignBit,
                                x.Significand());
}

SoftExtended operator+(SoftExtended a, SoftExtended b) {
  Unpacked big = Unpack(a);
  Unpacked small = Unpack(b);
  if (big.significand == 0 && small.significand == 0) {
    return Zero(big.negative && small.negative);
  }
  if (small.significand == 0) return a;
  if (big.significand == 0) return b;
  if (big.exponent < small.exponent ||
      (big.exponent == small.exponent && big.significand < small.significand)) {
    std::swap(big, small);
  }
  const Wide larger = Join(big.significand, 0);
  const Wide smaller = ShiftRightSticky(Join(small.significand, 0),
                                        big.exponent - small.exponent);
  int exponent = big.exponent;
  if (big.negative == small.negative) {
    Wide sum = larger + smaller;
    if (sum < larger) {  // a carry out of the top bit
      sum = ShiftRightSticky(sum, 1) | (Wide{1} << 127);
      ++exponent;
    }
    return Round(big.negative, exponent, High(sum), Low(sum));
  }
  Wide difference = larger - smaller;
  if (difference == 0) return Zero(false);
  const int shift = CountLeadingZeros(difference);
  difference = ShiftLeft(difference, shift);
  return Round(big.negative, exponent - shift, High(difference),
               Low(difference));
}

SoftExtended operator-(SoftExtended a, SoftExtended b) { return a + -b; }

SoftExtended operator*(SoftExtended a, SoftExtended b) {
  const Unpacked x = Unpack(a);
  const Unpacked y = Unpack(b);
  const bool negative = x.negative != y.negative;
  if (x.significand == 0 || y.significand == 0) return Zero(negative);
  Wide product = Multiply(x.significand, y.significand);
  int exponent = x.exponent + y.exponent - kBias + 1;
  if ((product >> 127) == 0) {
    product <<= 1;
    --exponent;
  }
  return Round(negative, exponent, High(product), Low(product));
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
  const Unpacked x = Unpack(a);
  const Unpacked y = Unpack(b);
  const bool negative = x.negative != y.negative;
  if (x.significand == 0) return Zero(negative);
  // The significands' quotient lies between 2^63 and 2^65 after the shift.
  const Wide dividend = Join(x.significand, 0);
  const Wide quotient = dividend / y.significand;
  const Wide remainder = dividend % y.significand;
  const int exponent = x.exponent - y.exponent + kBias;
  if ((quotient >> 64) != 0) {
    const std::uint64_t low = (Low(quotient) << 63) | (remainder != 0 ? 1 : 0);
    return Round(negative, exponent, Low(quotient >> 1), low);
  }
  // 64 bits of quotient: one more from the remainder, and whether any rest.
  const Wide twice = remainder << 1;
  const bool next_bit = twice >= y.significand;
  const Wide rest = next_bit ? twice - y.significand : twice;
  const std::uint64_t low = (next_bit ? kIntegerBit : 0) | (rest != 0 ? 1 : 0);
  return Round(negative, exponent - 1, Low(quotient), low);
}

std::weak_ordering operator<=>(SoftExtended a, SoftExtended b) {
  const bool a_zero = a.Significand() == 0;
  const bool b_zero = b.Significand() == 0;
  if (a_zero && b_zero) return std::weak_ordering::equivalent;
  const bool a_negative = (a.SignAndExponent() & kSignBit) != 0;
  const bool b_negative = (b.SignAndExponent() & kSignBit) != 0;
  if (a_negative != b_negative) {
    return a_negative ? std::weak_ordering::less : std::weak_ordering::greater;
  }
  // For the encodings held, magnitudes order as exponent, then significand;
  // among negative numbers the larger magnitude is the smaller number.
  const SoftExtended& left = a_negative ? b : a;
  const SoftExtended& right = a_negative ? a : b;
  const int left_exponent = left.SignAndExponent() & kInfinityExponent;
  const int right_exponent = right.SignAndExponent() & kInfinityExponent;
  if (left_exponent != right_exponent) return left_exponent <=> right_exponent;
  return left.Significand() <=> right.Significand();
}

SoftExtended NearestWhole(SoftExtended x) {
  const Unpacked u = Unpack(x);
  if (u.significand == 0 || x.IsInf()) return x;
  // The number of significand bits below the units place.
  const int fraction_bits = kBias + 63 - u.exponent;
  if (fraction_bits <= 0) return x;
  if (fraction_bits > 64) return Zero(u.negative);  // below 1/2
  return SoftExtended::FromMagnitude(
      u.negative, RoundedShift(u.significand, fraction_bits));
}

}  // namespace quillmark
