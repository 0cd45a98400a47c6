// x87 double-extended numbers in software, for targets whose long double is
// another format (WebAssembly's is a 128-bit quad): every result bit for bit
// what the x87 unit gives with precision control at 64 bits and rounding to
// nearest.
//
// A number is a sign, a 15-bit biased exponent and a 64-bit significand with
// an explicit integer bit, in the x87 layout: normal numbers, denormals
// (exponent 0, integer bit 0), zeros and infinities of both signs. Every
// operation rounds its exact result once, to nearest with ties to even: to
// 64 significant bits, or below 2^-16382 to a whole multiple of 2^-16445
// (gradual underflow; a result rounded to 0 keeps its sign). A result beyond
// the largest finite number is an infinity. It never holds a not-a-number and
// has only the operations the chart needs. Private to the core.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>

namespace quillmark {

class SoftExtended {
 public:
  // +0.
  SoftExtended() = default;

  // The conversions are implicit and exact, as long double's are, so that
  // the chart's formulas read the same with either type.

  // Exactly x. REQUIRES: x is not a NaN.
  SoftExtended(double x);

  // Exactly n: every integer of up to 64 bits fits.
  template <std::integral Integer>
  requires(sizeof(Integer) <= sizeof(std::uint64_t)) SoftExtended(Integer n)
      : SoftExtended(FromInteger(n)) {}

  // A long double is a different format on the targets that need this type;
  // reading one through double would round it silently.
  SoftExtended(long double) = delete;

  // (high × 2^64 + low) × 2^exponent, rounded once as every operation
  // rounds. A nonzero rest below low may be folded into low's lowest bit.
  // REQUIRES: the top bit of high is set.
  static SoftExtended Rounded(bool negative, std::uint64_t high,
                              std::uint64_t low, int exponent);

  // The number with these x87 bits. REQUIRES: a zero, a normal number
  // (exponent 1 to 32766, integer bit set), a denormal (exponent 0, integer
  // bit clear) or an infinity (exponent 32767, significand 2^63).
  static SoftExtended FromBits(std::uint16_t sign_and_exponent,
                               std::uint64_t significand);
  // The sign in the top bit and the biased exponent below it.
  std::uint16_t SignAndExponent() const { return sign_and_exponent_; }
  std::uint64_t Significand() const { return significand_; }

  bool IsInf() const;

  // The nearest double, ties to even: infinity beyond the double range, a
  // subnormal double rounded once from this number.
  explicit operator double() const;

  // The arithmetic: REQUIRES finite operands and, for /, a nonzero divisor.
  friend SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended x);

  // Numeric order: -0 and +0 are equal; infinities order beyond every
  // finite number.
  friend std::weak_ordering operator<=>(SoftExtended a, SoftExtended b);
  friend bool operator==(SoftExtended a, SoftExtended b) {
    return (a <=> b) == std::weak_ordering::equivalent;
  }

  // x rounded to a whole number, ties to even (x87 FRNDINT): the sign of a
  // result 0 is x's; infinities stay.
  friend SoftExtended NearestWhole(SoftExtended x);

 private:
  template <class Integer>
  static SoftExtended FromInteger(Integer n) {
    if constexpr (std::signed_integral<Integer>) {
      if (n < 0) {
        return FromMagnitude(true,
                             std::uint64_t{0} - static_cast<std::uint64_t>(n));
      }
    }
    return FromMagnitude(false, static_cast<std::uint64_t>(n));
  }
  static SoftExtended FromMagnitude(bool negative, std::uint64_t magnitude);

  std::uint64_t significand_ = 0;
  std::uint16_t sign_and_exponent_ = 0;
};

}  // namespace quillmark
