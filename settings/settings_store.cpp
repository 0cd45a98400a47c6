#include <string>

#include "settings/file_replace.h"
#include "settings/ini_format.h"
#include "settings/settings.h"
#include "text/cp932.h"
#include "text/user_error.h"

namespace quillmark {

SettingsStore::SettingsStore(SettingsFile file) : file_(std::move(file)) {}

SettingsStore::SettingsStore(Text text)
    : document_(std::make_unique<ini::IniDocument>(std::move(text.content))) {}

SettingsStore::~SettingsStore() = default;

const ini::IniDocument& SettingsStore::Document() const {
  if (!document_) {
    FileContent content = ReadWholeFile(*file_);
    file_unreadable_ = content.state == FileContent::State::kUnreadable;
    document_ = std::make_unique<ini::IniDocument>(std::move(content.bytes));
  }
  return *document_;
}

std::optional<std::string_view> SettingsStore::Find(
    std::string_view section, std::string_view key) const {
  const auto value = Document().Find(section, key);
  if (value) found_an_entry_ = true;
  return value;
}

std::string SettingsStore::ReadText(std::string_view section,
                                    std::string_view key,
                                    std::string_view fallback) const {
  const auto value = Find(section, key);
  return std::string(value ? value->substr(0, kMaxValueBytes) : fallback);
}

int SettingsStore::ReadInteger(std::string_view section, std::string_view key,
                               int fallback) const {
  const auto value = Find(section, key);
  if (!value) return fallback;
  return ini::ParseInteger(value->substr(0, kMaxValueBytes)).value_or(fallback);
}

bool SettingsStore::ReadBool(std::string_view section, std::string_view key,
                             bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void SettingsStore::WriteText(std::string_view section, std::string_view key,
                              std::string_view text) {
  const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
  Document();  // read and parsed at the first use
  document_->SetEntry(section, key, line);
  uncommitted_ = true;
}

std::string CannotWriteMessage(std::string_view path) {
  return Utf8ToCp932(std::string(path) + " に書き込めません");
}

void SettingsStore::Commit() {
  static const std::string kNoPlace = Utf8ToCp932(
      "設定ファイルを置く場所がありません（ホームフォルダーが見つかりません）");
  if (!uncommitted_) return;
  if (file_->path.empty()) throw UserError(kNoPlace);
  if (file_unreadable_ || !ReplaceFileContent(*file_, Document().Content())) {
    throw UserError(CannotWriteMessage(file_->path));
  }
  uncommitted_ = false;
}

const std::string& SettingsStore::Content() const {
  return Document().Content();
}

void SettingsStore::WriteInteger(std::string_view section, std::string_view key,
                                 int value) {
  WriteText(section, key, std::to_string(value));
}

void SettingsStore::WriteBool(std::string_view section, std::string_view key,
                              bool value) {
  WriteText(section, key, value ? "1" : "0");
}

}  // namespace quillmark
