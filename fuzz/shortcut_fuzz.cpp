// The renderer's double shortcut against the x87 unit, bit for bit: the
// counts bars are drawn with, the shortcut first and either the unit's or
// the software steps behind it, against the same formulas on the unit
// alone; and a value cell's number against glibc's correctly rounded
// strtold, rounded to double. Fuzzed bytes pick any doubles, or a scale and
// values a few doubles away from multiples of 1/2 of its reciprocal, where
// products land next to whole numbers and halves; or a short decimal text.
// Any difference aborts.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chart/number.h"
#include "chart/soft_extended.h"
#include "chart/x87_counts.h"
#include "text/user_error.h"

namespace {

using quillmark::SoftExtended;
using quillmark::chart_internal::DrawnCounts;
using quillmark::chart_internal::StepCounts;

void SameCounts(double s, double x, double y) {
  const auto steps = StepCounts(s, x, y);
  if (!(DrawnCounts<long double>(s, x, y) == steps)) std::abort();
  if (!(DrawnCounts<SoftExtended>(s, x, y) == steps)) std::abort();
}

double AnyDouble(FuzzedDataProvider& in) {
  const auto x = std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>());
  return std::isfinite(x) ? x : 1;
}

// A few doubles from whole / 2 / s.
double NearMultiple(FuzzedDataProvider& in, double s) {
  double x = in.ConsumeIntegralInRange<int>(-4000, 4000) * 0.5 / s;
  const int steps = in.ConsumeIntegralInRange<int>(-6, 6);
  for (int i = 0; i < std::abs(steps); ++i) {
    x = std::nextafter(x, steps > 0 ? HUGE_VAL : -HUGE_VAL);
  }
  return std::isfinite(x) ? x : 1;
}

void NearWholeProducts(FuzzedDataProvider& in) {
  const double s = AnyDouble(in);
  if (s == 0) return;
  const double x = NearMultiple(in, s);
  SameCounts(s, x, NearMultiple(in, s));
}

// [blanks][sign]digits with a point somewhere[exponent][blanks].
void ShortDecimal(FuzzedDataProvider& in) {
  std::string text(in.ConsumeIntegralInRange<std::size_t>(0, 2), ' ');
  text += in.PickValueInArray({"", "-", "+"});
  const auto digits = in.ConsumeIntegralInRange<int>(1, 18);
  const auto point = in.ConsumeIntegralInRange<int>(-1, digits);
  for (int i = 0; i < digits; ++i) {
    if (i == point) text += '.';
    text += static_cast<char>('0' + in.ConsumeIntegralInRange<int>(0, 9));
  }
  if (in.ConsumeBool()) {
    text += "e" + std::to_string(in.ConsumeIntegralInRange<int>(-330, 330));
  }
  text += std::string(in.ConsumeIntegralInRange<std::size_t>(0, 1), ' ');
  const auto expected =
      static_cast<double>(std::strtold(text.c_str(), nullptr));
  try {
    const double value = quillmark::TextToValue(text);
    if (std::bit_cast<std::uint64_t>(value) !=
        std::bit_cast<std::uint64_t>(expected)) {
      std::abort();
    }
  } catch (const quillmark::UserError&) {
    if (!std::isinf(expected)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  FuzzedDataProvider in(data, size);
  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
      case 0: {
        const double s = AnyDouble(in);
        const double x = AnyDouble(in);
        SameCounts(s, x, AnyDouble(in));
        break;
      }
      case 1:
      case 2:
        NearWholeProducts(in);
        break;
      default:
        ShortDecimal(in);
        break;
    }
  }
  return 0;
}
