// A text file the user hands over whole (dropped on the window): read without
// blocking or eating memory, and its bytes taken as UTF-8 or code page 932.
//
// Every message about such a file is here, in code page 932, so the window
// shows the same words for the same refusal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmark {

// The largest text taken in at once, a dropped file or quillmark-chart's
// input: 64 MiB, that size itself included.
inline constexpr std::size_t kMaxInputBytes = std::size_t{64} * 1024 * 1024;

// kMaxInputBytes as the messages name it: "64 MiB".
std::string InputLimitText();

// The bytes of the file at `path` (a file-system path as the system takes
// it), for FileTextToCp932 to take as UTF-8 or code page 932. The type is
// checked before the file is opened, and the open never waits, so a FIFO or
// a device neither blocks nor is read. Throws UserError naming the path when
// `path` is a folder, is not a plain file, cannot be opened or read, or is
// larger than kMaxInputBytes; and for content that is no text to paste: an
// empty file ("ファイル %s は空です"), a file that starts with a UTF-16 byte
// order mark, and a file holding a NUL byte ("ファイル %s の N 行目に NUL
// バイトがあります", lines cut as LineNumberAt cuts them), which a paste
// would silently cut short there.
std::string ReadTextFile(const std::string& path);

// The same refusals for a file whose bytes have been read already (a file
// dropped on the page, named `name`): larger than kMaxInputBytes, or no text
// to paste. The browser hands over at most kMaxInputBytes + 1 bytes of it,
// enough to tell a file too large.
void CheckTextFileBytes(const std::string& name, std::string_view bytes);

// The message for a drop of more than one file.
const std::string& OneFileAtATimeMessage();

// A file's bytes as code page 932 text: converted from UTF-8, a leading byte
// order mark dropped, when the bytes are well-formed UTF-8 (IsUtf8); else
// taken as code page 932 already. ASCII stays as it is either way.
std::string FileTextToCp932(std::string_view bytes);

}  // namespace quillmark
