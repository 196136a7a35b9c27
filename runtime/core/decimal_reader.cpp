// decimal_reader: p_parse_decimal, the decimal number reader of p_val and the model reader.
// Its arithmetic is that of the x87 unit at 64-bit precision, rebuilt on integers.
//
// The reader accumulates up to 20 mantissa digits and scales by 10 or by the extended constant
// nearest 0.1 one step at a time; every step is an extended-precision operation (64-bit
// mantissa) whose result is stored as a double. On the x87 the result of such a step depends on
// the precision-control field of the control word, which is per thread: a thread created by
// CreateThread may run at 53 bits, where the same text would read differently. So the steps are
// done here on integers: the exact product is rounded to 64 bits and then to a double (53 bits,
// fewer for subnormals), both times to nearest with ties to even. No floating-point operation
// decides a digit, and the result is the same on every thread and on both builds.
#include <cctype>
#include <cerrno>
#include <cstring>

#include "core/float_digits.h"
#include "core/numtext.h"
#include "core/u128.h"

namespace {

using namespace p_wide;

// --- exact values p * 2^e and their rounding ------------------------------------------------------

struct exact {
  u128 p;
  int e;
};

// The extended-precision result of an operation whose exact value is v: 64-bit mantissa.
exact round_extended(exact v) {
  const int n = bit_length(v.p);
  if (n <= 64) return v;
  u128 q = shift_right_rounded(v.p, n - 64);
  int e = v.e + n - 64;
  if (bit_length(q) > 64) {
    q = shift_right(q, 1);
    ++e;
  }
  return {q, e};
}

// Stores v as a double: 53 bits, fewer below the normal range, infinity above it.
double store_double(exact v, bool negative) {
  uint64_t bits = 0;
  const int n = bit_length(v.p);
  if (n > 0) {
    int low = v.e + n - 53;  // exponent of the lowest bit a double keeps
    if (low < -1074) low = -1074;
    u128 q = v.p;
    int e = v.e;
    if (low > e) {
      q = shift_right_rounded(v.p, low - e);
      e = low;
    }
    if (bit_length(q) > 53) {
      q = shift_right(q, 1);
      ++e;
    }
    if (q.hi == 0 && q.lo != 0) {
      // Normalise a short mantissa while the exponent allows.
      while (q.lo < (uint64_t(1) << 52) && e > -1074) {
        q.lo <<= 1;
        --e;
      }
      if (e + 52 > 1023) {
        bits = uint64_t(0x7FF) << 52;  // infinity
      } else if (q.lo >= (uint64_t(1) << 52)) {
        bits = (static_cast<uint64_t>(e + 1075) << 52) | (q.lo & ((uint64_t(1) << 52) - 1));
      } else {
        bits = q.lo;  // subnormal (e is -1074)
      }
    }
  }
  if (negative) bits |= uint64_t(1) << 63;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// A finite, non-negative double as p * 2^e.
exact from_double(double x) {
  const p_binary_double b = p_split_double(x);
  return {{0, b.m}, b.e};
}

bool is_inf_or_zero(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  bits &= ~(uint64_t(1) << 63);
  return bits == 0 || bits == (uint64_t(0x7FF) << 52);
}

// 0.1 as the extended constant: 0xCCCCCCCCCCCCCCCD * 2^-67.
constexpr uint64_t kTenthMantissa = 0xCCCCCCCCCCCCCCCDull;
constexpr int kTenthExponent = -67;

// value * 10 + digit for a non-negative integral double below 10^21.
double accumulate(double value, int digit) {
  const exact v = from_double(value);
  // value is integral, so shifting it to an integer loses nothing (its exponent is at most 17).
  u128 whole = v.e < 0 ? shift_right(v.p, -v.e) : v.p;
  for (int i = 0; i < v.e; ++i) whole = {(whole.hi << 1) | (whole.lo >> 63), whole.lo << 1};
  const u128 times10 = {whole.hi * 10 + mul64(whole.lo, 10).hi, mul64(whole.lo, 10).lo};
  const exact sum = {add_small(times10, static_cast<uint64_t>(digit)), 0};
  return store_double(round_extended(sum), false);
}

// One scaling step of a non-negative finite double: by 10 or by the extended 0.1.
double scale_step(double value, bool up) {
  if (is_inf_or_zero(value)) return value;
  const exact v = from_double(value);
  exact product;
  if (up) product = {mul64(v.p.lo, 10), v.e};
  else product = {mul64(v.p.lo, kTenthMantissa), v.e + kTenthExponent};
  return store_double(round_extended(product), false);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double p_parse_decimal(const char* s, const char** end) {
  const char* p = s;
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }

  double value = 0.0;
  int counted = 0;        // significant digits
  int after_point = 0;    // characters read after the point
  bool any_digit = false;
  bool seen_point = false;
  for (;; ++p) {
    if (*p == '.') {
      if (seen_point) break;
      seen_point = true;
      continue;
    }
    if (!is_digit(*p)) break;
    any_digit = true;
    if (seen_point) ++after_point;
    const int digit = *p - '0';
    if (counted == 0 && digit == 0) continue;  // leading zero
    ++counted;
    if (counted <= 20) value = accumulate(value, digit);
  }
  if (!any_digit) {
    if (end) *end = s;
    return 0.0;
  }

  long exponent = counted > 20 ? counted - 20 : 0;
  exponent -= after_point;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    bool exponent_negative = false;
    if (*q == '+' || *q == '-') {
      exponent_negative = *q == '-';
      ++q;
    }
    if (is_digit(*q)) {
      long x = 0;
      for (; is_digit(*q); ++q)
        if (x < 347) x = x * 10 + (*q - '0');
      exponent += exponent_negative ? -x : x;
      p = q;
    }
  }

  if (value != 0.0) {
    // Once the value is an infinity or zero no further step changes it.
    for (; exponent < 0 && !is_inf_or_zero(value); ++exponent) value = scale_step(value, false);
    for (; exponent > 0 && !is_inf_or_zero(value); --exponent) value = scale_step(value, true);
    if (is_inf_or_zero(value)) errno = ERANGE;
  }
  if (end) *end = p;
  return negative ? -value : value;
}
