// The whole quillmark-chart process on a full table of 50 rows (start-up,
// reading, conversion, rendering and output) side by side with `cat` on the
// same file, the floor any program that reads a file and writes a result
// stands on. The two run in turns, so that both see the same machine load.
// Target: the chart at most 1.2 times the time of cat ("ratio").
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/temp_folder.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const std::string kChart =
    std::string(QUILLMARK_BUILD_DIR) + "/quillmark-chart";
const std::string kCat = "/bin/cat";

// Japanese and Latin labels, positive and negative values, in UTF-8.
std::string FiftyRows() {
  std::string text;
  for (int row = 1; row <= 50; ++row) {
    text += (row % 2 ? "東京" : "Row") + std::to_string(row) + "," +
            std::to_string((row * 37) % 200 - 60) + ".5\r\n";
  }
  return text;
}

// A program and its arguments, in the form posix_spawn takes.
class Command {
 public:
  explicit Command(std::vector<std::string> words) : words_(std::move(words)) {
    for (std::string& word : words_) argv_.push_back(word.data());
    argv_.push_back(nullptr);
  }
  const char* Program() const { return words_[0].c_str(); }
  char* const* Argv() const { return argv_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> argv_;
};

// Runs the command once with `input` as standard input and its output
// discarded; returns its wall time, or nothing when it did not run and exit
// with status 0.
std::optional<double> SecondsOfOneRun(const Command& command,
                                      const char* input) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, command.Program(), &actions, nullptr,
                                  command.Argv(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid) return std::nullopt;
  const std::chrono::duration<double> took = Clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return took.count();
}

// The iteration time is the chart's; the counters give both means and their
// ratio.
void BM_ChartProcessAgainstCat(benchmark::State& state) {
  const quillmark::test_support::TempFolder folder;
  const std::string input = folder.File("fifty_rows.csv");
  quillmark::test_support::WriteFile(input, FiftyRows());
  const Command chart({kChart});
  const Command cat({kCat});
  double chart_total = 0, cat_total = 0;
  for (auto _ : state) {
    const auto cat_seconds = SecondsOfOneRun(cat, input.c_str());
    const auto chart_seconds = SecondsOfOneRun(chart, input.c_str());
    if (!cat_seconds || !chart_seconds) {
      const std::string failed = chart_seconds ? kCat : kChart;
      state.SkipWithError(("cannot run " + failed).c_str());
      break;
    }
    cat_total += *cat_seconds;
    chart_total += *chart_seconds;
    state.SetIterationTime(*chart_seconds);
  }
  if (cat_total == 0) return;
  const auto runs = static_cast<double>(state.iterations());
  state.counters["chart_ms"] = chart_total / runs * 1e3;
  state.counters["cat_ms"] = cat_total / runs * 1e3;
  state.counters["ratio"] = chart_total / cat_total;
}
BENCHMARK(BM_ChartProcessAgainstCat)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
