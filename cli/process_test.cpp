// Runs the real quillmark-chart through the shell, for what only a process
// shows: standard input and output, and the exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "testsupport/temp_folder.h"
#include "text/cp932.h"
#include "version.h"

namespace {

using quillmark::test_support::ReadFile;
using quillmark::test_support::TempFolder;
using quillmark::test_support::WriteFile;

class ChartProcess : public testing::Test {
 protected:
  // Runs the program with `arguments` (already quoted for the shell) and
  // `input` on standard input; returns the exit status.
  int Run(const std::string& arguments, const std::string& input) {
    WriteFile(Path("in"), input);
    const std::string command = std::string("'") + QUILLMARK_CHART_PROGRAM +
                                "' " + arguments + " <'" + Path("in") + "' >'" +
                                Path("out") + "' 2>'" + Path("err") + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Read(const std::string& name) const {
    return ReadFile(Path(name));
  }

  std::string Path(const std::string& name) const { return folder_.File(name); }

  TempFolder folder_;
};

TEST_F(ChartProcess, DrawsStandardInputOnStandardOutput) {
  EXPECT_EQ(Run("--material '*' --scale 1", "A,2\r\nBB,1\r\n"), 0);
  EXPECT_EQ(Read("out"),
            "A |** 2\nBB|* 1\n\n（ 等幅フォントでご覧ください ）\n");
  EXPECT_EQ(Read("err"), "");
}

TEST_F(ChartProcess, ExitStatusSaysWhatWentWrong) {
  EXPECT_EQ(Run("--help", ""), 0);
  EXPECT_NE(Read("out").find("Usage: quillmark-chart"), std::string::npos);
  EXPECT_EQ(Run("--version", ""), 0);
  EXPECT_TRUE(Read("out").starts_with(std::string("quillmark-chart ") +
                                      quillmark::kVersion + "\n"));

  EXPECT_EQ(Run("", "A\n"), 1);
  EXPECT_EQ(
      Read("err"),
      "有効な表データをクリップボードにコピーしてから貼り付けてください。\n");
  EXPECT_EQ(Read("out"), "");

  EXPECT_EQ(Run("", "A,x\n"), 1);
  EXPECT_EQ(Read("err"), "'x' は浮動小数点数ではありません.\n");

  EXPECT_EQ(Run("'" + Path("no such file") + "'", ""), 1);
  EXPECT_NE(Read("err").find("no such file"), std::string::npos);

  EXPECT_EQ(Run("--width wide", "A,1\n"), 2);
  EXPECT_EQ(Run("--frobnicate", "A,1\n"), 2);
  EXPECT_NE(Read("err").find("unknown option '--frobnicate'"),
            std::string::npos);
  EXPECT_EQ(Read("out"), "");
}

// A shell command that bounds the memory of the program it then runs. The
// address sanitizer reserves terabytes of address space at start, so under
// it the sanitizer's own limit on the resident memory does the job.
#ifdef __SANITIZE_ADDRESS__
constexpr const char* kMemoryLimit =
    "export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
    "hard_rss_limit_mb=600\"; ";
#else
constexpr const char* kMemoryLimit = "ulimit -v 500000; ";
#endif

// Input without end or beyond reason ends the run with a message, in
// bounded memory: the limit would stop a program that held it all.
TEST_F(ChartProcess, EndlessInputStopsAt64MiB) {
  const std::string limited = std::string(kMemoryLimit) + "'" +
                              std::string(QUILLMARK_CHART_PROGRAM) + "' ";
  const std::string to_files =
      " >'" + Path("out") + "' 2>'" + Path("err") + "'";
  const struct {
    std::string command;
    std::string err;
  } cases[] = {
      {limited + "/dev/zero" + to_files,
       "ファイル /dev/zero は大きすぎます（64 MiB まで）.\n"},
      {"yes A,1 | (" + limited + to_files + ")",
       "標準入力は大きすぎます（64 MiB まで）.\n"},
  };
  for (const auto& c : cases) {
    const int status = std::system(c.command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.command;
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.command;
    EXPECT_EQ(Read("err"), c.err) << c.command;
    EXPECT_EQ(Read("out"), "");
  }
}

TEST_F(ChartProcess, AFullStandardOutputIsAFailure) {
  WriteFile(Path("in"), "A,1\n");
  for (const char* arguments : {"--help", "--scale 1"}) {
    const std::string command = std::string("'") + QUILLMARK_CHART_PROGRAM +
                                "' " + arguments + " <'" + Path("in") +
                                "' >/dev/full 2>'" + Path("err") + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << arguments;
    EXPECT_EQ(WEXITSTATUS(status), 1) << arguments;
    EXPECT_TRUE(Read("err").starts_with(
        "quillmark-chart: cannot write to standard output"))
        << arguments << ": " << Read("err");
  }
}

// Past a file-size limit (ulimit -f, here 1 KiB in bash and 512 bytes in
// dash) a write to standard output fails like one to a full disk: the
// program says so and ends with status 1, not killed by SIGXFSZ.
TEST_F(ChartProcess, AFileSizeLimitIsAWriteFailure) {
  std::string table;
  for (int row = 1; row <= 50; ++row) {
    table += "Row " + std::to_string(row) + "," + std::to_string(row) + "\n";
  }
  WriteFile(Path("in"), table);
  const std::string command =
      std::string("ulimit -f 1; '") + QUILLMARK_CHART_PROGRAM + "' <'" +
      Path("in") + "' >'" + Path("out") + "' 2>'" + Path("err") + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "153: killed by SIGXFSZ";
  EXPECT_TRUE(Read("err").starts_with(
      "quillmark-chart: cannot write to standard output"))
      << Read("err");
  EXPECT_LE(Read("out").size(), 1024u);
}

TEST_F(ChartProcess, Cp932OutputIsRawBytes) {
  // "表" in code page 932 is 0x95 0x5C: its second byte is a backslash.
  EXPECT_EQ(Run("--encoding cp932 --material '*' --scale 1", "\x95\x5c,1\n"),
            0);
  EXPECT_EQ(Read("out"),
            "\x95\x5c|* 1\n\n" +
                quillmark::Utf8ToCp932("（ 等幅フォントでご覧ください ）\n"));
}

}  // namespace
