// Tests of the regular-expression engine: tables of (pattern, modifiers, input, match or error
// code) run through CRegExpr, and the same engine behind find and replace-all in regex mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors.h"
#include "core/regexpr.h"
#include "core/strbuiltins.h"

namespace {

constexpr int kNoMatch = -1;

// Modifiers as text: "+i-s" switches i on and s off.
void apply_modifiers(CRegExpr& r, const char* mods) {
  static const std::string letters = " irsgmx";
  for (const char* m = mods; m[0] && m[1]; m += 2)
    r.SetModifier(static_cast<int>(letters.find(m[1])), m[0] == '+');
}

struct outcome {
  int error;          // 0 when the expression ran
  long start;         // kNoMatch when nothing matched
  std::string text;   // the match
};

outcome run(const std::string& pattern, const char* mods, const std::string& input) {
  CRegExpr r;
  apply_modifiers(r, mods);
  try {
    r.UseExpression(pattern.data(), pattern.size());
    r.TakeInput(input.data(), input.size(), 0);
    if (!r.FindFrom(1)) return {0, kNoMatch, ""};
    const long s = static_cast<long>(r.MatchStart(0));
    return {0, s, input.substr(static_cast<size_t>(s), static_cast<size_t>(r.MatchEnd(0) - s))};
  } catch (const CRegExprException& e) {
    EXPECT_EQ(e.code, r.LastError());
    return {e.code, kNoMatch, ""};
  }
}

std::string nested(const char* open, const char* inner, const char* close, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += open;
  s += inner;
  for (int i = 0; i < times; ++i) s += close;
  return s;
}

struct match_case {
  std::string pattern;
  const char* mods;
  std::string input;
  long start;
  const char* text;
};

TEST(RegExpr, Matches) {
  const match_case cases[] = {
      // Classes, escapes and the dot.
      {"a~d+b", "", "xa123b", 1, "a123b"},
      {"a.c", "", "a\nc", 0, "a\nc"},  // s is on by default
      {"a.c", "-s", "a\nc", kNoMatch, ""},
      {"a.c", "-s", "a\nc abc", 4, "abc"},
      {"[~d]", "", "x0", 1, "0"},
      {"~d", "", "x0", 1, "0"},
      {"~s", "", "a b", 1, " "},
      {"~w", "", "-0", 1, "0"},
      {"~w", "", "-_", 1, "_"},
      {"~W+", "", "ab-+c", 2, "-+"},
      {"~S", "", " \tx", 2, "x"},
      {"~D", "", "12a", 2, "a"},
      {"a~.b", "", "axb a.b", 4, "a.b"},
      {"~t~n", "", "x\t\n", 1, "\t\n"},
      {"a~x41", "", "aA", 0, "aA"},
      {"a~x{41}", "", "aA", 0, "aA"},
      {"[]a]", "", "x]", 1, "]"},
      {"[^]a]", "", "]ab", 2, "b"},
      {"[a-c-e]", "", "x-", 1, "-"},
      {"[a-]", "", "x-", 1, "-"},
      {"[-a]", "", "x-", 1, "-"},
      {"[a-~d]", "", "x-", 1, "-"},   // a "-" before ~d is a member
      {"[~x41-~x43]+", "", "xABCD", 1, "ABC"},
      {"[^abc]", "+i", "ABCd", 3, "d"},
      {"[a-c]+", "+i", "xAbC", 1, "AbC"},
      {"{x", "", "a{x", 1, "{x"},      // a brace that is no quantifier is a byte
      {"a{,2}", "", "a{,2}", 0, "a{,2}"},
      // Cyrillic ranges of code page 1251 with r (the default).
      {"[\xE0-\xFF]", "", "\xB8", 0, "\xB8"},
      {"[\xE0-\xFF]", "", "a\xE0", 1, "\xE0"},
      {"[\xC0-\xDF]", "", "\xA8", 0, "\xA8"},
      {"[\xC0-\xDF]", "-r", "\xA8", kNoMatch, ""},
      {"[\xE0-\xDF]+", "", "a\xA8\xB8\xC0\xFF", 1, "\xA8\xB8\xC0\xFF"},
      // Repetitions, greedy and lazy.
      {"a{2,3}", "", "aaaa", 0, "aaa"},
      {"a{2,3}?", "", "aaaa", 0, "aa"},
      {"a{2}", "", "aaaa", 0, "aa"},
      {"a{2,}", "", "aaaa", 0, "aaaa"},
      {"a+", "-g", "aaa", 0, "a"},
      {"a+?", "", "aaa", 0, "a"},
      {"a??b", "", "ab", 0, "ab"},
      {"x*", "", "ab", 0, ""},
      {"abc*", "", "xabccc", 1, "abccc"},  // the quantifier takes the run's last byte only
      {"a b*", "+x", "xabbb", 1, "abbb"},
      // Groups and loops over them.
      {"(a)(b)~2~1", "", "xabba", 1, "abba"},
      {"(a)~1", "+i", "aA", 0, "aA"},
      {"(a|b)*c", "", "ababc", 0, "ababc"},
      {"(ab)+", "", "xababa", 1, "abab"},
      {"(ab)?c", "", "xc", 1, "c"},
      {"(ab){2}c", "", "xabababc", 3, "ababc"},
      {"(ab){1,2}?", "", "abab", 0, "ab"},
      {"(ab)*?c", "", "c", 0, "c"},           // a loop body that may run no time holds no must
      {"(ab){0,3}c", "", "xc", 1, "c"},
      {"(ab)+?", "", "abab", 0, "ab"},
      {"((a)*?b){2}", "", "abab", 0, "abab"},  // a lazy loop inside a counted one
      {"((a){1,2}?b){2}", "", "aabab", 0, "aabab"},
      {nested("(", "a", ")", 14), "", "a", 0, "a"},
      // Alternatives and the first-byte set.
      {"x|[^xyz]", "", "xa", 0, "x"},
      {"[^xyz]|x", "", "xa", 0, "x"},
      {"ab|cd", "", "xcd", 1, "cd"},
      {"|a", "", "a", 0, ""},
      // Case-insensitive literals, also right after a repetition.
      {"(?i)ABC", "", "xabc", 1, "abc"},
      {"A+b", "+i", "xaab", 1, "aab"},
      {"a*B", "+i", "aab", 0, "aab"},
      {"a*(?i)B", "", "aab", 0, "aab"},
      {"~d*X", "+i", "12x", 0, "12x"},
      {"((?i)a)A", "", "aa AA", 3, "AA"},  // a modifier ends with its group
      // Lines, anchors and boundaries.
      {"^b", "+m", "a\r\nb", 3, "b"},
      {"^b", "+m", "a\rb", 2, "b"},
      {"^b", "", "a\nb", kNoMatch, ""},
      {"a$", "+m", "a\r\nb", 0, "a"},
      {"a$", "+m", "ab\r\na", 4, "a"},
      {"(?m)a$", "", "xa\nb", 1, "a"},
      {"^a", "", "ba", kNoMatch, ""},
      {".+", "-s", "ab\r\ncd", 0, "ab"},
      {"~Aa", "+m", "b\na", kNoMatch, ""},
      {"a~Z", "", "ab a", 3, "a"},
      {"~bfoo~b", "", "a foo b", 2, "foo"},
      {"~Bo", "", "foo", 1, "o"},
      // Comments and the extended syntax.
      {"a(?#note)b", "", "ab", 0, "ab"},
      {"a b c", "+x", "abc", 0, "abc"},
      {"a b # comment\n c", "+x", "abc", 0, "abc"},
      {"(?x) a b", "", "ab", 0, "ab"},
  };
  for (const auto& c : cases) {
    const outcome o = run(c.pattern, c.mods, c.input);
    EXPECT_EQ(o.error, 0) << c.pattern;
    EXPECT_EQ(o.start, c.start) << c.pattern << " on " << c.input;
    EXPECT_EQ(o.text, c.text) << c.pattern << " on " << c.input;
  }
}

struct error_case {
  std::string pattern;
  const char* mods;
  int error;
};

TEST(RegExpr, Errors) {
  const error_case cases[] = {
      {nested("(", "a", ")", 15), "", P_REGEX_TOO_MANY_GROUPS},
      {"(a", "", P_REGEX_UNCLOSED_GROUP},
      {")", "", P_REGEX_UNOPENED_GROUP},
      {"a)b", "", P_REGEX_UNOPENED_GROUP},
      {"(a?)*", "", P_REGEX_EMPTY_REPEATED},
      {"~b+", "", P_REGEX_EMPTY_REPEATED},
      {"(a|)+", "", P_REGEX_EMPTY_REPEATED},
      {"(a?){2}", "", P_REGEX_EMPTY_REPEATED},
      {"a**", "", P_REGEX_DOUBLE_QUANTIFIER},
      {"a{2}*", "", P_REGEX_DOUBLE_QUANTIFIER},
      {"a*??", "", P_REGEX_DOUBLE_QUANTIFIER},
      {"~xg1", "", P_REGEX_BAD_HEX_DIGIT},
      {"~x{4g}", "", P_REGEX_BAD_HEX_DIGIT},
      {"[b-a]", "", P_REGEX_BAD_RANGE},
      {"[a-\xE0]", "", P_REGEX_BAD_RANGE},   // below 128 to 128 or more: signed order
      {"[\xE0-\xDF]", "-r", P_REGEX_BAD_RANGE},
      {"[a~", "", P_REGEX_CLASS_ENDS_IN_ESCAPE},
      {"a~x4", "", P_REGEX_HEX_MISSING},
      {"~x{41", "", P_REGEX_HEX_MISSING},
      {"~x{}", "", P_REGEX_HEX_MISSING},
      {"~x{100}", "", P_REGEX_HEX_TOO_BIG},
      {"[a", "", P_REGEX_UNCLOSED_CLASS},
      {"[]", "", P_REGEX_UNCLOSED_CLASS},
      {"*a", "", P_REGEX_NOTHING_TO_REPEAT},
      {"a|+b", "", P_REGEX_NOTHING_TO_REPEAT},
      {"{2}a", "", P_REGEX_NOTHING_TO_REPEAT},
      {"a~", "", P_REGEX_TRAILING_ESCAPE},
      {"a{123456789}", "", P_REGEX_BRACE_TOO_BIG},
      {"a{3,2}", "", P_REGEX_BRACE_MAX_BELOW_MIN},
      {"(?#abc", "", P_REGEX_UNCLOSED_COMMENT},
      {"(?q)a", "", P_REGEX_BAD_MODIFIER},
      {"(?i", "", P_REGEX_BAD_MODIFIER},
      {"", "", P_REGEX_NO_EXPRESSION},
      {nested("(", "a", "){1}", 11), "", P_REGEX_LOOPS_TOO_DEEP},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.pattern, c.mods, "a").error, c.error) << c.pattern;
  // Ten counted loops inside each other still run.
  EXPECT_EQ(run(nested("(", "a", "){1}", 10), "", "a").text, "a");
}

TEST(RegExpr, CompileErrorsTellWhereTheyStopped) {
  CRegExpr r;
  r.UseExpression("ab[c", 4);
  try {
    r.TakeInput("x", 1, 0);
    r.FindFrom(1);
    FAIL();
  } catch (const CRegExprException& e) {
    EXPECT_EQ(e.code, P_REGEX_UNCLOSED_CLASS);
    EXPECT_EQ(e.position, 4);
  }
}

TEST(RegExpr, LongInputsEndInAnErrorNotAStackOverflow) {
  const std::string many(200000, 'a');
  EXPECT_EQ(run("(a|b)*", "", many).error, P_REGEX_TOO_DEEP);
  EXPECT_EQ(run("(ab)*?c", "", std::string(200000, 'a') + "c").error, 0);  // no deep try
  EXPECT_EQ(run("(?:a)*", "", many).error, P_REGEX_BAD_MODIFIER);
  // Ordinary lengths stay well inside the budget; simple repetitions never recurse.
  EXPECT_EQ(run("(a|b)*c", "", std::string(1000, 'a') + "c").text.size(), 1001u);
  EXPECT_EQ(run("a*c", "", many + "c").text.size(), many.size() + 1);
}

TEST(RegExpr, BacktrackingWithoutEndEndsInAnError) {
  // Every way of cutting 60 a's into a and aa is tried before the c is missed: about 10^12.
  EXPECT_EQ(run("(a|aa)*c", "", std::string(60, 'a') + "bc").error, P_REGEX_TOO_MANY_STEPS);
  // The same expression where it finds its match at once, and on a short input, runs.
  EXPECT_EQ(run("(a|aa)*c", "", std::string(60, 'a') + "c").text.size(), 61u);
  EXPECT_EQ(run("(a|aa)*c", "", std::string(12, 'a') + "bc").text, "c");
  // A search over a long text that tries many start positions stays well inside the budget.
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "ab ";
  EXPECT_EQ(run("(a|b)+ $", "", many).error, 0);
  // A smaller budget ends the search sooner.
  CRegExpr r;
  r.SetStepBudget(100);
  r.UseExpression("(a|aa)*c", 8);
  const std::string twenty = std::string(20, 'a') + "bc";
  r.TakeInput(twenty.data(), twenty.size(), 0);
  try {
    r.FindFrom(1);
    ADD_FAILURE() << "the search ran past its budget";
  } catch (const CRegExprException& e) {
    EXPECT_EQ(e.code, P_REGEX_TOO_MANY_STEPS);
  }
}

TEST(RegExpr, GroupsThatTookNoPart) {
  CRegExpr r;
  r.UseExpression("(a)(b)?c", 8);
  r.TakeInput("xac", 3, 0);
  ASSERT_TRUE(r.FindFrom(1));
  EXPECT_EQ(r.MatchStart(1), 1);
  EXPECT_EQ(r.MatchEnd(1), 2);
  EXPECT_EQ(r.MatchStart(2), -1);
}

TEST(RegExpr, FindAgainMovesOnAfterAnEmptyMatch) {
  CRegExpr r;
  r.UseExpression("x*", 2);
  r.TakeInput("ab", 2, 0);
  ASSERT_TRUE(r.FindFrom(1));
  EXPECT_EQ(r.MatchStart(0), 0);
  ASSERT_TRUE(r.FindAgain());
  EXPECT_EQ(r.MatchStart(0), 1);
  ASSERT_TRUE(r.FindAgain());
  EXPECT_EQ(r.MatchStart(0), 2);  // the empty match at the end
  EXPECT_FALSE(r.FindAgain());
  EXPECT_EQ(r.ReplaceEvery("ab", 2, "-", 1), "-a-b-");
}

TEST(RegExpr, InputEndsAtItsFirstNul) {
  EXPECT_EQ(run("b", "", std::string("a\0b", 3)).start, kNoMatch);
  EXPECT_EQ(run("a$", "", std::string("a\0b", 3)).start, 0);
}

TEST(RegExpr, ModifiersChangedBetweenSearchesRecompile) {
  CRegExpr r;
  r.UseExpression("A", 1);
  r.TakeInput("a", 1, 0);
  EXPECT_FALSE(r.FindFrom(1));
  r.SetModifier(1, true);
  EXPECT_TRUE(r.FindFrom(1));
}

// --- through find and replace-all ---------------------------------------------------------------

p_string S(const std::string& s) { return p_string(s.data(), static_cast<int32_t>(s.size())); }
std::string T(const p_string& s) { return std::string(s.buffer, static_cast<size_t>(s.length)); }

// A host that counts the boxes a warning would show, instead of showing them.
int boxes_shown = 0;
int count_box(const char*, const char*, int) {
  ++boxes_shown;
  return 1;  // OK: the program goes on
}
void no_end(int) {}

class RegexMode : public ::testing::Test {
 protected:
  void SetUp() override {
    boxes_shown = 0;
    const p_error_host host = {count_box, no_end, nullptr, nullptr};
    p_set_error_host(&host);
    p_set_errorlevel(-1);
    p_last_error_kind();
    p_last_error_code();
    p_set_regex(1);
  }
  void TearDown() override {
    p_set_regex(0);
    p_set_errorlevel(-1);
    p_set_error_host(nullptr);
  }
  void expect_record(int32_t position, int32_t length, const std::string& text) {
    EXPECT_EQ(p_match().position, position);
    EXPECT_EQ(p_match().length, length);
    EXPECT_EQ(T(p_match().text), text);
  }
};

// Every way an expression fails, with the engine's code: each compile error, the empty
// expression, too many counted loops inside each other, and the stack and step budgets.
struct failing_case {
  int code;
  std::string pattern;
  std::string text;
};

std::vector<failing_case> failing_expressions() {
  return {
      {P_REGEX_TOO_MANY_GROUPS, nested("(", "a", ")", 15), "a"},
      {P_REGEX_UNCLOSED_GROUP, "(b", "abc"},
      {P_REGEX_UNOPENED_GROUP, "a)b", "abc"},
      {P_REGEX_EMPTY_REPEATED, "(a?)*", "abc"},
      {P_REGEX_DOUBLE_QUANTIFIER, "a**", "abc"},
      {P_REGEX_BAD_HEX_DIGIT, "~xg1", "abc"},
      {P_REGEX_BAD_RANGE, "[b-a]", "abc"},
      {P_REGEX_CLASS_ENDS_IN_ESCAPE, "[a~", "abc"},
      {P_REGEX_HEX_MISSING, "a~x4", "abc"},
      {P_REGEX_HEX_TOO_BIG, "~x{100}", "abc"},
      {P_REGEX_UNCLOSED_CLASS, "[0-9", "a1b2"},
      {P_REGEX_NOTHING_TO_REPEAT, "*a", "abc"},
      {P_REGEX_TRAILING_ESCAPE, "a~", "abc"},
      {P_REGEX_BRACE_TOO_BIG, "a{123456789}", "abc"},
      {P_REGEX_BRACE_MAX_BELOW_MIN, "a{3,2}", "abc"},
      {P_REGEX_UNCLOSED_COMMENT, "(?#abc", "abc"},
      {P_REGEX_BAD_MODIFIER, "(?q)a", "abc"},
      {P_REGEX_NO_EXPRESSION, "", "a1b2"},
      {P_REGEX_LOOPS_TOO_DEEP, nested("(", "a", "){1}", 11), "a"},
      {P_REGEX_TOO_DEEP, "(a|b)*", std::string(200000, 'a')},
      {P_REGEX_TOO_MANY_STEPS, "(a|aa)*c", std::string(60, 'a') + "bc"},
  };
}

TEST_F(RegexMode, TheFailingExpressionsFailInTheEngineWithTheirCodes) {
  for (const failing_case& c : failing_expressions())
    EXPECT_EQ(run(c.pattern, "", c.text).error, c.code) << c.pattern;
}

TEST_F(RegexMode, FindGivesThePositionAndFillsTheMatchRecord) {
  const struct {
    const char* pattern;
    std::string text;
    int32_t from, position, length;
    const char* match;
  } cases[] = {
      {"b+", "abbbc", 1, 2, 3, "bbb"},
      {"b+", "abbbc", 3, 3, 2, "bb"},
      {"b+", "abbbc", 0, 2, 3, "bbb"},
      {"(?i)B~d", "xb1Xb2", 3, 5, 2, "b2"},
      {"x|[^xyz]", "zzxa", 1, 3, 1, "x"},
      {"c", "abbbc", 1, 5, 1, "c"},
      {"q", "abbbc", 1, 0, -1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(p_find(S(c.pattern), S(c.text), c.from), c.position) << c.pattern;
    expect_record(c.position ? c.position : -1, c.length, c.match);
  }
  EXPECT_EQ(p_last_error_code(), 0);
}

TEST_F(RegexMode, FindWarnsOnAFailingExpressionAndKeepsTheRecord) {
  p_set_errorlevel(1);  // a warning shows its box
  for (const failing_case& c : failing_expressions()) {
    if (c.pattern.empty()) continue;  // an empty needle is no search (below)
    ASSERT_EQ(p_find(S("b+"), S("abbbc"), 1), 2);
    boxes_shown = 0;
    EXPECT_EQ(p_find(S(c.pattern), S(c.text), 1), 0) << c.pattern;
    EXPECT_EQ(p_last_error_kind(), P_ERROR_KIND_WARNING) << c.pattern;
    EXPECT_EQ(p_last_error_code(), 284) << c.pattern;
    EXPECT_EQ(T(p_error_detail()), c.pattern);
    EXPECT_EQ(boxes_shown, 1) << c.pattern;
    expect_record(2, 3, "bbb");
  }
  // The empty needle finds nothing without a search: no warning, the record as it was.
  boxes_shown = 0;
  EXPECT_EQ(p_find(S(""), S("abc"), 1), 0);
  EXPECT_EQ(p_last_error_code(), 0);
  EXPECT_EQ(boxes_shown, 0);
  expect_record(2, 3, "bbb");
}

TEST_F(RegexMode, ReplaceAllInsertsTheReplacementLiterally) {
  const struct {
    std::string text;
    const char* pattern;
    const char* replacement;
    std::string result;
  } cases[] = {
      {"a1b22", "[0-9]+", "#", "a#b#"},
      {"ab", "x*", "-", "-a-b-"},
      {"baa", "a*", "-", "-b--"},
      {"ab", "(a)", "~1$1\\1", "~1$1\\1b"},
      {"aAa", "(?i)a", "", ""},
      {std::string("a1\0b2", 5), "[0-9]", "#", std::string("a#\0b2", 5)},  // up to the NUL
      {"xyz", "q", "#", "xyz"},
  };
  for (const auto& c : cases) {
    p_match().position = 7;
    EXPECT_EQ(T(p_replace_all(S(c.text), S(c.pattern), S(c.replacement))), c.result) << c.pattern;
    expect_record(-1, -1, "");  // the last search found nothing
  }
  EXPECT_EQ(p_last_error_code(), 0);
}

TEST_F(RegexMode, ReplaceAllOfAFailingExpressionIsSilentAndGivesTheTextUnchanged) {
  p_set_errorlevel(1);  // a warning would show its box
  for (const failing_case& c : failing_expressions()) {
    p_match().position = 7;
    p_match().length = 8;
    p_match().text.assign_cstr("planted");
    boxes_shown = 0;
    EXPECT_EQ(T(p_replace_all(S(c.text), S(c.pattern), S("#"))), c.text) << c.pattern;
    EXPECT_EQ(p_last_error_kind(), P_ERROR_KIND_NONE) << c.pattern;
    EXPECT_EQ(p_last_error_code(), 0) << c.pattern;
    EXPECT_EQ(boxes_shown, 0) << c.pattern;
    expect_record(7, 8, "planted");  // the record is left alone
  }
}

}  // namespace
