// regexpr_class: the classes of CRegExpr's compiler: "[" ... "]" with ranges, the class
// escapes, the Cyrillic ranges of r and the letter cases of i, written as a three-byte or a
// 256-bit set node.
#include <cctype>
#include <cstring>

#include "core/regexpr.h"
#include "core/regexpr_program.h"

using namespace p_regexpr;

// parse_pos stands after "[".
CRegExpr::byte* CRegExpr::ParseClass(int* flags) {
  bool negated = false;
  if (*parse_pos == '^') {
    negated = true;
    ++parse_pos;
  }
  CCharSet set{};
  bool first = true;
  bool after_range = false;
  // "~" followed by a class letter, as the "-" rule and the members read it.
  auto class_escape = [](const byte* p) {
    return p[0] == '~' && p[1] != 0 && std::strchr("dDsSwW", p[1]) != nullptr;
  };
  auto read_end = [this]() -> byte {
    if (*parse_pos != '~') return *parse_pos++;
    ++parse_pos;
    if (*parse_pos == 0) RaiseError(P_REGEX_CLASS_ENDS_IN_ESCAPE);
    return ParseEscapedByte();
  };
  for (;;) {
    const byte c = *parse_pos;
    if (c == 0) RaiseError(P_REGEX_UNCLOSED_CLASS);
    if (c == ']' && !first) {
      ++parse_pos;
      break;
    }
    first = false;
    if (c == '~' && (parse_pos[1] == 'd' || parse_pos[1] == 's' || parse_pos[1] == 'w')) {
      const byte e = parse_pos[1];
      parse_pos += 2;
      if (e == 'd') set.add_digits();
      else if (e == 's') set.add_space();
      else set.add_word();
      after_range = false;
      continue;
    }
    const bool plain_dash = (c == '-' && after_range);
    const byte start = read_end();
    after_range = false;
    const bool range = !plain_dash && parse_pos[0] == '-' && parse_pos[1] != ']' &&
                       parse_pos[1] != 0 && !class_escape(parse_pos + 1);
    if (!range) {
      set.add(start);
      continue;
    }
    ++parse_pos;  // the "-"
    const byte end = read_end();
    after_range = true;
    // Cyrillic ranges of code page 1251 (before the order check: 0xE0-0xDF means both cases).
    if (compile_modifiers & mod_r) {
      const bool lower = start == 0xE0 && (end == 0xFF || end == 0xDF);
      const bool upper = (start == 0xC0 && end == 0xDF) || (start == 0xE0 && end == 0xDF);
      if (lower || upper) {
        if (lower) {
          set.add_range(0xE0, 0xFF);
          set.add(0xB8);
        }
        if (upper) {
          set.add_range(0xC0, 0xDF);
          set.add(0xA8);
        }
        continue;
      }
    }
    const int from = static_cast<signed char>(start);
    const int to = static_cast<signed char>(end);
    if (to < from) RaiseError(P_REGEX_BAD_RANGE);
    set.add_range(from, to);  // signed: a range may run from 0x80 .. 0xFF on into 0 .. 0x7F
  }
  if (compile_modifiers & mod_i) {
    CCharSet cased = set;
    for (int b = 0; b < 256; ++b) {
      if (!set.has(static_cast<byte>(b))) continue;
      cased.add(static_cast<byte>(std::toupper(b)));
      cased.add(static_cast<byte>(std::tolower(b)));
    }
    set = cased;
  }
  *flags = kHasWidth | kSimple;
  return EmitClass(set, negated);
}

// A class of at most three bytes becomes a three-byte set node, any other a 256-bit set.
CRegExpr::byte* CRegExpr::EmitClass(const CCharSet& members, bool negated) {
  byte few[3];
  int count = 0;
  for (int b = 0; b < 256 && count <= 3; ++b)
    if (members.has(static_cast<byte>(b))) {
      if (count < 3) few[count] = static_cast<byte>(b);
      ++count;
    }
  if (count >= 1 && count <= 3) {
    byte* node = EmitNode(negated ? re_not_set3 : re_set3);
    for (int i = 0; i < 3; ++i) EmitByte(few[i < count ? i : 0]);
    return node;
  }
  byte* node = EmitNode(re_set256);
  for (byte bits : members.bits) EmitByte(negated ? static_cast<byte>(~bits) : bits);
  return node;
}
