// Reading a whole file whose path came from outside the program (a settings
// file, a dropped file) without ever blocking or eating memory: whatever the
// path turns out to name, the read waits for no one and allocates at most
// the limit the caller sets. Reports what it found; it never throws for a
// file's sake.
#pragma once

#include <cstdint>
#include <string>

namespace quillmark {

struct BoundedRead {
  enum class Result {
    kRead,
    kMissing,
    kFolder,
    kNotAFile,
    kTooLarge,
    kUnreadable
  };
  Result result;
  std::string bytes;  // the whole content when kRead, else empty
};

// The whole content of the regular file at `path` (links followed), of at
// most `max_bytes`. The type and size are checked before the open, and the
// open never waits (O_NONBLOCK), so a FIFO or a device is refused, never
// read; the file actually opened is checked again by ReadOpenFile. kMissing
// when there is no such file; kUnreadable for anything else that stops the
// read (no permission, an I/O error).
BoundedRead ReadBoundedFile(const std::string& path, std::uintmax_t max_bytes);

// The content of the file open as `fd` from its current offset to its end,
// when the descriptor is a regular file of at most `max_bytes`: kFolder,
// kNotAFile or kTooLarge otherwise, kUnreadable for an I/O error; never
// kMissing. The read stops one byte past the limit, so a file that grows
// meanwhile is refused rather than cut. The descriptor stays open.
BoundedRead ReadOpenFile(int fd, std::uintmax_t max_bytes);

}  // namespace quillmark
