// One run of quillmark-chart: the pasted table in, the chart out, on the same
// session core as the window: its paste, then one render on fresh last
// values. Unlike the window, it draws at once even when row 1's value is a
// bare zero ("0", "0." or "."): the window waits for more because the user
// may still be typing that cell, while here the whole table is given.
//
// Streams only, so that a whole run is tested without a process; it never
// touches the clipboard or a settings file.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace quillmark {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // the table, the chart or FILE failed
inline constexpr int kExitUsage = 2;    // a command line not understood

// Runs the program on the arguments after its name; `in` is standard input,
// read when no FILE is named. The chart (or the help) goes to `out`, one LF
// after each line; a failure's message goes to `err`, one line. The input
// is refused as a dropped file's bytes are (InputRefusal: larger than
// kMaxInputBytes, read no further than one byte beyond, or holding a NUL
// byte), and read as UTF-8 or code page 932 as the drop reads a file unless
// an encoding is given. The messages of the session (a refusal, the table's
// and the chart's failures) come as the window shows them, in the chosen
// encoding: an error with its full stop, either cut down when too long for
// a screen (ShortenForDisplay). The program's own lines (a command line not
// understood, a FILE that cannot be read, an `out` that cannot be written or
// flushed) are cut down the same way, so a huge argument is never echoed
// whole. Returns the exit status.
int RunCli(const std::vector<std::string>& args, std::istream& in,
           std::ostream& out, std::ostream& err);

}  // namespace quillmark
