#include "text/utf8.h"

namespace quillmark {

bool IsUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t length = DecodeUtf8(bytes).length;
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

void AppendUtf8(char32_t code_point, std::string& out) {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (code_point < 0x80) {
    out += byte(code_point);
    return;
  }
  char form[4];
  std::size_t length = 0;
  if (code_point < 0x800) {
    form[length++] = byte(0xC0 | (code_point >> 6));
  } else if (code_point < 0x10000) {
    form[length++] = byte(0xE0 | (code_point >> 12));
    form[length++] = byte(0x80 | ((code_point >> 6) & 0x3F));
  } else {
    form[length++] = byte(0xF0 | (code_point >> 18));
    form[length++] = byte(0x80 | ((code_point >> 12) & 0x3F));
    form[length++] = byte(0x80 | ((code_point >> 6) & 0x3F));
  }
  form[length++] = byte(0x80 | (code_point & 0x3F));
  out.append(form, length);
}

}  // namespace quillmark
