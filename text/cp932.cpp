#include "text/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "text/utf8.h"

namespace quillmark {
namespace {

bool IsCp932TrailByte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// How many input bytes one "?" stands for when iconv stops at `rest`.
using SkipRule = std::size_t (*)(std::string_view rest);

std::size_t SkipInvalidUtf8(std::string_view rest) {
  const std::size_t n = DecodeUtf8(rest).length;
  return n == 0 ? 1 : n;  // unmappable character or one malformed byte
}

std::size_t SkipInvalidCp932(std::string_view rest) {
  const auto b0 = static_cast<unsigned char>(rest[0]);
  if (IsLeadByte(b0) && rest.size() > 1 &&
      IsCp932TrailByte(static_cast<unsigned char>(rest[1]))) {
    return 2;
  }
  return 1;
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

// Converts with glibc iconv, writing "?" for each piece of input it refuses
// and carrying on after it.
std::string Convert(const char* to, const char* from, std::string_view input,
                    SkipRule skip) {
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
    const std::size_t n = skip(std::string_view(in_ptr, in_left));
    in_ptr += n;
    in_left -= n;
    if (written == out.size()) out.resize(out.size() * 2);
    out[written++] = '?';
    converter.Reset();
  }
  out.resize(written);
  return out;
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) {
  return Convert("CP932", "UTF-8", utf8, SkipInvalidUtf8);
}

std::string Cp932ToUtf8(std::string_view cp932) {
  return Convert("UTF-8", "CP932", cp932, SkipInvalidCp932);
}

}  // namespace quillmark
