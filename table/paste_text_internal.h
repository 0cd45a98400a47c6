// The paste's cutting of a text into whole lists of lines and fields, for
// the fuzz target that checks FillTableFromText against them. The fill itself
// reads lines and fields one at a time and never builds these lists. Private
// to table/.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmark::paste_internal {

// Cuts a text into lines as FillTableFromText does. The views point into
// `text`; an empty text gives no line.
std::vector<std::string_view> SplitLines(std::string_view text);

// Cuts one line into all its fields as FillTableFromText reads them, doubled
// quotes reduced.
std::vector<std::string> SplitFields(std::string_view line);

}  // namespace quillmark::paste_internal
