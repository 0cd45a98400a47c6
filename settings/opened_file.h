// A file the user picks to open as a settings file (the page's "設定を開く"),
// checked before anything changes: it is taken only when the desktop would
// load it as its settings file, so that a wrong pick never wipes the table
// and the options for defaults.
//
// Pure text work on the bytes already read: no file, no table, no state.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

// The refusal of the file `name` (UTF-8, as the browser gives it) whose
// bytes are `cp932` (at most kMaxFileBytes + 1 of them read), or nothing
// when it is taken. The checks, in this order, each message in code page
// 932 naming the file as FileSubject does:
// - more than kMaxFileBytes bytes, which the desktop never reads:
//   TooLargeMessage ("ファイル a.INI は大きすぎます（16 MiB まで）");
// - a UTF-16 byte order mark (FF FE or FE FF) as its first bytes, as
//   Notepad saves "Unicode": "ファイル a.INI は UTF-16 のため設定ファイル
//   として読み込めません（シフト JIS で保存してください）";
// - a NUL byte anywhere, which no text holds: "ファイル a.INI は設定ファイル
//   ではありません（N 行目に NUL バイトがあります）", N the line of the first
//   one, lines cut as LineNumberAt cuts them;
// - no entry that LoadSettings reads (settings/settings.h): no "n,0" or
//   "n,1" for rows 1 to 50 under [Table], and none of the option keys under
//   [Setting], found as the load finds them (settings/ini_format.h), empty
//   or unreadable values counting as entries: "ファイル a.INI は設定ファイル
//   ではありません（[Table] と [Setting] の項目がありません）". An empty file
//   is refused so too.
// Anything else is taken whole, as the desktop loads it: a file that holds
// a single entry, say, gives the defaults for every other one.
std::optional<std::string> OpenedFileRefusal(std::string_view name,
                                             std::string_view cp932);

}  // namespace quillmark
