// std::bit_cast for the chart's code: emscripten 3.1.6's libc++, which the
// WebAssembly build uses, has none yet. Both compilers' builtin is what
// std::bit_cast is made of, so the two give the same bits. Private to the
// core.
#pragma once

#include <type_traits>

namespace quillmark {

// The object representation of `from` read as a To.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To
    BitCast(const From& from) {
  return __builtin_bit_cast(To, from);
}

}  // namespace quillmark
