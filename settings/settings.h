// The settings file: the data table and the chart options carried from one
// run to the next in an INI file in code page 932, beside the executable or
// in the user's own folder (settings/settings_location.h), or as a text the
// page keeps in the browser's storage; the options record itself, its ranges
// and the width field's reading of its text.
//
// No user interface: the session loads a record into its table and options
// and writes them back (session/session.h); a front end only shows the
// record and fills one from its controls. A failed commit of a file is
// thrown as UserError; reading never fails.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "chart/chart.h"
#include "settings/settings_file.h"
#include "table/data_table.h"

namespace quillmark {

namespace ini {
class IniDocument;
}

// The settings file's path for a running executable: its full path with the
// extension (from the last "." after the last "/") replaced by ".INI", or
// ".INI" appended when there is none.
std::string SettingsPathFor(std::string_view executable_path);

// Section names and the keys of section "Setting", in code page 932. The keys
// that are control captions are those captions (settings/captions.h).
namespace settings_keys {
const std::string& TableSection();    // "Table"
const std::string& SettingSection();  // "Setting"
const std::string& Material();   // "棒の素材となる文字（半角）："
const std::string& WriteNum();   // "数値も記入"
const std::string& WriteUnit();  // "単位も記入"
const std::string& AsHtml();     // "HTML形式でクリップボード出力"
const std::string& Unit();       // "Unit"
const std::string& AutoScale();  // "メーラーの折り返し幅に合わせる（自動）"
const std::string& Width();     // "幅（半角文字数）："
const std::string& FontSize();  // "FontSize"
const std::string& Scale();     // "Scale"
const std::string& FontName();  // "FontName"
}  // namespace settings_keys

// "<path> に書き込めません", the refusal of a settings file that cannot be
// written at `path` (as the system takes it), in code page 932.
std::string CannotWriteMessage(std::string_view path);

// The settings file, read and written one entry at a time; one store object
// serves one load or one save. A store can also stand for a settings text
// that lives elsewhere (in a browser's storage, say): it is then read and
// written in memory only, and its Content is the text with the writes. The
// format rules are those of settings/ini_format.h; values are read and written
// verbatim. Which files and folders the path may name, whose they must be, and
// how links are followed, is settings/file_replace.h.
//
// Reading: the file is read and parsed at the first read or write, and the
// store keeps what it parsed. A missing or unreadable file, another user's
// included, reads as empty. A value is read up to its first 2047 bytes.
//
// Writing: the writes change the store's copy of the content, in their
// order, and take effect together at Commit: the file then goes in one step
// from its old content to the new one (see ReplaceFileContent), so a failed
// or killed save never leaves a mix of the two. Writes not committed when
// the store is released are dropped. A text is stored up to its first CR or
// LF, since a line break would split its entry line; so a multi-line text
// reads back as its first line.
class SettingsStore {
 public:
  static constexpr std::size_t kMaxValueBytes = 2047;

  explicit SettingsStore(SettingsFile file);  // touches no file yet
  // A store of the settings text `content`, bound to no file.
  struct Text {
    std::string content;
  };
  explicit SettingsStore(Text text);
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;
  ~SettingsStore();

  // The entry's value, or `fallback` when the section or key is missing. A
  // present entry with an empty value reads as the empty text.
  std::string ReadText(std::string_view section, std::string_view key,
                       std::string_view fallback) const;
  // The entry in the integer form of ini::ParseInteger (leading blanks, a
  // sign, decimal or hexadecimal, signed 32-bit), else `fallback`.
  int ReadInteger(std::string_view section, std::string_view key,
                  int fallback) const;
  // The entry read as an integer with the default 1 or 0; true unless 0.
  bool ReadBool(std::string_view section, std::string_view key,
                bool fallback) const;

  // Sets the entry in the store's copy, creating it, its section or the file
  // as needed; nothing reaches the file before Commit. Keys and section names
  // must be fit for an entry line (see ini::IniDocument::SetEntry); all of
  // this program's are.
  void WriteText(std::string_view section, std::string_view key,
                 std::string_view text);
  // Decimal, with "-" before a negative number.
  void WriteInteger(std::string_view section, std::string_view key, int value);
  // "1" or "0".
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // Puts the content with every write so far in place of the file; does
  // nothing when there was no write since the last commit. Throws UserError
  // (CannotWriteMessage with the path as given) when the file is unreadable
  // (see ReadWholeFile), read-only, another user's, in a refused folder, or
  // cannot be replaced, and when the content would be over kMaxFileBytes
  // (settings/file_replace.h), a file the reading would refuse; the file is
  // then exactly as it was and the writes stay uncommitted. A store on an
  // empty path, which LocateSettings gives an installed program run without
  // a home folder, throws "設定ファイルを置く場所がありません（ホームフォルダー
  // が見つかりません）" instead.
  // REQUIRES: the store was made on a file.
  void Commit();

  // The text with every write so far.
  const std::string& Content() const;

  // True once a read has found its entry: the section and the key are
  // there, whatever the value (empty, or no integer where one is read).
  bool FoundAnEntry() const { return found_an_entry_; }

 private:
  const ini::IniDocument& Document() const;
  std::optional<std::string_view> Find(std::string_view section,
                                       std::string_view key) const;

  std::optional<SettingsFile> file_;
  mutable std::unique_ptr<ini::IniDocument> document_;
  mutable bool file_unreadable_ = false;
  mutable bool found_an_entry_ = false;
  bool uncommitted_ = false;
};

// The font sizes a loaded record may hold, in points: those the size field
// of Qt's font dialog accepts.
inline constexpr int kMinFontSize = 1;
inline constexpr int kMaxFontSize = 512;

// The output pane's font size on a page, in CSS pixels (96 to the inch), for
// a size of `points`: the even size nearest to points * 4 / 3 (10 points give
// 14 pixels, not 13.33). A half-width character of the pane's font is half
// as wide as its size, so it then advances by a whole number of pixels and
// every column of a chart starts on a pixel in every browser, which rounds
// fractional advances differently. No two even sizes are ever equally near.
// A size outside kMinFontSize..kMaxFontSize counts as the nearer end.
int PaneFontPixels(int points);

// The widths a loaded record may hold, and the width field takes: no chart
// line is ever longer than kMaxLineBytes, so a wider target means nothing.
inline constexpr int kMaxWidth = static_cast<int>(kMaxLineBytes);
inline constexpr int kMinWidth = -kMaxWidth;

// The width field's text as the width it stands for, the same in the
// window, the page and quillmark-chart: a whole number in decimal (an
// optional "+" or "-", then digits, nothing else, however many), cut to
// kMinWidth..kMaxWidth. Nothing for a text that is no whole number (empty, a
// lone sign, a fraction): the window and the page then read the field as 0.
std::optional<int> WidthFromText(std::string_view text);

// What the width field shows once `typed` is taken: the typed text itself,
// unless it is a whole number beyond kMinWidth..kMaxWidth, which becomes the
// nearer end ("10000" for "99999"), as a spin box refuses a digit too many.
std::string WidthFieldText(std::string_view typed);

// The option entries the window stores, as plain values. A default-made
// record holds the options of a first run: the window starts its controls
// from it, and the options the chart shares start as TChartOptions's, the
// one place they are set.
struct SettingsRecord {
  std::string Material = TChartOptions().Material;
  bool WriteNum = TChartOptions().WriteNum;
  bool WriteUnit = TChartOptions().WriteUnit;
  bool AsHtml = false;
  std::string Unit = TChartOptions().UnitText;
  bool AutoScale = TChartOptions().AutoScale;
  int Width = TChartOptions().Width;
  int FontSize = 10;  // points
  // The scale field's whole text; the chart reads its first line.
  std::string Scale = TChartOptions().ScaleText;
  // Family name, code page 932. After a load it may be empty (an entry
  // present but empty): the window then leaves the family unchanged.
  std::string FontName;

  friend bool operator==(const SettingsRecord&,
                         const SettingsRecord&) = default;
};

// The chart's options as the record gives them; the manual scale is the
// scale text up to its first LF.
TChartOptions ChartOptionsFor(const SettingsRecord& record);

// The longest family name the settings file keeps, in code page 932 bytes.
constexpr std::size_t kMaxFontNameBytes = 31;

// The family name as the file keeps it: at most kMaxFontNameBytes bytes, cut
// before a double-byte character that would not fit whole, so that no lone
// lead byte is left.
std::string StoredFontName(std::string_view family);

// Reads rows 1 to 50 from `store` into `table` (missing label: empty,
// missing value: "0") and the option entries into a record with the
// defaults of SettingsRecord.
// The material and the unit come back too, "_" and "%" when missing. A
// missing FontName gives `current_font_name`; a present empty one stays
// empty. A width outside kMinWidth..kMaxWidth is cut to the nearer end; a
// font size above kMaxFontSize gives kMaxFontSize, and one below
// kMinFontSize, which is no size at all, the default. Never fails: an
// unusable file or entry gives the defaults.
SettingsRecord LoadSettings(const SettingsStore& store, DataTable& table,
                            std::string_view current_font_name);
// The same from the file.
SettingsRecord LoadSettings(const SettingsFile& file, DataTable& table,
                            std::string_view current_font_name);

// Writes all 110 entries into `store` in the save's order: section "Table"
// with the label and value of rows 1 to 50, then section "Setting" with
// material, the three check boxes, unit, scale mode, width, font size,
// scale and font name. Texts are stored up to their first line break, so a
// multi-line scale comes back as its first line.
void WriteSettings(SettingsStore& store, const DataTable& table,
                   const SettingsRecord& record);

// WriteSettings into the file, the entries committed together. On failure
// (UserError, see SettingsStore::Commit) the file is exactly as it was.
void SaveSettings(const SettingsFile& file, const DataTable& table,
                  const SettingsRecord& record);

}  // namespace quillmark
