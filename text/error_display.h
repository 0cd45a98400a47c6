// How a message reads where the user sees it: the rules that the window's
// message boxes, the page's notices and quillmark-chart's error output
// share, the full stop of an error and the cut of a message too long for a
// screen (so a megabyte cell quoted in an error still gives a message that
// fits). They shape a message's text only; which message to show, and how
// the text reaches the screen, is decided elsewhere.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmark {

// The code page 932 message as the error display shows it: a full stop is
// appended unless the message is empty or its last character's code is at
// most that of "." (a space, "!", ")", "." itself), so a message ending in a
// letter, a digit or any full-width character gets one.
std::string WithFullStop(std::string_view cp932_message);

// The longest message shown whole, in Unicode characters.
inline constexpr std::size_t kMaxShownCharacters = 2000;

// `utf8` when it holds at most kMaxShownCharacters characters; else its first
// 1,000 characters, "…" and its last 999, moved by one where a cut would
// split a CR LF. A character is a Unicode code point, so a cut never falls
// inside one (nor inside a surrogate pair of the UTF-16 form).
std::string ShortenForDisplay(std::string_view utf8);

// A code page 932 notice as it is shown: cut down as ShortenForDisplay cuts
// its characters, and still code page 932. A notice shown whole keeps its
// bytes exactly, those code page 932 does not define included.
std::string ShownNotice(std::string_view cp932_message);

// A code page 932 error as the error display shows it: WithFullStop first,
// then ShownNotice's cut.
std::string ShownError(std::string_view cp932_message);

}  // namespace quillmark
