#include "table/digit_grouping.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp932.h"

namespace quillmark {
namespace {

TEST(WithoutDigitGrouping, DropsTheCommasOfAGroupedNumberOnly) {
  const struct {
    std::string shown;
    std::string stored;
  } cases[] = {
      {"1,234", "1234"},
      {"-12,345.5", "-12345.5"},
      {"1,234,567", "1234567"},
      {"+999,999", "+999999"},
      {"1,234.", "1234."},
      {"1,000,000.125", "1000000.125"},
      // Not groups of three after a first group of one to three digits.
      {"1,23", "1,23"},
      {"12,345,67", "12,345,67"},
      {"1,234.5,6", "1,234.5,6"},
      {"1234,567", "1234,567"},
      {"1,2345", "1,2345"},
      {",123", ",123"},
      {"1,", "1,"},
      {"1,,234", "1,,234"},
      {"1,234,", "1,234,"},
      // A first group starting with 0 is a decimal comma, not a grouping.
      {"0,123", "0,123"},
      {"01,234", "01,234"},
      // Plain numbers and anything else stay as shown.
      {"1234", "1234"},
      {"-3.75", "-3.75"},
      {"", ""},
      {"-", "-"},
      {"--1,234", "--1,234"},
      {"1,234e5", "1,234e5"},
      {" 1,234", " 1,234"},
      {"1,234 ", "1,234 "},
      {".5,000", ".5,000"},
      {"1,234.5.6", "1,234.5.6"},
      {"A,123", "A,123"},
      {Utf8ToCp932("１,２３４"), Utf8ToCp932("１,２３４")},
      {Utf8ToCp932("1，234"), Utf8ToCp932("1，234")},
      {Utf8ToCp932("1,234円"), Utf8ToCp932("1,234円")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithoutDigitGrouping(c.shown), c.stored) << c.shown;
  }
}

}  // namespace
}  // namespace quillmark
