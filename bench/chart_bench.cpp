// RenderChart on a full table: 50 labelled rows of negative and decimal
// values, in filled and in outline mode. Target: at most 5 µs per render.
// bench/web_render.sh times the same renders under node beside these.
#include <benchmark/benchmark.h>

#include "bench/full_table.h"
#include "chart/chart.h"

namespace quillmark {
namespace {

void RenderFullTable(benchmark::State& state, const char* material) {
  const DataTable table = FullTable();
  const TChartOptions options = FullTableOptions(material);
  LastValues values{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(RenderChart(table, options, values));
  }
}

void BM_RenderFilled(benchmark::State& state) { RenderFullTable(state, "*"); }
void BM_RenderOutline(benchmark::State& state) { RenderFullTable(state, "_"); }

BENCHMARK(BM_RenderFilled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderOutline)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmark

BENCHMARK_MAIN();
