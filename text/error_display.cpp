#include "text/error_display.h"

namespace quillmark {

std::string WithFullStop(std::string_view cp932_message) {
  std::string text(cp932_message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
    text += '.';
  }
  return text;
}

}  // namespace quillmark
