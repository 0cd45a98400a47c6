#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/cp932.h"
#include "version.h"

namespace quillmark {
namespace {

using Args = std::vector<std::string>;

TEST(ParseOptions, DefaultsAreThoseOfAFreshWindow) {
  const CliOptions options = ParseOptions({});
  EXPECT_EQ(options.Chart.Material, "_");
  EXPECT_EQ(options.Chart.Unit, "%");
  EXPECT_TRUE(options.Chart.WriteNum);
  EXPECT_FALSE(options.Chart.WriteUnit);
  EXPECT_TRUE(options.Chart.AutoScale);
  EXPECT_EQ(options.Chart.Width, 70);
  EXPECT_FALSE(options.Chart.AsHtml);
  EXPECT_EQ(options.Encoding, Encoding::kUtf8);
  EXPECT_FALSE(options.Help);
  EXPECT_FALSE(options.File.has_value());
}

TEST(ParseOptions, ReadsEveryOptionInBothForms) {
  for (const Args& args : {
           Args{"--material", "*", "--unit", "pt", "--no-number", "--with-unit",
                "--width", "30", "--scale", "-2", "--html", "--encoding",
                "cp932", "table.csv"},
           Args{"table.csv", "--material=*", "--unit=pt", "--no-number",
                "--with-unit", "--width=30", "--scale=-2", "--html",
                "--encoding=CP932"},
       }) {
    const CliOptions options = ParseOptions(args);
    EXPECT_EQ(options.Chart.Material, "*");
    EXPECT_EQ(options.Chart.Unit, "pt");
    EXPECT_FALSE(options.Chart.WriteNum);
    EXPECT_TRUE(options.Chart.WriteUnit);
    EXPECT_FALSE(options.Chart.AutoScale);
    EXPECT_EQ(options.Chart.Scale, "-2");
    EXPECT_EQ(options.Chart.Width, 30);
    EXPECT_TRUE(options.Chart.AsHtml);
    EXPECT_EQ(options.Encoding, Encoding::kCp932);
    EXPECT_EQ(options.File, "table.csv");
  }
}

TEST(ParseOptions, ValuesMayBeEmptyOrLookLikeOptions) {
  const CliOptions options =
      ParseOptions({"--material", "", "--unit", "--html", "--scale", ""});
  EXPECT_EQ(options.Chart.Material, "");
  EXPECT_EQ(options.Chart.Unit, "--html");
  EXPECT_FALSE(options.Chart.AsHtml);
  EXPECT_FALSE(options.Chart.AutoScale);
  EXPECT_EQ(options.Chart.Scale, "");
}

TEST(ParseOptions, ConvertsTextsFromUtf8UnlessTheyAreCodePage932) {
  const CliOptions utf8 =
      ParseOptions({"--material", "■", "--unit", "円", "--scale", "１"});
  EXPECT_EQ(utf8.Chart.Material, Utf8ToCp932("■"));
  EXPECT_EQ(utf8.Chart.Unit, Utf8ToCp932("円"));
  EXPECT_EQ(utf8.Chart.Scale, Utf8ToCp932("１"));
  EXPECT_EQ(ParseOptions({"--material", "\xff€"}).Chart.Material, "??");

  // The encoding counts wherever it stands.
  const std::string cp932_material = "\x81\xa1";
  EXPECT_EQ(ParseOptions({"--material", cp932_material, "--encoding", "cp932"})
                .Chart.Material,
            cp932_material);
}

TEST(ParseOptions, TheLastOfARepeatedOptionCounts) {
  const CliOptions options =
      ParseOptions({"--width", "10", "--width", "20", "--encoding", "cp932",
                    "--encoding", "utf-8"});
  EXPECT_EQ(options.Chart.Width, 20);
  EXPECT_EQ(options.Encoding, Encoding::kUtf8);
}

// As the window's width field reads its text: any whole number, cut to the
// widths the window takes.
TEST(ParseOptions, WidthIsAWholeDecimalNumberCutToTheWindowsRange) {
  const struct {
    const char* text;
    int width;
  } good[] = {{"0", 0},
              {"+5", 5},
              {"-3", -3},
              {"007", 7},
              {"10000", 10000},
              {"10001", 10000},
              {"-10001", -10000},
              {"2147483648", 10000},
              {"-99999999999999999999999", -10000}};
  for (const auto& c : good) {
    EXPECT_EQ(ParseOptions({"--width", c.text}).Chart.Width, c.width) << c.text;
  }
  for (const char* bad : {"", "abc", "5x", " 5", "5 ", "+-5", "--5", "++5",
                          "1e3", "0x10", "-", "+", "5.0", "\xef\xbc\x95"}) {
    EXPECT_THROW(ParseOptions({"--width", bad}), UsageError) << bad;
  }
}

TEST(ParseOptions, TheInputsEncodingIsDetectedUnlessOneIsGiven) {
  EXPECT_TRUE(ParseOptions({}).DetectInputEncoding);
  EXPECT_FALSE(ParseOptions({"--encoding", "utf-8"}).DetectInputEncoding);
  EXPECT_FALSE(ParseOptions({"--encoding=cp932"}).DetectInputEncoding);
}

TEST(ParseOptions, FilesAndTheEndOfOptions) {
  EXPECT_EQ(ParseOptions({"-"}).File, "-");
  EXPECT_EQ(ParseOptions({"--", "--html"}).File, "--html");
  EXPECT_FALSE(ParseOptions({"--", "--html"}).Chart.AsHtml);
  EXPECT_EQ(ParseOptions({"--", "-"}).File, "-");
}

TEST(ParseOptions, HelpStopsTheParse) {
  EXPECT_TRUE(ParseOptions({"--help"}).Help);
  EXPECT_TRUE(ParseOptions({"-h"}).Help);
  EXPECT_THROW(ParseOptions({"--bogus", "--help"}), UsageError);
  EXPECT_TRUE(ParseOptions({"--help", "--bogus", "a", "b"}).Help);
}

TEST(ParseOptions, VersionStopsTheParse) {
  EXPECT_FALSE(ParseOptions({}).Version);
  const CliOptions options = ParseOptions({"--version", "--bogus", "a", "b"});
  EXPECT_TRUE(options.Version);
  EXPECT_FALSE(options.Help);
  EXPECT_THROW(ParseOptions({"--version=1"}), UsageError);
  EXPECT_THROW(ParseOptions({"-v"}), UsageError);
}

TEST(ParseOptions, RejectsWhatItCannotObey) {
  const struct {
    Args args;
    const char* message;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--bogus=1"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-material", "*"}, "unknown option '-material'"},
      {{"--html=yes"}, "option '--html' takes no argument"},
      {{"--help=1"}, "option '--help' takes no argument"},
      {{"--width"}, "option '--width' needs an argument"},
      {{"--material"}, "option '--material' needs an argument"},
      {{"--encoding", "latin1"},
       "unknown encoding 'latin1' (use utf-8 or cp932)"},
      {{"--encoding", ""}, "unknown encoding '' (use utf-8 or cp932)"},
      {{"--width", "wide"}, "--width needs a whole number, not 'wide'"},
      {{"a.csv", "b.csv"},
       "only one FILE can be read, not both 'a.csv' and 'b.csv'"},
  };
  for (const auto& c : cases) {
    try {
      ParseOptions(c.args);
      ADD_FAILURE() << "accepted " << testing::PrintToString(c.args);
    } catch (const UsageError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(UsageText, NamesEveryOption) {
  for (const char* option :
       {"--material", "--unit", "--no-number", "--with-unit", "--width",
        "--scale", "--html", "--encoding", "--help", "--version", "FILE"}) {
    EXPECT_NE(UsageText().find(option), std::string::npos) << option;
  }
}

TEST(VersionText, FirstLineIsTheNameAndTheVersion) {
  const std::string& text = VersionText();
  EXPECT_EQ(text.substr(0, text.find('\n')),
            std::string("quillmark-chart ") + kVersion);
}

}  // namespace
}  // namespace quillmark
