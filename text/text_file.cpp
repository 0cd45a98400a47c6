#include "text/text_file.h"

#include <utility>

#include "text/bounded_file.h"
#include "text/cp932.h"
#include "text/lines.h"
#include "text/user_error.h"
#include "text/utf8.h"

namespace quillmark {
namespace {

// `before` + the path + `after`, in code page 932.
UserError FileError(std::string_view before, const std::string& path,
                    std::string_view after = {}) {
  std::string message(before);
  message += path;
  message += after;
  return UserError(Utf8ToCp932(message));
}

UserError FolderError(const std::string& path) {
  return FileError("フォルダー ", path, " は読み込めません");
}
UserError NotAFileError(const std::string& path) {
  return FileError("", path, " は普通のファイルではないため読み込めません");
}
UserError UnreadableError(const std::string& path) {
  return FileError("ファイル ", path, " を読み込めません");
}
UserError TooLargeError(const std::string& path) {
  return FileError("ファイル ", path,
                   " は大きすぎます（" + InputLimitText() + " まで）");
}
UserError EmptyError(const std::string& path) {
  return FileError("ファイル ", path, " は空です");
}
UserError Utf16Error(const std::string& path) {
  return FileError("ファイル ", path,
                   " は UTF-16 のため読み込めません（UTF-8 かシフト JIS "
                   "で保存してください）");
}
UserError NulByteError(const std::string& path, std::size_t line) {
  return FileError(
      "ファイル ", path,
      " の " + std::to_string(line) + " 行目に NUL バイトがあります");
}

bool StartsWithUtf16ByteOrderMark(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// Refuses what a paste could only lose or garble.
void CheckIsText(const std::string& path, std::string_view bytes) {
  if (bytes.empty()) throw EmptyError(path);
  if (StartsWithUtf16ByteOrderMark(bytes)) throw Utf16Error(path);
  if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) {
    throw NulByteError(path, LineNumberAt(bytes, nul));
  }
}

}  // namespace

std::string InputLimitText() {
  return std::to_string(kMaxInputBytes >> 20) + " MiB";
}

std::string ReadTextFile(const std::string& path) {
  BoundedRead read = ReadBoundedFile(path, kMaxInputBytes);
  switch (read.result) {
    case BoundedRead::Result::kRead:
      CheckIsText(path, read.bytes);
      return std::move(read.bytes);
    case BoundedRead::Result::kFolder:
      throw FolderError(path);
    case BoundedRead::Result::kNotAFile:
      throw NotAFileError(path);
    case BoundedRead::Result::kTooLarge:
      throw TooLargeError(path);
    case BoundedRead::Result::kMissing:
    case BoundedRead::Result::kUnreadable:
      break;
  }
  throw UnreadableError(path);
}

void CheckTextFileBytes(const std::string& name, std::string_view bytes) {
  if (bytes.size() > kMaxInputBytes) throw TooLargeError(name);
  CheckIsText(name, bytes);
}

const std::string& OneFileAtATimeMessage() {
  static const std::string message =
      Utf8ToCp932("ファイルは 1 つずつドロップしてください");
  return message;
}

std::string FileTextToCp932(std::string_view bytes) {
  if (!IsUtf8(bytes)) return std::string(bytes);
  bytes = WithoutByteOrderMark(bytes);
  return Utf8ToCp932(bytes);
}

}  // namespace quillmark
