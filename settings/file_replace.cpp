#include "settings/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>  // NOLINT(modernize-deprecated-headers): POSIX PATH_MAX
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>

#include "text/bounded_file.h"

namespace quillmark {
namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kTemporaryHexDigits = 8;

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? "." : folder;
}

std::string NameOf(const std::string& path) {
  return std::filesystem::path(path).filename();
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, reporting whether the close succeeded.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// The file a settings path stands for, after the links that may be followed.
struct Target {
  std::string path;
  bool exists;
  struct stat info;  // of the file itself, when it exists
};

std::optional<std::string> LinkText(const std::string& link) {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) {
    return std::nullopt;
  }
  return std::string(buffer, static_cast<std::size_t>(n));
}

// Follows the links of the running user's own; nothing when the chain holds
// another user's link, is too long or cannot be read.
std::optional<Target> ResolveOwnLinks(const std::string& path) {
  std::string current = path;
  for (int links = 0;; ++links) {
    Target target{current, true, {}};
    if (::lstat(current.c_str(), &target.info) != 0) {
      if (errno != ENOENT) return std::nullopt;
      target.exists = false;
      return target;
    }
    if (!S_ISLNK(target.info.st_mode)) return target;
    if (links == kMaxLinks || target.info.st_uid != ::geteuid()) {
      return std::nullopt;
    }
    const std::optional<std::string> text = LinkText(current);
    if (!text) return std::nullopt;
    current = text->front() == '/' ? *text : FolderOf(current) + "/" + *text;
  }
}

bool IsSmallRegularFile(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_size >= 0 &&
         static_cast<std::size_t>(info.st_size) <= kMaxFileBytes;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Creates a file with a fresh name beside `path`, open for writing, with
// `mode` less the umask.
Descriptor CreateTemporary(const std::string& path, mode_t mode,
                           std::string& temp_path) {
  // O_EXCL makes the name safe; the clock and the process id only make a
  // clash with another writer unlikely.
  auto unique = static_cast<unsigned>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^
      (static_cast<long long>(::getpid()) << 20));
  for (int attempt = 0; attempt < 16; ++attempt, ++unique) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", unique);
    temp_path = path + suffix;
    const int fd =
        ::open(temp_path.c_str(),
               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return Descriptor(fd);
  }
  return Descriptor(-1);
}

// Whether `name` is one of the temporaries CreateTemporary makes for the
// file named `file_name`.
bool IsTemporaryOf(std::string_view name, std::string_view file_name) {
  if (name.size() !=
          file_name.size() + 1 + kTemporaryHexDigits + kTemporaryEnd.size() ||
      !name.starts_with(file_name) || name[file_name.size()] != '.' ||
      !name.ends_with(kTemporaryEnd)) {
    return false;
  }
  const std::string_view digits =
      name.substr(file_name.size() + 1, kTemporaryHexDigits);
  return digits.find_first_not_of("0123456789abcdef") == std::string::npos;
}

void RemoveLeftoverTemporaries(const std::string& path) {
  DIR* folder = ::opendir(FolderOf(path).c_str());
  if (folder == nullptr) return;
  const std::string file_name = NameOf(path);
  while (const dirent* entry = ::readdir(folder)) {
    if (IsTemporaryOf(entry->d_name, file_name)) {
      ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
  }
  ::closedir(folder);
}

// Gives the new file the owner and permission bits of the one it replaces.
// Taking the owner over works only where the process may do it (as root);
// elsewhere the file keeps this process's owner.
bool TakeOverAttributes(int fd, const struct stat& old) {
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
    [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
  }
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

bool IsReadOnly(const std::string& path, const struct stat& info) {
  return (info.st_mode & kWriteBits) == 0 ||
         ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

bool FolderTakesNewFiles(const std::string& folder) {
  struct stat info;
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         (info.st_mode & kWriteBits) != 0;
}

void SyncFolder(const std::string& folder) {
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

FileContent Unreadable() { return {FileContent::State::kUnreadable, {}}; }

}  // namespace

FileContent ReadWholeFile(const std::string& path) {
  const std::optional<Target> target = ResolveOwnLinks(path);
  if (!target) return Unreadable();
  if (!target->exists) return {FileContent::State::kMissing, {}};
  // The links were followed above; one that takes the target's place now
  // is refused.
  BoundedRead read =
      ReadBoundedFile(target->path, kMaxFileBytes, LinkAtPath::kRefuse);
  switch (read.result) {
    case BoundedRead::Result::kRead:
      return {FileContent::State::kRead, std::move(read.bytes)};
    case BoundedRead::Result::kMissing:
      return {FileContent::State::kMissing, {}};
    default:
      return Unreadable();
  }
}

bool ReplaceFileContent(const std::string& path, std::string_view content) {
  const std::optional<Target> target = ResolveOwnLinks(path);
  if (!target) return false;
  if (target->exists && (!IsSmallRegularFile(target->info) ||
                         IsReadOnly(target->path, target->info))) {
    return false;
  }
  const std::string folder = FolderOf(target->path);
  if (!FolderTakesNewFiles(folder)) return false;

  std::string temp_path;
  Descriptor temp =
      CreateTemporary(target->path, target->exists ? 0600 : 0666, temp_path);
  if (temp.get() < 0) return false;
  // The data reaches the disk before the new name does, so a power cut
  // right after the rename cannot leave an empty or short file.
  const bool written =
      WriteAll(temp.get(), content) &&
      (!target->exists || TakeOverAttributes(temp.get(), target->info)) &&
      ::fsync(temp.get()) == 0 && temp.Close() &&
      ::rename(temp_path.c_str(), target->path.c_str()) == 0;
  if (!written) {
    ::unlink(temp_path.c_str());
    return false;
  }
  SyncFolder(folder);
  RemoveLeftoverTemporaries(target->path);
  return true;
}

}  // namespace quillmark
