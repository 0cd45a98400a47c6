// chart_bench's renders, timed under node for bench/web_render.sh, which
// has no Google Benchmark for WebAssembly. Prints, per render, the median
// and the least wall time over 15 samples and the process's CPU time over
// all of them (node's compiler threads are idle by then), as Google
// Benchmark gives its real and CPU time.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/full_table.h"
#include "chart/chart.h"

// The CPU time node's process has used, in microseconds.
EM_JS(double, ProcessCpuMicroseconds, (), {
  const usage = process.cpuUsage();
  return usage.user + usage.system;
});

namespace quillmark {
namespace {

using Clock = std::chrono::steady_clock;

void TimeRenders(const char* name, const char* material) {
  const DataTable table = FullTable();
  const TChartOptions options = FullTableOptions(material);
  LastValues values{};
  std::size_t sink = 0;
  auto render = [&] { sink += RenderChart(table, options, values).size(); };
  // How many renders fill 20 ms, then a second of them, so that node has
  // compiled the hot code with its optimizing tier.
  int batch = 1;
  for (;;) {
    const auto start = Clock::now();
    for (int i = 0; i < batch; ++i) render();
    if (Clock::now() - start > std::chrono::milliseconds(20)) break;
    batch *= 2;
  }
  for (int i = 0; i < 50 * batch; ++i) render();
  constexpr int kSamples = 15;
  std::vector<double> samples;
  const double cpu_start = ProcessCpuMicroseconds();
  for (int sample = 0; sample < kSamples; ++sample) {
    const auto start = Clock::now();
    for (int i = 0; i < batch; ++i) render();
    const std::chrono::duration<double, std::micro> spent =
        Clock::now() - start;
    samples.push_back(spent.count() / batch);
  }
  const double cpu = (ProcessCpuMicroseconds() - cpu_start) / kSamples / batch;
  std::sort(samples.begin(), samples.end());
  std::printf("%s median %.2f least %.2f cpu %.2f\n", name,
              samples[kSamples / 2], samples.front(), cpu);
  if (sink == 0) std::puts("no lines");
}

}  // namespace
}  // namespace quillmark

int main() {
  quillmark::TimeRenders("BM_RenderFilled", "*");
  quillmark::TimeRenders("BM_RenderOutline", "_");
}
