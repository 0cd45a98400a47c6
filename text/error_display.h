// How an error message reads where the user sees it: the rule that the
// window's error box and quillmark-chart's error output share. It shapes
// a message's text only; which message to show, and how the text reaches
// the screen, is decided elsewhere.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

// The code page 932 message as the error display shows it: a full stop is
// appended unless the message is empty or its last character's code is at
// most that of "." (a space, "!", ")", "." itself), so a message ending in a
// letter, a digit or any full-width character gets one.
std::string WithFullStop(std::string_view cp932_message);

}  // namespace quillmark
