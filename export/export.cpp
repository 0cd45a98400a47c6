#include "export/export.h"

#include <array>
#include <cstdio>

#include "text/cp932.h"
#include "text/lines.h"

namespace quillmark {
namespace {

// Where the list goes on: every platform's fixed-pitch Japanese font, under
// each name a program may know it by, and the free one Linux machines carry
// beside IPAGothic. A composer that reads the whole list finds one of them.
constexpr std::array<const char*, 5> kFallbackFamilies = {
    "ＭＳ ゴシック", "MS Gothic", "Osaka-Mono", "IPAGothic",
    "Noto Sans Mono CJK JP"};

// The class of the chart's <pre>, which the style rule beside it names.
constexpr char kChartClass[] = "quillmark-chart";

const char* OwnFamily(Platform platform) {
  switch (platform) {
    case Platform::kWindows:
      return "ＭＳ ゴシック";
    case Platform::kMacOs:
      return "Osaka-Mono";
    case Platform::kLinux:
      break;
  }
  return "IPAGothic";
}

char AsciiLower(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a')
                                    : byte;
}

// A character at a time: the second byte of a double-byte character may be
// an ASCII letter's byte, and is no letter.
bool SameFamily(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t pos = 0; pos < a.size();) {
    const std::size_t length = CharLengthAt(a, pos);
    if (length == 1 ? AsciiLower(a[pos]) != AsciiLower(b[pos])
                    : a.substr(pos, length) != b.substr(pos, length)) {
      return false;
    }
    pos += length;
  }
  return true;
}

void AppendUnlessListed(std::vector<std::string>& families,
                        std::string_view family) {
  if (family.empty()) return;
  for (const std::string& listed : families) {
    if (SameFamily(listed, family)) return;
  }
  families.emplace_back(family);
}

// Appends `family` as a CSS string in single quotes. It stands both in an
// attribute, where references are read, and in a <style> element, where
// they are not, so a character that either would take for markup goes as
// its CSS escape (hexadecimal, ended by a space). A character at a time, so
// that the second byte of a double-byte character (0x5C for "ソ") is never
// taken for a backslash.
void AppendQuotedFamily(std::string& css, std::string_view family) {
  css += '\'';
  for (std::size_t pos = 0; pos < family.size();) {
    const std::size_t length = CharLengthAt(family, pos);
    const char byte = family[pos];
    const auto code = static_cast<unsigned char>(byte);
    if (length > 1) {
      css += family.substr(pos, length);
    } else if (code < 0x20 || code == 0x7F || byte == '\'' || byte == '\\' ||
               byte == '"' || byte == '&' || byte == '<' || byte == '>') {
      std::array<char, 8> escape{};
      std::snprintf(escape.data(), escape.size(), "\\%X ", unsigned{code});
      css += escape.data();
    } else {
      css += byte;
    }
    pos += length;
  }
  css += '\'';
}

}  // namespace

const std::string& CopiedNotice() {
  static const std::string notice =
      Utf8ToCp932("クリップボードにコピーしました");
  return notice;
}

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

std::string PlainTextLineEnds(std::string_view lf_text, Platform platform) {
  if (platform == Platform::kWindows) return LfToCrLf(lf_text);
  return std::string(lf_text);
}

std::vector<std::string> ChartFontFamilies(Platform platform,
                                           std::string_view shown_in) {
  std::vector<std::string> families;
  AppendUnlessListed(families, shown_in);
  AppendUnlessListed(families, Utf8ToCp932(OwnFamily(platform)));
  for (const char* family : kFallbackFamilies) {
    AppendUnlessListed(families, Utf8ToCp932(family));
  }
  return families;
}

std::string ChartHtml(std::string_view cp932,
                      const std::vector<std::string>& families) {
  std::string font_family = "font-family: ";
  for (const std::string& family : families) {
    AppendQuotedFamily(font_family, family);
    font_family += ", ";
  }
  font_family += "monospace";
  // Writer sets a line's leading spaces in the paragraph style's font, not in
  // the font the element names, so the style rule gives it that font;
  // composers drop the rule and read the element's own style.
  std::string html = "<style>pre." + std::string(kChartClass) + " { " +
                     font_family + " }</style><pre class=\"" + kChartClass +
                     "\" style=\"" + font_family + "; white-space: pre\">";
  html.reserve(html.size() + cp932.size() + cp932.size() / 8 + 6);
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
