#include "text/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace quillmark {
namespace {

using Views = std::vector<std::string_view>;

// Every line of a text, stepping as the callers do.
Views AllLines(std::string_view text) {
  Views lines;
  for (std::size_t pos = 0; pos < text.size();) {
    const Line line = LineAt(text, pos);
    EXPECT_GT(line.next, pos) << "no progress at " << pos;
    lines.push_back(line.text);
    pos = line.next;
  }
  return lines;
}

TEST(LineAt, CutsAtCrLfLoneCrAndLoneLf) {
  const struct {
    std::string text;
    Views lines;
  } cases[] = {
      {"", {}},
      {"A", {"A"}},
      {"A\r\nB\rC\nD", {"A", "B", "C", "D"}},
      {"A\r\n", {"A"}},
      {"\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"A\n\nB", {"A", "", "B"}},
      {"A\r\rB", {"A", "", "B"}},
      {"A\n\rB", {"A", "", "B"}},
      {"A\r\r\nB", {"A", "", "B"}},
      {"\"a\nb\"", {"\"a", "b\""}},
      {"A\x81\nB", {"A\x81", "B"}},  // a line break is never a second byte
      {std::string("A\0B\nC", 5), {std::string_view("A\0B", 3), "C"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AllLines(c.text), c.lines) << ::testing::PrintToString(c.text);
  }
}

TEST(LineAt, GivesTheOffsetAfterTheLineEnd) {
  const std::string_view text = "ab\r\ncd\re\n\nf";
  const struct {
    std::size_t begin;
    std::string_view line;
    std::size_t next;
  } cases[] = {
      {0, "ab", 4}, {1, "b", 4}, {2, "", 4},    {3, "", 4},   {4, "cd", 7},
      {7, "e", 9},  {9, "", 10}, {10, "f", 11}, {11, "", 11},
  };
  for (const auto& c : cases) {
    const Line line = LineAt(text, c.begin);
    EXPECT_EQ(line.text, c.line) << "from " << c.begin;
    EXPECT_EQ(line.next, c.next) << "from " << c.begin;
  }
}

TEST(JoinLines, PutsTheLineEndBetweenLinesOnly) {
  using Lines = std::vector<std::string>;
  const struct {
    const char* name;
    Lines lines;
    std::string_view line_end;
    std::string text;
  } cases[] = {
      {"no lines", {}, "\r\n", ""},
      {"one line", {"a"}, "\r\n", "a"},
      {"empty lines keep their ends", {"", "a", ""}, "\n", "\na\n"},
      {"CR LF", {"ab", "", "c"}, "\r\n", "ab\r\n\r\nc"},
      {"double-byte text",
       {"\x82\xa0", "\x95\x5c"},
       "\n",
       "\x82\xa0\n\x95\x5c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JoinLines(c.lines, c.line_end), c.text);
  }
}

TEST(LfToCrLf, ExtendsEveryLfAndNothingElse) {
  const struct {
    std::string_view text;
    std::string crlf;
  } cases[] = {
      {"", ""},
      {"a", "a"},
      {"a\nb\n", "a\r\nb\r\n"},
      {"\n\n", "\r\n\r\n"},
      // Already CR LF, or a lone CR: the CR stays as it is.
      {"a\r\nb\rc", "a\r\r\nb\rc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LfToCrLf(c.text), c.crlf) << c.text;
  }
}

// Line numbers follow the same cuts: CR LF is one break, LF CR two.
TEST(LineNumberAt, CountsLinesAsLineAtCutsThem) {
  const struct {
    std::string text;
    std::size_t offset;
    std::size_t line;
  } cases[] = {
      {"A", 0, 1},       {"A\r\nB", 3, 2},   {"A\rB", 2, 2},
      {"A\nB", 2, 2},    {"A\n\rB", 3, 3},   {"A\r\r\nB", 4, 3},
      {"\n\n\nX", 3, 4}, {"AB\r\nCD", 4, 2}, {"A\r\nB\rC\nD", 7, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LineNumberAt(c.text, c.offset), c.line)
        << testing::PrintToString(c.text) << " at " << c.offset;
  }
}

}  // namespace
}  // namespace quillmark
