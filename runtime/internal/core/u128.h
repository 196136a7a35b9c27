// u128: unsigned 128-bit integers on two 64-bit halves, for the exact arithmetic of the number
// conversions (the 32-bit build has no native 128-bit type). Internal to the core.
#pragma once
#include <cstdint>

namespace p_wide {

struct u128 {
  uint64_t hi, lo;
};

inline u128 mul64(uint64_t a, uint64_t b) {
  const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & 0xFFFFFFFFu)};
}

inline u128 add_small(u128 a, uint64_t v) {
  const uint64_t lo = a.lo + v;
  return {a.hi + (lo < a.lo ? 1 : 0), lo};
}

inline int bit_length(u128 a) {
  if (a.hi) return 128 - __builtin_clzll(a.hi);
  if (a.lo) return 64 - __builtin_clzll(a.lo);
  return 0;
}

inline bool bit_at(u128 a, int i) {
  if (i < 0 || i >= 128) return false;
  return i >= 64 ? (a.hi >> (i - 64)) & 1 : (a.lo >> i) & 1;
}

// Any of bits 0 .. n-1 set.
inline bool low_bits_set(u128 a, int n) {
  if (n <= 0) return false;
  if (n >= 128) return a.hi || a.lo;
  if (n >= 64) return a.lo || (n > 64 && (a.hi & ((uint64_t(1) << (n - 64)) - 1)));
  return a.lo & ((uint64_t(1) << n) - 1);
}

inline u128 shift_right(u128 a, int n) {
  if (n <= 0) return a;
  if (n >= 128) return {0, 0};
  if (n >= 64) return {0, a.hi >> (n - 64)};
  return {a.hi >> n, (a.lo >> n) | (a.hi << (64 - n))};
}

// a >> n rounded to nearest, ties to even.
inline u128 shift_right_rounded(u128 a, int n) {
  u128 q = shift_right(a, n);
  const bool guard = bit_at(a, n - 1);
  const bool sticky = low_bits_set(a, n - 1);
  if (guard && (sticky || (q.lo & 1))) q = add_small(q, 1);
  return q;
}

}  // namespace p_wide
