// quillmark-chart: draws the chart of a pasted table on standard output.
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/run.h"

namespace {

// What is still buffered reaches standard output, and its close succeeds;
// only then has the output fully gone out.
bool StandardOutputClosed() {
  return std::cout.flush() && std::fclose(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit (ulimit -f) a write to standard output then
  // fails, and the program says so, instead of the signal ending it.
  std::signal(SIGXFSZ, SIG_IGN);
  std::ios::sync_with_stdio(false);
  int status = quillmark::kExitFailure;
  try {
    status = quillmark::RunCli(std::vector<std::string>(argv + 1, argv + argc),
                               std::cin, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "quillmark-chart: " << e.what() << '\n';
  }
  if (!StandardOutputClosed() && status == quillmark::kExitSuccess) {
    std::cerr << "quillmark-chart: cannot write to standard output\n";
    status = quillmark::kExitFailure;
  }
  return status;
}
