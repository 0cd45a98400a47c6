// Pasted text of any bytes: the table fill must agree with the whole lists of
// lines and fields the splitters give. Row i + 1 holds the first two fields
// of line i, the fill fails exactly at the first line with fewer than two
// fields (having written that line's one field), and every row after the
// last one written is left cleared.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "table/paste_text.h"
#include "table/paste_text_internal.h"
#include "text/user_error.h"

namespace {

using quillmark::DataTable;

void Require(bool holds) {
  if (!holds) std::abort();
}

// What the splitters say row `row` must hold, label then value; a row no
// line reaches keeps the cleared cells.
struct Expected {
  std::vector<std::string> label =
      std::vector<std::string>(DataTable::kLastRow + 1, "");
  std::vector<std::string> value =
      std::vector<std::string>(DataTable::kLastRow + 1, "0");
  bool fails = false;
};

Expected FromSplitters(std::string_view text) {
  namespace internal = quillmark::paste_internal;
  Expected expected;
  std::size_t row = 0;
  for (std::string_view line : internal::SplitLines(text)) {
    ++row;
    const std::vector<std::string> fields = internal::SplitFields(line);
    const bool in_table = row <= static_cast<std::size_t>(DataTable::kLastRow);
    if (!fields.empty() && in_table) expected.label[row] = fields[0];
    if (fields.size() >= 2 && in_table) expected.value[row] = fields[1];
    if (fields.size() < 2) {
      expected.fails = true;
      break;
    }
  }
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view pasted(reinterpret_cast<const char*>(data), size);
  DataTable table;
  bool failed = false;
  try {
    quillmark::FillTableFromText(table, pasted);
  } catch (const quillmark::UserError& error) {
    Require(error.what() == quillmark::PasteFailureMessage());
    failed = true;
  }
  const Expected expected = FromSplitters(pasted.substr(0, pasted.find('\0')));
  Require(failed == expected.fails);
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    Require(table.TableCell(0, row) == expected.label[row]);
    Require(table.TableCell(1, row) == expected.value[row]);
  }
  return 0;
}
