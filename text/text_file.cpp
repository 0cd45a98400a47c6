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
UserError FileError(std::string_view before, std::string_view path,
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
UserError EmptyError(std::string_view path) {
  return FileError("ファイル ", path, " は空です");
}
UserError Utf16Error(std::string_view path) {
  return FileError("ファイル ", path,
                   " は UTF-16 のため読み込めません（UTF-8 かシフト JIS "
                   "で保存してください）");
}

}  // namespace

bool StartsWithUtf16ByteOrderMark(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

std::string SizeLimitText(std::size_t bytes) {
  return std::to_string(bytes >> 20) + " MiB";
}

std::string FileSubject(std::string_view name) {
  return Utf8ToCp932("ファイル " + std::string(name) + " ");
}

std::string StandardInputSubject() { return Utf8ToCp932("標準入力"); }

std::string TooLargeMessage(std::string_view subject, std::size_t limit) {
  return std::string(subject) +
         Utf8ToCp932("は大きすぎます（" + SizeLimitText(limit) + " まで）");
}

std::optional<std::string> InputRefusal(std::string_view subject,
                                        std::string_view bytes) {
  if (bytes.size() > kMaxInputBytes) {
    return TooLargeMessage(subject, kMaxInputBytes);
  }
  const std::size_t nul = bytes.find('\0');
  if (nul == std::string_view::npos) return std::nullopt;
  return std::string(subject) +
         Utf8ToCp932("の " + std::to_string(LineNumberAt(bytes, nul)) +
                     " 行目に NUL バイトがあります");
}

std::string ReadTextFile(const std::string& path) {
  BoundedRead read = ReadBoundedFile(path, kMaxInputBytes);
  switch (read.result) {
    case BoundedRead::Result::kRead:
      CheckTextFileBytes(path, read.bytes);
      return std::move(read.bytes);
    case BoundedRead::Result::kFolder:
      throw FolderError(path);
    case BoundedRead::Result::kNotAFile:
      throw NotAFileError(path);
    case BoundedRead::Result::kTooLarge:
      throw UserError(TooLargeMessage(FileSubject(path), kMaxInputBytes));
    case BoundedRead::Result::kMissing:
    case BoundedRead::Result::kUnreadable:
      break;
  }
  throw UnreadableError(path);
}

// Refuses what a paste could only lose or garble. An empty file and UTF-16
// are told apart before the NUL bytes that UTF-16 is full of.
void CheckTextFileBytes(std::string_view name, std::string_view bytes) {
  const std::string subject = FileSubject(name);
  if (bytes.size() > kMaxInputBytes) {
    throw UserError(TooLargeMessage(subject, kMaxInputBytes));
  }
  if (bytes.empty()) throw EmptyError(name);
  if (StartsWithUtf16ByteOrderMark(bytes)) throw Utf16Error(name);
  if (std::optional<std::string> refusal = InputRefusal(subject, bytes)) {
    throw UserError(*refusal);
  }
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
