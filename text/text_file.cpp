#include "text/text_file.h"

#include <utility>

#include "text/bounded_file.h"
#include "text/cp932.h"
#include "text/user_error.h"
#include "text/utf8.h"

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

}  // namespace

std::string ReadTextFile(const std::string& path) {
  BoundedRead read =
      ReadBoundedFile(path, kMaxTextFileBytes, LinkAtPath::kFollow);
  switch (read.result) {
    case BoundedRead::Result::kRead:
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

const std::string& OneFileAtATimeMessage() {
  static const std::string message =
      Utf8ToCp932("ファイルは 1 つずつドロップしてください");
  return message;
}

std::string FileTextToCp932(std::string_view bytes) {
  if (!IsUtf8(bytes)) return std::string(bytes);
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(3);
  return Utf8ToCp932(bytes);
}

}  // namespace quillmark
