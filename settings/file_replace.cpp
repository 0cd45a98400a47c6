#include "settings/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>  // NOLINT(modernize-deprecated-headers): POSIX PATH_MAX
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX kill()
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

#include "settings/path_parts.h"
#include "text/bounded_file.h"
#include "text/descriptor.h"

namespace quillmark {
namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr std::string_view kTemporaryEnd = ".tmp";

// Folders are held as O_PATH descriptors: enough to work inside them, and
// they need no read permission.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

bool IsOwn(const struct stat& info) { return info.st_uid == ::geteuid(); }

// A folder opened for a settings file: nothing when the rules refuse it,
// and a descriptor that holds none when it is missing.
using OpenedFolder = std::optional<Descriptor>;

// Opens `name` inside `parent` as an own folder; with `create`, makes it
// first when it is missing, but only inside a folder of this user's or
// root's: another user's folder, even one reached above the own folders,
// gets nothing from this program.
OpenedFolder OpenOwnFolder(int parent, const std::string& name, bool create) {
  Descriptor folder(::openat(parent, name.c_str(), kFolderFlags | O_NOFOLLOW));
  if (folder.get() < 0 && errno == ENOENT) {
    if (!create) return folder;
    struct stat above;
    if (::fstat(parent, &above) != 0 || !(IsOwn(above) || above.st_uid == 0) ||
        (::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST)) {
      return std::nullopt;
    }
    folder =
        Descriptor(::openat(parent, name.c_str(), kFolderFlags | O_NOFOLLOW));
  }
  // A link fails the open (O_NOFOLLOW), or is no folder if opened itself.
  struct stat info;
  if (folder.get() < 0 || ::fstat(folder.get(), &info) != 0 ||
      !S_ISDIR(info.st_mode) || !IsOwn(info)) {
    return std::nullopt;
  }
  return folder;
}

OpenedFolder OpenFileFolder(const SettingsFile& file, bool create) {
  std::vector<std::string> own_names;  // the outermost first
  std::string above = FolderOf(file.path);
  for (int i = 0; i < file.own_folders; ++i) {
    own_names.insert(own_names.begin(), NameOf(above));
    if (own_names.front().empty()) return std::nullopt;
    above = FolderOf(above);
  }
  Descriptor folder(::open(above.c_str(), kFolderFlags));
  if (folder.get() < 0) {
    if (errno == ENOENT && !create) return folder;
    return std::nullopt;
  }
  for (const std::string& name : own_names) {
    OpenedFolder inner = OpenOwnFolder(folder.get(), name, create);
    if (!inner || inner->get() < 0) return inner;
    folder = std::move(*inner);
  }
  return folder;
}

// The file a settings path stands for, after the links that may be
// followed: `name` inside `folder`. The folder holds no descriptor when
// even it is missing.
struct Target {
  Descriptor folder;
  std::string name;
  bool exists;
  struct stat info;  // of the file itself, when it exists
};

std::optional<std::string> LinkText(int folder, const std::string& link) {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlinkat(folder, link.c_str(), buffer, sizeof buffer);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) {
    return std::nullopt;
  }
  return std::string(buffer, static_cast<std::size_t>(n));
}

// Follows the links of the running user's own from `name` in `folder`;
// nothing when the chain holds another user's link, is too long or cannot
// be read.
std::optional<Target> ResolveOwnLinks(Descriptor folder, std::string name) {
  for (int links = 0;; ++links) {
    if (name.empty()) return std::nullopt;
    Target target{std::move(folder), std::move(name), false, {}};
    if (target.folder.get() < 0) return target;
    if (::fstatat(target.folder.get(), target.name.c_str(), &target.info,
                  AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return std::nullopt;
      return target;
    }
    target.exists = true;
    if (!S_ISLNK(target.info.st_mode)) return target;
    if (links == kMaxLinks || !IsOwn(target.info)) return std::nullopt;
    const std::optional<std::string> text =
        LinkText(target.folder.get(), target.name);
    if (!text) return std::nullopt;
    // An absolute text ignores the folder it is opened from.
    folder = Descriptor(
        ::openat(target.folder.get(), FolderOf(*text).c_str(), kFolderFlags));
    if (folder.get() < 0 && errno != ENOENT) return std::nullopt;
    name = NameOf(*text);
  }
}

// The target of `file`; nothing when the rules refuse it.
std::optional<Target> TargetOf(const SettingsFile& file, bool create) {
  OpenedFolder folder = OpenFileFolder(file, create);
  if (!folder) return std::nullopt;
  return ResolveOwnLinks(std::move(*folder), NameOf(file.path));
}

bool IsOwnSmallRegularFile(const struct stat& info) {
  return S_ISREG(info.st_mode) && IsOwn(info) && info.st_size >= 0 &&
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

std::string TemporaryName(const std::string& name) {
  return name + "." + std::to_string(::getpid()) + std::string(kTemporaryEnd);
}

// Creates this process's temporary `temp_name` in `folder`, open for
// writing, with `mode` less the umask. A file already there can only be
// left by a save of this process or of an ended one with the same id, so it
// makes way.
Descriptor CreateTemporary(int folder, const std::string& temp_name,
                           mode_t mode) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  Descriptor fd(::openat(folder, temp_name.c_str(), kFlags, mode));
  if (fd.get() < 0 && errno == EEXIST &&
      ::unlinkat(folder, temp_name.c_str(), 0) == 0) {
    fd = Descriptor(::openat(folder, temp_name.c_str(), kFlags, mode));
  }
  return fd;
}

// The process id in `entry` when it is one of the temporaries
// TemporaryName makes for the file named `file_name`.
std::optional<pid_t> TemporaryOwner(std::string_view entry,
                                    std::string_view file_name) {
  if (entry.size() <= file_name.size() + 1 + kTemporaryEnd.size() ||
      !entry.starts_with(file_name) || entry[file_name.size()] != '.' ||
      !entry.ends_with(kTemporaryEnd)) {
    return std::nullopt;
  }
  const std::string_view digits =
      entry.substr(file_name.size() + 1,
                   entry.size() - file_name.size() - 1 - kTemporaryEnd.size());
  pid_t pid = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (error != std::errc() || end != digits.data() + digits.size() ||
      digits.front() == '0' || pid <= 0) {
    return std::nullopt;
  }
  return pid;
}

// Whether a process with this id still runs (EPERM: it runs for another
// user).
bool IsRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

void RemoveLeftoverTemporaries(int folder, const std::string& file_name) {
  const int readable =
      ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (readable < 0) return;
  DIR* entries = ::fdopendir(readable);
  if (entries == nullptr) {
    ::close(readable);
    return;
  }
  while (const dirent* entry = ::readdir(entries)) {
    const std::optional<pid_t> owner = TemporaryOwner(entry->d_name, file_name);
    if (owner && !IsRunning(*owner)) {
      ::unlinkat(folder, entry->d_name, 0);
    }
  }
  ::closedir(entries);
}

// Gives the new file the permission bits and the group of the one it
// replaces; the group only where the process may set it.
bool KeepModeAndGroup(int fd, const struct stat& old) {
  if (old.st_gid != ::getegid()) {
    [[maybe_unused]] const int ignored = ::fchown(fd, -1, old.st_gid);
  }
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

bool IsReadOnly(const Target& target) {
  return (target.info.st_mode & kWriteBits) == 0 ||
         ::faccessat(target.folder.get(), target.name.c_str(), W_OK,
                     AT_EACCESS) != 0;
}

bool FolderTakesNewFiles(int folder) {
  struct stat info;
  return ::fstat(folder, &info) == 0 && S_ISDIR(info.st_mode) &&
         (info.st_mode & kWriteBits) != 0;
}

void SyncFolder(int folder) {
  const Descriptor readable(
      ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (readable.get() >= 0) ::fsync(readable.get());
}

FileContent Missing() { return {FileContent::State::kMissing, {}}; }
FileContent Unreadable() { return {FileContent::State::kUnreadable, {}}; }

}  // namespace

FileContent ReadWholeFile(const SettingsFile& file) {
  const std::optional<Target> target = TargetOf(file, false);
  if (!target) return Unreadable();
  if (!target->exists) return Missing();
  if (!IsOwnSmallRegularFile(target->info)) return Unreadable();
  // The links were followed above; one that takes the file's place now is
  // refused by O_NOFOLLOW, and another file by the second check.
  const Descriptor opened(
      ::openat(target->folder.get(), target->name.c_str(),
               O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (opened.get() < 0) return errno == ENOENT ? Missing() : Unreadable();
  struct stat info;
  if (::fstat(opened.get(), &info) != 0 || !IsOwnSmallRegularFile(info)) {
    return Unreadable();
  }
  BoundedRead read = ReadOpenFile(opened.get(), kMaxFileBytes);
  if (read.result != BoundedRead::Result::kRead) return Unreadable();
  return {FileContent::State::kRead, std::move(read.bytes)};
}

bool ReplaceFileContent(const SettingsFile& file, std::string_view content) {
  if (content.size() > kMaxFileBytes) return false;
  const std::optional<Target> target = TargetOf(file, true);
  if (!target || target->folder.get() < 0) return false;
  if (target->exists &&
      (!IsOwnSmallRegularFile(target->info) || IsReadOnly(*target))) {
    return false;
  }
  const int folder = target->folder.get();
  if (!FolderTakesNewFiles(folder)) return false;

  const std::string temp_name = TemporaryName(target->name);
  Descriptor temp =
      CreateTemporary(folder, temp_name, target->exists ? 0600 : 0666);
  if (temp.get() < 0) return false;
  // The data reaches the disk before the new name does, so a power cut
  // right after the rename cannot leave an empty or short file.
  const bool written =
      WriteAll(temp.get(), content) &&
      (!target->exists || KeepModeAndGroup(temp.get(), target->info)) &&
      ::fsync(temp.get()) == 0 && temp.Close() &&
      ::renameat(folder, temp_name.c_str(), folder, target->name.c_str()) == 0;
  if (!written) {
    ::unlinkat(folder, temp_name.c_str(), 0);
    return false;
  }
  SyncFolder(folder);
  RemoveLeftoverTemporaries(folder, target->name);
  return true;
}

}  // namespace quillmark
