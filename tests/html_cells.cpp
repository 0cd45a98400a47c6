// Prints the cells of the first table in the HTML read from standard input,
// as the paste reads them: one row a line, its cells apart by a tab, in
// UTF-8; "no table" when there is none. For the end-to-end test of real
// clipboard copies.
#include <iostream>
#include <iterator>
#include <string>

#include "table/html_table.h"
#include "text/cp932.h"

int main() {
  const std::string html{std::istreambuf_iterator<char>(std::cin),
                         std::istreambuf_iterator<char>()};
  const auto rows = quillmark::ReadHtmlTable(html);
  if (!rows) {
    std::cout << "no table\n";
    return 0;
  }
  for (const auto row : *rows) {
    std::string line;
    for (const std::string_view cell : row) {
      if (!line.empty()) line += '\t';
      line += quillmark::Cp932ToUtf8(cell);
    }
    std::cout << line << '\n';
  }
  return 0;
}
