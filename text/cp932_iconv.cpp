#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "text/conversion_rules.h"
#include "text/cp932_converters.h"

namespace quillmark::text_internal {
namespace {

// How many input bytes one replacement stands for when iconv stops at
// `rest`.
using PieceLength = std::size_t (*)(std::string_view rest);

std::size_t Utf8PieceLength(std::string_view rest) {
  return Utf8PieceAt(rest).length;
}

// An open iconv conversion, closed however the conversion ends.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    // iconv_open's failure value. NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error("iconv cannot convert between UTF-8 and CP932");
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::size_t Step(char** in, std::size_t* in_left, char** out,
                   std::size_t* out_left) {
    return iconv(cd_, in, in_left, out, out_left);
  }
  void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

 private:
  iconv_t cd_;
};

// Converts with iconv, writing the replacement for each piece of input it
// refuses and carrying on after it.
std::string Convert(const char* to, const char* from, std::string_view input,
                    PieceLength refused_piece) {
  Converter converter(to, from);
  std::string out(input.size() + input.size() / 2 + 16, '\0');
  char* in_ptr = const_cast<char*>(input.data());
  std::size_t in_left = input.size();
  std::size_t written = 0;
  while (in_left > 0) {
    char* out_ptr = out.data() + written;
    std::size_t out_left = out.size() - written;
    const std::size_t rc =
        converter.Step(&in_ptr, &in_left, &out_ptr, &out_left);
    written = out.size() - out_left;
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // EILSEQ or EINVAL: replace the refused piece and go on after it.
    const std::size_t n = refused_piece(std::string_view(in_ptr, in_left));
    in_ptr += n;
    in_left -= n;
    if (written == out.size()) out.resize(out.size() * 2);
    out[written++] = kReplacement;
    converter.Reset();
  }
  out.resize(written);
  return out;
}

// `utf8` with each tag character already replaced, since iconv would pass
// over it without a word.
std::string WithTagCharactersReplaced(std::string_view utf8) {
  std::string replaced;
  replaced.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Utf8Char piece = Utf8PieceAt(utf8.substr(pos));
    if (IsTagCharacter(piece.code_point)) {
      replaced += kReplacement;
    } else {
      replaced.append(utf8, pos, piece.length);
    }
    pos += piece.length;
  }
  return replaced;
}

// The UTF-8 form of every tag character starts with these bytes.
constexpr std::string_view kTagCharacterStart = "\xF3\xA0";

}  // namespace

std::string IconvUtf8ToCp932(std::string_view utf8) {
  if (utf8.find(kTagCharacterStart) != std::string_view::npos) {
    return Convert("CP932", "UTF-8", WithTagCharactersReplaced(utf8),
                   Utf8PieceLength);
  }
  return Convert("CP932", "UTF-8", utf8, Utf8PieceLength);
}

std::string IconvCp932ToUtf8(std::string_view cp932) {
  return Convert("UTF-8", "CP932", cp932, Cp932PieceLength);
}

}  // namespace quillmark::text_internal
