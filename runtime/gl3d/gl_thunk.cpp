// gl_thunk: one typed call per argument count (and, on x86_64, per float/integer pattern of the
// four register arguments), chosen from a table at run time. No assembly.
#include "gl3d/gl_thunk.h"

#include <windows.h>

#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

namespace {

using caller_fn = uintptr_t (*)(void* fn, const uintptr_t* words);

#if defined(_WIN64)
// Windows x64: the first four arguments travel in registers, an integer in RCX/RDX/R8/R9 and a
// float in XMM0-3 by position; the rest in 8-byte stack slots, where a float is the low four
// bytes. So only the four register positions need to know whether they carry a float: every
// pattern of them gets its own typed pointer. The caller cleans the stack.
constexpr unsigned kRegisterArgs = 4;
constexpr unsigned kPatterns = 1u << kRegisterArgs;

template <size_t I, unsigned M>
constexpr bool is_float_arg = I < kRegisterArgs && ((M >> I) & 1u) != 0;

template <size_t I, unsigned M>
using arg_t = std::conditional_t<is_float_arg<I, M>, float, uint64_t>;

template <size_t I, unsigned M>
arg_t<I, M> take(const uintptr_t* words) {
  if constexpr (is_float_arg<I, M>) {
    const uint32_t bits = static_cast<uint32_t>(words[I]);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  } else {
    return static_cast<uint64_t>(words[I]);
  }
}

template <unsigned M, size_t... I>
uintptr_t call_typed(void* fn, [[maybe_unused]] const uintptr_t* words, std::index_sequence<I...>) {
  using typed_fn = uintptr_t(WINAPI*)(arg_t<I, M>...);
  return reinterpret_cast<typed_fn>(fn)(take<I, M>(words)...);
}

template <size_t N, unsigned M>
uintptr_t call_n(void* fn, const uintptr_t* words) {
  return call_typed<M>(fn, words, std::make_index_sequence<N>{});
}

// Only the patterns of positions that exist for N arguments are distinct.
constexpr unsigned pattern_for(size_t n, unsigned m) {
  return n >= kRegisterArgs ? m : (m & ((1u << n) - 1u));
}

template <size_t... K>
constexpr std::array<caller_fn, sizeof...(K)> make_table(std::index_sequence<K...>) {
  return {{&call_n<K / kPatterns, pattern_for(K / kPatterns, K % kPatterns)>...}};
}

constexpr auto kCallers =
    make_table(std::make_index_sequence<(P_GL_THUNK_MAX_ARGS + 1) * kPatterns>{});

caller_fn pick(int count, uint32_t float_mask) {
  return kCallers[static_cast<size_t>(count) * kPatterns + (float_mask & (kPatterns - 1u))];
}

#else
// i686: every argument is one 32-bit stack word, a float as its bit pattern, and the entry
// points are stdcall: the callee removes exactly the words it declares. Each count has its own
// typed pointer, so a call with the right count leaves the stack as it found it. These callers
// keep a frame pointer (see CMakeLists.txt), so even a count that does not match the callee's
// leaves this function with the caller's stack pointer restored from the frame.
template <size_t>
using word_t = uint32_t;

template <size_t... I>
uintptr_t call_typed(void* fn, [[maybe_unused]] const uintptr_t* words, std::index_sequence<I...>) {
  using typed_fn = uintptr_t(WINAPI*)(word_t<I>...);
  return reinterpret_cast<typed_fn>(fn)(static_cast<uint32_t>(words[I])...);
}

template <size_t N>
__attribute__((noinline)) uintptr_t call_n(void* fn, const uintptr_t* words) {
  return call_typed(fn, words, std::make_index_sequence<N>{});
}

template <size_t... K>
constexpr std::array<caller_fn, sizeof...(K)> make_table(std::index_sequence<K...>) {
  return {{&call_n<K>...}};
}

constexpr auto kCallers = make_table(std::make_index_sequence<P_GL_THUNK_MAX_ARGS + 1>{});

caller_fn pick(int count, uint32_t) { return kCallers[static_cast<size_t>(count)]; }
#endif

}  // namespace

uintptr_t p_gl_thunk_call(void* fn, int count, const uintptr_t* words, uint32_t float_mask) {
  if (!fn) return 0;
  if (count < 0) count = 0;
  if (count > P_GL_THUNK_MAX_ARGS) count = P_GL_THUNK_MAX_ARGS;
  // The typed callers read exactly count words; copy them so a short array is never overread.
  uintptr_t slots[P_GL_THUNK_MAX_ARGS] = {};
  for (int i = 0; i < count; ++i) slots[i] = words[i];
  return pick(count, float_mask)(fn, slots);
}

uintptr_t p_gl_thunk_float_word(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
