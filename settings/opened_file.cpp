#include "settings/opened_file.h"

#include <string>

#include "settings/file_replace.h"
#include "settings/settings.h"
#include "table/data_table.h"
#include "text/cp932.h"
#include "text/lines.h"
#include "text/text_file.h"

namespace quillmark {
namespace {

std::string NotASettingsFile(std::string_view name, std::string_view why) {
  return FileSubject(name) + Utf8ToCp932("は設定ファイルではありません（" +
                                         std::string(why) + "）");
}

// The load itself decides, on a table and a record of its own.
bool HoldsAnEntryTheLoadReads(std::string_view cp932) {
  const SettingsStore store(SettingsStore::Text{std::string(cp932)});
  DataTable scratch;
  LoadSettings(store, scratch, "");
  return store.FoundAnEntry();
}

}  // namespace

std::optional<std::string> OpenedFileRefusal(std::string_view name,
                                             std::string_view cp932) {
  if (cp932.size() > kMaxFileBytes) {
    return TooLargeMessage(FileSubject(name), kMaxFileBytes);
  }
  if (StartsWithUtf16ByteOrderMark(cp932)) {
    return FileSubject(name) +
           Utf8ToCp932(
               "は UTF-16 のため設定ファイルとして読み込めません（シフト JIS "
               "で保存してください）");
  }
  if (const std::size_t nul = cp932.find('\0'); nul != std::string_view::npos) {
    return NotASettingsFile(name, std::to_string(LineNumberAt(cp932, nul)) +
                                      " 行目に NUL バイトがあります");
  }
  if (!HoldsAnEntryTheLoadReads(cp932)) {
    return NotASettingsFile(name, "[Table] と [Setting] の項目がありません");
  }
  return std::nullopt;
}

}  // namespace quillmark
