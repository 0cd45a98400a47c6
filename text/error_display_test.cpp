#include "text/error_display.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp932.h"

namespace quillmark {
namespace {

TEST(WithFullStop, AppendsAfterCharactersAboveThePeriod) {
  struct Case {
    std::string message;
    std::string shown;
  } cases[] = {
      {"", ""},
      {"abc", "abc."},
      {"abc1", "abc1."},
      {"done.", "done."},
      {"wow!", "wow!"},
      {"(x)", "(x)"},
      {"trailing ", "trailing "},
      {"a-", "a-"},  // "-" sorts just below "."
      {"a/", "a/."},
      {Utf8ToCp932("除算"), Utf8ToCp932("除算") + "."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithFullStop(c.message), c.shown) << c.message;
  }
}

}  // namespace
}  // namespace quillmark
