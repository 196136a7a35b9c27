// regex_fuzz: the regular-expression compiler and matcher on any expression, modifiers and
// input. The first byte sets the modifiers (bit 0 i .. bit 5 x), the expression runs to the
// next NUL, the input follows. Every failure must come as a CRegExprException with the same
// code as LastError; every match and group lies inside the input, start before end.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/regexpr.h"
#include "support/fuzz_check.h"

namespace {

void check_groups(const CRegExpr& r, size_t input_length) {
  FUZZ_REQUIRE(r.MatchStart(0) >= 0);
  for (int n = 0; n < CRegExpr::kGroups; ++n) {
    const std::ptrdiff_t start = r.MatchStart(n), end = r.MatchEnd(n);
    if (start < 0) {
      FUZZ_REQUIRE(start == -1 && end == -1);
      continue;
    }
    FUZZ_REQUIRE(start <= end && static_cast<size_t>(end) <= input_length);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Short inputs keep each run quick.
  if (size < 1 || size > 200) return 0;
  const char* rest = reinterpret_cast<const char*>(data + 1);
  const size_t rest_length = size - 1;
  const char* nul = static_cast<const char*>(std::memchr(rest, 0, rest_length));
  const size_t expression_length = nul ? static_cast<size_t>(nul - rest) : rest_length;
  const std::string input = nul ? std::string(nul + 1, rest + rest_length) : std::string();
  const size_t matchable = std::strlen(input.c_str());  // matching stops at the input's first NUL

  CRegExpr r;
  // The sanitizers slow the matcher down a hundredfold: a search that backtracks without end
  // ends here after a smaller number of walks than in the game, so that it takes milliseconds.
  r.SetStepBudget(200000);
  for (int m = 1; m <= 6; ++m) r.SetModifier(m, (data[0] >> (m - 1)) & 1);
  try {
    r.UseExpression(rest, expression_length);
    r.TakeInput(input.data(), input.size(), 0);
    if (r.FindFrom(1)) {
      check_groups(r, matchable);
      for (int found = 1; found < 32 && r.FindAgain(); ++found) check_groups(r, matchable);
    }
    const std::string replaced = r.ReplaceEvery(input.data(), input.size(), "<>", 2);
    (void)replaced;
  } catch (const CRegExprException& e) {
    FUZZ_REQUIRE(e.code == r.LastError());
    FUZZ_REQUIRE(e.code > 0);
  }
  return 0;
}
