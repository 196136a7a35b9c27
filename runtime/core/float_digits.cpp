// float_digits: exact decimal digits of a double. A double is m * 2^e exactly; scaling it by a
// power of ten and dividing is done on big integers, so the digits and their rounding (ties to
// even) are exact and independent of the C library and of the floating-point unit.
#include "core/float_digits.h"

#include <cmath>
#include <cstring>

#include "core/u128.h"

namespace {

// --- a small unsigned big integer (little-endian 32-bit words) ----------------------------------

constexpr int kWords = 80;  // 2560 bits: the largest operand here needs about 2100

struct big {
  uint32_t w[kWords];
  int n;  // words in use; w[n-1] != 0 unless n == 0
};

void big_set(big& a, uint64_t v) {
  a.n = 0;
  while (v) {
    a.w[a.n++] = static_cast<uint32_t>(v);
    v >>= 32;
  }
}

void big_trim(big& a) {
  while (a.n > 0 && a.w[a.n - 1] == 0) --a.n;
}

void big_mul_small(big& a, uint32_t f) {
  uint64_t carry = 0;
  for (int i = 0; i < a.n; ++i) {
    const uint64_t t = static_cast<uint64_t>(a.w[i]) * f + carry;
    a.w[i] = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
  if (carry && a.n < kWords) a.w[a.n++] = static_cast<uint32_t>(carry);
}

void big_mul_pow10(big& a, int k) {
  for (; k >= 9; k -= 9) big_mul_small(a, 1000000000u);
  static const uint32_t kPow[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  if (k > 0) big_mul_small(a, kPow[k]);
}

void big_shl(big& a, int bits) {
  if (a.n == 0 || bits <= 0) return;
  const int words = bits / 32, rest = bits % 32;
  int n = a.n + words + 1;
  if (n > kWords) n = kWords;
  for (int i = n - 1; i >= 0; --i) {
    const int src = i - words;
    uint64_t v = 0;
    if (src >= 0 && src < a.n) v = static_cast<uint64_t>(a.w[src]) << rest;
    if (rest && src - 1 >= 0 && src - 1 < a.n) v |= a.w[src - 1] >> (32 - rest);
    a.w[i] = static_cast<uint32_t>(v);
  }
  a.n = n;
  big_trim(a);
}

void big_shr1(big& a) {
  for (int i = 0; i < a.n; ++i) {
    a.w[i] >>= 1;
    if (i + 1 < a.n) a.w[i] |= a.w[i + 1] << 31;
  }
  big_trim(a);
}

int big_cmp(const big& a, const big& b) {
  if (a.n != b.n) return a.n < b.n ? -1 : 1;
  for (int i = a.n - 1; i >= 0; --i)
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
  return 0;
}

// a -= b, with a >= b.
void big_sub(big& a, const big& b) {
  int64_t borrow = 0;
  for (int i = 0; i < a.n; ++i) {
    int64_t t = static_cast<int64_t>(a.w[i]) - borrow - (i < b.n ? static_cast<int64_t>(b.w[i]) : 0);
    borrow = t < 0;
    if (t < 0) t += int64_t(1) << 32;
    a.w[i] = static_cast<uint32_t>(t);
  }
  big_trim(a);
}

// --- the double as m * 2^e -------------------------------------------------------------------

using binary = p_binary_double;

// Sign of |x| - 10^k, exactly.
int compare_pow10(const binary& b, int k) {
  big left, right;
  big_set(left, b.m);
  big_set(right, 1);
  if (b.e > 0) big_shl(left, b.e); else big_shl(right, -b.e);
  if (k > 0) big_mul_pow10(right, k); else big_mul_pow10(left, -k);
  return big_cmp(left, right);
}

const uint64_t kPow10[20] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull,
                             100000000ull, 1000000000ull, 10000000000ull, 100000000000ull,
                             1000000000000ull, 10000000000000ull, 100000000000000ull,
                             1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
                             1000000000000000000ull, 10000000000000000000ull};

// The digit string of q scaled by 10^-places, padded with zeros to `fraction` places.
void emit(uint64_t q, int32_t places, int32_t fraction, p_fixed_digits* out) {
  if (q == 0) {
    out->decpt = -fraction;
    return;
  }
  char text[24];  // the digits of q, written from the end
  char* const end = text + sizeof text;
  char* first = end;
  for (uint64_t v = q; v; v /= 10) *--first = static_cast<char>('0' + v % 10);
  const int len = static_cast<int>(end - first);
  out->digits.reserve(static_cast<size_t>(len + (fraction - places)));
  out->digits.assign(first, static_cast<size_t>(len));
  out->digits.append(static_cast<size_t>(fraction - places), '0');
  out->decpt = len - places;
}

}  // namespace

int32_t p_decimal_exponent(double x) {
  const binary b = p_split_double(x);
  // log10 only guesses; the comparisons decide.
  int k = static_cast<int>(std::floor(std::log10(std::fabs(x))));
  while (compare_pow10(b, k) < 0) --k;
  while (compare_pow10(b, k + 1) >= 0) ++k;
  return k + 1;
}

p_fixed_digits p_exact_fixed_digits(double x, int32_t fraction) {
  p_fixed_digits out{std::string(), -fraction};
  const binary b = p_split_double(x);
  if (b.m == 0) return out;
  const int32_t exponent = p_decimal_exponent(x);
  // Round at `places` digits after the point: the fraction asked for, or 19 significant digits.
  int32_t places = fraction;
  if (19 - exponent < places) places = 19 - exponent;

  // q = round(|x| * 10^places) = round(num / den); q < 10^19 + 1 fits 64 bits.
  big num, den;
  big_set(num, b.m);
  big_set(den, 1);
  if (b.e > 0) big_shl(num, b.e); else big_shl(den, -b.e);
  if (places > 0) big_mul_pow10(num, places); else big_mul_pow10(den, -places);

  big shifted = den;
  big_shl(shifted, 63);
  uint64_t q = 0;
  for (int bit = 63; bit >= 0; --bit) {
    if (big_cmp(num, shifted) >= 0) {
      big_sub(num, shifted);
      q |= uint64_t(1) << bit;
    }
    big_shr1(shifted);
  }
  // num is the remainder: compare twice of it with den.
  big_shl(num, 1);
  const int half = big_cmp(num, den);
  if (half > 0 || (half == 0 && (q & 1))) ++q;
  emit(q, places, fraction, &out);
  return out;
}

bool p_small_fixed_scaled(double x, int32_t fraction, uint64_t* q, int32_t* places) {
  if (fraction < 0 || fraction > 19) return false;
  const binary b = p_split_double(x);
  if (b.m == 0) {
    *q = 0;
    *places = fraction;
    return true;
  }
  // The integer part, exactly; below 10^15 the 40-digit limit cannot bind.
  uint64_t whole;
  if (b.e >= 0) {
    if (b.e > 10) return false;
    whole = b.m << b.e;
  } else {
    whole = b.e <= -64 ? 0 : b.m >> -b.e;
  }
  if (whole >= 1000000000000000ull) return false;
  int32_t whole_digits = 0;
  for (uint64_t v = whole; v; v /= 10) ++whole_digits;
  *places = fraction;
  if (19 - whole_digits < *places) *places = 19 - whole_digits;

  if (b.e >= 0) {
    *q = whole * kPow10[*places];
  } else {
    // m * 10^places < 2^117; divided by 2^-e with the half going to the even neighbour.
    *q = p_wide::shift_right_rounded(p_wide::mul64(b.m, kPow10[*places]), -b.e).lo;
  }
  return true;
}

bool p_small_fixed_digits(double x, int32_t fraction, p_fixed_digits* out) {
  uint64_t q;
  int32_t places;
  if (!p_small_fixed_scaled(x, fraction, &q, &places)) return false;
  out->digits.clear();
  emit(q, places, fraction, out);
  return true;
}

p_binary_double p_split_double(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
  if (field == 0) return {fraction, -1074};
  return {fraction | (uint64_t(1) << 52), field - 1075};
}
