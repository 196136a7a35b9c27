// regex_builtins: the "regex" mode of find and replace-all, run by CRegExpr: compile the
// pattern, search, fill the match record. When the expression fails, find gives warning 284;
// replace-all is silent and gives the text back unchanged.
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "core/errors.h"
#include "core/regexpr.h"
#include "core/strbuiltins.h"

namespace {

constexpr int kBadExpression = 284;  // "Fehler im Regulären Ausdruck: " + the pattern

void record_no_match() {
  p_match_record& m = p_match();
  m.text.assign_cstr("");
  m.position = -1;
  m.length = -1;
}

p_string regex_replace_all(const p_string& text, const p_string& pattern,
                           const p_string& replacement) {
  std::string result;
  bool failed = false;
  try {
    CRegExpr expression;
    expression.UseExpression(pattern.buffer, static_cast<size_t>(pattern.length));
    result = expression.ReplaceEvery(text.buffer, static_cast<size_t>(text.length),
                                     replacement.buffer, static_cast<size_t>(replacement.length));
  } catch (const CRegExprException&) {
    failed = true;
  }
  if (failed) return p_string(text);  // silent: no warning, the match record as it was
  if (result.size() > static_cast<size_t>(INT32_MAX) - 4) std::abort();  // no string: out of memory
  record_no_match();  // the last search is the one that found nothing more
  return p_string(result.data(), static_cast<int32_t>(result.size()));
}

int32_t regex_find(const p_string& pattern, const p_string& text, int32_t from) {
  std::ptrdiff_t start = -1, end = -1;
  bool failed = false;
  try {
    CRegExpr expression;
    expression.UseExpression(pattern.buffer, static_cast<size_t>(pattern.length));
    expression.TakeInput(text.buffer, static_cast<size_t>(text.length), static_cast<size_t>(from - 1));
    if (expression.FindFrom(1)) {
      start = expression.MatchStart(0);
      end = expression.MatchEnd(0);
    }
  } catch (const CRegExprException&) {
    failed = true;
  }
  if (failed) {  // reported outside the handler: the warning may end the program
    p_warning(kBadExpression, pattern.c_str());
    return 0;
  }
  if (start < 0) {
    record_no_match();
    return 0;
  }
  p_match_record& m = p_match();
  m.position = from + static_cast<int32_t>(start);
  m.length = static_cast<int32_t>(end - start);
  m.text.assign_bytes(text.buffer + (from - 1) + start, m.length);
  return m.position;
}

}  // namespace

const p_regex_engine p_regex_runtime_engine = {regex_replace_all, regex_find};
