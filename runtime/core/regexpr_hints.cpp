// regexpr_hints: what a search learns from a compiled program before it tries a position:
// the bytes a match can begin with, the start byte, the anchor and a text every match holds.
// None of them may ever rule out a position where a match begins.
#include <cctype>
#include <cstring>
#include <vector>

#include "core/regexpr.h"
#include "core/regexpr_program.h"

using namespace p_regexpr;

void CRegExpr::EndCompile() {
  first_chars = CCharSet{};
  std::vector<bool> seen(program.size(), false);
  ComputeFirstChars(program.data() + 1, seen);

  start_char = 0;
  anchored = 0;
  must_text = nullptr;
  must_length = 0;
  const byte* top = program.data() + 1;  // the first top-level branch
  const byte* after = next_node(top);
  if (after && *after == re_end) {        // a single top-level alternative
    const byte* first = operand(top);
    if (*first == re_literal) start_char = operand(first)[0];
    else if (*first == re_line_start) anchored = 1;
    if (top_flags & kSpStart) ComputeMustText(first);
  }
}

// The longest literal along the alternative's own chain (the last of equal length). A counted
// loop's body is stepped over: it may run no time at all, so its text is no must.
void CRegExpr::ComputeMustText(const byte* node) {
  size_t longest = 0;
  size_t steps = program.size();
  for (const byte* p = node; p && steps; --steps) {
    if (*p == re_back) break;  // never on this chain; no walking backwards in any case
    if (*p == re_loop_entry) {
      p = next_node(next_node(p));  // past the loop node
      continue;
    }
    if (*p == re_literal) {
      const size_t n = std::strlen(reinterpret_cast<const char*>(operand(p)));
      if (n > 0 && n >= longest) {
        longest = n;
        must_text = operand(p);
      }
    }
    p = next_node(p);
  }
  must_length = static_cast<int32_t>(longest);
}

// Every byte with which a match can begin at node. A node already walked adds nothing new,
// which also ends the walk around branch loops.
void CRegExpr::ComputeFirstChars(const byte* node, std::vector<bool>& seen) {
  auto add_all = [this] {
    for (byte& bits : first_chars.bits) bits = 0xFF;
  };
  for (const byte* p = node; p;) {
    const size_t at = static_cast<size_t>(p - program.data());
    if (seen[at]) return;
    seen[at] = true;
    const byte op = *p;
    const byte* arg = operand(p);
    switch (op) {
      case re_literal:
        if (arg[0] == 0) break;  // an empty literal (from ~x00) matches the empty string
        first_chars.add(arg[0]);
        return;
      case re_literal_ci:
        if (arg[0] == 0) break;
        first_chars.add(arg[0]);
        first_chars.add(static_cast<byte>(std::toupper(arg[0])));
        first_chars.add(static_cast<byte>(std::tolower(arg[0])));
        return;
      case re_set3:
        for (int i = 0; i < 3; ++i) first_chars.add(arg[i]);
        return;
      case re_not_set3:
        for (int b = 0; b < 256; ++b)
          if (b != arg[0] && b != arg[1] && b != arg[2]) first_chars.add(static_cast<byte>(b));
        return;
      case re_set256:
        for (int i = 0; i < 32; ++i) first_chars.bits[i] |= arg[i];
        return;
      case re_digit:
        first_chars.add_digits();
        return;
      case re_non_digit:
        for (int b = 0; b < 256; ++b)
          if (b < '0' || b > '9') first_chars.add(static_cast<byte>(b));
        return;
      case re_line_end:
        first_chars.add(0);
        return;
      case re_line_end_ml:
        // Made only where m was on: it can match before every separator byte.
        first_chars.add(0);
        for (char s : line_separators) first_chars.add(static_cast<byte>(s));
        if (pair_set) first_chars.add(pair_head);
        return;
      case re_branch:
        if (next_node(p) && *next_node(p) == re_branch) {
          for (const byte* b = p; b && *b == re_branch; b = next_node(b))
            ComputeFirstChars(operand(b), seen);
          return;
        }
        p = arg;  // a single alternative: go on inside it
        continue;
      case re_star:
      case re_star_lazy:
        ComputeFirstChars(arg, seen);
        break;
      case re_plus:
      case re_plus_lazy:
        ComputeFirstChars(arg, seen);
        return;
      case re_range:
      case re_range_lazy:
        ComputeFirstChars(arg + 8, seen);
        if (read32(arg) > 0) return;
        break;
      case re_loop_entry: {
        const byte* loop = next_node(p);
        ComputeFirstChars(p + kNodeHeader, seen);  // the body
        if (read32(operand(loop)) > 0) return;
        p = loop;  // min 0: what follows the loop may come first
        break;
      }
      case re_loop:
      case re_loop_lazy:  // reached through a body that can match the empty string
      case re_back:
      case re_line_start:
      case re_line_start_ml:
      case re_word_bound:
      case re_not_word_bound:
      case re_nothing:
      case re_comment:
        break;
      default:
        if (is_open(op) || is_close(op)) break;
        add_all();  // re_end, re_any, re_any_ml, back references
        return;
    }
    p = next_node(p);
  }
}
