// Loading and saving the table and the options, on real files.
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "testsupport/temp_folder.h"
#include "text/cp932.h"

namespace quillmark {
namespace {

using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteFile;

const std::string kCurrentFont = Utf8ToCp932("ＭＳ ゴシック");

class Settings : public ::testing::Test {
 protected:
  SettingsRecord Load() { return LoadSettings(path_, loaded_, kCurrentFont); }
  // Loads a file written in UTF-8 for readability, stored as code page 932.
  SettingsRecord LoadFrom(std::string_view utf8) {
    WriteFile(path_, Utf8ToCp932(utf8));
    return Load();
  }

  TempFolder folder_;
  std::string path_ = folder_.File("Quillmark.INI");
  DataTable loaded_;
};

void ExpectDefaults(const SettingsRecord& record) {
  EXPECT_EQ(record.Material, "_");
  EXPECT_TRUE(record.WriteNum);
  EXPECT_FALSE(record.WriteUnit);
  EXPECT_FALSE(record.AsHtml);
  EXPECT_EQ(record.Unit, "%");
  EXPECT_TRUE(record.AutoScale);
  EXPECT_EQ(record.Width, 70);
  EXPECT_EQ(record.FontSize, 10);
  EXPECT_EQ(record.Scale, "1");
  EXPECT_EQ(record.FontName, kCurrentFont);
}

TEST_F(Settings, WithoutAFileLoadsTheDefaultsAndCreatesNone) {
  ExpectDefaults(Load());
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    EXPECT_EQ(loaded_.TableCell(0, row), "") << row;
    EXPECT_EQ(loaded_.TableCell(1, row), "0") << row;
  }
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(Settings, UnusableFilesLoadTheDefaults) {
  WriteFile(path_, std::string("\0\xff\x81[\r=\n", 7));
  ExpectDefaults(Load());
  ExpectDefaults(LoadFrom("[Setting]\r\nFontSize\r\nScale\r\n"));
}

TEST_F(Settings, SavedTableAndOptionsComeBack) {
  DataTable table;
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    table.TableCell(0, row, Utf8ToCp932("行 ") + std::to_string(row));
    table.TableCell(1, row, "-" + std::to_string(row) + ".25");
  }
  const SettingsRecord saved = {
      "*",   false, true, true,  Utf8ToCp932("円"),
      false, 0,     14,   "2.5", Utf8ToCp932("ＭＳ 明朝")};
  SaveSettings(path_, table, saved);

  const SettingsRecord loaded = Load();
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    EXPECT_EQ(loaded_.TableCell(0, row), table.TableCell(0, row)) << row;
    EXPECT_EQ(loaded_.TableCell(1, row), table.TableCell(1, row)) << row;
  }
  EXPECT_EQ(loaded.Material, "*");
  EXPECT_EQ(loaded.Unit, Utf8ToCp932("円"));
  EXPECT_EQ(loaded.WriteNum, saved.WriteNum);
  EXPECT_EQ(loaded.WriteUnit, saved.WriteUnit);
  EXPECT_EQ(loaded.AsHtml, saved.AsHtml);
  EXPECT_EQ(loaded.AutoScale, saved.AutoScale);
  EXPECT_EQ(loaded.Width, saved.Width);
  EXPECT_EQ(loaded.FontSize, saved.FontSize);
  EXPECT_EQ(loaded.Scale, saved.Scale);
  EXPECT_EQ(loaded.FontName, saved.FontName);

  const SettingsStore store(path_);
  EXPECT_EQ(store.ReadText("Setting", settings_keys::Material(), ""), "*");
  EXPECT_EQ(store.ReadText("Setting", "Unit", ""), Utf8ToCp932("円"));
}

TEST_F(Settings, EmptyEntriesLoadAsEmptyTextsButDefaultNumbers) {
  const SettingsRecord record = LoadFrom(
      "[Table]\r\n1,0=\r\n1,1=\r\n[Setting]\r\nScale=\r\nFontName=\r\n"
      "FontSize=\r\n幅（半角文字数）：=\r\n数値も記入=\r\n");
  EXPECT_EQ(loaded_.TableCell(0, 1), "");
  EXPECT_EQ(loaded_.TableCell(1, 1), "");  // present, so not "0"
  EXPECT_EQ(loaded_.TableCell(1, 2), "0");
  EXPECT_EQ(record.Scale, "");
  EXPECT_EQ(record.FontName, "");  // the window keeps its family
  EXPECT_EQ(record.FontSize, 10);
  EXPECT_EQ(record.Width, 70);
  EXPECT_TRUE(record.WriteNum);
}

TEST_F(Settings, LoadsTheValueFormsOfAHandWrittenFile) {
  const SettingsRecord record = LoadFrom(
      "[setting]\r\n"
      "数値も記入=abc\r\n"
      "単位も記入=2\r\n"
      "HTML形式でクリップボード出力=-1\r\n"
      "メーラーの折り返し幅に合わせる（自動）=0\r\n"
      "幅（半角文字数）：=0x46\r\n"
      "fontsize=  $C\r\n"
      "棒の素材となる文字（半角）：=#\r\n"
      "Unit=kg\r\n"
      "[TABLE]\r\n50,0=last\r\n50,1=9.5\r\n");
  EXPECT_TRUE(record.WriteNum);
  EXPECT_TRUE(record.WriteUnit);
  EXPECT_TRUE(record.AsHtml);
  EXPECT_FALSE(record.AutoScale);
  EXPECT_EQ(record.Width, 70);
  EXPECT_EQ(record.FontSize, 12);
  EXPECT_EQ(record.Material, "#");
  EXPECT_EQ(record.Unit, "kg");
  EXPECT_EQ(loaded_.TableCell(0, 50), "last");
  EXPECT_EQ(loaded_.TableCell(1, 50), "9.5");
}

// A width beyond any chart line, or a font size beyond what the font dialog
// offers, would leave the chart unusable (a font of 2147483647 points shows
// nothing) and go back into the file unchanged: the load brings each into
// its range. A size below one point is no size at all and gives the default.
TEST_F(Settings, LoadsWidthsAndFontSizesWithinTheirRanges) {
  struct Case {
    const char* entry;
    int width;
    int font_size;
  };
  const Case cases[] = {
      {"FontSize=2147483647", 70, 512},
      {"FontSize=513", 70, 512},
      {"FontSize=512", 70, 512},
      {"FontSize=1", 70, 1},
      {"FontSize=0", 70, 10},
      {"FontSize=-5", 70, 10},
      {"FontSize=-2147483648", 70, 10},
      {"幅（半角文字数）：=2147483647", 10000, 10},
      {"幅（半角文字数）：=10001", 10000, 10},
      {"幅（半角文字数）：=10000", 10000, 10},
      {"幅（半角文字数）：=9999", 9999, 10},
      {"幅（半角文字数）：=0", 0, 10},
      {"幅（半角文字数）：=-9999", -9999, 10},
      {"幅（半角文字数）：=-10000", -10000, 10},
      {"幅（半角文字数）：=-10001", -10000, 10},
      {"幅（半角文字数）：=-2147483648", -10000, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const SettingsRecord record =
        LoadFrom(std::string("[Setting]\r\n") + c.entry + "\r\n");
    EXPECT_EQ(record.Width, c.width);
    EXPECT_EQ(record.FontSize, c.font_size);
  }
}

TEST_F(Settings, AMultiLineScaleComesBackAsItsFirstLine) {
  SettingsRecord record;
  record.Scale = "2.5\r\n3";
  SaveSettings(path_, DataTable{}, record);
  EXPECT_EQ(Load().Scale, "2.5");
}

TEST_F(Settings, AFreshFileHoldsTableThenSettingInTheSaveOrder) {
  DataTable table;
  table.ClearDataRows();
  table.TableCell(0, 1, Utf8ToCp932("りんご"));
  table.TableCell(1, 1, "120");
  table.TableCell(0, 50, "last");
  table.TableCell(1, 50, "-3.5");
  SettingsRecord record;
  record.FontName = kCurrentFont;
  SaveSettings(path_, table, record);
  EXPECT_EQ(ReadFile(path_),
            ReadFile(QUILLMARK_SETTINGS_TESTDATA "/fresh_save.INI"));
}

TEST_F(Settings, ASaveIntoAnExistingFileKeepsWhatItDoesNotOwn) {
  WriteFile(path_,
            "; hand-written\r\n[Setting]\r\nfontsize=9\r\nColour=red\r\n\r\n"
            "[Window]\r\nLeft=10\r\n");
  SaveSettings(path_, DataTable{}, SettingsRecord{});
  const std::string after = ReadFile(path_);
  EXPECT_TRUE(after.starts_with(
      "; hand-written\r\n[Setting]\r\nfontsize=10\r\nColour=red\r\n"))
      << after;
  EXPECT_NE(
      after.find("FontName=\r\n\r\n[Window]\r\nLeft=10\r\n\r\n[Table]\r\n1,0="),
      std::string::npos)
      << after;
}

// The cut happens in code page 932 bytes, and never inside a double-byte
// character: a lone lead byte would turn the next byte of the file into part
// of the name when it is read back.
TEST(StoredFontName, KeepsAtMost31BytesAndNeverHalfACharacter) {
  const std::string ascii31(31, 'a');
  const std::string kanji = Utf8ToCp932("漢");  // two bytes
  struct Case {
    const char* name;
    std::string family;
    std::string stored;
  };
  const Case cases[] = {
      {"empty", "", ""},
      {"short", "IPAGothic", "IPAGothic"},
      {"exactly 31 bytes", ascii31, ascii31},
      {"32 single bytes", ascii31 + "b", ascii31},
      {"double-byte ending at byte 31", std::string(29, 'a') + kanji + "b",
       std::string(29, 'a') + kanji},
      {"double-byte across byte 31", std::string(30, 'a') + kanji,
       std::string(30, 'a')},
      {"double-byte only", Utf8ToCp932("ＭＳゴシック体のとても長い名前です"),
       Utf8ToCp932("ＭＳゴシック体のとても長い名前")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string stored = StoredFontName(c.family);
    EXPECT_EQ(stored, c.stored);
    EXPECT_LE(stored.size(), kMaxFontNameBytes);
  }
}

// Each size's even neighbours in pixels, the nearer taken: 10 points are
// 13.33 pixels, nearer 14 than 12; 11 points are 14.67, nearer 14 than 16.
TEST(PaneFontPixels, TakesTheNearestEvenPixelSize) {
  const struct {
    int points;
    int pixels;
  } cases[] = {
      {1, 2},   {2, 2},   {3, 4},     {9, 12},        {10, 14},     {11, 14},
      {12, 16}, {13, 18}, {14, 18},   {72, 96},       {511, 682},   {512, 682},
      {0, 2},   {-7, 2},  {513, 682}, {INT_MAX, 682}, {INT_MIN, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PaneFontPixels(c.points), c.pixels) << c.points << " points";
  }
}

TEST(ChartOptionsFor, TakesTheChartsOptionsAndTheScalesFirstLine) {
  SettingsRecord record;
  record.Material = "#";
  record.WriteNum = false;
  record.WriteUnit = true;
  record.AsHtml = true;
  record.Unit = "kg";
  record.AutoScale = false;
  record.Width = -3;
  record.Scale = "2.5\n7\r\n";
  const TChartOptions options = ChartOptionsFor(record);
  EXPECT_EQ(options.Material, "#");
  EXPECT_FALSE(options.WriteNum);
  EXPECT_TRUE(options.WriteUnit);
  EXPECT_EQ(options.UnitText, "kg");
  EXPECT_FALSE(options.AutoScale);
  EXPECT_EQ(options.Width, -3);
  EXPECT_EQ(options.ScaleText, "2.5");

  record.Scale = "3\r4";  // only LF ends the field's first line
  EXPECT_EQ(ChartOptionsFor(record).ScaleText, "3\r4");
}

}  // namespace
}  // namespace quillmark
