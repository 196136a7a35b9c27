// The short path of the fixed-point digits gives exactly what the big-integer path gives, and
// the decimal exponent is exact at the powers of ten.
#include "core/float_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

// Compares the two fixed-point digit routines on 200,000 seeded pseudo-random doubles:
// p_small_fixed_digits may decline, and whenever it accepts, its digits and decimal point must
// equal those of p_exact_fixed_digits. A second test checks the decimal exponent at and near the
// powers of ten. from_bits builds a double from a raw 64-bit pattern, so any bit pattern,
// subnormals included, can be drawn.
double from_bits(uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

TEST(FloatDigits, ShortPathAgreesWithExactPath) {
  // Fixed seed, so a failing value can be reproduced.
  std::mt19937_64 rng(2024);
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    double x;
    switch (i % 4) {
      case 0: x = from_bits(rng()); break;                                       // any double
      // Integers of up to 53 bits scaled down by 0 to 79 powers of two.
      case 1: x = std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 80)); break;
      case 2: x = static_cast<double>(rng() % 2000001) / 8.0 - 125000.0; break;  // exact halves
      default: x = static_cast<double>(static_cast<int64_t>(rng() % 2000000000)) / 1000.0; break;
    }
    if (!std::isfinite(x)) continue;
    const int32_t fraction = static_cast<int32_t>(rng() % 20);
    p_fixed_digits fast;
    if (!p_small_fixed_digits(x, fraction, &fast)) continue;
    const p_fixed_digits exact = p_exact_fixed_digits(x, fraction);
    ASSERT_EQ(fast.digits, exact.digits) << x << " / " << fraction;
    ASSERT_EQ(fast.decpt, exact.decpt) << x << " / " << fraction;
    ++checked;
  }
  // More than half of the draws must have gone through the short path.
  EXPECT_GT(checked, 100000);
}

TEST(FloatDigits, ShortPathDeclinesWhatItCannotDo) {
  p_fixed_digits d;
  EXPECT_FALSE(p_small_fixed_digits(1e15, 2, &d));
  EXPECT_FALSE(p_small_fixed_digits(1.5, 20, &d));
  // Just below 10^15 with 2 decimals is still taken.
  EXPECT_TRUE(p_small_fixed_digits(999999999999999.9, 2, &d));
}

TEST(FloatDigits, DecimalExponentAtPowersOfTen) {
  struct Case { double x; int32_t exponent; };
  // The exponent counts the digits before the point: 1.0 has 1, 10.0 has 2, 0.1 has 0 and 0.09999
  // has -1; the sign is ignored, so -250.0 gives 3.
  const Case cases[] = {{1.0, 1}, {9.999, 1}, {10.0, 2}, {0.1, 0}, {0.09999, -1}, {1e22, 23},
                        {1e23, 23},  // the double below 10^23
                        {1e-300, -299}, {5e-324, -323}, {1.7976931348623157e308, 309}, {-250.0, 3}};
  for (const Case& c : cases) EXPECT_EQ(p_decimal_exponent(c.x), c.exponent) << c.x;
}

}  // namespace
