// Stepping through a text line by line, and joining lines into one text. A
// line ends at CR LF, a lone CR or a lone LF, whichever comes first; LF CR is
// two line ends. CR and LF are never the second byte of a code page 932
// character, so bytes are enough here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// The longest line the program draws, and so the longest field it takes into
// a cell: a label or value any longer could only ever fail to render.
inline constexpr long long kMaxLineBytes = 10000;

struct Line {
  std::string_view text;  // the line without its line end; points into the text
  std::size_t next;       // the offset just after its line end
};

// The line that starts at offset `begin` (at most text.size()). At the end of
// the text it gives an empty line whose `next` is text.size(); a line end at
// the very end of the text is followed by no line of its own, so a caller
// stepping while `next` < text.size() sees none.
Line LineAt(std::string_view text, std::size_t begin);

// The number, counted from 1, of the line that holds the byte at `offset`,
// the line breaks cut as LineAt cuts them. REQUIRES: offset < text.size().
std::size_t LineNumberAt(std::string_view text, std::size_t offset);

// The lines as one text, `line_end` after every line but the last: a chart
// as the output pane holds it ("\n") and as it is copied ("\r\n").
std::string JoinLines(const std::vector<std::string>& lines,
                      std::string_view line_end);

// The text with every LF made CR LF; other bytes, lone CRs among them, stay.
std::string LfToCrLf(std::string_view text);

}  // namespace quillmark
