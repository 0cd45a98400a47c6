#include "text/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "text/descriptor.h"

namespace quillmark {
namespace {

using Result = BoundedRead::Result;

// kRead when `status` is a regular file of at most `max_bytes`.
Result Check(const struct stat& status, std::uintmax_t max_bytes) {
  if (S_ISDIR(status.st_mode)) return Result::kFolder;
  if (!S_ISREG(status.st_mode)) return Result::kNotAFile;
  if (status.st_size < 0 ||
      static_cast<std::uintmax_t>(status.st_size) > max_bytes) {
    return Result::kTooLarge;
  }
  return Result::kRead;
}

BoundedRead Refused(Result result) { return {result, {}}; }

}  // namespace

BoundedRead ReadBoundedFile(const std::string& path, std::uintmax_t max_bytes) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    return Refused(errno == ENOENT ? Result::kMissing : Result::kUnreadable);
  }
  if (const Result checked = Check(status, max_bytes);
      checked != Result::kRead) {
    return Refused(checked);
  }
  // Should a FIFO have taken the file's place since the check, the open
  // returns at once, and ReadOpenFile refuses what it opened.
  const Descriptor file(
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    return Refused(errno == ENOENT ? Result::kMissing : Result::kUnreadable);
  }
  return ReadOpenFile(file.get(), max_bytes);
}

BoundedRead ReadOpenFile(int fd, std::uintmax_t max_bytes) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return Refused(Result::kUnreadable);
  if (const Result checked = Check(status, max_bytes);
      checked != Result::kRead) {
    return Refused(checked);
  }
  // One byte more than the limit is asked for, so a file that grew since the
  // check is refused, not cut.
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() > max_bytes) return Refused(Result::kTooLarge);
      bytes.resize(static_cast<std::size_t>(
          std::min<std::uintmax_t>(bytes.size() + 65536, max_bytes + 1)));
    }
    const ssize_t got =
        ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Refused(Result::kUnreadable);
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return {Result::kRead, std::move(bytes)};
}

}  // namespace quillmark
