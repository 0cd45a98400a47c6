#include "cli/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "table/paste_text.h"
#include "testsupport/temp_folder.h"
#include "text/cp932.h"
#include "text/text_file.h"

namespace quillmark {
namespace {

using Args = std::vector<std::string>;
using Lines = std::vector<std::string>;
using namespace std::string_literals;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome RunWith(const Args& args, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = RunCli(args, in, out, err);
  return {status, out.str(), err.str()};
}

std::string Repeat(int count, const std::string& piece) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}
std::string Stars(int n) { return std::string(n, '*'); }

std::string Joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

const std::string kLegend = "（ 等幅フォントでご覧ください ）";

// The rows, then the empty line and the fixed legend of a chart with numbers.
std::string WithNumbers(const Lines& rows) {
  Lines lines = rows;
  lines.push_back("");
  lines.push_back(kLegend);
  return Joined(lines);
}

struct ChartCase {
  const char* name;
  Args args;
  std::string input;  // UTF-8, as a terminal or a file holds it
  std::string out;
};

// The renderer's own tests hold the charts; these show that the options reach
// it and what the command line adds around it: reading, encodings, HTML.
std::vector<ChartCase> ChartCases() {
  const Args star = {"--material", "*"};
  auto with = [](Args args, const Args& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  return {
      {"automatic scale with numbers", star, "A,10\nB,20\n",
       WithNumbers({"A|" + Stars(32) + " 10", "B|" + Stars(65) + " 20"})},
      {"manual scale without numbers",
       with(star, {"--scale", "2", "--no-number"}), "A,7\nB,3\n",
       Joined({"A|***", "B|*", "",
               "（ * １個は約2。等幅フォントでご覧ください）"})},
      {"outline by default, with a unit",
       {"--scale", "1", "--with-unit", "--unit", "円"},
       "A,2\nB,4\n",
       WithNumbers({"  __", "A|__|_ 2円", "B|____| 4円"})},
      // What the window never shows: the command line always renders.
      {"row 1 value 0 still renders", with(star, {"--scale", "1"}),
       "A,0\nB,2\n", WithNumbers({"A| 0", "B|** 2"})},
      {"HTML spaces",
       {"--material", "*", "--scale", "1", "--html"},
       "A,1\nBBB,2\n",
       WithNumbers({"A &nbsp|* 1", "BBB|** 2"})},
      {"HTML spaces keep the top edge's first column",
       {"--scale", "1", "--html"},
       "A,2\nB,4\n",
       WithNumbers({"&nbsp __", "A|__|_ 2", "B|____| 4"})},
      {"spreadsheet lines with CR LF and quotes", with(star, {"--scale", "1"}),
       "\"New York\"\t3\r\n\"a\"\"b\"\t1\r\n",
       WithNumbers({"New York|*** 3", "a\"b     |* 1"})},
      {"byte order mark dropped", with(star, {"--scale", "1"}),
       "\xEF\xBB\xBF"
       "A,1\n",
       WithNumbers({"A|* 1"})},
      {"invalid UTF-8 becomes ? when UTF-8 is given",
       with(star, {"--scale", "1", "--encoding", "utf-8"}), "A\xff\xfe,1\n",
       WithNumbers({"A??|* 1"})},
      // As a dropped file: what is no UTF-8 is code page 932.
      {"Shift-JIS read as such without an encoding",
       with(star, {"--scale", "1"}), Utf8ToCp932("東京,2\r\n大阪,1\r\n"),
       WithNumbers({"東京|** 2", "大阪|* 1"})},
      {"UTF-8 read as such without an encoding", with(star, {"--scale", "1"}),
       "東京,2\n", WithNumbers({"東京|** 2"})},
      {"60 lines, 50 drawn", with(star, {"--scale", "1"}),
       Repeat(50, "A,1\n") + Repeat(10, "B,2\n"),
       WithNumbers(Lines(50, "A|* 1"))},
      {"a 1 MB line beyond row 50 is checked and dropped",
       with(star, {"--scale", "1"}),
       Repeat(50, "A,1\n") + std::string(1 << 20, 'x') + ",1\n",
       WithNumbers(Lines(50, "A|* 1"))},
  };
}

TEST(RunCli, DrawsTheChartOfThePastedTable) {
  for (const ChartCase& c : ChartCases()) {
    const Outcome outcome = RunWith(c.args, c.input);
    EXPECT_EQ(outcome.status, kExitSuccess) << c.name;
    EXPECT_EQ(outcome.out, c.out) << c.name;
    EXPECT_EQ(outcome.err, "") << c.name;
  }
}

struct FailureCase {
  const char* name;
  Args args;
  std::string input;
  std::string err;  // UTF-8, without the final LF
};

TEST(RunCli, ReportsTheTablesAndTheChartsFailures) {
  const std::string paste = Cp932ToUtf8(PasteFailureMessage());
  const FailureCase cases[] = {
      {"single field", {}, "A\n", paste},
      {"faulty line after row 50", {}, Repeat(60, "A,1\n") + "broken\n", paste},
      {"only an empty line", {}, "\n", paste},
      {"all zero", {}, "A,0.0\n", "0 による浮動小数点数除算."},
      {"empty input renders the cleared table",
       {},
       "",
       "0 による浮動小数点数除算."},
      {"comma in a quoted value",
       {},
       "A,\"1,5\"\n",
       "'1,5' は浮動小数点数ではありません."},
      {"full-width digits",
       {},
       "A,１５\n",
       "'１５' は浮動小数点数ではありません."},
      {"value too large for a double",
       {},
       "A,1e400\n",
       "浮動小数点数のオーバーフロー."},
      {"exponent beyond reading",
       {},
       "A,1e5000\n",
       "'1e5000' は浮動小数点数ではありません."},
      {"empty manual scale",
       {"--scale", ""},
       "A,1\n",
       "'' は浮動小数点数ではありません."},
      {"zero manual scale",
       {"--scale", "0"},
       "A,1\n",
       "0 による浮動小数点数除算."},
      {"zero budget",
       {"--width", "5"},
       "AB,0\n",
       "不正な浮動小数点数演算命令."},
      // The paste would drop everything from a NUL byte on.
      {"NUL byte on line 1",
       {},
       "A\0,1\n"s,
       "標準入力の 1 行目に NUL バイトがあります."},
      {"NUL byte opening line 2",
       {},
       "A,1\n\0B,2\n"s,
       "標準入力の 2 行目に NUL バイトがあります."},
      {"NUL byte after CR LF and a lone CR",
       {},
       "A,1\r\nB,2\rC\0,3"s,
       "標準入力の 3 行目に NUL バイトがあります."},
      {"NUL byte after a lone CR before LF",
       {},
       "A,1\r\rB\n\0"s,
       "標準入力の 4 行目に NUL バイトがあります."},
  };
  for (const FailureCase& c : cases) {
    const Outcome outcome = RunWith(c.args, c.input);
    EXPECT_EQ(outcome.status, kExitFailure) << c.name;
    EXPECT_EQ(outcome.out, "") << c.name;
    EXPECT_EQ(outcome.err, c.err + "\n") << c.name;
  }
}

// Where the chart cannot be drawn sensibly (a line beyond the length limit, a
// scale beyond the range of a double), the run ends with a message.
TEST(RunCli, ExtremeInputEndsWithAMessage) {
  const struct {
    Args args;
    std::string input;
  } cases[] = {
      {{"--scale", "0.000001"}, "A,1000000\n"},
      {{"--scale", "1e-300"}, "A,1\n"},
      {{"--scale", "1e-4000"}, "A,1\n"},
      {{}, std::string(1 << 20, 'x') + ",1\n"},
      {{}, "A," + std::string(1 << 20, '1') + "\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunWith(c.args, c.input);
    EXPECT_EQ(outcome.status, kExitFailure) << testing::PrintToString(c.args);
    EXPECT_EQ(outcome.out, "");
    EXPECT_GT(outcome.err.size(), 1u);
    EXPECT_TRUE(outcome.err.ends_with(".\n"));
  }
}

// As the window's message box shows it: the first 1,000 characters, "…" and
// the last 999, in the chosen encoding.
TEST(RunCli, ShortensAMessageTooLongForAScreen) {
  const std::string value(5000, '9');
  const std::string input = "A,1\nB," + value + "x\n";
  // The message's last 18 characters follow the nines.
  const std::string end = "x' は浮動小数点数ではありません.";
  const std::string shown =
      "'" + std::string(999, '9') + "…" + std::string(999 - 18, '9') + end;
  const Outcome utf8 = RunWith({}, input);
  EXPECT_EQ(utf8.status, kExitFailure);
  EXPECT_EQ(utf8.err, shown + "\n");
  const Outcome cp932 = RunWith({"--encoding", "cp932"}, input);
  EXPECT_EQ(cp932.err, Utf8ToCp932(shown) + "\n");
}

TEST(RunCli, Cp932IsPassedThroughByteForByte) {
  const Args args = {"--encoding", "cp932",    "--material",
                     "\x81\xa1",   "--scale",  "1",
                     "--unit",     "\x89\x7e", "--with-unit"};
  const Outcome outcome = RunWith(args, Utf8ToCp932("東京,2\r\n"));
  EXPECT_EQ(outcome.status, kExitSuccess);
  EXPECT_EQ(outcome.out, Utf8ToCp932(WithNumbers({"東京|■■ 2円"})));

  const Outcome failure = RunWith({"--encoding", "cp932"}, "A\n");
  EXPECT_EQ(failure.status, kExitFailure);
  EXPECT_EQ(failure.err, PasteFailureMessage() + "\n");
}

TEST(RunCli, AnOutputThatCannotBeWrittenIsAFailure) {
  for (const Args& args : {Args{}, Args{"--help"}}) {
    std::istringstream in("A,1\n");
    std::ostringstream out, err;
    out.setstate(std::ios::badbit);
    EXPECT_EQ(RunCli(args, in, out, err), kExitFailure);
    EXPECT_EQ(err.str(), "quillmark-chart: cannot write to standard output\n");
  }
}

// Hands out lines "A,1" for ever, or up to `limit` bytes, counting what it
// gave.
class GeneratedInput : public std::streambuf {
 public:
  explicit GeneratedInput(std::size_t limit) : limit_(limit) {
    for (std::size_t i = 0; i < sizeof chunk_; ++i) chunk_[i] = "A,1\n"[i % 4];
  }
  // What the reader has taken so far.
  std::size_t Taken() const { return given_ - (egptr() - gptr()); }

 private:
  int_type underflow() override {
    const std::size_t size = std::min(sizeof chunk_, limit_ - given_);
    if (size == 0) return traits_type::eof();
    given_ += size;
    setg(chunk_, chunk_, chunk_ + size);
    return traits_type::to_int_type(chunk_[0]);
  }

  char chunk_[4096];
  std::size_t limit_;
  std::size_t given_ = 0;
};

TEST(RunCli, ReadsAtMost64MiBAndStopsJustBeyond) {
  const struct {
    const char* name;
    std::size_t available;
    int status;
    std::string err;
  } cases[] = {
      {"exactly 64 MiB", kMaxInputBytes, kExitSuccess, ""},
      {"one byte more", kMaxInputBytes + 1, kExitFailure,
       "標準入力は大きすぎます（64 MiB まで）.\n"},
      {"endless", std::size_t(-1), kExitFailure,
       "標準入力は大きすぎます（64 MiB まで）.\n"},
  };
  for (const auto& c : cases) {
    GeneratedInput source(c.available);
    std::istream in(&source);
    std::ostringstream out, err;
    EXPECT_EQ(RunCli({"--scale", "1"}, in, out, err), c.status) << c.name;
    EXPECT_EQ(err.str(), c.err) << c.name;
    EXPECT_LE(source.Taken(), kMaxInputBytes + 1) << c.name;
  }
}

TEST(RunCli, HelpGoesToStandardOutput) {
  const Outcome outcome = RunWith({"--help"}, "never read");
  EXPECT_EQ(outcome.status, kExitSuccess);
  EXPECT_EQ(outcome.out, UsageText());
  EXPECT_EQ(outcome.err, "");
}

TEST(RunCli, ABadCommandLineShowsTheFaultAndTheUsage) {
  for (const Args& args :
       {Args{"--bogus"}, Args{"--width"}, Args{"--width", "1.5"},
        Args{"--encoding", "latin1"}, Args{"a", "b"}}) {
    const Outcome outcome = RunWith(args, "A,1\n");
    EXPECT_EQ(outcome.status, kExitUsage) << args[0];
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(outcome.err.starts_with("quillmark-chart: ")) << outcome.err;
    EXPECT_NE(outcome.err.find(UsageText()), std::string::npos);
  }
}

// What the program echoes of a huge argument is cut down as a message box
// cuts it: the first 1,000 characters, "…" and the last 999.
TEST(RunCli, EchoesAHugeArgumentCutDown) {
  const std::string huge(131000, 'x');
  const struct {
    Args args;
    std::string line;  // the whole line, before the cut
    int status;
  } cases[] = {
      {{"--width=" + huge},
       "quillmark-chart: --width needs a whole number, not '" + huge + "'",
       kExitUsage},
      {{"--encoding", huge},
       "quillmark-chart: unknown encoding '" + huge + "' (use utf-8 or cp932)",
       kExitUsage},
      {{"--" + huge},
       "quillmark-chart: unknown option '--" + huge + "'",
       kExitUsage},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunWith(c.args, "A,1\n");
    EXPECT_EQ(outcome.status, c.status);
    const std::string first_line =
        outcome.err.substr(0, outcome.err.find('\n'));
    EXPECT_EQ(first_line, c.line.substr(0, 1000) + "…" +
                              c.line.substr(c.line.size() - 999));
  }
  // The system's words for the failure end the line, whatever they are.
  const std::string file = "/nonexistent/" + huge;
  const Outcome unread = RunWith({file}, "");
  EXPECT_EQ(unread.status, kExitFailure);
  const std::string head = "quillmark-chart: cannot read '" + file;
  EXPECT_TRUE(unread.err.starts_with(head.substr(0, 1000) + "…xxx"));
  EXPECT_LE(unread.err.size(), 1000 + std::string("…").size() + 999 + 1);
}

// The window takes no width beyond 10,000 either way; nor does the command
// line, which draws the widest chart the window can.
TEST(RunCli, AWidthBeyondTheWindowsRangeIsCutToIt) {
  const Outcome outcome =
      RunWith({"--material", "*", "--no-number", "--width", "99999"}, "A,1\n");
  EXPECT_EQ(outcome.status, kExitSuccess);
  // The bar takes what the width leaves beside the label and "|".
  EXPECT_EQ(outcome.out,
            Joined({"A|" + Stars(10000 - 2 - 1), "",
                    "（ * １個は約0.0001。等幅フォントでご覧ください）"}));
}

class RunCliWithFiles : public testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& content) {
    std::string path = folder_.File(name);
    test_support::WriteFile(path, content);
    return path;
  }

  test_support::TempFolder folder_;
};

TEST_F(RunCliWithFiles, ReadsTheNamedFileInsteadOfStandardInput) {
  const std::string file = Write("table.csv", "A,1\r\n");
  const Outcome outcome =
      RunWith({"--material", "*", "--scale", "1", file}, "B,2\n");
  EXPECT_EQ(outcome.status, kExitSuccess);
  EXPECT_EQ(outcome.out, WithNumbers({"A|* 1"}));
}

TEST_F(RunCliWithFiles, DashIsStandardInput) {
  const Outcome outcome =
      RunWith({"--material", "*", "--scale", "1", "-"}, "B,2\n");
  EXPECT_EQ(outcome.out, WithNumbers({"B|** 2"}));
}

TEST_F(RunCliWithFiles, AFileThatCannotBeReadIsNamed) {
  const std::string missing = folder_.File("missing.csv");
  const struct {
    std::string file;
    std::string err;
  } cases[] = {
      {missing, "quillmark-chart: cannot read '" + missing +
                    "': No such file or directory\n"},
      {folder_.Path(), "quillmark-chart: cannot read '" + folder_.Path() +
                           "': Is a directory\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunWith({c.file}, "A,1\n");
    EXPECT_EQ(outcome.status, kExitFailure);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, c.err);
  }
}

}  // namespace
}  // namespace quillmark
