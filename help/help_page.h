// The help's one source (help.html.in) made into the window's help page or
// the page's: the parts for the other front end dropped, the chapters
// numbered, and the core's messages written in as the user sees them, so
// that the two pages say the same wherever the two front ends do the same,
// and no message in them differs from the one the program shows.
//
// The source is UTF-8 HTML with directives in double braces:
// - "{{window}}" ... "{{/window}}" and "{{page}}" ... "{{/page}}" hold text
//   for that front end only. A directive alone on its line goes with the
//   line. Parts do not nest.
// - "{{chapter ID}}" is the number of the chapter that holds the element
//   with the id ID: chapters are the page's "<h2" elements, counted from 1
//   in the page made.
// - "{{message NAME ARGUMENT...}}" is the message HelpMessage makes, its
//   arguments apart by single spaces, with "&", "<" and ">" escaped.
// The build (help/CMakeLists.txt) fills in the @NAME@ variables before.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

enum class FrontEnd { kWindow, kPage };

// The help page of `front_end` made of `source`. Throws std::invalid_argument
// naming the fault for a directive it does not know or that is not closed,
// a part inside a part, an id given twice, a chapter of an id that no
// element of the page made has, and a message that HelpMessage refuses: a
// page that says something false is never made.
std::string MakeHelpPage(std::string_view source, FrontEnd front_end);

// The message `name` made with `arguments` (UTF-8) as the window's message
// boxes and the page's notices show it (session/outcome.h): an error with
// its full stop, a notice as it is. UTF-8. The names, each with the
// arguments it takes:
// - the render's failures (chart/messages.h): "not-a-number TEXT",
//   "overflow", "zero-divide", "invalid-operation";
// - the paste's (table/paste_text.h): "paste-failure", a notice, and
//   "field-too-long LINE";
// - a dropped file's (text/text_file.h): "folder PATH", "unreadable PATH",
//   "not-a-file PATH", "file-too-large PATH", "empty-file PATH",
//   "nul-byte PATH LINE", "utf-16 PATH", "one-file-at-a-time";
// - the settings file's (settings/settings.h): "cannot-write PATH" and, for
//   a file the page opens, "settings-too-large NAME";
// - "replaced CHARACTERS", the notice naming characters that became "?".
// Throws std::invalid_argument for another name, another number of
// arguments, or a LINE that is not a number from 1.
std::string HelpMessage(std::string_view name,
                        const std::vector<std::string>& arguments);

}  // namespace quillmark
