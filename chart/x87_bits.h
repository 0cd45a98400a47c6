// For the tests that hold the chart's arithmetic against the x87 unit: the 80
// bits of a number, from the hardware's long double or from SoftExtended, so
// that results are compared bit for bit (the sign of a zero included), and
// printed in hex when they differ. Only where long double is the x87 format.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "chart/soft_extended.h"

static_assert(LDBL_MANT_DIG == 64, "these tests need the x87 unit");

namespace quillmark {

struct X87Bits {
  std::uint16_t sign_and_exponent = 0;
  std::uint64_t significand = 0;
  friend bool operator==(const X87Bits&, const X87Bits&) = default;
};

inline X87Bits BitsOf(long double x) {
  X87Bits bits;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&x);
  std::memcpy(&bits.significand, bytes, sizeof bits.significand);
  std::memcpy(&bits.sign_and_exponent, bytes + sizeof bits.significand,
              sizeof bits.sign_and_exponent);
  return bits;
}

inline X87Bits BitsOf(SoftExtended x) {
  return {x.SignAndExponent(), x.Significand()};
}

inline SoftExtended SoftOf(long double x) {
  const X87Bits bits = BitsOf(x);
  return SoftExtended::FromBits(bits.sign_and_exponent, bits.significand);
}

inline long double HardwareOf(X87Bits bits) {
  long double x = 0;
  auto* bytes = reinterpret_cast<unsigned char*>(&x);
  std::memcpy(bytes, &bits.significand, sizeof bits.significand);
  std::memcpy(bytes + sizeof bits.significand, &bits.sign_and_exponent,
              sizeof bits.sign_and_exponent);
  return x;
}

inline std::ostream& operator<<(std::ostream& out, const X87Bits& bits) {
  char text[96];
  std::snprintf(text, sizeof text, "%04x:%016llx (%.21Lg)",
                static_cast<unsigned>(bits.sign_and_exponent),
                static_cast<unsigned long long>(bits.significand),
                HardwareOf(bits));
  return out << text;
}

}  // namespace quillmark
