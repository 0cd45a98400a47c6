#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/settings.h"

namespace quillmark {
namespace {

// The width field's text, read the same in the window, the page and
// quillmark-chart: a whole number, cut to the widths the window takes.
TEST(WidthFromText, ReadsAWholeNumberCutToTheWindowsRange) {
  const struct {
    std::string text;
    std::optional<int> width;
    std::string shown;  // what the field shows once it is typed
  } cases[] = {
      {"70", 70, "70"},
      {"+5", 5, "+5"},
      {"-3", -3, "-3"},
      {"007", 7, "007"},
      {"10000", 10000, "10000"},
      {"10001", 10000, "10000"},
      {"99999", 10000, "10000"},
      {"-10000", -10000, "-10000"},
      {"-10001", -10000, "-10000"},
      {"99999999999999999999999999", 10000, "10000"},
      {"", std::nullopt, ""},
      {"-", std::nullopt, "-"},
      {"+", std::nullopt, "+"},
      {"+-5", std::nullopt, "+-5"},
      {" 5", std::nullopt, " 5"},
      {"5.0", std::nullopt, "5.0"},
      {"1e3", std::nullopt, "1e3"},
      {"0x10", std::nullopt, "0x10"},
      {"\xef\xbc\x95", std::nullopt, "\xef\xbc\x95"},  // a full-width 5
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WidthFromText(c.text), c.width) << c.text;
    EXPECT_EQ(WidthFieldText(c.text), c.shown) << c.text;
  }
}

}  // namespace
}  // namespace quillmark
