// A clipboard's HTML of any bytes: the table reader must give cells on one
// line, trimmed, with no run of spaces, and rows that read back the same
// from a plain table written out of them. Their paste fails, if at all, with
// the paste's own message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "table/html_table.h"
#include "table/paste_cells.h"
#include "table/paste_text.h"
#include "text/cp932.h"
#include "text/user_error.h"

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

bool IsOneTrimmedLine(std::string_view cell) {
  return cell.find_first_of(std::string_view("\t\n\f\r\0", 5)) ==
             std::string_view::npos &&
         !cell.starts_with(' ') && !cell.ends_with(' ') &&
         cell.find("  ") == std::string_view::npos;
}

std::string Escaped(std::string_view utf8) {
  std::string out;
  for (const char c : utf8) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else {
      out += c;
    }
  }
  return out;
}

std::string AsPlainTable(const quillmark::TableRows& rows) {
  std::string html = "<table>";
  for (const auto row : rows) {
    html += "<tr>";
    for (const std::string_view cell : row) {
      html += "<td>" + Escaped(quillmark::Cp932ToUtf8(cell)) + "</td>";
    }
    html += "</tr>";
  }
  return html + "</table>";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view html(reinterpret_cast<const char*>(data), size);
  const auto rows = quillmark::ReadHtmlTable(html);
  if (!rows) return 0;
  for (const auto row : *rows) {
    for (const std::string_view cell : row) Require(IsOneTrimmedLine(cell));
  }
  Require(quillmark::ReadHtmlTable(AsPlainTable(*rows)) == rows);
  quillmark::DataTable table;
  try {
    quillmark::FillTableFromCells(table, *rows);
  } catch (const quillmark::UserError& error) {
    Require(error.what() == quillmark::PasteFailureMessage());
  }
  return 0;
}
