// The captions of the window's controls that the page shows too, in UTF-8,
// each written once here for both front ends.
//
// The option controls' captions are also the keys of their entries in the
// settings file (settings_keys, in code page 932), so a caption and its key
// cannot drift apart: a caption changed alone would leave every stored
// option unread. The page reads them through the C interface
// (quillmark_caption).
//
// The buttons' captions carry their access key after "&". The page's build
// reads them from this header (web/page/CMakeLists.txt): each is written as
// one `inline constexpr char kName[] = "...";` in namespace button_captions,
// and becomes @BUTTON_NAME@ (the key underlined, the blanks before the
// caption left out: the page's buttons carry no picture to make room for)
// and @BUTTON_NAME_KEY@ (the key, small) in the page's index.html.in.
#pragma once

namespace quillmark::option_captions {

inline constexpr char kMaterial[] = "棒の素材となる文字（半角）：";  // Label2
inline constexpr char kWriteNum[] = "数値も記入";   // chkWriteNum
inline constexpr char kWriteUnit[] = "単位も記入";  // chkWriteUnit
inline constexpr char kAsHtml[] = "HTML形式でクリップボード出力";  // chkAsHTML

// Label3 reads kAutoScale, two ideographic spaces, then kWidth: the automatic
// scale's radio button and the width field share that one label.
inline constexpr char kAutoScale[] = "メーラーの折り返し幅に合わせる（自動）";
inline constexpr char kWidth[] = "幅（半角文字数）：";
inline constexpr char kAutoScaleWidthGap[] = "\u3000\u3000";

}  // namespace quillmark::option_captions

namespace quillmark::button_captions {

inline constexpr char kPaste[] = "  貼り付け(&P)";           // BitBtn1
inline constexpr char kCopy[] = "クリップボードへ出力(&O)";  // BitBtn2
inline constexpr char kHelp[] = "ヘルプ(&H)";                // BitBtn3
inline constexpr char kClear[] = "クリア(&C)";               // BitBtn5

// The window's only: the page has neither an exit nor a font button.
inline constexpr char kExit[] = "終了(&E)";      // BitBtn4
inline constexpr char kFont[] = "フォント(&F)";  // BitBtn6

// The page's only: it keeps the settings file as a download and opens one.
inline constexpr char kSaveSettings[] = "設定を保存(&S)";
inline constexpr char kOpenSettings[] = "設定を開く(&L)";

}  // namespace quillmark::button_captions
