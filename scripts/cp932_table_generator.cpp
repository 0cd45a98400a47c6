// Writes on standard output code page 932 as this machine's glibc iconv
// converts it, in the form text/cp932_table.cpp reads: the file
// text/cp932_table.inc. scripts/generate-cp932-table builds and runs it.
//
// Before it writes anything it checks that iconv cuts its input into the
// pieces of text/conversion_rules.h and that every piece fits the table's
// form; it stops at the first input that does not, naming it, since a table
// could not stand in for such a converter.
#include <gnu/libc-version.h>
#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "text/conversion_rules.h"
#include "text/utf8.h"

namespace {

using quillmark::AppendUtf8;
using quillmark::DecodeUtf8;
using quillmark::IsLeadByte;
using quillmark::text_internal::CanBeSecondByte;
using quillmark::text_internal::IsTagCharacter;

// The table's marks for "no character" and "no code"; U+FFFF, a
// noncharacter, is never what a code decodes to (checked below), and 0xFFFF
// is no code page 932 code.
constexpr std::uint32_t kNone = 0xFFFF;
constexpr int kSecondBytes = 0xFC - 0x40 + 1;

[[noreturn]] void Fail(const char* what, std::string_view input) {
  std::fprintf(stderr, "cp932_table_generator: %s for the input", what);
  for (const char c : input) {
    std::fprintf(stderr, " %02X", static_cast<unsigned char>(c));
  }
  std::fprintf(stderr, "\n");
  std::exit(1);
}

// What one iconv call makes of a whole input.
struct Outcome {
  int error;  // 0, or errno when iconv stopped
  std::size_t consumed;
  std::string out;
};

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    // iconv_open's failure value. NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (cd_ == reinterpret_cast<iconv_t>(-1)) Fail("no CP932 in iconv", "");
  }
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  Outcome Run(std::string_view input) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::array<char, 16> buffer{};
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    char* out = buffer.data();
    std::size_t out_left = buffer.size();
    const std::size_t rc = iconv(cd_, &in, &in_left, &out, &out_left);
    return {rc == static_cast<std::size_t>(-1) ? errno : 0,
            input.size() - in_left,
            std::string(buffer.data(), buffer.size() - out_left)};
  }

 private:
  iconv_t cd_;
};

bool Refused(const Outcome& outcome) {
  return outcome.error == EILSEQ && outcome.consumed == 0 &&
         outcome.out.empty();
}

// The code point `input`, one piece, decodes to; kNone when iconv refuses it.
std::uint32_t DecodedPiece(Iconv& to_utf8, std::string_view input) {
  const Outcome outcome = to_utf8.Run(input);
  if (Refused(outcome)) return kNone;
  const quillmark::Utf8Char decoded = DecodeUtf8(outcome.out);
  if (outcome.error != 0 || outcome.consumed != input.size() ||
      decoded.length == 0 || decoded.length != outcome.out.size()) {
    Fail("iconv did not decode one piece into one character", input);
  }
  if (decoded.code_point >= kNone) Fail("a character beyond U+FFFE", input);
  return decoded.code_point;
}

struct Decoding {
  std::array<std::uint32_t, 256> single_byte;
  std::vector<std::array<std::uint32_t, kSecondBytes>> double_byte;
};

Decoding ReadDecoding(Iconv& to_utf8) {
  Decoding decoding{};
  for (int byte = 0; byte < 256; ++byte) {
    const std::string input(1, static_cast<char>(byte));
    if (!IsLeadByte(byte)) {
      decoding.single_byte[byte] = DecodedPiece(to_utf8, input);
      continue;
    }
    decoding.single_byte[byte] = kNone;
    if (to_utf8.Run(input).error != EINVAL) {
      Fail("a lone lead byte is not an incomplete input", input);
    }
    auto& row = decoding.double_byte.emplace_back();
    for (int second = 0; second < 256; ++second) {
      const std::string pair{input[0], static_cast<char>(second)};
      if (CanBeSecondByte(second)) {
        row[second - 0x40] = DecodedPiece(to_utf8, pair);
      } else if (!Refused(to_utf8.Run(pair))) {
        Fail("a lead byte takes a byte that cannot be second", pair);
      } else if (second >= 0x40 && second <= 0xFC) {
        row[second - 0x40] = kNone;
      }
    }
  }
  return decoding;
}

// For each character of the BMP, the lowest code that decodes to it, as
// text/cp932_table.cpp derives it.
std::vector<std::uint32_t> LowestCodes(const Decoding& decoding) {
  std::vector<std::uint32_t> lowest(0x10000, kNone);
  const auto offer = [&](std::uint32_t code_point, std::uint32_t code) {
    if (code_point != kNone && lowest[code_point] == kNone) {
      lowest[code_point] = code;
    }
  };
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    offer(decoding.single_byte[byte], byte);
  }
  std::size_t row = 0;
  for (std::uint32_t lead = 0; lead < 256; ++lead) {
    if (!IsLeadByte(lead)) continue;
    for (std::uint32_t second = 0x40; second <= 0xFC; ++second) {
      offer(decoding.double_byte[row][second - 0x40], lead << 8 | second);
    }
    ++row;
  }
  return lowest;
}

struct Encoding {
  // Where iconv's code is not the lowest code that decodes to the character.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> exceptions;
};

// iconv's code for `code_point` (kNone when it refuses it), or -1 when it
// writes nothing for it.
std::int64_t EncodedCodePoint(Iconv& from_utf8, char32_t code_point) {
  std::string input;
  AppendUtf8(code_point, input);
  const Outcome outcome = from_utf8.Run(input);
  if (Refused(outcome)) return kNone;
  if (outcome.error != 0 || outcome.consumed != input.size()) {
    Fail("iconv did not take a whole character", input);
  }
  const std::string& out = outcome.out;
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(out[i]);
  };
  if (out.empty()) return -1;
  if (out.size() == 1 && !IsLeadByte(byte(0))) return byte(0);
  if (out.size() == 2 && IsLeadByte(byte(0)) && CanBeSecondByte(byte(1))) {
    return byte(0) << 8 | byte(1);
  }
  Fail("iconv wrote no single code page 932 code", input);
}

Encoding ReadEncoding(Iconv& from_utf8, const Decoding& decoding) {
  const std::vector<std::uint32_t> lowest = LowestCodes(decoding);
  Encoding encoding;
  for (char32_t code_point = 0; code_point <= 0x10FFFF; ++code_point) {
    if (code_point >= 0xD800 && code_point <= 0xDFFF) continue;
    const std::int64_t code = EncodedCodePoint(from_utf8, code_point);
    if (code == -1) {
      // The converters replace these themselves (IsTagCharacter).
      if (!IsTagCharacter(code_point)) {
        Fail("iconv writes nothing for a character other than a tag", "");
      }
    } else if (code_point > 0xFFFF) {
      if (code != kNone) Fail("iconv encodes a character beyond the BMP", "");
    } else if (code != lowest[code_point]) {
      encoding.exceptions.emplace_back(code_point, code);
    }
  }
  return encoding;
}

void PrintEntry(std::uint32_t value, const char* none, const char* format) {
  if (value == kNone) {
    std::printf("%s", none);
  } else {
    std::printf(format, value);
  }
}

void PrintDecoding(const Decoding& decoding) {
  std::printf(
      "// The character of each single byte; kUndefined where iconv refuses "
      "the\n// byte, and for each lead byte, which is never one alone.\n"
      "constexpr char16_t kSingleByteTable[256] = {");
  for (int byte = 0; byte < 256; ++byte) {
    std::printf(byte % 6 == 0 ? "\n    " : " ");
    PrintEntry(decoding.single_byte[byte], "kUndefined,", "0x%04X,");
  }
  std::printf(
      "\n};\n\n"
      "// The character of each double byte: a row for each lead byte in "
      "order\n// (0x81-0x9F, 0xE0-0xFC), a column for each second byte "
      "from 0x40 to\n// 0xFC; kUndefined where iconv refuses the pair.\n"
      "constexpr char16_t kDoubleByteTable[%zu][%d] = {",
      decoding.double_byte.size(), kSecondBytes);
  for (const auto& row : decoding.double_byte) {
    std::printf("\n    {");
    for (int column = 0; column < kSecondBytes; ++column) {
      std::printf(column % 6 == 0 ? "\n        " : " ");
      PrintEntry(row[column], "kUndefined,", "0x%04X,");
    }
    std::printf("\n    },");
  }
  std::printf("\n};\n\n");
}

void PrintEncoding(const Encoding& encoding) {
  std::printf(
      "// The BMP characters whose code iconv gives is not the lowest code "
      "that\n// decodes to them, with iconv's code (kNoForm where it refuses "
      "them),\n// in the order of their code points.\n"
      "constexpr CodeException kCodeExceptions[] = {");
  for (const auto& [code_point, code] : encoding.exceptions) {
    std::printf("\n    {0x%04X, ", code_point);
    PrintEntry(code, "kNoForm", "0x%04X");
    std::printf("},");
  }
  std::printf("\n};\n");
}

}  // namespace

int main() {
  Iconv to_utf8("UTF-8", "CP932");
  Iconv from_utf8("CP932", "UTF-8");
  const Decoding decoding = ReadDecoding(to_utf8);
  const Encoding encoding = ReadEncoding(from_utf8, decoding);
  std::printf(
      "// Code page 932 as glibc %s's iconv converts it (\"CP932\").\n"
      "// Generated by scripts/generate-cp932-table: do not edit.\n"
      "// Read by text/cp932_table.cpp, which defines kUndefined, kNoForm\n"
      "// and CodeException.\n\n",
      gnu_get_libc_version());
  PrintDecoding(decoding);
  PrintEncoding(encoding);
  return 0;
}
