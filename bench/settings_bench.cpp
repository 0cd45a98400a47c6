// The settings file's two jobs on a real file in the temporary folder: the save
// at every close (110 entries put in place together, the file and its folder
// flushed to disk) over a fresh file (target 15 ms) and over an existing 1 MB
// file (target 30 ms), and the load at the first show (target 2 ms), plus a
// load of a file of the largest size read, 16 MiB.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "settings/settings.h"
#include "testsupport/temp_folder.h"
#include "text/cp932.h"

namespace quillmark {
namespace {

using test_support::TempFolder;

DataTable FullTable() {
  DataTable table;
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    table.TableCell(0, row, Utf8ToCp932("支店 ") + std::to_string(row));
    table.TableCell(1, row, std::to_string(row * 37) + ".5");
  }
  return table;
}

SettingsRecord SomeRecord() {
  SettingsRecord record;
  record.FontName = Utf8ToCp932("ＭＳ ゴシック");
  record.Scale = "2.5";
  return record;
}

// Appends a section of filler entries until the file holds `bytes`.
void GrowTo(const std::string& path, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  const std::string line = "key-with-some-length=" + std::string(40, 'v');
  out << "\r\n[Filler]\r\n";
  for (int i = 0; static_cast<std::size_t>(out.tellp()) < bytes; ++i) {
    out << line << i << "\r\n";
  }
}

void BM_SaveSettingsFresh(benchmark::State& state) {
  const TempFolder folder;
  const std::string path = folder.File("Quillmark.INI");
  const DataTable table = FullTable();
  const SettingsRecord record = SomeRecord();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
    SaveSettings(path, table, record);
  }
}
BENCHMARK(BM_SaveSettingsFresh)->Unit(benchmark::kMillisecond);

void BM_SaveSettingsOver1MB(benchmark::State& state) {
  const TempFolder folder;
  const std::string path = folder.File("Quillmark.INI");
  const DataTable table = FullTable();
  const SettingsRecord record = SomeRecord();
  SaveSettings(path, table, record);
  GrowTo(path, 1 << 20);
  // Every save changes every row, as a day's work would.
  DataTable other = table;
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    other.TableCell(1, row, std::to_string(row) + ".25");
  }
  bool flip = false;
  for (auto _ : state) {
    SaveSettings(path, flip ? table : other, record);
    flip = !flip;
  }
}
BENCHMARK(BM_SaveSettingsOver1MB)->Unit(benchmark::kMillisecond);

void BM_LoadSettings(benchmark::State& state) {
  const TempFolder folder;
  const std::string path = folder.File("Quillmark.INI");
  SaveSettings(path, FullTable(), SomeRecord());
  DataTable table;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoadSettings(path, table, "font"));
  }
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMillisecond);

void BM_LoadSettings16MiB(benchmark::State& state) {
  const TempFolder folder;
  const std::string path = folder.File("Quillmark.INI");
  SaveSettings(path, FullTable(), SomeRecord());
  GrowTo(path, (16 << 20) - 100);
  DataTable table;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoadSettings(path, table, "font"));
  }
}
BENCHMARK(BM_LoadSettings16MiB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmark

BENCHMARK_MAIN();
