#include "export/export.h"

#include "text/cp932.h"

namespace quillmark {

std::string ReplaceSpacePairs(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() + cp932.size() / 2);
  bool line_start = true;
  for (std::size_t pos = 0; pos < cp932.size(); ++pos) {
    const char byte = cp932[pos];
    if (byte == ' ' && line_start) {
      // A page drops a plain space here, so the entity takes its column.
      out += "&nbsp";
    } else if (byte == ' ' && pos + 1 < cp932.size() && cp932[pos + 1] == ' ') {
      out += " &nbsp";
      ++pos;
    } else {
      out += byte;
    }
    line_start = byte == '\n';
  }
  return out;
}

std::string ChartHtml(std::string_view cp932) {
  static const std::string kOpen = Utf8ToCp932(
      "<pre style=\"font-family: 'ＭＳ ゴシック', 'MS Gothic', 'Osaka-Mono', "
      "'IPAGothic', 'Noto Sans Mono CJK JP', monospace; white-space: pre\">");
  std::string html = kOpen;
  html.reserve(kOpen.size() + cp932.size() + cp932.size() / 8 + 6);
  // No second byte of a double-byte character is "&", "<" or ">", so each
  // such byte is the character itself.
  for (const char byte : cp932) {
    if (byte == '&') {
      html += "&amp;";
    } else if (byte == '<') {
      html += "&lt;";
    } else if (byte == '>') {
      html += "&gt;";
    } else {
      html += byte;
    }
  }
  html += "</pre>";
  return html;
}

}  // namespace quillmark
