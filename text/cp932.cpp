#include "text/cp932.h"

#include <unordered_set>

#include "text/cp932_converters.h"
#include "text/utf8.h"

namespace quillmark {

// The table knows every form both converters write; iconv agrees with it
// (its comparison test), so it answers for either.
std::u32string CharactersWithoutCp932Form(std::string_view utf8) {
  std::u32string characters;
  std::unordered_set<char32_t> listed;
  while (!utf8.empty()) {
    const Utf8Char character = DecodeUtf8(utf8);
    if (character.length == 0) {
      utf8.remove_prefix(1);
      continue;
    }
    utf8.remove_prefix(character.length);
    if (character.code_point < 0x80 ||
        text_internal::TableHasForm(character.code_point)) {
      continue;
    }
    if (listed.insert(character.code_point).second) {
      characters += character.code_point;
    }
  }
  return characters;
}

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
