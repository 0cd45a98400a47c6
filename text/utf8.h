// The UTF-8 form: which byte sequences are well-formed and the code point
// each one stands for, in one place for every reader of UTF-8 in the core
// (the converters to code page 932, the choice of a dropped file's encoding).
// A well-formed sequence is the shortest form of a Unicode scalar value: no
// overlong form, no surrogate, nothing beyond U+10FFFF. Nothing here throws
// but AppendUtf8, and that only std::bad_alloc.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmark {

// A character read from UTF-8: its code point and the length of its form in
// bytes, or a length of 0 where the bytes hold no well-formed form.
struct Utf8Char {
  char32_t code_point;
  std::size_t length;
};

// The character whose well-formed form starts `bytes`; length 0 when `bytes`
// is empty or starts with a malformed or truncated sequence.
constexpr Utf8Char DecodeUtf8(std::string_view bytes) {
  constexpr Utf8Char kMalformed{0, 0};
  if (bytes.empty()) return kMalformed;
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first < 0x80) return {first, 1};
  std::size_t length = 0;
  char32_t code_point = 0;
  // The second byte's range is narrower after four lead bytes: it is what
  // rules out overlong forms, surrogates and codes beyond U+10FFFF.
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
    code_point = first & 0x1F;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    code_point = first & 0x0F;
    if (first == 0xE0) second_low = 0xA0;
    if (first == 0xED) second_high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    code_point = first & 0x07;
    if (first == 0xF0) second_low = 0x90;
    if (first == 0xF4) second_high = 0x8F;
  } else {
    return kMalformed;
  }
  if (bytes.size() < length) return kMalformed;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const unsigned char low = i == 1 ? second_low : 0x80;
    const unsigned char high = i == 1 ? second_high : 0xBF;
    if (byte < low || byte > high) return kMalformed;
    code_point = (code_point << 6) | (byte & 0x3F);
  }
  return {code_point, length};
}

// True when `bytes` is well-formed UTF-8 throughout. ASCII text is.
bool IsUtf8(std::string_view bytes);

// `utf8` without a byte order mark at its start: editors put one at the
// start of a file, and it has no code page 932 form.
constexpr std::string_view WithoutByteOrderMark(std::string_view utf8) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  return utf8.starts_with(kByteOrderMark) ? utf8.substr(kByteOrderMark.size())
                                          : utf8;
}

// Appends the UTF-8 form of `code_point` to `out`.
// REQUIRES: code_point is a Unicode scalar value (at most U+10FFFF, no
// surrogate).
void AppendUtf8(char32_t code_point, std::string& out);

}  // namespace quillmark
