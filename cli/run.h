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
// after each line; a failure's message goes to `err` (the table's and the
// chart's in the chosen encoding, the chart's with the error display's full
// stop, either cut down as the window's message box cuts a message too long
// for a screen: ShortenForDisplay). Failures besides the table's and the
// chart's: an input larger than kMaxInputBytes of text/text_file.h
// ("quillmark-chart: input is larger than 64 MiB", read no further than one
// byte beyond), an input holding a NUL byte ("quillmark-chart: the input
// holds a NUL byte on line N", lines counted as the paste cuts them) and an
// `out` that cannot be written or flushed. Returns the exit status.
int RunCli(const std::vector<std::string>& args, std::istream& in,
           std::ostream& out, std::ostream& err);

}  // namespace quillmark
