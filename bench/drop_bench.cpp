// A dropped file of the largest size the window reads (64 MiB), from the
// file to the filled table: the read, the choice and conversion of the
// encoding, and the paste's cutting of every line. The window waits for all
// of it, so it is the longest a drop can keep the window busy.
#include <benchmark/benchmark.h>

#include <string>

#include "table/data_table.h"
#include "table/paste_text.h"
#include "testsupport/temp_folder.h"
#include "text/cp932.h"
#include "text/text_file.h"

namespace {

// Lines of a label and a number up to the largest size; Japanese labels
// when `japanese`, so that the encoding matters.
std::string LargestFile(bool japanese, bool utf8) {
  const std::string label = japanese ? "東京都" : "Tokyo";
  std::string line =
      (utf8 ? label : quillmark::Utf8ToCp932(label)) + ",12.5\r\n";
  std::string text;
  text.reserve(quillmark::kMaxInputBytes);
  while (text.size() + line.size() <= quillmark::kMaxInputBytes) {
    text += line;
  }
  return text;
}

void BM_DropLargestFile(benchmark::State& state, bool japanese, bool utf8) {
  quillmark::test_support::TempFolder folder;
  const std::string path = folder.File("table.csv");
  quillmark::test_support::WriteFile(path, LargestFile(japanese, utf8));
  quillmark::DataTable table;
  for (auto _ : state) {
    const std::string text =
        quillmark::FileTextToCp932(quillmark::ReadTextFile(path));
    quillmark::FillTableFromText(table, text);
    benchmark::DoNotOptimize(table);
  }
}
BENCHMARK_CAPTURE(BM_DropLargestFile, AsciiUtf8, false, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DropLargestFile, JapaneseUtf8, true, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DropLargestFile, JapaneseCodePage932, true, false)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
