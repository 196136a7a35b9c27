// Numbers become text byte for byte as decimals and numwidth say (exact digits, ties to even,
// 19 significant digits, 40 digits in all), and p_val reads every number form.
#include "core/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/strbuiltins.h"

namespace {

std::string bytes(const p_string& s) { return std::string(s.buffer, static_cast<size_t>(s.length)); }

struct NumText : ::testing::Test {
  void SetUp() override { p_set_decimals(6); p_set_numwidth(0); }
  void TearDown() override { p_set_decimals(6); p_set_numwidth(0); }
};

TEST_F(NumText, DefaultsAreSixDecimalsAndNoWidth) {
  EXPECT_EQ(p_get_decimals(), 6);
  EXPECT_EQ(p_get_numwidth(), 0);
}

TEST_F(NumText, IntegersInDecimal) {
  struct Case { int32_t v; int32_t width; const char* text; };
  const Case cases[] = {
      {5, 0, "5"}, {-5, 0, "-5"}, {0, 0, "0"},
      {INT32_MIN, 0, "-2147483648"}, {INT32_MAX, 0, "2147483647"},
      {-5, 4, "  -5"}, {123456, 4, "123456"},  // never cut
      {7, -3, "7"},                           // a negative width counts as 0
      {7, 1, "7"}, {7, 2, " 7"},
  };
  for (const Case& c : cases) {
    p_set_numwidth(c.width);
    p_string s("old");
    s.assign_long(c.v);
    EXPECT_EQ(bytes(s), c.text) << c.v << " width " << c.width;
    EXPECT_EQ(s.buffer[s.length], 0);
    EXPECT_EQ(bytes(p_format_long(c.v, c.width)), c.text);
  }
}

struct DoubleCase {
  double x;
  int32_t decimals;
  int32_t width;
  const char* text;
};

const double kInf = std::numeric_limits<double>::infinity();

const DoubleCase kDoubleCases[] = {
    // the defaults
    {3.14159, 6, 0, "3.141590"},
    {0.05, 6, 0, "0.050000"},
    {1e-10, 6, 0, "0.000000"},
    {100.0, 6, 0, "100.000000"},
    {-1e-10, 6, 0, "-0.000000"},  // negative, zero to six places
    {-3.5, 6, 0, "-3.500000"},
    {0.0, 6, 0, "0.000000"},
    {-0.0, 2, 0, "-0.00"},
    {1e-5, 6, 0, "0.000010"},
    // no decimals: no point; exact halves go to the even neighbour
    {0.25, 0, 0, "0"},
    {123.0, 0, 0, "123"},
    {16.5, 0, 0, "16"},
    {19.5, 0, 0, "20"},
    {252.5, 0, 0, "252"},
    {0.5, 0, 0, "0"},
    {1.5, 0, 0, "2"},
    {2.5, 0, 0, "2"},
    {-2.5, 0, 0, "-2"},
    {0.0, 0, 0, "0"},
    // exact binary values decide, not their shortest decimal spelling
    {0.125, 2, 0, "0.12"},
    {0.375, 2, 0, "0.38"},
    {2.675, 2, 0, "2.67"},   // 2.67499999...
    {1.005, 2, 0, "1.00"},   // 1.00499999...
    {0.0999, 2, 0, "0.10"},
    {9.999, 2, 0, "10.00"},
    {0.999, 2, 0, "1.00"},
    // width
    {3.5, 2, 8, "    3.50"},
    {-3.5, 2, 8, "   -3.50"},
    {12345.5, 2, 4, "12345.50"},
    {3.5, 2, -8, "3.50"},   // a negative width counts as 0
    {2.5, -3, 0, "2"},      // negative decimals count as 0
    // at most 19 significant digits
    {123456789012345.671875, 6, 0, "123456789012345.671900"},
    {9223372036854775808.0, 2, 0, "9223372036854775808.00"},
    {1e22, 0, 0, "10000000000000000000000"},
    {1e23, 0, 0, "99999999999999991610000"},
    {0.1, 30, 0, "0.100000000000000005600000000000"},
    {1.0 / 3.0, 20, 0, "0.33333333333333331480"},
    // at most 40 digits in all
    {0.5, 50, 0, "0.5000000000000000000000000000000000000000"},
    {1e30, 20, 0, "1000000000000000020000000000000.000000000"},
    {1e39, 6, 0, "999999999999999939700000000000000000000.0"},
    // 10^40 and above: the integer digits, never read past the digit string
    {1e40, 6, 0, "10000000000000000300000000000000000000000"},
    {-1e40, 2, 0, "-10000000000000000300000000000000000000000"},
    {1e45, 0, 0, "999999999999999929800000000000000000000000000"},
    // subnormals
    {5e-324, 3, 0, "0.000"},
    {-5e-324, 3, 0, "-0.000"},
    // not finite
    {kInf, 6, 0, ""},
    {-kInf, 6, 10, ""},
    {std::nan(""), 2, 0, ""},
};

TEST_F(NumText, DoublesInFixedPoint) {
  for (const DoubleCase& c : kDoubleCases) {
    EXPECT_EQ(bytes(p_format_double(c.x, c.decimals, c.width)), c.text)
        << c.x << " decimals " << c.decimals << " width " << c.width;
    p_set_decimals(c.decimals);
    p_set_numwidth(c.width);
    p_string s("old");
    s.assign_double(c.x);
    EXPECT_EQ(bytes(s), c.text);
    EXPECT_EQ(s.buffer[s.length], 0);
  }
}

TEST_F(NumText, TinyValuesShowNineteenSignificantDigits) {
  // 1e-30 with 40 decimals: zeros, then the 19 significant digits of the double, then zeros.
  const std::string text = bytes(p_format_double(1e-30, 40, 0));
  EXPECT_EQ(text, "0.0000000000000000000000000000010000000000");
}

TEST_F(NumText, HugeValuesStayInsideTheirDigits) {
  const std::string text = bytes(p_format_double(1.7976931348623157e308, 6, 0));
  ASSERT_EQ(text.size(), 309u);
  EXPECT_EQ(text.substr(0, 19), "1797693134862315708");
  EXPECT_EQ(text.find_first_not_of('0', 19), std::string::npos);
}

TEST_F(NumText, StartupKeepsTheLocalePoint) {
  EXPECT_EQ(p_strings_startup(), 0);
  EXPECT_EQ(p_decimal_point(), '.');
  EXPECT_EQ(bytes(p_format_double(1.25, 2, 0)), "1.25");
  EXPECT_EQ(p_strings_shutdown(), 0);
  EXPECT_EQ(p_decimal_point(), '.');
}

TEST_F(NumText, StartupEmptiesTheMatchRecordAndSwitchesRegexOff) {
  p_set_regex(1);
  p_match() = p_match_record{p_string("left over"), 4, 9};
  p_strings_startup();
  EXPECT_EQ(p_get_regex(), 0);
  EXPECT_EQ(p_match().text.length, 0);
  EXPECT_EQ(p_match().position, 0);
  EXPECT_EQ(p_match().length, 0);
  p_strings_shutdown();
}

// --- p_val -----------------------------------------------------------------------------------

struct ValCase {
  std::string input;
  double value;
  int32_t integer;
  const char* text;
};

const ValCase kValCases[] = {
    {"  12.5xyz  ", 12.5, 12, "12.5xyz"},
    {"-2.7", -2.7, -2, "-2.7"},
    {"$1F", 31, 31, "31"},
    {"$1f", 31, 31, "31"},
    {"$-A", -10, -10, "-10"},
    {"$FFFFFFFF", -1, -1, "-1"},
    {"$100000001", 1, 1, "1"},  // wraps in 32 bits
    {"&17", 15, 15, "15"},
    {"&18", 1, 1, "1"},          // 8 ends the octal number
    {"%101", 5, 5, "5"},
    {"%102", 2, 2, "2"},
    {"$", 0, 0, "0"},
    {"$G", 0, 0, "0"},
    {"abc", 0, 0, "abc"},
    {"\t 7 \n", 7, 7, "7"},
    {"\xA0" "5", 5, 5, "5"},     // bytes above 127 count as blanks when trimming
    {"1e3", 1000, 1000, "1e3"},
    {"3000000000", 3e9, -1294967296, "3000000000"},
    {"-2147483648", -2147483648.0, INT32_MIN, "-2147483648"},
};

TEST_F(NumText, ValReadsEveryForm) {
  for (const ValCase& c : kValCases) {
    p_variant v = p_val(p_string(c.input.data(), static_cast<int32_t>(c.input.size())));
    EXPECT_EQ(v.type, p_type_float) << c.input;
    EXPECT_EQ(v.float_value, c.value) << c.input;
    EXPECT_EQ(v.int_value, c.integer) << c.input;
    EXPECT_EQ(bytes(v.text), c.text) << c.input;
    // The integer minus 1, wrapping in 32 bits.
    EXPECT_EQ(v.ref, static_cast<intptr_t>(static_cast<int32_t>(static_cast<uint32_t>(c.integer) - 1u))) << c.input;
    EXPECT_EQ(v.reserved, 0);
  }
}

TEST_F(NumText, ValOfEmptyTextIsAllZero) {
  p_variant v = p_val(p_string());
  EXPECT_EQ(v.type, p_type_float);
  EXPECT_EQ(v.int_value, 0);
  EXPECT_EQ(v.float_value, 0.0);
  EXPECT_EQ(v.text.length, 0);
  EXPECT_EQ(v.ref, 0);
}

TEST_F(NumText, ValPrefixedFormsUseNumwidth) {
  p_set_numwidth(4);
  EXPECT_EQ(bytes(p_val(p_string("$1F")).text), "  31");
  EXPECT_EQ(bytes(p_val(p_string(" 1.5 ")).text), "1.5");  // decimal text is not reformatted
}

}  // namespace
