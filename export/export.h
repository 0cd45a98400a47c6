// The clipboard export's texts: the plain text's HTML-safe spaces and line
// ends, and the HTML form of the chart that a rich-text mail composer or a
// word processor keeps aligned.
//
// Plain functions of code page 932 text; they never touch the clipboard.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// The platform whose programs read a copy. Each front end names its own:
// the window the one it was built for, the page the one the browser says
// it runs on.
enum class Platform { kWindows, kMacOs, kLinux };

// The confirmation a front end shows once a copy is on the clipboard, for
// kCopiedNoticeMs, without taking the focus or asking for an answer:
// "クリップボードにコピーしました". Code page 932.
const std::string& CopiedNotice();
constexpr int kCopiedNoticeMs = 3000;

// Makes the spaces that align the chart survive HTML, where a run of plain
// spaces collapses into one and a space at the start of a line is dropped.
//
// A line starts at the start of the text and after each LF (so both CR LF and
// LF text work). When a line starts with a space, that space is written as
// "&nbsp" and the scan goes on from the next byte. Elsewhere each pair of
// spaces, scanning left to right without rescanning, becomes " &nbsp": a run
// of n spaces gives n / 2 replacements and one plain space when n is odd.
// So "  x" at the start of a line becomes "&nbsp x" and "   x" becomes
// "&nbsp &nbspx". Nothing else changes: no semicolon, no other character
// escaped, no markup, line breaks as they are, a full-width space untouched.
std::string ReplaceSpacePairs(std::string_view cp932);

// `lf_text`, lines separated by LF, with the line end of `platform`'s plain
// text: CR LF on Windows, LF as it is on macOS and Linux, whose programs may
// read a CR LF as two line breaks (a plain-text mail composer then sends an
// empty line after every line of the chart). "a\nb" gives "a\r\nb" for
// Windows.
std::string PlainTextLineEnds(std::string_view lf_text, Platform platform);

// The font families the HTML form names, best first: `shown_in`, the
// family the chart is shown in (none when empty); `platform`'s own
// fixed-pitch Japanese font ("ＭＳ ゴシック" on Windows, "Osaka-Mono" on
// macOS, "IPAGothic" on Linux, where Debian's Japanese desktop installs
// it); then "ＭＳ ゴシック", "MS Gothic", "Osaka-Mono", "IPAGothic" and "Noto
// Sans Mono CJK JP". A name that stands earlier already, its ASCII letters
// in any case (as CSS matches names), is left out. A program that reads
// only the first name so gets the font the user saw or one the platform
// has. Code page 932.
std::vector<std::string> ChartFontFamilies(Platform platform,
                                           std::string_view shown_in);

// The chart as HTML, for the clipboard's text/html beside its plain text: a
// <pre> element of the class "quillmark-chart" set in `families`
// (ChartFontFamilies), each quoted, then monospace, so that a composer that
// sets pasted text in its own proportional font still lines the bars up;
// before it, a style rule that gives the class the same fonts, for a word
// processor (LibreOffice Writer) that sets a line's leading spaces in the
// paragraph style's font rather than in the element's. One line:
//   <style>pre.quillmark-chart { font-family: 'IPAGothic', monospace }</style>
//   <pre class="quillmark-chart" style="font-family: 'IPAGothic', monospace;
//   white-space: pre">A|**  12</pre>
// A family's "'", "\", '"', "&", "<", ">" and control characters are written
// as CSS escapes ("\27 "), which the attribute and the rule read alike. The
// text is escaped (&, <, >), its line ends kept as they are; no other change.
// Code page 932, like its input.
std::string ChartHtml(std::string_view cp932,
                      const std::vector<std::string>& families);

}  // namespace quillmark
