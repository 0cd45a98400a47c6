// A value as a spreadsheet or a page shows it with digit grouping
// ("1,234,567", "-12,345.5") read as the number the user means. The renderer
// reads no grouping, and a paste that kept the commas would only fail later.
//
// Only the paste of a table's cells uses it: in pasted text a comma already
// separates fields.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

// The value without its commas when it reads as a grouped number: an
// optional "+" or "-", one to three ASCII digits not starting with "0", one
// or more groups of "," and three digits, and optionally "." and digits
// ("1,234." included). Any other value comes back unchanged, so "1,23",
// "0,123" (a decimal comma, more likely than a grouping), "1,234.5,6" and
// full-width digits stay as shown, for the renderer to refuse by name.
std::string WithoutDigitGrouping(std::string_view cp932_value);

}  // namespace quillmark
