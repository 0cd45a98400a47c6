// Whole-file reading and replacing for the settings store, safe on whatever
// the settings path turns out to name.
//
// A replaced file goes from its old content to its new content in one
// rename of a complete, flushed file, so a reader, a process killed in the
// middle or a power cut only ever finds the old file or the new one.
//
// What the path may name:
// - A regular file of at most kMaxFileBytes. Anything else (a FIFO, a
//   socket, a device, a folder, a larger file) is never opened in a way that
//   could block and never read into memory.
// - A symbolic link owned by the running user (the effective user id),
//   followed to its target; each further link of the chain is followed only
//   when it too is owned by that user, and at most kMaxLinks of them. A link
//   owned by anyone else is never followed, so no link planted by another
//   user can make this program read, copy or overwrite a file. Only the last
//   component of the path is checked this way: the folders above are the
//   user's own choice.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmark {

inline constexpr std::size_t kMaxFileBytes = std::size_t{16} * 1024 * 1024;
inline constexpr int kMaxLinks = 8;

struct FileContent {
  enum class State { kRead, kMissing, kUnreadable };
  State state;
  std::string bytes;  // empty unless kRead
};

// The whole content of the file. kMissing when there is no such file (nor,
// for a followed link, its target); kUnreadable for anything else that stops
// the reading: a file that is not regular or larger than kMaxFileBytes, a
// link that is not followed, no read permission, an I/O error. Never blocks
// on a FIFO or a device, and allocates at most the size limit.
FileContent ReadWholeFile(const std::string& path);

// Puts `content` in place of the file (for a followed link, of its target,
// and the link stays): writes it whole to "<target>.<8 hex digits>.tmp"
// beside the target, flushes it to disk, renames it over the target, then
// flushes the folder. The new file keeps the permission bits of the file it
// replaces, and its owner where the process may set it; a file created anew
// gets the usual 0666 less the umask. After a success, the temporaries that
// earlier saves of the same file left when they were killed (names of
// exactly that form) are removed. The folder's flush comes after the rename,
// when the new content is already in place for every reader, so its failure
// is not reported.
//
// Returns false, leaving the file as it was and no other file behind, when
// the file is read-only (every write permission bit off, which is checked
// even for root, or not writable by this process), is not a regular file of
// at most kMaxFileBytes, is a link that is not followed, the folder has every
// write bit off or refuses the new file, or any write or flush fails.
bool ReplaceFileContent(const std::string& path, std::string_view content);

}  // namespace quillmark
