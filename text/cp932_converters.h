// The two converters between UTF-8 and code page 932 that Utf8ToCp932 and
// Cp932ToUtf8 choose from, here side by side so that tests, the fuzz target
// and the benchmark can hold one against the other. Both follow
// text/conversion_rules.h, and the table is generated from glibc's iconv, so
// they give the same bytes for every input. Private to text/ and to the
// tests, fuzz target and benchmark that compare the two.
#pragma once

#include <string>
#include <string_view>

namespace quillmark::text_internal {

// UTF-8 to code page 932 with the system's iconv, as Utf8ToCp932 states.
// Throws std::runtime_error when that iconv has no CP932 converter.
std::string IconvUtf8ToCp932(std::string_view utf8);

// Code page 932 to UTF-8 with the system's iconv, as Cp932ToUtf8 states.
// Throws std::runtime_error when that iconv has no CP932 converter.
std::string IconvCp932ToUtf8(std::string_view cp932);

// UTF-8 to code page 932 with the table generated from glibc's iconv, as
// Utf8ToCp932 states.
std::string TableUtf8ToCp932(std::string_view utf8);

// Code page 932 to UTF-8 with the table generated from glibc's iconv, as
// Cp932ToUtf8 states.
std::string TableCp932ToUtf8(std::string_view cp932);

// True when the table gives `code_point` a code page 932 form.
bool TableHasForm(char32_t code_point);

}  // namespace quillmark::text_internal
