// The system clipboard as the window reads and fills it: its text and HTML
// in, the chart's plain text and HTML out. Texts cross between the
// clipboard's Unicode and the core's forms here only.
#pragma once

#include <string_view>

#include "export/export.h"
#include "session/session.h"

namespace quillmark {

// The platform whose programs read the clipboard the window fills: the one
// it was built for.
#if defined(_WIN32)
constexpr Platform kClipboardPlatform = Platform::kWindows;
#elif defined(__APPLE__)
constexpr Platform kClipboardPlatform = Platform::kMacOs;
#else
constexpr Platform kClipboardPlatform = Platform::kLinux;
#endif

// What the clipboard offers: its Unicode text and, when it holds some, its
// HTML, both in UTF-8; empty texts when it holds neither.
Offered ReadClipboard();

// Replaces whatever the clipboard holds by the chart: `cp932_text` as plain
// text and `cp932_html` as HTML, both given in code page 932.
void WriteClipboard(std::string_view cp932_text, std::string_view cp932_html);

}  // namespace quillmark
