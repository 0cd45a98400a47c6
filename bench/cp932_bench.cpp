// The two converters between UTF-8 and code page 932 on 1 MiB of Japanese
// text (1 MiB in code page 932, about 1.4 MiB in UTF-8): glibc's iconv, which
// the desktop uses, and the generated table that stands in for it in the
// WebAssembly build.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "text/cp932_converters.h"

namespace {

using quillmark::text_internal::IconvCp932ToUtf8;
using quillmark::text_internal::IconvUtf8ToCp932;
using quillmark::text_internal::TableCp932ToUtf8;
using quillmark::text_internal::TableUtf8ToCp932;

constexpr std::size_t kTextBytes = std::size_t{1024} * 1024;

// Lines of prose-like code page 932 text: mostly hiragana and kanji, some
// katakana, ASCII and punctuation, always the same.
std::string JapaneseCp932() {
  std::mt19937 engine(932);
  const auto pick = [&](unsigned low, unsigned high) {
    return std::uniform_int_distribution<unsigned>(low, high)(engine);
  };
  const auto add = [](std::string& text, unsigned code) {
    if (code > 0xFF) text += static_cast<char>(code >> 8);
    text += static_cast<char>(code & 0xFF);
  };
  std::string text;
  while (text.size() < kTextBytes) {
    for (int i = 0; i < 40; ++i) {
      const unsigned kind = pick(0, 19);
      if (kind < 9) {
        add(text, pick(0x829F, 0x82F1));  // hiragana
      } else if (kind < 15) {
        // JIS level 1 kanji, where every second byte is defined.
        unsigned second = pick(0x40, 0xFB);
        if (second >= 0x7F) ++second;
        add(text, pick(0x89, 0x97) << 8 | second);
      } else if (kind < 17) {
        add(text, pick(0x8340, 0x837E));  // katakana
      } else if (kind < 19) {
        add(text, pick('0', 'z'));
      } else {
        add(text, 0x8142);  // ideographic full stop
      }
    }
    text += "\r\n";
  }
  text.resize(kTextBytes - kTextBytes % 2);  // never half a character
  return text;
}

void BM_Cp932ToUtf8(benchmark::State& state,
                    std::string (*convert)(std::string_view)) {
  const std::string cp932 = JapaneseCp932();
  for (auto _ : state) benchmark::DoNotOptimize(convert(cp932));
  state.SetBytesProcessed(std::int64_t(state.iterations() * cp932.size()));
}
BENCHMARK_CAPTURE(BM_Cp932ToUtf8, Iconv, IconvCp932ToUtf8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cp932ToUtf8, Table, TableCp932ToUtf8)
    ->Unit(benchmark::kMillisecond);

void BM_Utf8ToCp932(benchmark::State& state,
                    std::string (*convert)(std::string_view)) {
  const std::string utf8 = IconvCp932ToUtf8(JapaneseCp932());
  for (auto _ : state) benchmark::DoNotOptimize(convert(utf8));
  state.SetBytesProcessed(std::int64_t(state.iterations() * utf8.size()));
}
BENCHMARK_CAPTURE(BM_Utf8ToCp932, Iconv, IconvUtf8ToCp932)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Utf8ToCp932, Table, TableUtf8ToCp932)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
