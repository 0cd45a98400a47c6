#include "table/grid_headers.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp932.h"

namespace quillmark {
namespace {

TEST(GridHeaders, InitialTextsUseIdeographicSpaces) {
  EXPECT_EQ(InitialLabelHeader(),
            "\x81\x40    \x81\x40  \x81\x40" + Utf8ToCp932("ラベル"));
  EXPECT_EQ(InitialValueHeader(), "\x81\x40    \x81\x40" + Utf8ToCp932("数値"));
}

// n = width x 0.2 - 3 (label) or - 2 (value), truncated toward zero; n / 2
// spaces when n is at least 2. The rows sit on both sides of each step.
TEST(GridHeaders, CentringSpacesFollowTheColumnWidth) {
  const struct {
    int width;
    std::size_t label_spaces;
    std::size_t value_spaces;
  } cases[] = {
      {0, 0, 0},      // n below zero truncates toward zero, not down
      {4, 0, 0},      // value: n = -1.2 -> -1
      {19, 0, 0},     // value: n = 1.8 -> 1
      {20, 0, 1},     // value: n = 2
      {24, 0, 1},     // label: n = 1.8 -> 1
      {25, 1, 1},     // label: n = 2
      {29, 1, 1},     // label: n = 2.8 -> 2
      {30, 1, 2},     // value: n = 4
      {35, 2, 2},     // label: n = 4
      {64, 4, 5},     // the first show's widths
      {145, 13, 13},  // label: n = 26, value: n = 27
      {1000, 98, 99},
  };
  const std::string label = Utf8ToCp932("ラベル");
  const std::string value = Utf8ToCp932("数値");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(CentredLabelHeader(c.width),
              std::string(c.label_spaces, ' ') + label);
    EXPECT_EQ(CentredValueHeader(c.width),
              std::string(c.value_spaces, ' ') + value);
  }
}

}  // namespace
}  // namespace quillmark
