// How the converters between UTF-8 and code page 932 cut their input into
// pieces, and what stands for a piece that has no form on the other side.
// glibc's iconv converter and the table that stands in for it where there is
// no glibc both follow these rules, so that they agree byte for byte on any
// input; the table generator checks that iconv cuts its input the same way.
// Private to text/.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/cp932.h"
#include "text/utf8.h"

namespace quillmark::text_internal {

// What a piece that cannot be converted becomes, one for each piece.
inline constexpr char kReplacement = '?';

// The Unicode tag characters (U+E0000-U+E007F), which glibc's iconv passes
// over as if they were not there. Like every character with no code page
// 932 form, each becomes kReplacement in both converters, so a text never
// loses a character without a mark in its place.
constexpr bool IsTagCharacter(char32_t code_point) {
  return code_point >= 0xE0000 && code_point <= 0xE007F;
}

// The code point of a UTF-8 piece that is a malformed byte; beyond Unicode,
// so that no character is mistaken for it.
inline constexpr char32_t kMalformedUtf8 = 0x110000;

// True for a byte that can follow a lead byte as the second byte of a code
// page 932 character (0x40-0x7E, 0x80-0xFC).
constexpr bool CanBeSecondByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// The piece that starts `rest`: a well-formed character, or else one byte,
// whose code point is then kMalformedUtf8. Each byte of a malformed or
// truncated sequence is thus a piece of its own.
// REQUIRES: rest is not empty.
constexpr Utf8Char Utf8PieceAt(std::string_view rest) {
  const Utf8Char character = DecodeUtf8(rest);
  return character.length != 0 ? character : Utf8Char{kMalformedUtf8, 1};
}

// The length of the piece that starts `rest`: 2 for a lead byte followed by
// a byte that can be a second byte, else 1. A lead byte before a line break,
// say, is a piece alone, so the line break survives its replacement.
// REQUIRES: rest is not empty.
constexpr std::size_t Cp932PieceLength(std::string_view rest) {
  return IsLeadByte(static_cast<unsigned char>(rest[0])) && rest.size() > 1 &&
                 CanBeSecondByte(static_cast<unsigned char>(rest[1]))
             ? 2
             : 1;
}

}  // namespace quillmark::text_internal
