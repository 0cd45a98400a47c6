#include "text/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "text/cp932.h"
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

// Refuses what is not a plain file of at most the largest size.
void CheckType(const std::string& path, const struct stat& status) {
  if (S_ISDIR(status.st_mode)) throw FolderError(path);
  if (!S_ISREG(status.st_mode)) throw NotAFileError(path);
  if (static_cast<std::uintmax_t>(status.st_size) > kMaxTextFileBytes) {
    throw TooLargeError(path);
  }
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { ::close(fd_); }
  int get() const { return fd_; }

 private:
  int fd_;
};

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
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) throw UnreadableError(path);
  CheckType(path, status);
  // O_NONBLOCK: should a FIFO have taken the file's place since the check,
  // the open returns at once, and the second check refuses it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw UnreadableError(path);
  const FileDescriptor file(fd);
  if (::fstat(file.get(), &status) != 0) throw UnreadableError(path);
  CheckType(path, status);
  // One byte more than the limit is asked for, so a file that grew since the
  // check is refused, not cut.
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() > kMaxTextFileBytes) throw TooLargeError(path);
      bytes.resize(
          std::min<std::size_t>(bytes.size() + 65536, kMaxTextFileBytes + 1));
    }
    const ssize_t got =
        ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw UnreadableError(path);
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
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
