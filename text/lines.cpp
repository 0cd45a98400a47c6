#include "text/lines.h"

namespace quillmark {

Line LineAt(std::string_view text, std::size_t begin) {
  std::size_t end = begin;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  std::size_t next = end;
  if (next < text.size() && text[next] == '\r') ++next;
  if (next < text.size() && text[next] == '\n') ++next;
  return {text.substr(begin, end - begin), next};
}

std::size_t LineNumberAt(std::string_view text, std::size_t offset) {
  std::size_t number = 1;
  for (std::size_t begin = 0;; ++number) {
    const std::size_t next = LineAt(text, begin).next;
    if (offset < next || next >= text.size()) return number;
    begin = next;
  }
}

std::string JoinLines(const std::vector<std::string>& lines,
                      std::string_view line_end) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += line_end;
    text += lines[i];
  }
  return text;
}

std::string LfToCrLf(std::string_view text) {
  std::string crlf;
  crlf.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

}  // namespace quillmark
