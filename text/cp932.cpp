#include "text/cp932.h"

#include "text/cp932_converters.h"

namespace quillmark {

// The desktop converts with glibc's iconv. emscripten's libc has no CP932
// converter (its SHIFT_JIS differs), so there the table generated from
// glibc's stands in; QUILLMARK_CP932_TABLE puts the table in natively too, so
// that every test of the core can run on it.
#if defined(__EMSCRIPTEN__) || defined(QUILLMARK_CP932_TABLE)

std::string Utf8ToCp932(std::string_view utf8) {
  return text_internal::TableUtf8ToCp932(utf8);
}

std::string Cp932ToUtf8(std::string_view cp932) {
  return text_internal::TableCp932ToUtf8(cp932);
}

#else

std::string Utf8ToCp932(std::string_view utf8) {
  return text_internal::IconvUtf8ToCp932(utf8);
}

std::string Cp932ToUtf8(std::string_view cp932) {
  return text_internal::IconvCp932ToUtf8(cp932);
}

#endif

}  // namespace quillmark
