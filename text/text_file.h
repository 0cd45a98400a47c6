// A text the user hands over whole (a file dropped on the window or the
// page, quillmark-chart's input): read without blocking or eating memory,
// refused when no paste could take it whole, and its bytes taken as UTF-8
// or code page 932.
//
// Every message about such a text is here, in code page 932, so the window,
// the page and quillmark-chart show the same words for the same refusal. A
// message names what it refuses by its subject: "ファイル " and the file's
// name and a space, or "標準入力".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

// The largest text taken in at once, a dropped file or quillmark-chart's
// input: 64 MiB, that size itself included.
inline constexpr std::size_t kMaxInputBytes = std::size_t{64} * 1024 * 1024;

// `bytes`, a whole number of mebibytes, as the messages name it: "64 MiB".
std::string SizeLimitText(std::size_t bytes);

// The subject of a message about the file `name` (UTF-8, as the system or
// the browser gives it): "ファイル ", the name and a space, in code page 932.
std::string FileSubject(std::string_view name);
// The subject of a message about quillmark-chart's standard input.
std::string StandardInputSubject();

// "<subject>は大きすぎます（<limit> まで）", the limit as SizeLimitText gives
// it.
std::string TooLargeMessage(std::string_view subject, std::size_t limit);
// "<subject>の <line> 行目に NUL バイトがあります".
std::string NulByteMessage(std::string_view subject, std::size_t line);

// The refusals of a file that names it by `path` (UTF-8, as the system or
// the browser gives it): "フォルダー %s は読み込めません", "%s
// は普通のファイルではないため読み込めません", "ファイル %s を読み込めません",
// "ファイル %s は空です" and "ファイル %s は UTF-16 のため読み込めません（UTF-8
// かシフト JIS で保存してください）".
std::string FolderMessage(std::string_view path);
std::string NotAFileMessage(std::string_view path);
std::string UnreadableMessage(std::string_view path);
std::string EmptyFileMessage(std::string_view path);
std::string Utf16FileMessage(std::string_view path);

// The refusal of a text whose bytes have been read already, or nothing when
// a paste can take it: larger than kMaxInputBytes (TooLargeMessage), or
// holding a NUL byte (NulByteMessage with the line of the first, lines cut
// as LineNumberAt cuts them), where a paste would silently cut it short.
// The reader hands over at most kMaxInputBytes + 1 bytes, enough to tell a
// text too large.
std::optional<std::string> InputRefusal(std::string_view subject,
                                        std::string_view bytes);

// The bytes of the file at `path` (a file-system path as the system takes
// it), for FileTextToCp932 to take as UTF-8 or code page 932. The type is
// checked before the file is opened, and the open never waits, so a FIFO or
// a device neither blocks nor is read. Throws UserError naming the path when
// `path` is a folder (FolderMessage), is not a plain file (NotAFileMessage),
// is larger than kMaxInputBytes (TooLargeMessage), cannot be opened or read
// (UnreadableMessage), and for what CheckTextFileBytes refuses.
std::string ReadTextFile(const std::string& path);

// The refusals of a file whose bytes have been read already (a file dropped
// on the page, named `name`), as UserError: those of InputRefusal, and for
// content that is no text to paste, an empty file ("ファイル %s は空です")
// and a file that starts with a UTF-16 byte order mark (EmptyFileMessage,
// Utf16FileMessage).
void CheckTextFileBytes(std::string_view name, std::string_view bytes);

// True when `bytes` start with a UTF-16 byte order mark (FF FE or FE FF),
// as Notepad saves "Unicode".
bool StartsWithUtf16ByteOrderMark(std::string_view bytes);

// The message for a drop of more than one file.
const std::string& OneFileAtATimeMessage();

// A file's bytes as code page 932 text: converted from UTF-8, a leading byte
// order mark dropped, when the bytes are well-formed UTF-8 (IsUtf8); else
// taken as code page 932 already. ASCII stays as it is either way.
std::string FileTextToCp932(std::string_view bytes);

}  // namespace quillmark
