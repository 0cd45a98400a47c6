// The clipboard export's texts: the plain text's HTML-safe spaces, and the
// HTML form of the chart that a rich-text mail composer keeps aligned.
//
// Plain functions of code page 932 text; they never touch the clipboard.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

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

// The chart as HTML, for the clipboard's text/html beside its plain text: a
// <pre> element whose font is fixed-pitch Japanese, a full-width character
// exactly two half-widths wide ("ＭＳ ゴシック", "MS Gothic", Osaka-Mono,
// IPAGothic, "Noto Sans Mono CJK JP", then monospace), so that a composer
// that sets pasted text in its own proportional font still lines the bars
// up. The text is escaped (&, <, >), its line ends kept as they are; no
// other change. Code page 932, like its input.
std::string ChartHtml(std::string_view cp932);

}  // namespace quillmark
