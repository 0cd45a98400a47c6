// Prints every character that a code of code page 932 decodes to, as the
// core's own converter decodes it, one a line: its code point in hex and the
// columns its code takes (1 or 2), e.g. "3042 2". The page's font is cut down
// to these characters and checked against these widths. Control characters
// are left out: the pane never draws them. Reads nothing, never fails.
#include <cstdio>
#include <string>

#include "text/cp932.h"
#include "text/utf8.h"

namespace quillmark {
namespace {

bool IsControl(char32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

// A code is defined when it decodes to one character other than the "?"
// that stands in for an undefined code.
void PrintCharacter(const std::string& code) {
  const std::string utf8 = Cp932ToUtf8(code);
  const Utf8Char decoded = DecodeUtf8(utf8);
  if (decoded.length != utf8.size() || IsControl(decoded.code_point)) return;
  if (decoded.code_point == U'?' && code != "?") return;
  std::printf("%04X %zu\n", static_cast<unsigned>(decoded.code_point),
              TextWidth(code));
}

}  // namespace
}  // namespace quillmark

int main() {
  for (int byte = 0; byte < 256; ++byte) {
    if (quillmark::IsLeadByte(static_cast<unsigned char>(byte))) continue;
    quillmark::PrintCharacter(std::string(1, static_cast<char>(byte)));
  }
  for (int lead = 0; lead < 256; ++lead) {
    if (!quillmark::IsLeadByte(static_cast<unsigned char>(lead))) continue;
    for (int second = 0x40; second <= 0xFC; ++second) {
      quillmark::PrintCharacter(
          {static_cast<char>(lead), static_cast<char>(second)});
    }
  }
  return 0;
}
