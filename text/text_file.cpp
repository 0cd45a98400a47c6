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
std::string FileMessage(std::string_view before, std::string_view path,
                        std::string_view after = {}) {
  std::string message(before);
  message += path;
  message += after;
  return Utf8ToCp932(message);
}

}  // namespace

bool StartsWithUtf16ByteOrderMark(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

std::string FolderMessage(std::string_view path) {
  return FileMessage("フォルダー ", path, " は読み込めません");
}

std::string NotAFileMessage(std::string_view path) {
  return FileMessage("", path, " は普通のファイルではないため読み込めません");
}

std::string UnreadableMessage(std::string_view path) {
  return FileMessage("ファイル ", path, " を読み込めません");
}

std::string EmptyFileMessage(std::string_view path) {
  return FileMessage("ファイル ", path, " は空です");
}

std::string Utf16FileMessage(std::string_view path) {
  return FileMessage("ファイル ", path,
                     " は UTF-16 のため読み込めません（UTF-8 かシフト JIS "
                     "で保存してください）");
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

std::string NulByteMessage(std::string_view subject, std::size_t line) {
  return std::string(subject) + Utf8ToCp932("の " + std::to_string(line) +
                                            " 行目に NUL バイトがあります");
}

std::optional<std::string> InputRefusal(std::string_view subject,
                                        std::string_view bytes) {
  if (bytes.size() > kMaxInputBytes) {
    return TooLargeMessage(subject, kMaxInputBytes);
  }
  const std::size_t nul = bytes.find('\0');
  if (nul == std::string_view::npos) return std::nullopt;
  return NulByteMessage(subject, LineNumberAt(bytes, nul));
}

std::string ReadTextFile(const std::string& path) {
  BoundedRead read = ReadBoundedFile(path, kMaxInputBytes);
  switch (read.result) {
    case BoundedRead::Result::kRead:
      CheckTextFileBytes(path, read.bytes);
      return std::move(read.bytes);
    case BoundedRead::Result::kFolder:
      throw UserError(FolderMessage(path));
    case BoundedRead::Result::kNotAFile:
      throw UserError(NotAFileMessage(path));
    case BoundedRead::Result::kTooLarge:
      throw UserError(TooLargeMessage(FileSubject(path), kMaxInputBytes));
    case BoundedRead::Result::kMissing:
    case BoundedRead::Result::kUnreadable:
      break;
  }
  throw UserError(UnreadableMessage(path));
}

// Refuses what a paste could only lose or garble. An empty file and UTF-16
// are told apart before the NUL bytes that UTF-16 is full of.
void CheckTextFileBytes(std::string_view name, std::string_view bytes) {
  const std::string subject = FileSubject(name);
  if (bytes.size() > kMaxInputBytes) {
    throw UserError(TooLargeMessage(subject, kMaxInputBytes));
  }
  if (bytes.empty()) throw UserError(EmptyFileMessage(name));
  if (StartsWithUtf16ByteOrderMark(bytes))
    throw UserError(Utf16FileMessage(name));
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
