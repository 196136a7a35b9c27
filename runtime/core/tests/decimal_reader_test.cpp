// p_parse_decimal: what it reads, where it stops, when it sets ERANGE, and that its step-wise
// extended arithmetic gives the same doubles as the x87 unit at 64-bit precision, on any thread.
#include "core/numtext.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// One expectation for the reader: the value, how many characters the end pointer lies past the
// start, and whether errno must be ERANGE afterwards.
struct Case {
  const char* text;
  double value;
  int end;      // characters used
  bool erange;
};

const double kInf = INFINITY;

// Overflow gives a signed infinity and underflow gives zero, both with ERANGE; a zero mantissa
// with a huge exponent sets nothing. An exponent without digits ("12e", "12e+") is not consumed,
// so the end stays after "12". When no digits are read at all, the end is the start, even after
// blanks and a sign; otherwise leading blanks count, as in "  -1.5e2x" ending at 8.
const Case kCases[] = {
    {"1e400", kInf, 5, true},
    {"-1e400", -kInf, 6, true},
    {"1e-400", 0.0, 6, true},
    {"0e400", 0.0, 5, false},
    {"12e", 12.0, 2, false},
    {"12e+", 12.0, 2, false},
    {"12E2", 1200.0, 4, false},
    {"0.000", 0.0, 5, false},
    {".", 0.0, 0, false},
    {"-", 0.0, 0, false},
    {"  -", 0.0, 0, false},  // nothing read: the end is the very start
    {"", 0.0, 0, false},
    {"  -1.5e2x", -150.0, 8, false},
    {"+7", 7.0, 2, false},
    {"1.2.3", 1.2, 3, false},
    {".5", 0.5, 2, false},
    {"5.", 5.0, 2, false},
    {"0.1", 0.1, 3, false},
    {"007", 7.0, 3, false},
    {"1e0009", 1e9, 6, false},
    {"2.5e-3", 0.0025, 6, false},
    {"1e3456", kInf, 6, true},           // exponent digits beyond 347 are read and ignored
    {"123456789012345678901234567890", 1.2345678901234566e29, 30, false},  // not the nearest double
};

// errno is cleared before each case, so an ERANGE left from an earlier case cannot satisfy the
// check. Comparing signbit as well tells -0 from 0 and -inf from inf, which EXPECT_EQ alone would
// not.
TEST(DecimalReader, ReadsStopsAndReportsRange) {
  for (const Case& c : kCases) {
    errno = 0;
    const char* end = nullptr;
    const double v = p_parse_decimal(c.text, &end);
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text;
    EXPECT_EQ(end - c.text, c.end) << c.text;
    EXPECT_EQ(errno == ERANGE, c.erange) << c.text;
  }
}

// A null end pointer is accepted when the caller does not need the stop position.
TEST(DecimalReader, NegativeZeroStaysNegative) {
  const double v = p_parse_decimal("-0.0", nullptr);
  EXPECT_EQ(v, 0.0);
  EXPECT_TRUE(std::signbit(v));
}

// Only the first 20 significant digits enter the mantissa, and each further digit adds one power
// of ten. A 25-digit text therefore equals its first 20 digits followed by e5, and trailing "999"
// versus "000" past the 20th digit give the same double.
TEST(DecimalReader, TwentyFiveDigitsKeepTwentyAndScaleByTheRest) {
  // 25 significant digits: the first 20 are accumulated, the value scaled by 10^5.
  const double long_form = p_parse_decimal("1234567890123456789012345", nullptr);
  const double short_form = p_parse_decimal("12345678901234567890e5", nullptr);
  EXPECT_EQ(long_form, short_form);
  // Digits after the 20th do not round the mantissa.
  EXPECT_EQ(p_parse_decimal("12345678901234567890999", nullptr),
            p_parse_decimal("12345678901234567890000", nullptr));
}

// Zeros before the first non-zero digit do not use up any of the 20 counted digits, so the 20
// digits from the first 1 are kept and the "999" after them is dropped.
TEST(DecimalReader, LeadingZerosDoNotCount) {
  EXPECT_EQ(p_parse_decimal("0.000000000000000000000012345678901234567890999", nullptr),
            p_parse_decimal("0.000000000000000000000012345678901234567890", nullptr));
}

// --- the same algorithm on the x87 unit -----------------------------------------------------

// Only meaningful while this thread's x87 unit runs at 64-bit precision.
bool x87_extended() {
  // At 64-bit mantissa precision, 1 plus 2^-60 stays above 1, while at 53 bits it rounds back to
  // 1. The volatile variables keep each operand and result in memory, so the sum is actually
  // computed at run time on the x87 unit.
  volatile long double one = 1.0L;
  volatile long double tiny = 1.0L / 1152921504606846976.0L;  // 2^-60
  volatile long double sum = one + tiny;
  return sizeof(long double) > 8 && sum != one;
}

// Each step multiplies in long double and stores the result in a volatile double, so every
// intermediate is rounded to a double. For example, "2.5e-3" gives mantissa "25" with one digit
// after the point, an exponent of -1 - 3 = -4, and four multiplications by tenth.
double reference(const std::string& mantissa_digits, int point_position, int exp10, bool negative) {
  // mantissa_digits: significant digits (first non-zero); point_position: digits after point.
  volatile double value = 0.0;
  int counted = 0;
  for (char c : mantissa_digits) {
    ++counted;
    if (counted <= 20) {
      volatile long double t = static_cast<long double>(value) * 10.0L + (c - '0');
      value = static_cast<double>(t);
    }
  }
  // Digits beyond the 20th are not accumulated; each one raises the exponent by one instead.
  long e = (counted > 20 ? counted - 20 : 0) - point_position + exp10;
  // The sign is applied before scaling. A zero mantissa returns at once, keeping its sign and
  // skipping the scaling loops.
  if (negative) value = -value;
  if (value == 0.0) return value;
  // The tenth is 0.1 rounded to long double, not exact, so each downward step can carry its own
  // rounding.
  const long double tenth = 0.1L;
  while (e < 0) {
    volatile long double t = static_cast<long double>(value) * tenth;
    value = static_cast<double>(t);
    ++e;
  }
  while (e > 0) {
    volatile long double t = static_cast<long double>(value) * 10.0L;
    value = static_cast<double>(t);
    --e;
  }
  return value;
}

struct Sample {
  std::string text;
  double expected;
};

// The fixed seed makes every run see the same texts. The mantissa has 1 to 24 digits, so some
// exceed the 20-digit limit, and it starts with a non-zero digit. The point is placed "after"
// digits from the end, e.g. mantissa "123" with after 1 gives "12.3", and the exponent ranges over
// -350 to 349, so samples reach overflow and underflow.
std::vector<Sample> random_samples(int count) {
  std::mt19937 rng(12345);
  std::vector<Sample> samples;
  for (int i = 0; i < count; ++i) {
    const int digits = 1 + static_cast<int>(rng() % 24);
    std::string mantissa;
    mantissa.push_back(static_cast<char>('1' + rng() % 9));
    for (int d = 1; d < digits; ++d) mantissa.push_back(static_cast<char>('0' + rng() % 10));
    const int after = static_cast<int>(rng() % (digits + 1));
    const int exp10 = static_cast<int>(rng() % 700) - 350;
    const bool negative = rng() & 1;
    std::string text = negative ? "-" : "";
    text += mantissa.substr(0, static_cast<size_t>(digits - after));
    if (after) text += "." + mantissa.substr(static_cast<size_t>(digits - after));
    text += "e" + std::to_string(exp10);
    samples.push_back({text, reference(mantissa, after, exp10, negative)});
  }
  return samples;
}

// Compares representations rather than values, so -0 differs from 0 and two NaNs with equal bits
// count as equal.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(DecimalReader, MatchesExtendedPrecisionSteps) {
  if (!x87_extended()) GTEST_SKIP() << "this thread's x87 unit is not at 64-bit precision";
  int mismatches = 0;
  for (const Sample& s : random_samples(6000)) {
    const double v = p_parse_decimal(s.text.c_str(), nullptr);
    // Every mismatch is counted, but only the first ten are reported, to keep the output short.
    if (!same_bits(v, s.expected) && ++mismatches <= 10)
      ADD_FAILURE() << s.text << ": " << v << " vs " << s.expected;
  }
  EXPECT_EQ(mismatches, 0);
}

// Filled on a separate thread and read by the main thread only after that thread has been waited
// for.
struct ThreadRun {
  const std::vector<Sample>* samples;
  std::vector<double> results;
};

DWORD WINAPI parse_on_thread(void* param) {
  ThreadRun* run = static_cast<ThreadRun*>(param);
  for (const Sample& s : *run->samples) run->results.push_back(p_parse_decimal(s.text.c_str(), nullptr));
  return 0;
}

// The new thread's results are compared bit for bit with parses on the main thread, so the
// reader's output does not depend on which thread runs it.
TEST(DecimalReader, SameResultsOnAThreadOfItsOwn) {
  const std::vector<Sample> samples = random_samples(2000);
  ThreadRun run{&samples, {}};
  HANDLE thread = CreateThread(nullptr, 0, parse_on_thread, &run, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  ASSERT_EQ(run.results.size(), samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    EXPECT_TRUE(same_bits(run.results[i], p_parse_decimal(samples[i].text.c_str(), nullptr))) << samples[i].text;
}


// A thread whose x87 unit rounds every operation to 53 bits (as threads of other runtimes may):
// the reference arithmetic then reads some texts differently, the reader does not.
struct PrecisionRun {
  // reference_differs counts samples whose reference value on the lowered-precision thread differs
  // from the one computed on the main thread. precision_set records whether the lowering actually
  // took effect.
  const std::vector<Sample>* samples;
  std::vector<double> results;
  int reference_differs = 0;
  bool precision_set = false;
};

DWORD WINAPI parse_at_double_precision(void* param) {
  PrecisionRun* run = static_cast<PrecisionRun*>(param);
  std::fenv_t env;
  std::fegetenv(&env);
  env.__control_word = static_cast<unsigned short>((env.__control_word & ~0x300u) | 0x200u);  // PC = 53 bits
  std::fesetenv(&env);
  // The 2^-60 probe no longer shows extended precision once the control word holds 53 bits.
  run->precision_set = !x87_extended();
  for (const Sample& s : *run->samples) {
    run->results.push_back(p_parse_decimal(s.text.c_str(), nullptr));
    std::string digits;
    int after = 0, exp10 = 0;
    bool negative = false, point = false;
    const char* p = s.text.c_str();
    if (*p == '-') { negative = true; ++p; }
    // Rebuilds the reference inputs from the sample text: digits up to the 'e', with the dot
    // skipped and digits after it counted.
    for (; *p && *p != 'e'; ++p) {
      if (*p == '.') { point = true; continue; }
      digits.push_back(*p);
      if (point) ++after;
    }
    if (*p == 'e') exp10 = std::atoi(p + 1);
    if (!same_bits(reference(digits, after, exp10, negative), s.expected)) ++run->reference_differs;
  }
  return 0;
}

TEST(DecimalReader, IndependentOfTheThreadsPrecisionControl) {
  const std::vector<Sample> samples = random_samples(2000);
  PrecisionRun run{&samples, {}, 0, false};
  HANDLE thread = CreateThread(nullptr, 0, parse_at_double_precision, &run, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  ASSERT_EQ(run.results.size(), samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    EXPECT_TRUE(same_bits(run.results[i], p_parse_decimal(samples[i].text.c_str(), nullptr))) << samples[i].text;
  // The skip comes only after the reader's results have been compared, so its independence from
  // the precision setting is checked even when the setting could not be changed.
  if (!run.precision_set) GTEST_SKIP() << "the x87 precision could not be lowered on this thread";
  // The setting did take effect: plain x87 steps read some texts differently there.
  EXPECT_GT(run.reference_differs, 0);
}

}  // namespace
