#include "text/text_file.h"

#include <utility>

#include "text/bounded_file.h"
#include "text/cp932.h"
#include "text/lines.h"
#include "text/user_error.h"

namespace quillmark {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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
  return FileError("ファイル ", path, " は大きすぎます（64 MiB まで）");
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

// The length of the UTF-8 sequence whose lead byte is `byte`, with the range
// its second byte must lie in; 0 for a byte that cannot start one.
struct Utf8Lead {
  int length;
  unsigned char second_low;
  unsigned char second_high;
};
constexpr Utf8Lead LeadOf(unsigned char byte) {
  if (byte < 0x80) return {1, 0, 0};
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};  // no overlong form
  if (byte == 0xED) return {3, 0x80, 0x9F};  // no surrogate
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};  // no overlong form
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};  // nothing beyond U+10FFFF
  return {0, 0, 0};
}

}  // namespace

std::string ReadTextFile(const std::string& path) {
  BoundedRead read = ReadBoundedFile(path, kMaxTextFileBytes);
  switch (read.result) {
    case BoundedRead::Result::kRead:
      CheckIsText(path, read.bytes);
      return FileTextToCp932(read.bytes);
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

const std::string& OneFileAtATimeMessage() {
  static const std::string message =
      Utf8ToCp932("ファイルは 1 つずつドロップしてください");
  return message;
}

bool IsUtf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const Utf8Lead lead = LeadOf(static_cast<unsigned char>(bytes[pos]));
    if (lead.length == 0 || bytes.size() - pos < std::size_t(lead.length)) {
      return false;
    }
    for (int i = 1; i < lead.length; ++i) {
      const auto byte = static_cast<unsigned char>(bytes[pos + i]);
      const bool in_range =
          i == 1 ? byte >= lead.second_low && byte <= lead.second_high
                 : byte >= 0x80 && byte <= 0xBF;
      if (!in_range) return false;
    }
    pos += std::size_t(lead.length);
  }
  return true;
}

std::string FileTextToCp932(std::string_view bytes) {
  if (!IsUtf8(bytes)) return std::string(bytes);
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(3);
  return Utf8ToCp932(bytes);
}

}  // namespace quillmark
