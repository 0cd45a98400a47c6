// The chart's extended arithmetic in software against the x87 unit, bit for
// bit: fuzzed bytes are operands (double or extended bit patterns) and
// operations, or a decimal read against glibc's strtold, or a double whose
// ⌈log10⌉ is checked against powers of ten rounded down. Any difference
// aborts.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chart/exact_decimal.h"
#include "chart/soft_extended.h"
#include "chart/x87_bits.h"

namespace {

using quillmark::BitsOf;
using quillmark::SoftExtended;
using quillmark::SoftOf;

void Same(long double hardware, SoftExtended soft) {
  if (!(BitsOf(hardware) == BitsOf(soft))) std::abort();
}

void Same(bool hardware, bool soft) {
  if (hardware != soft) std::abort();
}

// A double or an extended bit pattern; the extended ones canonical (the
// integer bit as the exponent implies it; an all-ones exponent is infinity).
long double Operand(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) {
    const auto x = std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>());
    return std::isnan(x) ? 0 : x;
  }
  const auto sign_and_exponent = in.ConsumeIntegral<std::uint16_t>();
  auto significand = in.ConsumeIntegral<std::uint64_t>();
  const int exponent = sign_and_exponent & 0x7fff;
  const std::uint64_t integer_bit = std::uint64_t{1} << 63;
  if (exponent == 0x7fff) {
    significand = integer_bit;
  } else if (exponent == 0) {
    significand &= ~integer_bit;
  } else {
    significand |= integer_bit;
  }
  return quillmark::HardwareOf({sign_and_exponent, significand});
}

void Arithmetic(long double a, long double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return;
  const SoftExtended x = SoftOf(a);
  const SoftExtended y = SoftOf(b);
  Same(a + b, x + y);
  Same(a - b, x - y);
  Same(a * b, x * y);
  if (b != 0) Same(a / b, x / y);
}

void Comparisons(long double a, long double b) {
  const SoftExtended x = SoftOf(a);
  const SoftExtended y = SoftOf(b);
  Same(a < b, x < y);
  Same(a <= b, x <= y);
  Same(a == b, x == y);
  Same(a > b, x > y);
}

void Conversions(long double a, std::int64_t n, std::uint64_t u) {
  const SoftExtended x = SoftOf(a);
  const auto hardware = static_cast<double>(a);
  const auto soft = static_cast<double>(x);
  if (std::bit_cast<std::uint64_t>(hardware) !=
      std::bit_cast<std::uint64_t>(soft)) {
    std::abort();
  }
  Same(static_cast<long double>(hardware), SoftExtended(hardware));
  Same(std::rint(a), NearestWhole(x));
  Same(-a, -x);
  Same(static_cast<long double>(n), SoftExtended(n));
  Same(static_cast<long double>(u), SoftExtended(u));
}

void Decimal(FuzzedDataProvider& in) {
  const auto exponent = in.ConsumeIntegralInRange<long long>(-5100, 5100);
  std::string digits = in.ConsumeRandomLengthString(200);
  for (char& c : digits) c = static_cast<char>('0' + (c & 0xff) % 10);
  if (digits.empty()) return;
  const std::string text = digits + "e" + std::to_string(exponent);
  Same(std::strtold(text.c_str(), nullptr),
       quillmark::DecimalToExtended(digits, exponent));
}

long double PowerOfTenRoundedDown(int m) {
  std::fesetround(FE_DOWNWARD);
  const long double power =
      std::strtold(("1e" + std::to_string(m)).c_str(), nullptr);
  std::fesetround(FE_TONEAREST);
  return power;
}

// |x| <= 10^m exactly when |x| <= 10^m rounded down to extended.
void CeilLog10(double x) {
  if (x == 0 || !std::isfinite(x)) return;
  const int m = quillmark::CeilLog10(x);
  const long double magnitude = std::fabs(static_cast<long double>(x));
  if (!(magnitude <= PowerOfTenRoundedDown(m))) std::abort();
  if (magnitude <= PowerOfTenRoundedDown(m - 1)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  FuzzedDataProvider in(data, size);
  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
      case 0:
      case 1: {
        const long double a = Operand(in);
        Arithmetic(a, Operand(in));
        break;
      }
      case 2: {
        const long double a = Operand(in);
        const long double b = Operand(in);
        Comparisons(a, b);
        Conversions(a, in.ConsumeIntegral<std::int64_t>(),
                    in.ConsumeIntegral<std::uint64_t>());
        break;
      }
      case 3:
        Decimal(in);
        break;
      default:
        CeilLog10(std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>()));
        break;
    }
  }
  return 0;
}
