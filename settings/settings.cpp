#include "settings/settings.h"

#include <algorithm>
#include <string>

#include "settings/captions.h"
#include "text/cp932.h"

namespace quillmark {

std::string SettingsPathFor(std::string_view executable_path) {
  const std::size_t name_at = executable_path.rfind('/') + 1;  // npos + 1 is 0
  const std::size_t dot = executable_path.rfind('.');
  const bool has_extension = dot != std::string_view::npos && dot >= name_at;
  return std::string(executable_path.substr(
             0, has_extension ? dot : std::string_view::npos)) +
         ".INI";
}

// The keys are converted once, on first use; a function-local constant keeps
// them free of start-up order.
namespace settings_keys {
// clang-format off
const std::string& TableSection() { static const std::string k = "Table"; return k; }
const std::string& SettingSection() { static const std::string k = "Setting"; return k; }
const std::string& Material() { static const std::string k = Utf8ToCp932(option_captions::kMaterial); return k; }
const std::string& WriteNum() { static const std::string k = Utf8ToCp932(option_captions::kWriteNum); return k; }
const std::string& WriteUnit() { static const std::string k = Utf8ToCp932(option_captions::kWriteUnit); return k; }
const std::string& AsHtml() { static const std::string k = Utf8ToCp932(option_captions::kAsHtml); return k; }
const std::string& Unit() { static const std::string k = "Unit"; return k; }
const std::string& AutoScale() { static const std::string k = Utf8ToCp932(option_captions::kAutoScale); return k; }
const std::string& Width() { static const std::string k = Utf8ToCp932(option_captions::kWidth); return k; }
const std::string& FontSize() { static const std::string k = "FontSize"; return k; }
const std::string& Scale() { static const std::string k = "Scale"; return k; }
const std::string& FontName() { static const std::string k = "FontName"; return k; }
// clang-format on
}  // namespace settings_keys

namespace {

std::string LabelKey(int row) { return std::to_string(row) + ",0"; }
std::string ValueKey(int row) { return std::to_string(row) + ",1"; }

}  // namespace

TChartOptions ChartOptionsFor(const SettingsRecord& record) {
  TChartOptions options;
  options.Material = record.Material;
  options.UnitText = record.Unit;
  options.WriteNum = record.WriteNum;
  options.WriteUnit = record.WriteUnit;
  options.AutoScale = record.AutoScale;
  options.Width = record.Width;
  options.ScaleText = record.Scale.substr(0, record.Scale.find('\n'));
  return options;
}

std::optional<int> WidthFromText(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long long magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Beyond the range every further digit only keeps it there.
    magnitude = std::min<long long>(magnitude * 10 + (c - '0'), kMaxWidth + 1);
  }
  return static_cast<int>(std::clamp<long long>(
      negative ? -magnitude : magnitude, kMinWidth, kMaxWidth));
}

std::string WidthFieldText(std::string_view typed) {
  const std::optional<int> width = WidthFromText(typed);
  if (width && (*width == kMinWidth || *width == kMaxWidth)) {
    return std::to_string(*width);
  }
  return std::string(typed);
}

std::string StoredFontName(std::string_view family) {
  std::size_t end = 0;
  while (end < family.size()) {
    const std::size_t next = end + CharLengthAt(family, end);
    if (next > kMaxFontNameBytes) break;
    end = next;
  }
  return std::string(family.substr(0, end));
}

SettingsRecord LoadSettings(const SettingsFile& file, DataTable& table,
                            std::string_view current_font_name) {
  return LoadSettings(SettingsStore(file), table, current_font_name);
}

SettingsRecord LoadSettings(const SettingsStore& store, DataTable& table,
                            std::string_view current_font_name) {
  namespace k = settings_keys;
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    table.TableCell(0, row,
                    store.ReadText(k::TableSection(), LabelKey(row), ""));
    table.TableCell(1, row,
                    store.ReadText(k::TableSection(), ValueKey(row), "0"));
  }
  const std::string& s = k::SettingSection();
  SettingsRecord record;
  record.Material = store.ReadText(s, k::Material(), record.Material);
  record.WriteNum = store.ReadBool(s, k::WriteNum(), record.WriteNum);
  record.WriteUnit = store.ReadBool(s, k::WriteUnit(), record.WriteUnit);
  record.AsHtml = store.ReadBool(s, k::AsHtml(), record.AsHtml);
  record.Unit = store.ReadText(s, k::Unit(), record.Unit);
  record.AutoScale = store.ReadBool(s, k::AutoScale(), record.AutoScale);
  record.Width = std::clamp(store.ReadInteger(s, k::Width(), record.Width),
                            kMinWidth, kMaxWidth);
  record.Scale = store.ReadText(s, k::Scale(), record.Scale);
  const int font_size = store.ReadInteger(s, k::FontSize(), record.FontSize);
  if (font_size >= kMinFontSize) {
    record.FontSize = std::min(font_size, kMaxFontSize);
  }
  record.FontName = store.ReadText(s, k::FontName(), current_font_name);
  return record;
}

void SaveSettings(const SettingsFile& file, const DataTable& table,
                  const SettingsRecord& record) {
  SettingsStore store(file);
  WriteSettings(store, table, record);
  store.Commit();
}

void WriteSettings(SettingsStore& store, const DataTable& table,
                   const SettingsRecord& record) {
  namespace k = settings_keys;
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    store.WriteText(k::TableSection(), LabelKey(row), table.TableCell(0, row));
    store.WriteText(k::TableSection(), ValueKey(row), table.TableCell(1, row));
  }
  const std::string& s = k::SettingSection();
  store.WriteText(s, k::Material(), record.Material);
  store.WriteBool(s, k::WriteNum(), record.WriteNum);
  store.WriteBool(s, k::WriteUnit(), record.WriteUnit);
  store.WriteBool(s, k::AsHtml(), record.AsHtml);
  store.WriteText(s, k::Unit(), record.Unit);
  store.WriteBool(s, k::AutoScale(), record.AutoScale);
  store.WriteInteger(s, k::Width(), record.Width);
  store.WriteInteger(s, k::FontSize(), record.FontSize);
  store.WriteText(s, k::Scale(), record.Scale);
  store.WriteText(s, k::FontName(), record.FontName);
}

}  // namespace quillmark
