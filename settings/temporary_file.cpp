#include "settings/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <utility>

namespace quillmark::temporary_file {
namespace {

constexpr std::size_t kDigits = 16;
constexpr std::string_view kEnd = ".tmp";
constexpr int kNamesTried = 64;

std::string NameWith(std::string_view file_name, std::string_view digits) {
  std::string name(file_name);
  name += '.';
  name += digits;
  name += kEnd;
  return name;
}

bool IsTemporaryName(std::string_view entry, std::string_view file_name) {
  if (entry.size() != file_name.size() + 1 + kDigits + kEnd.size() ||
      !entry.starts_with(file_name) || entry[file_name.size()] != '.' ||
      !entry.ends_with(kEnd)) {
    return false;
  }
  const std::string_view digits = entry.substr(file_name.size() + 1, kDigits);
  return std::all_of(digits.begin(), digits.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
  });
}

// Waits for the lock; false when the file system has none to give.
bool Lock(int fd) {
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsOwnRegularFile(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

// Removes `entry` when it is a leftover. Only a regular file of the user's
// own is opened at all, so a FIFO or a device is never woken; the lock is
// tried without waiting, and the name is removed while the lock is held
// and still names the file locked.
void RemoveIfLeftover(int folder, const char* entry) {
  struct stat named;
  if (::fstatat(folder, entry, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      !IsOwnRegularFile(named)) {
    return;
  }
  const Descriptor fd(
      ::openat(folder, entry,
               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat opened;
  if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 ||
      !SameFile(named, opened) || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    return;
  }
  if (::fstatat(folder, entry, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      SameFile(named, opened)) {
    ::unlinkat(folder, entry, 0);
  }
}

}  // namespace

std::string RandomDigits() {
  std::array<std::uint8_t, kDigits / 2> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t n =
        ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return "";
    filled += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string digits;
  for (const std::uint8_t byte : bytes) {
    digits += kHex[byte >> 4];
    digits += kHex[byte & 0xF];
  }
  return digits;
}

std::optional<Temporary> Create(int folder, std::string_view file_name,
                                mode_t mode,
                                const std::function<std::string()>& digits) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  for (int tried = 0; tried < kNamesTried; ++tried) {
    const std::string drawn = digits();
    if (drawn.empty()) return std::nullopt;
    std::string name = NameWith(file_name, drawn);
    Descriptor fd(::openat(folder, name.c_str(), kFlags, mode));
    if (fd.get() < 0) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    // Between the create and the lock, a leftover removal may have taken
    // the file: it is then locked with no name left.
    struct stat info;
    const bool locked = Lock(fd.get());
    if (::fstat(fd.get(), &info) != 0) {
      ::unlinkat(folder, name.c_str(), 0);
      return std::nullopt;
    }
    if (locked && info.st_nlink == 0) continue;
    return Temporary{std::move(fd), std::move(name)};
  }
  return std::nullopt;
}

void RemoveLeftovers(int folder, std::string_view file_name) {
  const int readable =
      ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (readable < 0) return;
  DIR* entries = ::fdopendir(readable);
  if (entries == nullptr) {
    ::close(readable);
    return;
  }
  while (const dirent* entry = ::readdir(entries)) {
    if (IsTemporaryName(entry->d_name, file_name)) {
      RemoveIfLeftover(folder, entry->d_name);
    }
  }
  ::closedir(entries);
}

}  // namespace quillmark::temporary_file
