// The captions of the window's option controls that are also the keys of
// their entries in the settings file, in UTF-8 as the window shows them.
//
// The window takes its captions from here and the settings file its keys
// (settings_keys, in code page 932), so a caption and its key cannot drift
// apart: a caption changed alone would leave every stored option unread.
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
