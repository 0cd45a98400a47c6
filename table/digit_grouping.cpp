#include "table/digit_grouping.h"

#include <cstddef>

namespace quillmark {
namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The number of ASCII digits from `pos` on.
std::size_t DigitsAt(std::string_view text, std::size_t pos) {
  std::size_t count = 0;
  while (pos + count < text.size() && IsAsciiDigit(text[pos + count])) {
    ++count;
  }
  return count;
}

bool IsGroupedNumber(std::string_view text) {
  std::size_t pos = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  const std::size_t lead = DigitsAt(text, pos);
  if (lead < 1 || lead > 3 || text[pos] == '0') return false;
  pos += lead;
  std::size_t groups = 0;
  while (pos < text.size() && text[pos] == ',' &&
         DigitsAt(text, pos + 1) == 3) {
    pos += 4;
    ++groups;
  }
  if (groups == 0) return false;
  if (pos < text.size() && text[pos] == '.') pos += 1 + DigitsAt(text, pos + 1);
  return pos == text.size();
}

}  // namespace

std::string WithoutDigitGrouping(std::string_view cp932_value) {
  std::string value(cp932_value);
  if (IsGroupedNumber(cp932_value)) std::erase(value, ',');
  return value;
}

}  // namespace quillmark
