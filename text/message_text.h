// How a message for the user is cut down before it is shown, by the window's
// message boxes and by quillmark-chart alike, so that a megabyte cell quoted
// in an error still gives a message that fits on a screen. Pure text work.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmark {

// The longest message shown whole, in Unicode characters.
inline constexpr std::size_t kMaxShownCharacters = 2000;

// `utf8` when it holds at most kMaxShownCharacters characters; else its first
// 1,000 characters, "…" and its last 999, moved by one where a cut would
// split a CR LF. A character is a Unicode code point, so a cut never falls
// inside one (nor inside a surrogate pair of the UTF-16 form).
std::string ShortenForDisplay(std::string_view utf8);

}  // namespace quillmark
