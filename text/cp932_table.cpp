#include <array>
#include <cstdint>
#include <vector>

#include "text/conversion_rules.h"
#include "text/cp932_converters.h"

namespace quillmark::text_internal {
namespace {

// What the generated tables hold where a code has no character, and the code
// of a character that has none. U+FFFF is a noncharacter that no code
// decodes to, and 0xFFFF no code (the generator checks both).
constexpr char16_t kUndefined = 0xFFFF;
constexpr std::uint16_t kNoForm = 0xFFFF;

struct CodeException {
  char16_t code_point;
  std::uint16_t code;
};

#include "text/cp932_table.inc"

// The row of kDoubleByteTable for each lead byte, in the order the
// generator writes them.
constexpr std::array<std::uint8_t, 256> kLeadRows = [] {
  std::array<std::uint8_t, 256> rows{};
  std::uint8_t next = 0;
  for (int byte = 0; byte < 256; ++byte) {
    if (IsLeadByte(byte)) rows[byte] = next++;
  }
  return rows;
}();

// The code Utf8ToCp932 writes for each BMP character, kNoForm for none: the
// lowest code that decodes to it, unless kCodeExceptions says otherwise (for
// instance iconv prefers IBM's code where NEC's selection of IBM's characters
// holds one too, and writes "\" for U+00A5); the generator lists the
// exceptions against this same rule. Built on first use, 128 KiB of memory,
// so that the program carries only the decoding tables.
const std::vector<std::uint16_t>& EncodingTable() {
  static const std::vector<std::uint16_t> table = [] {
    std::vector<std::uint16_t> codes(0x10000, kNoForm);
    const auto offer = [&](char16_t code_point, unsigned code) {
      if (code_point != kUndefined && codes[code_point] == kNoForm) {
        codes[code_point] = static_cast<std::uint16_t>(code);
      }
    };
    for (unsigned byte = 0; byte < 256; ++byte) {
      offer(kSingleByteTable[byte], byte);
    }
    for (unsigned lead = 0; lead < 256; ++lead) {
      if (!IsLeadByte(lead)) continue;
      for (unsigned second = 0x40; second <= 0xFC; ++second) {
        offer(kDoubleByteTable[kLeadRows[lead]][second - 0x40],
              lead << 8 | second);
      }
    }
    for (const CodeException& exception : kCodeExceptions) {
      codes[exception.code_point] = exception.code;
    }
    return codes;
  }();
  return table;
}

void AppendCp932(char32_t code_point, const std::vector<std::uint16_t>& codes,
                 std::string& out) {
  if (code_point > 0xFFFF) {
    out += kReplacement;
    return;
  }
  const std::uint16_t code = codes[code_point];
  if (code == kNoForm) {
    out += kReplacement;
  } else if (code <= 0xFF) {
    out += static_cast<char>(code);
  } else {
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
  }
}

char16_t CodePointOf(std::string_view piece) {
  const auto first = static_cast<unsigned char>(piece[0]);
  if (piece.size() == 1) return kSingleByteTable[first];
  const auto second = static_cast<unsigned char>(piece[1]);
  return kDoubleByteTable[kLeadRows[first]][second - 0x40];
}

}  // namespace

std::string TableUtf8ToCp932(std::string_view utf8) {
  const std::vector<std::uint16_t>& codes = EncodingTable();
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Char piece = Utf8PieceAt(utf8);
    utf8.remove_prefix(piece.length);
    if (piece.code_point == kMalformedUtf8) {
      out += kReplacement;
    } else {
      AppendCp932(piece.code_point, codes, out);
    }
  }
  return out;
}

bool TableHasForm(char32_t code_point) {
  return code_point <= 0xFFFF && EncodingTable()[code_point] != kNoForm;
}

std::string TableCp932ToUtf8(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() + cp932.size() / 2);
  while (!cp932.empty()) {
    const std::string_view piece = cp932.substr(0, Cp932PieceLength(cp932));
    cp932.remove_prefix(piece.size());
    const char16_t code_point = CodePointOf(piece);
    if (code_point == kUndefined) {
      out += kReplacement;
    } else {
      AppendUtf8(code_point, out);
    }
  }
  return out;
}

}  // namespace quillmark::text_internal
