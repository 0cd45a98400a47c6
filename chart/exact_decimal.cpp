// Unsigned big integers, just enough for exact decimal work: products with a
// word, shifts, comparisons and subtraction. A decimal becomes digits × 5^k ×
// 2^k; the powers of 2 stay exponents, the powers of 5 are multiplied in (or,
// for a negative k, divided out bit by bit). The division stops after 67
// quotient bits, three more than the 64 kept, and notes whether anything was
// left.

#include "chart/exact_decimal.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/bit_cast.h"

namespace quillmark {
namespace {

using Word = std::uint64_t;
// unsigned __int128 holds a word times a word: both compilers the chart is
// built with (g++ for the desktop, clang for WebAssembly) have it.
using Wide = unsigned __int128;

// Least significant word first, no zero word at the top: 0 has no words.
using Big = std::vector<Word>;

// n = n × factor + addend.
void MultiplyAdd(Big& n, Word factor, Word addend) {
  Word carry = addend;
  for (Word& word : n) {
    const Wide product = Wide{word} * factor + carry;
    word = static_cast<Word>(product);
    carry = static_cast<Word>(product >> 64);
  }
  if (carry != 0) n.push_back(carry);
}

// Nineteen digits at a time: 10^19 still fits a word.
Big FromDigits(std::string_view digits) {
  constexpr std::size_t kChunk = 19;
  Big n;
  for (std::size_t begin = 0; begin < digits.size(); begin += kChunk) {
    Word value = 0;
    Word scale = 1;
    for (char c : digits.substr(begin, kChunk)) {
      value = value * 10 + static_cast<Word>(c - '0');
      scale *= 10;
    }
    MultiplyAdd(n, scale, value);
  }
  return n;
}

// n = n × 5^count, 5^27 (the largest power of 5 in a word) at a time.
void MultiplyByPowerOfFive(Big& n, long long count) {
  constexpr Word kFiveTo27 = 7450580596923828125U;
  for (; count >= 27; count -= 27) MultiplyAdd(n, kFiveTo27, 0);
  Word rest = 1;
  for (; count > 0; --count) rest *= 5;
  if (rest != 1) MultiplyAdd(n, rest, 0);
}

long long BitLength(const Big& n) {
  if (n.empty()) return 0;
  return static_cast<long long>(n.size()) * 64 - std::countl_zero(n.back());
}

// n = n × 2^bits.
void ShiftLeft(Big& n, long long bits) {
  if (n.empty()) return;
  const auto within_word = static_cast<int>(bits % 64);
  if (within_word != 0) {
    Word carry = 0;
    for (Word& word : n) {
      const Word next_carry = word >> (64 - within_word);
      word = (word << within_word) | carry;
      carry = next_carry;
    }
    if (carry != 0) n.push_back(carry);
  }
  n.insert(n.begin(), static_cast<std::size_t>(bits / 64), 0);
}

int Compare(const Big& a, const Big& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// a = a - b. REQUIRES: a >= b.
void Subtract(Big& a, const Big& b) {
  Word borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Word subtrahend = i < b.size() ? b[i] : 0;
    const Wide difference = Wide{a[i]} - subtrahend - borrow;
    a[i] = static_cast<Word>(difference);
    borrow = (difference >> 64) != 0 ? 1 : 0;
  }
  while (!a.empty() && a.back() == 0) a.pop_back();
}

// The 64 bits of n from bit `position` up.
Word WordAt(const Big& n, long long position) {
  const auto index = static_cast<std::size_t>(position / 64);
  const auto within_word = static_cast<int>(position % 64);
  const Word low = index < n.size() ? n[index] : 0;
  if (within_word == 0) return low;
  const Word high = index + 1 < n.size() ? n[index + 1] : 0;
  return (low >> within_word) | (high << (64 - within_word));
}

bool AnyBitBelow(const Big& n, long long position) {
  const auto index = static_cast<std::size_t>(position / 64);
  for (std::size_t i = 0; i < index && i < n.size(); ++i) {
    if (n[i] != 0) return true;
  }
  const auto within_word = static_cast<int>(position % 64);
  return within_word != 0 && index < n.size() &&
         (n[index] & ((Word{1} << within_word) - 1)) != 0;
}

// (n + r) × 2^exponent rounded to extended, where 0 <= r < 1 and r is
// nonzero exactly when `rest` is set. REQUIRES: n > 0, and n >= 2^64 when
// rest is set, so that the shift below keeps r under the place of a tie.
SoftExtended Rounded(Big n, bool rest, long long exponent) {
  // The leading 128 bits, and whether any bit below them is set.
  const long long length = BitLength(n);
  if (length < 128) {
    ShiftLeft(n, 128 - length);
    exponent -= 128 - length;
  }
  const long long below = BitLength(n) - 128;
  rest = rest || AnyBitBelow(n, below);
  const Word high = WordAt(n, below + 64);
  const Word low = WordAt(n, below) | (rest ? 1 : 0);
  return SoftExtended::Rounded(false, high, low,
                               static_cast<int>(exponent + below));
}

}  // namespace

SoftExtended DecimalToExtended(std::string_view digits, long long exponent) {
  Big n = FromDigits(digits);
  if (n.empty()) return SoftExtended();
  // digits × 10^exponent = digits × 5^exponent × 2^exponent.
  if (exponent >= 0) {
    MultiplyByPowerOfFive(n, exponent);
    return Rounded(std::move(n), false, exponent);
  }
  Big divisor{1};
  MultiplyByPowerOfFive(divisor, -exponent);
  // Scaled so that the quotient n × 2^shift / divisor lies in [2^65, 2^67).
  const long long shift = 66 + BitLength(divisor) - BitLength(n);
  if (shift > 0) {
    ShiftLeft(n, shift);
  } else {
    ShiftLeft(divisor, -shift);
  }
  // Long division, one quotient bit at a time: n doubles where the divisor
  // would halve.
  ShiftLeft(divisor, 66);
  Wide quotient = 0;
  for (int bit = 66; bit >= 0; --bit) {
    if (Compare(n, divisor) >= 0) {
      Subtract(n, divisor);
      quotient |= Wide{1} << bit;
    }
    if (bit > 0) ShiftLeft(n, 1);
  }
  Big whole{static_cast<Word>(quotient), static_cast<Word>(quotient >> 64)};
  return Rounded(whole, !n.empty(), exponent - shift);
}

namespace {

// m × 2^binary_exponent <= 10^decimal_exponent, exactly.
bool AtMostPowerOfTen(Word m, long long binary_exponent,
                      long long decimal_exponent) {
  // left × 2^binary_exponent against right × 2^decimal_exponent, both sides
  // times 5^-decimal_exponent when that is negative. For a double neither
  // side passes 16 words: reserved, they are allocated once.
  Big left;
  Big right;
  left.reserve(16);
  right.reserve(16);
  left.push_back(m);
  right.push_back(1);
  if (decimal_exponent >= 0) {
    MultiplyByPowerOfFive(right, decimal_exponent);
  } else {
    MultiplyByPowerOfFive(left, -decimal_exponent);
  }
  // Mostly the top bits already differ in place.
  const long long left_top = BitLength(left) + binary_exponent;
  const long long right_top = BitLength(right) + decimal_exponent;
  if (left_top != right_top) return left_top < right_top;
  if (binary_exponent > decimal_exponent) {
    ShiftLeft(left, binary_exponent - decimal_exponent);
  } else {
    ShiftLeft(right, decimal_exponent - binary_exponent);
  }
  return Compare(left, right) <= 0;
}

}  // namespace

int CeilLog10(double x) {
  // |x| = m × 2^binary_exponent with a whole m below 2^53.
  const auto bits = BitCast<std::uint64_t>(x);
  const auto biased = static_cast<long long>((bits >> 52) & 0x7ff);
  const Word fraction = bits & ((Word{1} << 52) - 1);
  const Word m = biased == 0 ? fraction : fraction | (Word{1} << 52);
  const long long binary_exponent = biased == 0 ? -1074 : biased - 1075;
  // The library's logarithm gives a start, at most one off next to a power
  // of ten; the exact comparisons settle it.
  auto result = static_cast<int>(std::ceil(std::log10(std::fabs(x))));
  while (!AtMostPowerOfTen(m, binary_exponent, result)) ++result;
  while (AtMostPowerOfTen(m, binary_exponent, result - 1)) --result;
  return result;
}

}  // namespace quillmark
