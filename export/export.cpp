#include "export/export.h"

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

}  // namespace quillmark
