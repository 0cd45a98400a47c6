#include "settings/opened_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text/cp932.h"

namespace quillmark {
namespace {

// A file is taken only as the desktop would load it; each refusal names
// the file and says why in plain words.
TEST(OpenedFileRefusal, TakesOnlyWhatTheDesktopWouldLoad) {
  const std::string saved = Utf8ToCp932(
      "[Table]\r\n1,0=東京\r\n1,1=3\r\n\r\n[Setting]\r\n数値も記入=1\r\n");
  const std::string limit(16u << 20, '\n');
  const std::string not_a_settings_file =
      "ファイル a.INI は設定ファイルではありません";
  const struct {
    const char* name;
    std::string bytes;
    std::optional<std::string> refusal;  // UTF-8
  } cases[] = {
      {"a file the desktop saved", saved, std::nullopt},
      {"16 MiB", saved + limit.substr(saved.size()), std::nullopt},
      {"one byte more", saved + limit.substr(saved.size() - 1),
       "ファイル a.INI は大きすぎます（16 MiB まで）"},
      {"UTF-16, as Notepad saves it", std::string("\xFF\xFE[\0T\0", 6),
       "ファイル a.INI は UTF-16 "
       "のため設定ファイルとして読み込めません（シフト "
       "JIS で保存してください）"},
      {"UTF-16 big-endian, without a NUL", "\xFE\xFF\x65\xE5\x67\x2C",
       "ファイル a.INI は UTF-16 "
       "のため設定ファイルとして読み込めません（シフト "
       "JIS で保存してください）"},
      {"a NUL byte", std::string("[Table]\r\n1,0=A\r\nB\0C\r\n", 21),
       not_a_settings_file + "（3 行目に NUL バイトがあります）"},
      {"an empty file", "",
       not_a_settings_file + "（[Table] と [Setting] の項目がありません）"},
      {"a note saved as .txt",
       Utf8ToCp932("買い物\r\n牛乳=2 本\r\n[メモ]\r\n卵\r\n"),
       not_a_settings_file + "（[Table] と [Setting] の項目がありません）"},
      {"a row beyond 50", "[Table]\r\n51,0=A\r\n0,1=2\r\n",
       not_a_settings_file + "（[Table] と [Setting] の項目がありません）"},
      {"entries before any section", "1,0=A\r\nScale=2\r\n",
       not_a_settings_file + "（[Table] と [Setting] の項目がありません）"},
      {"the keys under another section", "[Other]\r\n1,0=A\r\nScale=2\r\n",
       not_a_settings_file + "（[Table] と [Setting] の項目がありません）"},
      {"the Japanese keys in UTF-8", "[Setting]\r\n数値も記入=0\r\n",
       not_a_settings_file + "（[Table] と [Setting] の項目がありません）"},
      {"a single label, as the load finds it", "[table]\n  1,0 = A\n",
       std::nullopt},
      {"a single option with no integer in it", "[Setting]\r\nFontSize=abc\r\n",
       std::nullopt},
      {"the material alone",
       Utf8ToCp932("[Setting]\r\n棒の素材となる文字（半角）：=*\r\n"),
       std::nullopt},
      {"an empty value", "[Setting]\r\nScale=\r\n", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> refusal =
        OpenedFileRefusal("a.INI", c.bytes);
    EXPECT_EQ(refusal ? std::optional(Cp932ToUtf8(*refusal)) : std::nullopt,
              c.refusal);
  }
}

}  // namespace
}  // namespace quillmark
