#include "text/error_display.h"

#include <vector>

#include "text/cp932.h"

namespace quillmark {
namespace {

constexpr std::size_t kHeadCharacters = 1000;
constexpr std::size_t kTailCharacters =
    kMaxShownCharacters - kHeadCharacters - 1;
constexpr std::string_view kEllipsis = "…";

bool StartsCharacter(char byte) { return (byte & 0xC0) != 0x80; }

// The byte offset of each character's start, and the text's end last.
std::vector<std::size_t> CharacterStarts(std::string_view utf8) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (StartsCharacter(utf8[i])) starts.push_back(i);
  }
  starts.push_back(utf8.size());
  return starts;
}

bool SplitsCrLf(std::string_view utf8, std::size_t cut) {
  return cut > 0 && cut < utf8.size() && utf8[cut - 1] == '\r' &&
         utf8[cut] == '\n';
}

}  // namespace

std::string WithFullStop(std::string_view cp932_message) {
  std::string text(cp932_message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
    text += '.';
  }
  return text;
}

std::string ShortenForDisplay(std::string_view utf8) {
  const std::vector<std::size_t> starts = CharacterStarts(utf8);
  const std::size_t characters = starts.size() - 1;
  if (characters <= kMaxShownCharacters) return std::string(utf8);
  // Both cuts give up a character rather than split a line break.
  std::size_t head_end = starts[kHeadCharacters];
  if (SplitsCrLf(utf8, head_end)) --head_end;
  std::size_t tail_start = starts[characters - kTailCharacters];
  if (SplitsCrLf(utf8, tail_start)) ++tail_start;
  std::string shown(utf8.substr(0, head_end));
  shown += kEllipsis;
  shown += utf8.substr(tail_start);
  return shown;
}

std::string ShownNotice(std::string_view cp932_message) {
  // A text of no more bytes than that has no more characters either.
  if (cp932_message.size() <= kMaxShownCharacters) {
    return std::string(cp932_message);
  }
  const std::string utf8 = Cp932ToUtf8(cp932_message);
  const std::string shown = ShortenForDisplay(utf8);
  return shown == utf8 ? std::string(cp932_message) : Utf8ToCp932(shown);
}

std::string ShownError(std::string_view cp932_message) {
  return ShownNotice(WithFullStop(cp932_message));
}

}  // namespace quillmark
