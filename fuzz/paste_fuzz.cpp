// Pasted text of any bytes against a model of the paste written apart from
// it, as plainly as the rules read: the text ends at its first NUL; lines end
// at CR LF, CR or LF, with no line after a final break; a line is read in
// characters (a lead byte takes the next byte along), fields are cut at
// commas and blanks (0x01-0x20), a quoted field runs to a quote that is not
// doubled, and a comma that ends the line adds an empty field. Row i + 1
// gets the first two fields of line i; the fill fails at the first line with
// fewer than two fields, having written its one field; a label or value of
// the first 50 lines longer than kMaxLineBytes refuses the text before
// anything changes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "table/paste_text.h"
#include "text/lines.h"
#include "text/user_error.h"

namespace {

using quillmark::DataTable;

void Require(bool holds) {
  if (!holds) std::abort();
}

std::vector<std::string> ModelLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i++];
    if (c != '\r' && c != '\n') {
      line += c;
      if (i == text.size()) lines.push_back(line);
      continue;
    }
    if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
    lines.push_back(line);
    line.clear();
  }
  return lines;
}

bool IsLead(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

std::vector<std::string> Characters(const std::string& line) {
  std::vector<std::string> characters;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t length = IsLead(line[i]) && i + 1 < line.size() ? 2 : 1;
    characters.push_back(line.substr(i, length));
    i += length;
  }
  return characters;
}

bool IsBlank(const std::string& c) {
  return c.size() == 1 && static_cast<unsigned char>(c[0]) >= 0x01 &&
         static_cast<unsigned char>(c[0]) <= 0x20;
}

std::vector<std::string> ModelFields(const std::string& line) {
  const std::vector<std::string> c = Characters(line);
  std::vector<std::string> fields;
  std::size_t k = 0;
  const auto skip_blanks = [&] {
    while (k < c.size() && IsBlank(c[k])) ++k;
  };
  skip_blanks();
  while (k < c.size()) {
    std::string field;
    if (c[k] == "\"") {
      for (++k; k < c.size(); ++k) {
        if (c[k] != "\"") {
          field += c[k];
        } else if (k + 1 < c.size() && c[k + 1] == "\"") {
          field += '"';
          ++k;
        } else {
          ++k;
          break;
        }
      }
    } else {
      for (; k < c.size() && !IsBlank(c[k]) && c[k] != ","; ++k) field += c[k];
    }
    fields.push_back(field);
    skip_blanks();
    if (k < c.size() && c[k] == ",") {
      if (k + 1 == c.size()) fields.emplace_back();
      ++k;
      skip_blanks();
    }
  }
  return fields;
}

struct Expected {
  std::vector<std::string> label =
      std::vector<std::string>(DataTable::kLastRow + 1, "");
  std::vector<std::string> value =
      std::vector<std::string>(DataTable::kLastRow + 1, "0");
  bool fails = false;
  bool refused = false;  // a field too long: nothing changes
};

Expected FromModel(std::string_view text) {
  const auto too_long = [](const std::string& field) {
    return field.size() > static_cast<std::size_t>(quillmark::kMaxLineBytes);
  };
  Expected expected;
  const std::vector<std::string> lines = ModelLines(text);
  for (std::size_t i = 0; i < lines.size() && i < DataTable::kLastRow; ++i) {
    const std::vector<std::string> fields = ModelFields(lines[i]);
    for (std::size_t f = 0; f < fields.size() && f < 2; ++f) {
      if (too_long(fields[f])) expected.refused = true;
    }
  }
  if (expected.refused) return expected;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t row = i + 1;
    const std::vector<std::string> fields = ModelFields(lines[i]);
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
  table.TableCell(0, 1, "before");
  bool failed = false;
  bool refused = false;
  try {
    quillmark::FillTableFromText(table, pasted);
  } catch (const quillmark::UserError& error) {
    refused = error.what() != quillmark::PasteFailureMessage();
    failed = !refused;
  }
  const Expected expected = FromModel(pasted.substr(0, pasted.find('\0')));
  Require(refused == expected.refused);
  if (refused) {
    Require(table.TableCell(0, 1) == "before");
    return 0;
  }
  Require(failed == expected.fails);
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    Require(table.TableCell(0, row) == expected.label[row]);
    Require(table.TableCell(1, row) == expected.value[row]);
  }
  return 0;
}
