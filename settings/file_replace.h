// Whole-file reading and replacing for the settings store, safe on whatever
// the settings path turns out to name, and on whatever another user may
// have planted on the way to it or beside it.
//
// A replaced file goes from its old content to its new content in one
// rename of a complete, flushed file, so a reader, a process killed in the
// middle or a power cut only ever finds the old file or the new one.
//
// What a settings file (settings/settings_file.h) may be:
// - Its own folders are each a real folder owned by the running user (the
//   effective user id). A symbolic link or another user's folder among them
//   is refused, as an SSH client refuses a foreign ~/.ssh, so that nothing
//   another user planted can lead this program into their folder. The
//   folders above them are the user's own choice, whoever owns them.
// - Every symbolic link on the way to the file is followed only when it is
//   owned by the running user or by root, and at most kMaxLinks of them in
//   all: a link in the file's place, each link of a chain, and each link
//   among the folders, those of a followed link's text included. A link of
//   anyone else anywhere on the way refuses the load and the save, so no
//   link planted by another user can make this program read, copy or
//   overwrite a file, or lead its settings into their folder. Root's links
//   are followed: only root can make one, and root can change anything the
//   link could lead to anyway.
// - The path is gone down one name at a time, each opened inside the folder
//   opened before it and never through the path again, so a link put in
//   place of a checked name meanwhile is never followed.
// - The file itself is a regular file of at most kMaxFileBytes, owned by the
//   running user. Another user's file is neither read (their table is never
//   shown) nor replaced (so a saved file always belongs to the user who
//   saved it). Its permission bits are not held against it: a group- or
//   other-writable file of the user's own is read, since its entries grant
//   nothing and its owner chose to share it.
//
// What a save writes through, beside the file (settings/temporary_file.h
// makes them):
// - A temporary named "<name>.<16 lower-case hexadecimal digits>.tmp", the
//   digits drawn from the system's random source, created exclusively
//   (O_EXCL, never through a link); a name already taken, by anything,
//   gives way to a fresh one. So no one can guess the next name, and
//   nothing put in the folder stands in the way.
// - Its save locks it (flock) right after creating it, before writing
//   anything, and holds the lock until it has taken the file's place; one
//   removed as a leftover in that instant is noticed, and another made. A
//   save that ends in any way, killed included, lets the lock go with its
//   process.
// - After a success, the save removes the leftovers of its file: regular
//   files of the running user's, named in exactly that form, that no
//   process holds locked. Nothing else in the folder is ever removed:
//   another user's file, a folder, a FIFO, a link, a device, a socket, or a
//   name of another form.
// No process id takes part, so copies of the program in separate PID
// namespaces (containers, sandboxes) may save the same file at once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "settings/settings_file.h"

namespace quillmark {

inline constexpr std::size_t kMaxFileBytes = std::size_t{16} * 1024 * 1024;
inline constexpr int kMaxLinks = 8;

struct FileContent {
  enum class State { kRead, kMissing, kUnreadable };
  State state;
  std::string bytes;  // empty unless kRead
};

// The whole content of the file, by the rules above. The file is opened
// only once found to be one the rules take, and without waiting, so a FIFO
// or a device never holds the load up; the reading is ReadOpenFile's
// (text/bounded_file.h), on the file actually opened. kMissing when there is
// no such file (nor, for a followed link, its target) or a folder on the way
// to it is missing; kUnreadable for anything else that stops it. Creates
// nothing.
FileContent ReadWholeFile(const SettingsFile& file);

// Puts `content` in place of the file (for a followed link, of its target,
// and the link stays). First makes the missing own folders, each with mode
// 0700 less the umask, and only inside a folder that belongs to the running
// user or to root (such as /tmp); then writes the content whole to a new
// temporary beside the target, flushes it to disk, renames it over the
// target and flushes the folder. The new file keeps the permission bits of
// the file it replaces, and its group where the process may set it; a file
// created anew gets the usual 0666 less the umask. After a success, the
// leftover temporaries of the target are removed. Any number of processes
// may save the same file at once: the last rename wins, and every save
// succeeds whole. The folder's flush comes after the rename, when the new
// content is already in place for every reader, so its failure is not
// reported.
//
// Returns false, leaving the file as it was and no other file behind (own
// folders it made stay), when `content` is over kMaxFileBytes (a file the
// reading would refuse), the rules above refuse an own folder, a link or
// the file, a folder on the way is missing (own folders apart), the file is
// read-only (every write permission bit off, which is checked even for
// root, or not writable by this process), the folder has every write bit
// off or refuses the new file, or any write or flush fails.
//
// REQUIRES: SIGXFSZ is ignored (both programs' entry points ignore it), so
// that a write past the process's file-size limit fails as on a full disk
// instead of ending the program with a half-written temporary.
bool ReplaceFileContent(const SettingsFile& file, std::string_view content);

}  // namespace quillmark
