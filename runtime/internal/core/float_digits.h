// float_digits: exact decimal digits of a double for the fixed-point form (internal to the
// core's number conversion; integer arithmetic only, so every build gives the same digits).
#pragma once
#include <cstdint>
#include <string>

// The digits of |x| (finite) rounded to `fraction` digits after the point, or to 19
// significant digits where that is fewer; an exact half goes to the even neighbour.
struct p_fixed_digits {
  std::string digits;  // no leading zeros; "" when the value rounds to zero
  int32_t decpt;       // position of the point relative to the first digit (may be <= 0)
};
// `fraction` must be 0 or more. The digit string holds the significant digits followed by
// zeros up to `fraction` places after the point (so decpt + fraction digits when not zero).
p_fixed_digits p_exact_fixed_digits(double x, int32_t fraction);
// The same digits by a short path for the common case (|x| below 10^15, fraction 0 to 19):
// false when x or fraction lies outside it.
bool p_small_fixed_digits(double x, int32_t fraction, p_fixed_digits* out);
// That short path's rounded integer: |x| * 10^places rounded half to even, places being
// `fraction` or fewer (19 significant digits at most); the digits above are those of q
// followed by fraction - places zeros (none when q is 0). False outside the short path.
bool p_small_fixed_scaled(double x, int32_t fraction, uint64_t* q, int32_t* places);

// Number of digits of |x| before the point: k with 10^(k-1) <= |x| < 10^k (x finite, not 0).
int32_t p_decimal_exponent(double x);

// |x| (finite) exactly as m * 2^e: m below 2^53, e -1074 for subnormals and zero.
struct p_binary_double {
  uint64_t m;
  int e;
};
p_binary_double p_split_double(double x);
