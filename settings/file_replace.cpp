#include "settings/file_replace.h"

#include <fcntl.h>
#include <limits.h>  // NOLINT(modernize-deprecated-headers): POSIX PATH_MAX
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <optional>
#include <utility>

#include "settings/path_parts.h"
#include "settings/temporary_file.h"
#include "text/bounded_file.h"
#include "text/descriptor.h"

namespace quillmark {
namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
// An entry opened as itself: a link is not followed, and nothing is read,
// so a FIFO or a device is never woken. Enough to stat it, read a link's
// text and work inside a folder, with no permission on the entry.
constexpr int kEntryFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;

bool IsOwn(const struct stat& info) { return info.st_uid == ::geteuid(); }

// Whose links are followed, and in whose folders the own folders are made.
bool IsOwnOrRoots(const struct stat& info) {
  return IsOwn(info) || info.st_uid == 0;
}

// The names of a path, the empty ones between repeated "/" left out.
std::deque<std::string> NamesOf(std::string_view path) {
  std::deque<std::string> names;
  while (!path.empty()) {
    const std::size_t end = std::min(path.find('/'), path.size());
    if (end > 0) names.emplace_back(path.substr(0, end));
    path.remove_prefix(std::min(end + 1, path.size()));
  }
  return names;
}

std::optional<std::string> LinkText(int link) {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlinkat(link, "", buffer, sizeof buffer);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) {
    return std::nullopt;
  }
  return std::string(buffer, static_cast<std::size_t>(n));
}

// The file a settings path stands for, after the links that may be
// followed: `name` inside `folder`. The folder holds no descriptor when a
// folder on the way is missing.
struct Target {
  Descriptor folder;
  std::string name;
  bool exists = false;
  struct stat info {};  // of the file itself, when it exists
};

// A name on the way to the file. An own one is one of the settings file's
// own folders: a real folder of the user's, never a link.
struct Step {
  std::string name;
  bool own = false;
};

// Goes down a settings path one name at a time, each opened inside the
// folder opened before it, never through the path again, so that a link
// put in place of a checked name meanwhile is never followed.
class PathWalk {
 public:
  // With `create`, the missing own folders are made.
  explicit PathWalk(bool create) : create_(create) {}

  // The target of `file`; nothing when the rules refuse it.
  std::optional<Target> To(const SettingsFile& file) {
    if (NameOf(file.path).empty() || !StartAt(file.path)) return std::nullopt;
    const std::deque<std::string> names = NamesOf(file.path);
    const std::size_t folders = names.size() - 1;
    if (file.own_folders < 0 ||
        static_cast<std::size_t>(file.own_folders) > folders) {
      return std::nullopt;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      const bool own = i < folders && i >= folders - file.own_folders;
      if (own && (names[i] == "." || names[i] == "..")) return std::nullopt;
      steps_.push_back({names[i], own});
    }
    while (true) {
      const Step step = std::move(steps_.front());
      steps_.pop_front();
      const bool last = steps_.empty();
      if (step.name == "." || step.name == "..") {
        if (last || !Enter(step.name)) return std::nullopt;
        continue;
      }
      Descriptor entry(::openat(folder_.get(), step.name.c_str(), kEntryFlags));
      if (entry.get() < 0 && errno == ENOENT) {
        if (last) return Target{std::move(folder_), step.name, false, {}};
        if (!step.own || !create_) return Missing();
        entry = MakeOwnFolder(step.name);
      }
      struct stat info;
      if (entry.get() < 0 || ::fstat(entry.get(), &info) != 0) {
        return std::nullopt;
      }
      if (S_ISLNK(info.st_mode)) {
        if (step.own || !FollowLink(entry.get(), info, last)) {
          return std::nullopt;
        }
        continue;
      }
      if (last) return Target{std::move(folder_), step.name, true, info};
      if (!S_ISDIR(info.st_mode) || (step.own && !IsOwn(info))) {
        return std::nullopt;
      }
      folder_ = std::move(entry);
    }
  }

 private:
  // A path is read from the root, or from the working folder.
  bool StartAt(std::string_view path) {
    folder_ =
        Descriptor(::open(path.starts_with('/') ? "/" : ".", kFolderFlags));
    return folder_.get() >= 0;
  }

  bool Enter(const std::string& name) {
    Descriptor next(::openat(folder_.get(), name.c_str(), kFolderFlags));
    if (next.get() < 0) return false;
    folder_ = std::move(next);
    return true;
  }

  // A link of the user's own or root's gives way to its text, read from
  // the very link whose owner was checked; at most kMaxLinks on the way.
  // The link in the file's place must lead to a name.
  bool FollowLink(int link, const struct stat& info, bool last) {
    if (!IsOwnOrRoots(info) || ++links_ > kMaxLinks) return false;
    const std::optional<std::string> text = LinkText(link);
    if (!text || (last && NameOf(*text).empty())) return false;
    if (text->starts_with('/') && !StartAt(*text)) return false;
    std::deque<Step> from_link;
    for (std::string& name : NamesOf(*text)) {
      from_link.push_back({std::move(name), false});
    }
    steps_.insert(steps_.begin(), std::make_move_iterator(from_link.begin()),
                  std::make_move_iterator(from_link.end()));
    return true;
  }

  // Makes a missing own folder, but only inside a folder of this user's or
  // root's (such as /tmp): another user's folder gets nothing from this
  // program.
  Descriptor MakeOwnFolder(const std::string& name) {
    struct stat above;
    if (::fstat(folder_.get(), &above) != 0 || !IsOwnOrRoots(above) ||
        (::mkdirat(folder_.get(), name.c_str(), 0700) != 0 &&
         errno != EEXIST)) {
      return Descriptor(-1);
    }
    return Descriptor(::openat(folder_.get(), name.c_str(), kEntryFlags));
  }

  static Target Missing() { return Target{Descriptor(-1), "", false, {}}; }

  bool create_;
  std::deque<Step> steps_;
  Descriptor folder_{-1};
  int links_ = 0;
};

std::optional<Target> TargetOf(const SettingsFile& file, bool create) {
  return PathWalk(create).To(file);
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

  std::optional<temporary_file::Temporary> temp = temporary_file::Create(
      folder, target->name, target->exists ? 0600 : 0666);
  if (!temp) return false;
  const int fd = temp->fd.get();
  // The data reaches the disk before the new name does, so a power cut
  // right after the rename cannot leave an empty or short file. The
  // temporary stays open, and so locked, until it has its new name.
  const bool written =
      WriteAll(fd, content) &&
      (!target->exists || KeepModeAndGroup(fd, target->info)) &&
      ::fsync(fd) == 0 &&
      ::renameat(folder, temp->name.c_str(), folder, target->name.c_str()) == 0;
  if (!written) {
    ::unlinkat(folder, temp->name.c_str(), 0);
    return false;
  }
  temp->fd.Close();
  SyncFolder(folder);
  temporary_file::RemoveLeftovers(folder, target->name);
  return true;
}

}  // namespace quillmark
