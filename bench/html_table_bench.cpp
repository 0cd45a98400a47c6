// Reading the table of a clipboard's HTML, in the markup LibreOffice Calc
// gives a copy (table/testdata/calc_copy.html): the 50 rows a user pastes,
// with and without the fill, and a copy of 10 MB, read whole though only 50
// rows reach the table.
#include <benchmark/benchmark.h>

#include <string>

#include "table/data_table.h"
#include "table/html_table.h"
#include "table/paste_cells.h"

namespace {

// Calc's head, then rows of a label and a number with digit grouping, until
// the page is `bytes` long or holds `rows` rows, whichever comes first.
std::string CalcCopy(int rows, std::size_t bytes) {
  std::string html =
      "<!DOCTYPE html>\n\n<html>\n<head>\n\t\n\t<meta http-equiv=\"content-type"
      "\" content=\"text/html; charset=utf-8\"/>\n\t<title></title>\n\t<style "
      "type=\"text/css\">\n\t\tbody,div,table,thead,tbody,tfoot,tr,th,td,p { "
      "font-family:\"Liberation Sans\"; font-size:x-small }\n\t</style>\n\t\n"
      "</head>\n\n<body>\n<table cellspacing=\"0\" border=\"0\">\n\t<colgroup "
      "span=\"2\" width=\"89\"></colgroup>\n";
  for (int i = 0; i < rows && html.size() < bytes; ++i) {
    const std::string n = std::to_string(1000 + i % 9000);
    html +=
        "\t<tr>\n\t\t<td height=\"18\" align=\"left\"><font face=\"DejaVu "
        "Sans\">\xE6\x9D\xB1\xE4\xBA\xAC ";
    html += n;
    html += "</font></td>\n\t\t<td align=\"right\" sdval=\"";
    html += n;
    html += "\" sdnum=\"1033;0;#,##0\">";
    html += n.substr(0, 1);
    html += ",";
    html += n.substr(1);
    html += "</td>\n\t</tr>\n";
  }
  return html + "</table>\n</body>\n\n</html>\n";
}

void BM_ReadHtmlTable(benchmark::State& state, const std::string& html) {
  for (auto _ : state) benchmark::DoNotOptimize(quillmark::ReadHtmlTable(html));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(html.size()));
  state.counters["MB"] = static_cast<double>(html.size()) / 1e6;
}

void BM_ReadHtmlTable_Calc50Rows(benchmark::State& state) {
  BM_ReadHtmlTable(state, CalcCopy(50, std::string::npos));
}
BENCHMARK(BM_ReadHtmlTable_Calc50Rows)->Unit(benchmark::kMicrosecond);

void BM_PasteHtmlTable_Calc50Rows(benchmark::State& state) {
  const std::string html = CalcCopy(50, std::string::npos);
  quillmark::DataTable table;
  for (auto _ : state) {
    quillmark::FillTableFromCells(table, *quillmark::ReadHtmlTable(html));
    benchmark::DoNotOptimize(table);
  }
}
BENCHMARK(BM_PasteHtmlTable_Calc50Rows)->Unit(benchmark::kMicrosecond);

void BM_ReadHtmlTable_Calc10MB(benchmark::State& state) {
  BM_ReadHtmlTable(state, CalcCopy(1 << 30, 10'000'000));
}
BENCHMARK(BM_ReadHtmlTable_Calc10MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
