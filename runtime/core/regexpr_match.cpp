// regexpr_match: CRegExpr's searching and matching. A search tries the compiled program at each
// candidate start; matching walks the nodes and backtracks by recursion, within a fixed stack
// budget (error 1020 instead of a stack overflow) and a fixed number of walks (error 1022
// instead of a search that backtracks without end).
#include <cctype>
#include <climits>
#include <cstring>

#include "core/regexpr.h"
#include "core/regexpr_program.h"

using namespace p_regexpr;

namespace {

bool is_word(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// True when the n bytes of needle lie somewhere in [from, end).
bool Contains(const unsigned char* from, const unsigned char* end, const unsigned char* needle,
              int32_t n) {
  const size_t size = static_cast<size_t>(n);
  for (const unsigned char* p = from; end - p >= n; ++p) {
    p = static_cast<const unsigned char*>(std::memchr(p, needle[0], static_cast<size_t>(end - p)));
    if (!p || end - p < n) return false;
    if (std::memcmp(p, needle, size) == 0) return true;
  }
  return false;
}

// The stack position of the caller, as the frame address of this small function one call below
// it: the real stack also where locals live elsewhere (sanitisers). Out of line on purpose. A
// function that takes its own frame address keeps its frame pointer at the top of its frame,
// and for such a function GCC's Win64 unwind data gives the slots of the xmm registers it saves
// relative to the stack pointer, while the unwinder reads them relative to the frame pointer:
// an error thrown through it handed its caller a wrong xmm6. This function saves no register.
#if defined(__clang__)
__attribute__((noinline))
#else
__attribute__((noipa))
#endif
const char* frame_here() {
  return static_cast<const char*>(__builtin_frame_address(0));
}

}  // namespace

// --- input and results -------------------------------------------------------------------------

void CRegExpr::TakeInput(const char* text, size_t length, size_t k) {
  for (int n = 0; n < kGroups; ++n) starts[n] = ends[n] = nullptr;
  if (!text || k >= length) input.clear();
  else input.assign(text + k, length - k);
  input_length = std::strlen(input.c_str());  // matching ends at the first NUL
}

std::ptrdiff_t CRegExpr::MatchStart(int n) const {
  if (n < 0 || n >= kGroups || !starts[n] || !ends[n]) return -1;
  return starts[n] - reinterpret_cast<const byte*>(input.c_str());
}

std::ptrdiff_t CRegExpr::MatchEnd(int n) const {
  if (n < 0 || n >= kGroups || !starts[n] || !ends[n]) return -1;
  return ends[n] - reinterpret_cast<const byte*>(input.c_str());
}

// --- searching ---------------------------------------------------------------------------------

bool CRegExpr::FindFrom(int32_t position) {
  for (int n = 0; n < kGroups; ++n) starts[n] = ends[n] = nullptr;
  if (compiled && modifiers != program_modifiers) {
    compiled = 0;
    program.clear();
  }
  separator_chars = CCharSet{};
  for (char s : line_separators) separator_chars.add(static_cast<byte>(s));
  if (!compiled) Build();

  const byte* base = reinterpret_cast<const byte*>(input.c_str());
  const size_t length = input_length;
  if (position < 1 || static_cast<uint64_t>(position) > static_cast<uint64_t>(length) + 1)
    return false;
  const byte* from = base + (position - 1);
  if (must_text && !Contains(from, base + length, must_text, must_length)) return false;
  input_start = base;
  input_end = base + length;
  loop_level = 0;
  stack_base = frame_here();
  walk_steps = 0;

  if (anchored) return TryAt(from);
  if (start_char) {
    for (const byte* p = from; p < input_end; ++p) {
      p = static_cast<const byte*>(std::memchr(p, start_char, static_cast<size_t>(input_end - p)));
      if (!p) return false;
      if (TryAt(p)) return true;
    }
    return false;
  }
  for (const byte* p = from; p <= input_end; ++p)
    if (first_chars.has(*p) && TryAt(p)) return true;
  return false;
}

bool CRegExpr::FindAgain() {
  if (!starts[0] || !ends[0]) return false;
  int64_t position = (ends[0] - input_start) + 1;
  if (ends[0] == starts[0]) ++position;
  if (position > INT32_MAX) return false;
  return FindFrom(static_cast<int32_t>(position));
}

std::string CRegExpr::ReplaceEvery(const char* text, size_t length, const char* replacement,
                                   size_t replacement_length) {
  std::string result;
  TakeInput(text, length, 0);
  size_t done = 0;  // bytes of text already handled
  if (FindFrom(1)) {
    do {
      const size_t from = static_cast<size_t>(MatchStart(0));
      result.append(text + done, from - done);
      result.append(replacement, replacement_length);
      done = static_cast<size_t>(MatchEnd(0));
    } while (FindAgain());
  }
  if (done < length) result.append(text + done, length - done);
  return result;
}

bool CRegExpr::TryAt(const byte* at) {
  input_pos = at;
  if (!Walk(program.data() + 1)) return false;
  starts[0] = at;
  ends[0] = input_pos;
  return true;
}

// --- single positions --------------------------------------------------------------------------

bool CRegExpr::SameByte(byte input_byte, byte pattern_byte, bool ignore_case) const {
  if (input_byte == pattern_byte) return true;
  if (!ignore_case) return false;
  const int upper = std::toupper(pattern_byte);
  if (input_byte == upper) return true;
  return upper == pattern_byte && input_byte == std::tolower(pattern_byte);
}

bool CRegExpr::LineStartAt(const byte* p) const {
  if (p == input_start) return true;
  const byte before = p[-1];
  if (pair_set && before == pair_tail && p - 1 > input_start && p[-2] == pair_head) return true;
  if (!separator_chars.has(before)) return false;
  return !(pair_set && before == pair_head && p < input_end && *p == pair_tail);
}

bool CRegExpr::LineEndAt(const byte* p) const {
  if (p >= input_end) return true;
  if (pair_set && *p == pair_head && p + 1 < input_end && p[1] == pair_tail) return true;
  if (!separator_chars.has(*p)) return false;
  return !(pair_set && *p == pair_tail && p > input_start && p[-1] == pair_head);
}

bool CRegExpr::AnyLineByteAt(const byte* p) const {
  if (p >= input_end || separator_chars.has(*p)) return false;
  return !(pair_set && *p == pair_head && p + 1 < input_end && p[1] == pair_tail);
}

bool CRegExpr::WordBoundaryAt(const byte* p) const {
  const bool before = p > input_start && is_word(p[-1]);
  const bool here = p < input_end && is_word(*p);
  return before != here;
}

bool CRegExpr::BackrefAt(const byte* at, int group, bool ignore_case, int32_t* length) const {
  const byte* s = starts[group];
  const byte* e = ends[group];
  if (!s || !e || e < s) return false;
  const std::ptrdiff_t n = e - s;
  if (n > input_end - at) return false;
  for (std::ptrdiff_t i = 0; i < n; ++i)
    if (!SameByte(at[i], s[i], ignore_case)) return false;
  *length = static_cast<int32_t>(n);
  return true;
}

// How many times the simple item matches from input_pos on: at most max and never past the
// end. width receives the bytes of one repetition (a back reference's length; 1 otherwise).
int32_t CRegExpr::Repeat(const byte* item, int32_t min, int32_t max, int32_t* width) const {
  *width = 1;
  const byte* p = input_pos;
  const std::ptrdiff_t room = input_end - p;
  const int32_t limit = room < max ? static_cast<int32_t>(room) : max;
  const byte* arg = operand(item);
  int32_t n = 0;
  switch (*item) {
    case re_any:
      return limit;
    case re_any_ml:
      while (n < limit && AnyLineByteAt(p + n)) ++n;
      return n;
    case re_literal:
    case re_literal_ci:
      if (arg[0] == 0) return 0;
      while (n < limit && SameByte(p[n], arg[0], *item == re_literal_ci)) ++n;
      return n;
    case re_digit:
      while (n < limit && p[n] >= '0' && p[n] <= '9') ++n;
      return n;
    case re_non_digit:
      while (n < limit && !(p[n] >= '0' && p[n] <= '9')) ++n;
      return n;
    case re_set3:
      while (n < limit && (p[n] == arg[0] || p[n] == arg[1] || p[n] == arg[2])) ++n;
      return n;
    case re_not_set3:
      while (n < limit && p[n] != arg[0] && p[n] != arg[1] && p[n] != arg[2]) ++n;
      return n;
    case re_set256:
      while (n < limit && set_has(arg, p[n])) ++n;
      return n;
    case re_backref:
    case re_backref_ci: {
      int32_t length = 0;
      if (!BackrefAt(p, arg[0], *item == re_backref_ci, &length)) return 0;
      if (length == 0) {  // every count ends at the same place: one try is enough
        *width = 0;
        return min <= max ? min : max;
      }
      *width = length;
      const byte* q = p;
      int32_t len = 0;
      while (n < max && BackrefAt(q, arg[0], *item == re_backref_ci, &len)) {
        ++n;
        q += len;
      }
      return n;
    }
    default:
      return 0;
  }
}

// --- walking the program -----------------------------------------------------------------------

bool CRegExpr::Walk(const byte* node) {
  if (stack_base - frame_here() > P_REGEX_STACK_BUDGET) RaiseError(P_REGEX_TOO_DEEP);
  if (++walk_steps > step_budget) RaiseError(P_REGEX_TOO_MANY_STEPS);
  for (const byte* scan = node; scan;) {
    const byte* rest = next_node(scan);
    const byte op = *scan;
    const byte* arg = operand(scan);
    switch (op) {
      case re_end:
        return true;
      case re_line_start:
        if (input_pos != input_start) return false;
        break;
      case re_line_start_ml:
        if (!LineStartAt(input_pos)) return false;
        break;
      case re_line_end:
        if (input_pos != input_end) return false;
        break;
      case re_line_end_ml:
        if (!LineEndAt(input_pos)) return false;
        break;
      case re_any:
        if (input_pos >= input_end) return false;
        ++input_pos;
        break;
      case re_any_ml:
        if (!AnyLineByteAt(input_pos)) return false;
        ++input_pos;
        break;
      case re_literal:
      case re_literal_ci:
        for (const byte* l = arg; *l; ++l, ++input_pos)
          if (input_pos >= input_end || !SameByte(*input_pos, *l, op == re_literal_ci)) return false;
        break;
      case re_digit:
        if (input_pos >= input_end || *input_pos < '0' || *input_pos > '9') return false;
        ++input_pos;
        break;
      case re_non_digit:
        if (input_pos >= input_end || (*input_pos >= '0' && *input_pos <= '9')) return false;
        ++input_pos;
        break;
      case re_set3:
        if (input_pos >= input_end ||
            (*input_pos != arg[0] && *input_pos != arg[1] && *input_pos != arg[2]))
          return false;
        ++input_pos;
        break;
      case re_not_set3:
        if (input_pos >= input_end || *input_pos == arg[0] || *input_pos == arg[1] ||
            *input_pos == arg[2])
          return false;
        ++input_pos;
        break;
      case re_set256:
        if (input_pos >= input_end || !set_has(arg, *input_pos)) return false;
        ++input_pos;
        break;
      case re_word_bound:
      case re_not_word_bound:
        if (WordBoundaryAt(input_pos) != (op == re_word_bound)) return false;
        break;
      case re_backref:
      case re_backref_ci: {
        int32_t length = 0;
        if (!BackrefAt(input_pos, arg[0], op == re_backref_ci, &length)) return false;
        input_pos += length;
        break;
      }
      case re_nothing:
      case re_comment:
      case re_back:
        break;
      case re_branch: {
        if (!rest || *rest != re_branch) {
          rest = arg;  // one alternative: go on inside it
          break;
        }
        const byte* save = input_pos;
        for (const byte* b = scan; b && *b == re_branch; b = next_node(b)) {
          if (Walk(operand(b))) return true;
          input_pos = save;
        }
        return false;
      }
      case re_star:
      case re_star_lazy:
      case re_plus:
      case re_plus_lazy:
      case re_range:
      case re_range_lazy:
        return WalkRepeat(scan, rest);
      case re_loop_entry:
      case re_loop:
      case re_loop_lazy:
        return WalkLoop(scan, rest);
      default:
        if (is_open(op) || is_close(op)) {
          const byte** cell = is_open(op) ? &starts[op - re_open] : &ends[op - re_close];
          const byte* save = *cell;
          *cell = input_pos;
          if (Walk(rest)) return true;
          *cell = save;
          return false;
        }
        return false;  // no such node in a compiled program
    }
    scan = rest;
  }
  return false;
}

// A repetition of a simple item: count how often it matches, then try the rest after each
// possible count (most first when greedy, fewest first when lazy).
bool CRegExpr::WalkRepeat(const byte* node, const byte* rest) {
  const byte op = *node;
  const byte* arg = operand(node);
  int32_t min = 0, max = INT32_MAX;
  const byte* item = arg;
  if (op == re_plus || op == re_plus_lazy) min = 1;
  if (op == re_range || op == re_range_lazy) {
    min = read32(arg);
    max = read32(arg + 4);
    item = arg + 8;
  }
  const bool lazy = op == re_star_lazy || op == re_plus_lazy || op == re_range_lazy;

  // When a literal follows, its first byte must come next; compared as that literal compares.
  int next_byte = -1;
  bool next_ci = false;
  if (rest && (*rest == re_literal || *rest == re_literal_ci) && operand(rest)[0] != 0) {
    next_byte = operand(rest)[0];
    next_ci = *rest == re_literal_ci;
  }

  const byte* save = input_pos;
  int32_t width = 1;
  const int32_t count = Repeat(item, min, max, &width);
  if (count < min) return false;
  for (int32_t i = 0; i <= count - min; ++i) {
    const int32_t k = lazy ? min + i : count - i;
    input_pos = save + static_cast<std::ptrdiff_t>(k) * width;
    if (next_byte >= 0 && !SameByte(*input_pos, static_cast<byte>(next_byte), next_ci)) continue;
    if (Walk(rest)) return true;
  }
  input_pos = save;
  return false;
}

// Counted loops over a complex body. Every count, level and position a try changes is put back
// when the try fails, so an outer loop or a retry sees what it left.
bool CRegExpr::WalkLoop(const byte* node, const byte* rest) {
  const byte* save = input_pos;
  if (*node == re_loop_entry) {
    if (loop_level >= kMaxLoopLevel) RaiseError(P_REGEX_LOOPS_TOO_DEEP);
    const int32_t level = ++loop_level;
    const int32_t outer_count = loop_counts[level];
    loop_counts[level] = 0;
    if (Walk(rest)) return true;  // the loop node, which runs the body
    loop_counts[level] = outer_count;
    loop_level = level - 1;
    input_pos = save;
    return false;
  }
  const byte* arg = operand(node);
  const int32_t min = read32(arg);
  const int32_t max = read32(arg + 4);
  const byte* body = node + read32(arg + 8);
  const int32_t level = loop_level;
  if (level <= 0) return false;  // not inside its entry: no such program
  const int32_t count = loop_counts[level];

  auto iterate = [&]() {
    if (count >= max) return false;
    loop_counts[level] = count + 1;
    if (Walk(body)) return true;
    loop_counts[level] = count;
    loop_level = level;
    input_pos = save;
    return false;
  };
  auto leave = [&]() {
    loop_level = level - 1;
    if (Walk(rest)) return true;
    loop_level = level;
    input_pos = save;
    return false;
  };
  if (count < min) return iterate();
  if (*node == re_loop) return iterate() || leave();
  return leave() || iterate();
}
