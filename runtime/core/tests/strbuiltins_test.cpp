// Tests of the string built-ins in plain mode: search and count, Left/Right, blanks, trim,
// insert, case, fields, replace-all (sizing included) and find; and the regex-mode seam.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/errors.h"
#include "core/numtext.h"
#include "core/strbuiltins.h"

namespace {

// The explicit length keeps embedded NULs in the p_string, and T reads exactly length bytes back,
// so results containing NUL compare whole.
p_string S(const std::string& s) { return p_string(s.data(), static_cast<int32_t>(s.size())); }
std::string T(const p_string& s) { return std::string(s.buffer, static_cast<size_t>(s.length)); }

class StrBuiltins : public ::testing::Test {
 protected:
  void SetUp() override {
    p_set_errorlevel(-1);  // errors return to the raiser
    p_last_error_code();
    // Plain mode is set for every test, because the regex tests switch it on and the setting is
    // global.
    p_set_regex(0);
  }
};

// n beyond the length gives the whole text for Left but an empty result for Right ("abc", 5). A
// zero or negative n gives empty for both.
TEST_F(StrBuiltins, LeftAndRight) {
  struct { const char* text; int n; const char* left; const char* right; } cases[] = {
      {"abc", 2, "ab", "bc"}, {"abc", 3, "abc", "abc"}, {"abc", 5, "abc", ""},
      {"abc", 0, "", ""},     {"abc", -1, "", ""},      {"", 1, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(T(p_left(S(c.text), c.n)), c.left) << c.text << " " << c.n;
    EXPECT_EQ(T(p_right(S(c.text), c.n)), c.right) << c.text << " " << c.n;
  }
  // Left counts bytes, not characters up to a NUL, so all three bytes of "a\0b" come back.
  EXPECT_EQ(T(p_left(S(std::string("a\0b", 3)), 3)), std::string("a\0b", 3));
}

TEST_F(StrBuiltins, Spaces) {
  EXPECT_EQ(T(p_spaces(3)), "   ");
  EXPECT_EQ(T(p_spaces(0)), "");
  EXPECT_EQ(T(p_spaces(-4)), "");
  // The result carries a NUL one byte past its length.
  EXPECT_EQ(p_spaces(3).buffer[3], 0);
}

TEST_F(StrBuiltins, Trim) {
  EXPECT_EQ(T(p_trim(S(" \t ab c\r\n"))), "ab c");
  EXPECT_EQ(T(p_trim(S("ab\xE4"))), "ab");         // 128 and above count as blanks at the ends
  EXPECT_EQ(T(p_trim(S("\xFF" "a\xE4" "b"))), "a\xE4" "b");  // but stay inside
  // NUL bytes at the ends are trimmed like blanks, and an all-blank text trims to empty.
  EXPECT_EQ(T(p_trim(S(std::string("\0x\0", 3)))), "x");
  EXPECT_EQ(T(p_trim(S("   "))), "");
}

// Position p puts the insert before character p of the target, and any position past the end
// appends. Position 0 and negative positions also append but raise 204.
TEST_F(StrBuiltins, Insert) {
  struct { int position; const char* result; } cases[] = {
      {1, "Xabc"}, {2, "aXbc"}, {3, "abXc"}, {4, "abcX"}, {99, "abcX"},
  };
  for (const auto& c : cases) EXPECT_EQ(T(p_insert(S("X"), S("abc"), c.position)), c.result);
  EXPECT_EQ(p_last_error_code(), 0);
  EXPECT_EQ(T(p_insert(S("X"), S("abc"), 0)), "abcX");
  EXPECT_EQ(p_last_error_code(), 204);
  EXPECT_EQ(T(p_insert(S("X"), S("abc"), -7)), "abcX");
  EXPECT_EQ(p_last_error_code(), 204);
}

// Case conversion stops at the first NUL: "cd" after it stays lower case while the bytes keep
// their places.
TEST_F(StrBuiltins, UpperAndLowerUseTheLocaleUpToTheFirstNul) {
  std::setlocale(LC_ALL, "English");
  EXPECT_EQ(T(p_upper(S("abc\xE4\xF6\xFC" "1"))), "ABC\xC4\xD6\xDC" "1");
  EXPECT_EQ(T(p_lower(S("ABC\xC4"))), "abc\xE4");
  EXPECT_EQ(T(p_upper(S(std::string("ab\0cd", 5)))), std::string("AB\0cd", 5));
}

// Arguments are haystack, needle, haystack length and needle length. A match counts only if it
// lies wholly within the given length. From text+1 with length 4 the search covers "bcab" and
// finds text+3. An empty needle finds nothing.
TEST_F(StrBuiltins, FindBytesStaysInsideTheRange) {
  const char text[] = "abcab";
  EXPECT_EQ(p_find_bytes(text, "ab", 5, 2), text);
  EXPECT_EQ(p_find_bytes(text + 1, "ab", 4, 2), text + 3);
  EXPECT_EQ(p_find_bytes(text, "ab", 1, 2), nullptr);   // only partly inside
  EXPECT_EQ(p_find_bytes(text + 3, "abc", 2, 3), nullptr);
  EXPECT_EQ(p_find_bytes(text, "", 5, 0), nullptr);
  const char nul[] = {'x', 0, 'y', 0, 'z'};
  EXPECT_EQ(p_find_bytes(nul, "\0z", 5, 2), nul + 3);
}

// Counting is left to right without overlap: "aaaa" holds two "aa" and "aaa" one. The field count
// is separators plus one, so empty text still has one field.
TEST_F(StrBuiltins, CountAndFieldCount) {
  EXPECT_EQ(p_count_occurrences(S("aaaa"), S("aa")), 2);
  EXPECT_EQ(p_count_occurrences(S("aaa"), S("aa")), 1);
  EXPECT_EQ(p_count_occurrences(S("abc"), S("")), 0);
  EXPECT_EQ(p_count_occurrences(S(std::string("a\0b\0", 4)), S(std::string("\0", 1))), 2);
  EXPECT_EQ(p_field_count(S("a,b,c"), S(",")), 3);
  EXPECT_EQ(p_field_count(S("abc"), S(",")), 1);
  EXPECT_EQ(p_field_count(S(""), S(",")), 1);
}

// Positive n counts fields from the start and negative from the end (-1 is the last). Out of range
// gives empty, as does the empty field between adjacent separators. An empty separator leaves the
// whole text as field 1. Field 0 gives empty and raises 205.
TEST_F(StrBuiltins, Field) {
  struct { const char* text; int n; const char* sep; const char* result; } cases[] = {
      {"a,b,c", 1, ",", "a"},  {"a,b,c", 2, ",", "b"},  {"a,b,c", 3, ",", "c"},
      {"a,b,c", 4, ",", ""},   {"a,b,c", -1, ",", "c"}, {"a,b,c", -2, ",", "b"},
      {"a,b,c", -3, ",", "a"}, {"a,b,c", -4, ",", ""},  {"abc", 1, ",", "abc"},
      {"abc", -1, ",", "abc"}, {"abc", 2, ",", ""},     {"a,,b", 2, ",", ""},
      {"a,,b", 3, ",", "b"},   {"x::y::z", 2, "::", "y"}, {",a", 1, ",", ""},
      {"a,", 2, ",", ""},      {"abc", 1, "", "abc"},   {"abc", 2, "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(T(p_field(S(c.text), c.n, S(c.sep))), c.result) << c.text << " " << c.n;
  EXPECT_EQ(p_last_error_code(), 0);
  EXPECT_EQ(T(p_field(S("a,b"), 0, S(","))), "");
  EXPECT_EQ(p_last_error_code(), 205);
}

// Results are 1-based, with 0 meaning no match. A start below 1 is treated as 1 (0 and -5 both
// find 2). A start past the end, an empty needle, or a needle longer than the rest of the text
// gives 0.
TEST_F(StrBuiltins, Find) {
  struct { const char* needle; const char* text; int start; int result; } cases[] = {
      {"b", "abcb", 1, 2}, {"b", "abcb", 3, 4}, {"b", "abcb", 0, 2}, {"b", "abcb", -5, 2},
      {"b", "abcb", 4, 4}, {"b", "abcb", 5, 0}, {"", "abcb", 1, 0},  {"cb", "abcb", 2, 3},
      {"bcbx", "abcb", 1, 0}, {"x", "", 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(p_find(S(c.needle), S(c.text), c.start), c.result) << c.needle << " in " << c.text;
  EXPECT_EQ(p_find(S(std::string("\0b", 2)), S(std::string("a\0b", 3)), 1), 2);
}

// Matches are replaced left to right without overlap ("aaa" becomes "ba"). Inserted text is not
// searched again, so "abab" with "ab" replaced by "abab" doubles once. An empty search returns the
// text unchanged.
TEST_F(StrBuiltins, ReplaceAll) {
  struct { const char* text; const char* search; const char* replacement; const char* result; } cases[] = {
      {"aaa", "aa", "b", "ba"},         {"abc", "", "x", "abc"},       {"abcabc", "b", "", "acac"},
      {"abc", "x", "y", "abc"},         {"a_b_c", "_", "-", "a-b-c"},  {"xx", "x", "long", "longlong"},
      {"", "a", "b", ""},               {"abab", "ab", "abab", "abababab"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(T(p_replace_all(S(c.text), S(c.search), S(c.replacement))), c.result) << c.text;
  EXPECT_EQ(T(p_replace_all(S(std::string("a\0b", 3)), S(std::string("\0", 1)), S("--"))), "a--b");
}

TEST_F(StrBuiltins, ReplaceAllOnLongTextsGivesTheWholeResult) {
  // Above 64 KiB the estimate becomes an exact count.
  std::string text(70000, 'x');
  text[10] = 'a';
  text[69990] = 'a';
  const std::string replacement(300, 'R');
  std::string expected = text;
  // The later hit is replaced first so that index 10 stays valid; the other order would shift
  // position 69990 by 299.
  expected.replace(69990, 1, replacement);
  expected.replace(10, 1, replacement);
  EXPECT_EQ(T(p_replace_all(S(text), S("a"), S(replacement))), expected);
}

TEST_F(StrBuiltins, ReplaceAllOnLongTextsWithEveryReplacementLength) {
  // Above 64 KiB the exact count sizes the result, whether it grows, keeps its size or shrinks.
  std::string text;
  // 8 bytes times 9,000 gives 72,000 bytes, above the 64 KiB point where the exact count sizes the
  // result.
  for (int i = 0; i < 9000; ++i) text += "ab;cdefg";  // 72,000 bytes, 9,000 separators
  struct { const char* search; const char* replacement; } cases[] = {
      {";", "<;>"}, {";", ","}, {"ab;", "_"}, {"ab;cdefg", ""}, {"g", "gg"},
  };
  for (const auto& c : cases) {
    std::string expected;
    const std::string search = c.search;
    size_t from = 0;
    // Continuing after each whole hit skips overlapping matches, the same rule the ReplaceAll
    // table shows for p_replace_all.
    for (size_t hit; (hit = text.find(search, from)) != std::string::npos; from = hit + search.size())
      expected += text.substr(from, hit - from) + c.replacement;
    expected += text.substr(from);
    const p_string result = p_replace_all(S(text), S(c.search), S(c.replacement));
    EXPECT_EQ(T(result), expected) << c.search << " -> " << c.replacement;
    EXPECT_EQ(result.buffer[result.length], 0);
  }
}

TEST_F(StrBuiltins, ReplaceAllSizingDoesNotWrapAt32Bits) {
  // 65536 + (65536 / 1) * 65536 is 2^32 + 65536: in 32 bits it wraps to 65536, which would
  // size the result for the text alone although it grows by 65536 bytes.
  std::string text(65536, 'x');
  text[100] = 'a';
  const std::string replacement(65537, 'R');
  const p_string result = p_replace_all(S(text), S("a"), S(replacement));
  // One "a" of 65536 bytes becomes 65537 bytes: 65536 - 1 + 65537 = 131072.
  ASSERT_EQ(result.length, 65535 + 65537);
  std::string expected = text;
  expected.replace(100, 1, replacement);
  EXPECT_EQ(T(result), expected);
  EXPECT_EQ(result.buffer[result.length], 0);
}

// Upper, replace and insert return new strings; the argument strings keep their bytes.
TEST_F(StrBuiltins, ArgumentsAreNotChanged) {
  const p_string text = S("a,b");
  const p_string sep = S(",");
  p_upper(text);
  p_replace_all(text, sep, S(";"));
  p_insert(sep, text, 2);
  EXPECT_EQ(T(text), "a,b");
  EXPECT_EQ(T(sep), ",");
}

// --- regex mode: the seam ---------------------------------------------------------------------

int32_t fake_find_calls = 0;
// The "R:" prefix shows that the result came from the installed engine and not from the plain
// replace.
p_string fake_replace(const p_string& text, const p_string&, const p_string&) {
  p_string r("R:");
  r.append(text);
  return r;
}
// Returning 100 + from exposes the start the runtime passed on, and the counter shows how many
// searches reached the engine.
int32_t fake_find(const p_string&, const p_string&, int32_t from) {
  ++fake_find_calls;
  return 100 + from;
}

// The installed engine is used only while regex mode is on. 101 shows the start -3 was raised to
// 1. The empty needle and the start past the end are answered before the engine is called, so the
// counter ends at 1. A null engine brings back the runtime's own, which handles "b+" and "[0-9]+".
TEST_F(StrBuiltins, RegexModeGoesToTheInstalledEngine) {
  const p_regex_engine engine = {fake_replace, fake_find};
  p_set_regex_engine(&engine);
  p_set_regex(1);
  EXPECT_EQ(T(p_replace_all(S("abc"), S("b"), S("x"))), "R:abc");
  EXPECT_EQ(p_find(S("b"), S("abc"), -3), 101);  // the start is brought to 1 first
  EXPECT_EQ(p_find(S(""), S("abc"), 1), 0);      // empty needle: no search at all
  EXPECT_EQ(p_find(S("b"), S("abc"), 4), 0);     // start past the end: no search at all
  EXPECT_EQ(fake_find_calls, 1);
  p_set_regex(0);
  EXPECT_EQ(T(p_replace_all(S("abc"), S("b"), S("x"))), "axc");
  p_set_regex_engine(nullptr);  // back to the runtime's own engine
  p_set_regex(1);
  EXPECT_EQ(p_find(S("b+"), S("abbbc"), 1), 2);
  EXPECT_EQ(T(p_replace_all(S("a1b22"), S("[0-9]+"), S("#"))), "a#b#");
  p_set_regex(0);
}

// Startup clears position, length and text of the match record and switches regex mode off.
TEST_F(StrBuiltins, StartupEmptiesTheMatchRecordAndSwitchesRegexOff) {
  p_match().position = 5;
  p_match().length = 3;
  p_match().text.assign_cstr("bbb");
  p_set_regex(1);
  p_strbuiltins_startup();
  EXPECT_EQ(p_match().position, 0);
  EXPECT_EQ(p_match().length, 0);
  EXPECT_EQ(p_match().text.length, 0);
  EXPECT_EQ(p_get_regex(), 0);
}

TEST_F(StrBuiltins, TheStringsStartupOfTheRuntimeEmptiesTheMatchRecord) {
  p_match().position = -1;
  p_match().length = -1;
  p_set_regex(1);
  // The runtime's string startup returns 0 and leaves the same state as p_strbuiltins_startup.
  EXPECT_EQ(p_strings_startup(), 0);
  EXPECT_EQ(p_match().position, 0);
  EXPECT_EQ(p_match().length, 0);
  EXPECT_EQ(p_get_regex(), 0);
}

}  // namespace
