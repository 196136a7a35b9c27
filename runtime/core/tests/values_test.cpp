// p_string keeps its invariant (owned buffer, NUL after the bytes, embedded NULs kept) through
// every operation, and the three builders give p_variant exactly its forms.
#include "core/values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/address32.h"
#include "core/numtext.h"

namespace {

// Builds the std::string from the explicit length rather than at the first NUL, so embedded NULs
// and every byte up to length take part in the comparisons.
std::string bytes(const p_string& s) { return std::string(s.buffer, static_cast<size_t>(s.length)); }

// ASSERT_NE returns from this helper when the buffer is null, so the checks that read
// buffer[length] never run on a null buffer.
void expect_invariant(const p_string& s) {
  ASSERT_NE(s.buffer, nullptr);
  EXPECT_GE(s.length, 0);
  EXPECT_EQ(s.buffer[s.length], 0);
  EXPECT_TRUE(p_addr_fits32(s.buffer));
}

// The three bytes 'a', NUL, 'b'. The length argument is needed because the char* constructor would
// stop at the NUL.
const std::string kANulB("a\0b", 3);

// Decimals go back to 6 and numwidth to 0 around every test. Expected texts such as "2.500000"
// rely on this, and tests that change the settings cannot leak them into later tests.
struct Settings : ::testing::Test {
  void SetUp() override { p_set_decimals(6); p_set_numwidth(0); }
  void TearDown() override { p_set_decimals(6); p_set_numwidth(0); }
};

using PString = Settings;
using PVariant = Settings;

TEST_F(PString, FreshStringIsEmptyWithReadableBuffer) {
  p_string s;
  expect_invariant(s);
  EXPECT_EQ(s.length, 0);
  EXPECT_STREQ(s.c_str(), "");
}

// Besides the text, the test checks that the buffer pointer is unchanged, so self-assignment must
// not reallocate.
TEST_F(PString, AssignToItselfChangesNothing) {
  p_string s("hello");
  const char* before = s.buffer;
  s.assign(s);
  s = s;
  EXPECT_EQ(bytes(s), "hello");
  EXPECT_EQ(s.buffer, before);
  expect_invariant(s);
}

TEST_F(PString, InitRangeTakesCountBytesFromOffset) {
  struct Case { int32_t offset, count; std::string expected; };
  // For example, {2, 3} takes "cde" from source + 2. Any count below 1 gives "" whatever the
  // offset, even 100, which lies past the source. Each case starts from "old text", so the result
  // must replace the longer text.
  const Case cases[] = {{0, 3, "abc"}, {2, 3, "cde"}, {0, 0, ""}, {5, 0, ""}, {3, -1, ""}, {100, -5, ""}};
  const char source[] = "abcdefgh";
  for (const Case& c : cases) {
    p_string s("old text");
    s.init_range(source, c.offset, c.count);
    EXPECT_EQ(bytes(s), c.expected) << c.offset << "," << c.count;
    expect_invariant(s);
  }
}

// The NUL must survive assign, append, concat and the defaulted copy constructor and assignment of
// p_variant, which copy text deeply.
TEST_F(PString, EmbeddedNulSurvivesCopiesAppendsAndConcat) {
  p_string s(kANulB.data(), 3);
  p_string assigned;
  assigned.assign(s);
  EXPECT_EQ(bytes(assigned), kANulB);

  p_string appended("x");
  appended.append(s);
  EXPECT_EQ(bytes(appended), "x" + kANulB);

  EXPECT_EQ(bytes(p_string_concat(s, s)), kANulB + kANulB);

  p_variant v = p_variant_from_text(s);
  p_variant copy(v);
  EXPECT_EQ(bytes(copy.text), kANulB);
  p_variant assigned_value;
  assigned_value = v;
  EXPECT_EQ(bytes(assigned_value.text), kANulB);
}

// The C-text forms measure with strlen, so only "a" of kANulB is used. A null pointer counts as
// empty text: appending it changes nothing, and assigning it gives "".
TEST_F(PString, CTextOperationsStopAtFirstNul) {
  p_string s;
  s.assign_cstr(kANulB.data());
  EXPECT_EQ(bytes(s), "a");
  s.append_cstr(kANulB.data());
  EXPECT_EQ(bytes(s), "aa");
  s.append_cstr(nullptr);
  EXPECT_EQ(bytes(s), "aa");
  s.assign_cstr(nullptr);
  EXPECT_EQ(bytes(s), "");
  expect_invariant(s);
}

// A null pointer with count 5, or a count of 0, adds nothing. A NUL char is a real byte: the
// length goes from 4 to 5.
TEST_F(PString, AppendBytesAndChars) {
  p_string s("ab");
  s.append_bytes("cdef", 2);
  EXPECT_EQ(bytes(s), "abcd");
  s.append_bytes(nullptr, 5);
  s.append_bytes("zz", 0);
  EXPECT_EQ(bytes(s), "abcd");
  s.append_char('\0');
  EXPECT_EQ(s.length, 5);
  s.append_char('e');
  EXPECT_EQ(bytes(s), std::string("abcd\0e", 6));
  expect_invariant(s);
  // Appending a string to itself doubles it.
  p_string self("xy");
  // The source lies in the string's own buffer, so the bytes must be read before any block is
  // replaced: "xy" becomes "xyxy".
  self.append(self);
  EXPECT_EQ(bytes(self), "xyxy");
}

// A string that gets new bytes may keep its block (small blocks have room beyond their bytes):
// every sequence of lengths across the pool's sizes still gives exactly the bytes written,
// with the NUL after them, also when the new bytes come from the string itself.
TEST_F(PString, NewBytesOfEveryLengthInTheSameString) {
  // The lengths rise and fall, so replace_bytes (which needs count + 2 bytes) sometimes reuses the
  // block and sometimes takes a new one.
  const int lengths[] = {0, 1, 13, 14, 15, 8, 30, 31, 0, 62, 126, 254, 255, 300, 3, 254, 1, 0};
  p_string s;
  std::string expected;
  for (int n : lengths) {
    std::string text;
    // The letters depend on both the position and n, so stale bytes from an earlier round would
    // show. For n = 3 the text is "dkr".
    for (int i = 0; i < n; ++i) text += static_cast<char>('a' + (i * 7 + n) % 26);
    s.assign_bytes(text.data(), n);
    expect_invariant(s);
    EXPECT_EQ(bytes(s), text) << n;
    s.assign(p_string(text.data(), n));
    EXPECT_EQ(bytes(s), text) << n;
    // The tail of itself, then itself appended to itself.
    if (n > 2) {
      // The source lies two bytes into the string's own block, so the bytes overlap and must be
      // moved before the block is reused or freed.
      s.assign_cstr(s.buffer + 2);
      EXPECT_EQ(bytes(s), text.substr(2)) << n;
      s.append(s);
      EXPECT_EQ(bytes(s), text.substr(2) + text.substr(2)) << n;
      expect_invariant(s);
    }
    // Each round ends with a '!' and its NUL. The next round's assign_bytes must overwrite both.
    s.append_char('!');
    EXPECT_EQ(s.buffer[s.length - 1], '!');
    EXPECT_EQ(s.buffer[s.length], 0);
  }
}

// The starting text is longer than any number text, so a shorter text must not leave old bytes
// behind. INT32_MIN is written as -2147483647 - 1 because 2147483648 does not fit an int. With
// numwidth 40, "5" gets 39 leading blanks.
TEST_F(PString, NumberTextsReplaceLongerAndShorterOnes) {
  p_string s("a text longer than any number's form of them all");
  s.assign_long(7);
  EXPECT_EQ(bytes(s), "7");
  s.assign_double(-1234.5);
  EXPECT_EQ(bytes(s), "-1234.500000");
  s.assign_long(-2147483647 - 1);
  EXPECT_EQ(bytes(s), "-2147483648");
  p_set_numwidth(40);
  s.assign_long(5);
  EXPECT_EQ(bytes(s), std::string(39, ' ') + "5");
  p_set_numwidth(0);
  s.assign_double(0.5);
  EXPECT_EQ(bytes(s), "0.500000");
  expect_invariant(s);
}

TEST_F(PString, ConcatWithCText) {
  // A null right side appends nothing, so the result equals left.
  EXPECT_EQ(bytes(p_string_concat_cstr(p_string("left"), "right")), "leftright");
  EXPECT_EQ(bytes(p_string_concat_cstr(p_string("left"), nullptr)), "left");
}

TEST_F(PString, EqualityComparesLengthAndBytes) {
  struct Case { std::string left, right; bool equal; int order; };
  // "ab" against "ab\0" differs only in length, so the shorter string comes first. In "b" against
  // "ab", the first byte decides before length does. 0xFC sorts after 'z' only when bytes compare
  // unsigned.
  const Case cases[] = {
      {"ab", "ab", true, 0},
      {"ab", std::string("ab\0", 3), false, -1},
      {"ab", "ac", false, -1},
      {"", "", true, 0},
      {"b", "ab", false, 1},
      {"\xFC", "z", false, 1},  // unsigned bytes
  };
  for (const Case& c : cases) {
    p_string l(c.left.data(), static_cast<int32_t>(c.left.size()));
    p_string r(c.right.data(), static_cast<int32_t>(c.right.size()));
    EXPECT_EQ(p_string_equal(l, r), c.equal) << c.left << " / " << c.right;
    EXPECT_EQ(p_string_not_equal(l, r), !c.equal);
    EXPECT_EQ(p_string_compare(l, r), c.order);
  }
}

// Every field of a default value is zero or empty.
TEST_F(PVariant, ConstructedEmpty) {
  p_variant v;
  EXPECT_EQ(v.type, p_type_none);
  EXPECT_EQ(v.int_value, 0);
  EXPECT_EQ(v.float_value, 0.0);
  EXPECT_EQ(v.text.length, 0);
  EXPECT_EQ(v.ref, 0);
  EXPECT_EQ(v.reserved, 0);
}

// The integer builder fills every form: 5.0, the text "5" (numwidth 0), and ref, the address of
// source.
TEST_F(PVariant, BuiltFromIntegerAnswersInAllForms) {
  int source = 5;
  p_variant v = p_variant_from_int(5, &source);
  EXPECT_EQ(v.type, p_type_int);
  EXPECT_EQ(v.int_value, 5);
  EXPECT_EQ(v.float_value, 5.0);
  EXPECT_EQ(bytes(v.text), "5");
  EXPECT_EQ(v.ref, reinterpret_cast<intptr_t>(&source));
  EXPECT_EQ(v.reserved, 0);
}

// Numeric text is not parsed: both numbers stay 0.
TEST_F(PVariant, BuiltFromTextAnswersOnlyWithText) {
  p_variant v = p_variant_from_text(p_string("5"));
  EXPECT_EQ(v.type, p_type_string);
  EXPECT_EQ(v.int_value, 0);
  EXPECT_EQ(v.float_value, 0.0);
  EXPECT_EQ(bytes(v.text), "5");
}

TEST_F(PVariant, FloatingIntegerFormTruncatesTowardZero) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case { double x; int32_t expected; };
  // 4294967297 is 2^32 + 1, so its low 32 bits are 1. 2^31 has low bits 0x80000000, which read as
  // INT32_MIN. 1e19 lies beyond 2^63 (about 9.22e18) and gives 0. -2^63 is inside the inclusive
  // lower bound, but its low bits are 0.
  const Case cases[] = {
      {-2.7, -2}, {2.7, 2}, {0.999, 0}, {-0.5, 0},
      {4294967297.0, 1},            // low 32 bits of the 64-bit integer
      {2147483648.0, INT32_MIN},
      {1e19, 0}, {-1e19, 0}, {inf, 0}, {-inf, 0}, {std::nan(""), 0},
      {-9223372036854775808.0, 0},  // -2^63: low 32 bits are 0
  };
  for (const Case& c : cases) {
    p_variant v = p_variant_from_float(c.x);
    EXPECT_EQ(v.type, p_type_float);
    EXPECT_EQ(v.int_value, c.expected) << c.x;
  }
}

TEST_F(PVariant, FloatingValueCarriesTextWithDecimals) {
  p_variant v = p_variant_from_float(2.5);
  EXPECT_EQ(bytes(v.text), "2.500000");
  EXPECT_EQ(v.float_value, 2.5);
  EXPECT_EQ(v.int_value, 2);
}

// The copy keeps "1.500000", made at 6 decimals. Only values built after the change get "1.50",
// and numwidth 4 pads "7" to "   7".
TEST_F(PVariant, CopyKeepsTextFormMadeBeforeSettingChanged) {
  p_variant v = p_variant_from_float(1.5);
  p_variant copy = v;
  p_set_decimals(2);
  p_variant later = p_variant_from_float(1.5);
  EXPECT_EQ(bytes(copy.text), "1.500000");
  EXPECT_EQ(bytes(later.text), "1.50");
  p_set_numwidth(4);
  EXPECT_EQ(bytes(p_variant_from_int(7).text), "   7");
}

// ref and reserved are copied without interpretation. The differing buffer pointers show that text
// is copied, not shared.
TEST_F(PVariant, CopyCarriesEveryField) {
  p_variant v = p_variant_from_int(42);
  v.ref = 1234;
  v.reserved = 0xBEEF;
  p_variant copy(v);
  EXPECT_EQ(copy.type, v.type);
  EXPECT_EQ(copy.int_value, 42);
  EXPECT_EQ(copy.ref, 1234);
  EXPECT_EQ(copy.reserved, 0xBEEF);
  EXPECT_NE(copy.text.buffer, v.text.buffer);  // deep
}

}  // namespace
