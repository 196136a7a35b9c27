// regexpr_compile: CRegExpr's compiler. Two passes over the expression: the first only sizes
// the program, the second writes it (classes: regexpr_class.cpp; the search hints taken from
// the finished program: regexpr_hints.cpp).
#include <cctype>
#include <climits>
#include <cstring>

#include "core/regexpr.h"
#include "core/regexpr_program.h"

using namespace p_regexpr;

namespace {

// "*" and "+" use this as their upper bound; "{n,}" uses one less, so a range node's max still
// shows which form it came from.
constexpr int32_t kUnbounded = 2147483647;      // max of "*" and "+"
constexpr int32_t kOpenBrace = 2147483646;      // max of "{n,}"
// A count with more digits makes BraceAhead report -1 for both bounds, and ParsePiece raises 122
// for that. Eight digits keep the largest count, 99999999, inside int32_t.
constexpr int kMaxBraceDigits = 8;

// The c != 0 test is needed because strchr also finds the string's own terminator. Without it, the
// NUL at the end of the expression would count as a meta byte.
bool is_meta(byte c) { return c != 0 && std::strchr("^$.[()|?+*~{", c) != nullptr; }
// The blanks skipped under x. Form feed is not one of them, although ~s matches it.
bool is_space(byte c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Returns -1 for a byte that is not a hex digit. ParseHexEscape turns that into error 108.
int hex_value(byte c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Letters are read in either case, so "(?I)" works like "(?i)". A 0 result, which includes the
// expression's terminating NUL, makes ParseParenQuestion raise 127.
uint32_t modifier_bit(byte letter) {
  switch (std::tolower(letter)) {
    case 'i': return CRegExpr::mod_i;
    case 'r': return CRegExpr::mod_r;
    case 's': return CRegExpr::mod_s;
    case 'g': return CRegExpr::mod_g;
    case 'm': return CRegExpr::mod_m;
    case 'x': return CRegExpr::mod_x;
    default: return 0;
  }
}

}  // namespace

// --- set-up ------------------------------------------------------------------------------------

CRegExpr::CRegExpr() : line_separators("\r\n"), modifiers(mod_r | mod_s | mod_g) {}

CRegExpr::~CRegExpr() = default;

// A position is reported only for compile codes, and only while Build has expression_start set.
// For example, "ab(" raises 103 with parse_pos at the end, which gives position 3.
void CRegExpr::RaiseError(int32_t code) {
  last_error = code;
  int32_t position = 0;
  if (code <= 999 && expression_start && parse_pos)
    position = static_cast<int32_t>(parse_pos - expression_start);
  throw CRegExprException{code, position};
}

// The text is cut at its first NUL before it is compared, so "ab\0cd" and "ab" count as the same
// expression.
void CRegExpr::UseExpression(const char* text, size_t length) {
  const size_t n = text ? strnlen(text, length) : 0;
  if (compiled && has_expression && expression.size() == n &&
      std::memcmp(expression.data(), text, n) == 0)
    return;
  compiled = 0;
  has_expression = false;
  expression.clear();
  program.clear();
  // Clearing has_expression makes the next Build raise 1003.
  if (n == 0) return;
  expression.assign(text, n);
  has_expression = true;
}

// The bit is 1 << (index - 1): index 1 gives mod_i (1) and index 6 gives mod_x (32), which is the
// order of the enum.
void CRegExpr::SetModifier(int index, bool on) {
  if (index < 1 || index > 6) return;
  const uint32_t bit = 1u << (index - 1);
  modifiers = on ? (modifiers | bit) : (modifiers & ~bit);
}

// --- the two passes ----------------------------------------------------------------------------

void CRegExpr::Build() {
  if (!has_expression) RaiseError(P_REGEX_NO_EXPRESSION);
  compiled = 0;
  program.clear();
  expression_start = reinterpret_cast<const byte*>(expression.c_str());
  try {
    // In the sizing pass emit_pos points at the dummy size_only, so EmitByte only counts.
    // program_size starts at 1 for the kProgramMark byte that is written before the second pass.
    emit_pos = &size_only;
    program_size = 1;
    CompileOnce();
    // The size is checked before allocating, so a program too large for 32-bit offsets is never
    // allocated.
    if (program_size > INT32_MAX) RaiseError(P_REGEX_TOO_BIG);
    program.assign(static_cast<size_t>(program_size), 0);
    emit_pos = program.data();
    EmitByte(kProgramMark);
    CompileOnce();
  } catch (...) {
    program.clear();
    expression_start = nullptr;
    emit_pos = nullptr;
    throw;
  }
  expression_start = nullptr;
  emit_pos = nullptr;
  program_modifiers = modifiers;
  EndCompile();
  compiled = 1;
}

// Both passes have to see the same starting state, or they emit different sizes. Without the
// group_count reset, for example, the second pass would go on numbering groups from where the
// first pass ended and could raise 102.
void CRegExpr::CompileOnce() {
  parse_pos = expression_start;
  group_count = 1;
  compile_modifiers = modifiers;
  ParseAlternation(false, &top_flags);
}

// --- emitting ----------------------------------------------------------------------------------

void CRegExpr::EmitByte(byte b) {
  // Sizing pass: only the byte count grows.
  if (emit_pos == &size_only) {
    ++program_size;
    return;
  }
  if (emit_pos >= program.data() + program.size()) RaiseError(P_REGEX_TOO_BIG);  // never: sized
  *emit_pos++ = b;
}

void CRegExpr::Emit32(int32_t v) {
  byte b[4];
  write32(b, v);
  for (byte x : b) EmitByte(x);
}

// A node is its op byte followed by a 32-bit link, written as 0, which means "no next node yet".
// In the sizing pass the returned pointer is &size_only, and SetTail and the other callers test
// for that.
CRegExpr::byte* CRegExpr::EmitNode(byte op) {
  byte* node = emit_pos;
  EmitByte(op);
  Emit32(0);
  return node;
}

// Moves everything from operand on forward and puts a node (with min and max when extra is 8)
// in its place: the quantifier nodes that stand before their item.
void CRegExpr::InsertBefore(byte op, byte* operand_node, int32_t extra, int32_t min, int32_t max) {
  // With extra = 8, min is written at +5 and max at +9, right after the op byte and link. In the
  // sizing pass only the bytes are counted.
  const int32_t size = kNodeHeader + extra;
  if (emit_pos == &size_only) {
    program_size += size;
    return;
  }
  if (emit_pos + size > program.data() + program.size()) RaiseError(P_REGEX_TOO_BIG);
  // The shifted operand keeps working because links are relative offsets: links inside the moved
  // block still point to the same nodes.
  std::memmove(operand_node + size, operand_node, static_cast<size_t>(emit_pos - operand_node));
  emit_pos += size;
  operand_node[0] = op;
  write32(operand_node + 1, 0);
  if (extra == 8) {
    write32(operand_node + 5, min);
    write32(operand_node + 9, max);
  }
}

// Links the last node of the chain starting at chain to target.
void CRegExpr::SetTail(byte* chain, const byte* target) {
  // Follows the relative links until it finds a link of 0, the end of the chain, and points that
  // link at target.
  if (chain == &size_only) return;
  byte* scan = chain;
  for (int32_t offset; (offset = read32(scan + 1)) != 0;) scan += offset;
  write32(scan + 1, static_cast<int32_t>(target - scan));
}

// SetTail on the operand of a branch node; other nodes have no chain of their own.
void CRegExpr::SetOperandTail(byte* node, const byte* target) {
  // Only a branch node has an operand chain, and it starts directly after the branch's header.
  if (node == &size_only || *node != re_branch) return;
  SetTail(node + kNodeHeader, target);
}

// --- alternatives, sequences, pieces -------------------------------------------------------------

CRegExpr::byte* CRegExpr::ParseAlternation(bool paren, int* flags) {
  *flags = kHasWidth;
  // Saved so that changes made inside the group, such as "(?i)", end at its ")".
  const uint32_t outer_modifiers = compile_modifiers;
  int group = 0;
  byte* ret = nullptr;
  if (paren) {
    // Groups are numbered 1 to 14 in the order their "(" appears; a 15th group raises 102.
    if (group_count >= kGroups) RaiseError(P_REGEX_TOO_MANY_GROUPS);
    group = group_count++;
    ret = EmitNode(static_cast<byte>(re_open + group));
  }
  for (;;) {
    int f = 0;
    byte* branch = ParseSequence(&f);
    // Without an open node the first branch becomes ret; each later branch is linked onto the end
    // of the chain.
    if (ret) SetTail(ret, branch);
    else ret = branch;
    // The whole alternation has width only if every branch has it, so "a|" has none.
    if (!(f & kHasWidth)) *flags &= ~kHasWidth;
    *flags |= f & kSpStart;
    if (*parse_pos != '|') break;
    ++parse_pos;
  }
  // Groups end in their close node and the top level in the end node; every branch's tail is
  // linked to it below.
  byte* ender = EmitNode(paren ? static_cast<byte>(re_close + group) : static_cast<byte>(re_end));
  SetTail(ret, ender);
  // Skipped in the sizing pass, where ret is &size_only and there are no links to walk.
  if (ret != &size_only)
    for (byte* b = ret; b; b = const_cast<byte*>(next_node(b))) SetOperandTail(b, ender);

  if (paren) {
    if (*parse_pos != ')') RaiseError(P_REGEX_UNCLOSED_GROUP);
    ++parse_pos;
    compile_modifiers = outer_modifiers;  // what the group changed ends with it
  } else if (*parse_pos != 0) {
    RaiseError(P_REGEX_UNOPENED_GROUP);  // only a ")" stops the top level early
  }
  return ret;
}

CRegExpr::byte* CRegExpr::ParseSequence(int* flags) {
  *flags = 0;
  // Each alternative is a branch node whose operand is the chain of pieces that follows it.
  byte* ret = EmitNode(re_branch);
  byte* chain = nullptr;
  while (*parse_pos != 0 && *parse_pos != '|' && *parse_pos != ')') {
    int f = 0;
    byte* latest = ParsePiece(&f);
    *flags |= f & kHasWidth;
    // kSpStart is taken from the first piece only.
    if (!chain) *flags |= f & kSpStart;
    else SetTail(chain, latest);
    chain = latest;
  }
  // An empty alternative, such as the second one in "a|", gets a nothing node so its branch still
  // has an operand.
  if (!chain) EmitNode(re_nothing);
  return ret;
}

// Only "{n}", "{n,}" and "{n,m}" are accepted; anything else, such as "{,5}" or "{x}", returns
// false and stays literal. At most 10 digits are added up, so the int64_t cannot overflow.
// Examples: "{3}" gives 3 and 3, and "{2,}" gives 2 and kOpenBrace.
bool CRegExpr::BraceAhead(const byte* p, int32_t* min, int32_t* max, const byte** after) {
  if (*p != '{') return false;
  const byte* q = p + 1;
  int64_t n = 0, m = 0;
  int n_digits = 0, m_digits = 0;
  for (; *q >= '0' && *q <= '9'; ++q, ++n_digits)
    if (n_digits < 10) n = n * 10 + (*q - '0');
  if (n_digits == 0) return false;
  bool comma = false;
  if (*q == ',') {
    comma = true;
    for (++q; *q >= '0' && *q <= '9'; ++q, ++m_digits)
      if (m_digits < 10) m = m * 10 + (*q - '0');
  }
  if (*q != '}') return false;
  if (n_digits > kMaxBraceDigits || m_digits > kMaxBraceDigits) {
    *min = -1;  // the caller raises 122 where it takes the braces as a quantifier
    *max = -1;
  } else {
    *min = static_cast<int32_t>(n);
    *max = !comma ? *min : (m_digits == 0 ? kOpenBrace : static_cast<int32_t>(m));
  }
  *after = q + 1;
  return true;
}

bool CRegExpr::QuantifierAhead(const byte* p) {
  if (*p == '*' || *p == '+' || *p == '?') return true;
  int32_t a, b;
  const byte* after;
  return BraceAhead(p, &a, &b, &after);
}

CRegExpr::byte* CRegExpr::ParsePiece(int* flags) {
  int f = 0;
  byte* ret = ParseAtom(&f);
  const byte op = *parse_pos;
  int32_t min = 0, max = 0;
  const byte* after = nullptr;
  const bool brace = BraceAhead(parse_pos, &min, &max, &after);
  if (op != '*' && op != '+' && op != '?' && !brace) {
    *flags = f;
    return ret;
  }
  // "?" may follow an item that can match nothing, but "^*" raises 106.
  if (!(f & kHasWidth) && op != '?') RaiseError(P_REGEX_EMPTY_REPEATED);
  if (brace) {
    // The too-many-digits case is checked first, because then min and max are both -1.
    if (min < 0) RaiseError(P_REGEX_BRACE_TOO_BIG);
    if (max < min) RaiseError(P_REGEX_BRACE_MAX_BELOW_MIN);
    parse_pos = after;
  } else {
    ++parse_pos;
    if (op == '*') max = kUnbounded;
    if (op == '+') min = 1, max = kUnbounded;
    if (op == '?') max = 1;
  }
  bool lazy = false;
  if (*parse_pos == '?') {
    lazy = true;
    ++parse_pos;
  }
  // Without g every quantifier is lazy, whether or not "?" follows it.
  if (!(compile_modifiers & mod_g)) lazy = true;
  if (QuantifierAhead(parse_pos)) RaiseError(P_REGEX_DOUBLE_QUANTIFIER);

  *flags = kSpStart | (min > 0 ? kHasWidth : 0);
  const bool simple = (f & kSimple) != 0;

  if (op == '?' && !lazy) {
    // Either the item or nothing: a branch pair.
    InsertBefore(re_branch, ret, 0);
    SetTail(ret, EmitNode(re_branch));
    byte* nothing = EmitNode(re_nothing);
    SetTail(ret, nothing);
    SetOperandTail(ret, nothing);
  } else if (simple) {
    byte node;
    if (brace || op == '?') node = lazy ? re_range_lazy : re_range;
    else if (op == '*') node = lazy ? re_star_lazy : re_star;
    else node = lazy ? re_plus_lazy : re_plus;
    if (node == re_range || node == re_range_lazy) InsertBefore(node, ret, 8, min, max);
    else InsertBefore(node, ret, 0);
  } else if (!brace && !lazy && op == '*') {
    // A branch loop: the item and back, or nothing.
    InsertBefore(re_branch, ret, 0);
    SetOperandTail(ret, EmitNode(re_back));
    SetOperandTail(ret, ret);
    SetTail(ret, EmitNode(re_branch));
    SetTail(ret, EmitNode(re_nothing));
  } else if (!brace && !lazy && op == '+') {
    // The item, then a branch loop back to it or nothing.
    byte* loop = EmitNode(re_branch);
    SetTail(ret, loop);
    SetTail(EmitNode(re_back), ret);
    SetTail(loop, EmitNode(re_branch));
    SetTail(ret, EmitNode(re_nothing));
  } else {
    // A counted loop: entry, the item, the loop node. The entry leads to the loop node, which
    // decides each time whether to run the item (its body) again or to go on.
    InsertBefore(re_loop_entry, ret, 0);
    byte* loop = EmitNode(lazy ? re_loop_lazy : re_loop);
    Emit32(min);
    Emit32(max);
    Emit32(0);
    if (ret != &size_only) {
      byte* body = ret + kNodeHeader;
      write32(ret + 1, static_cast<int32_t>(loop - ret));
      write32(loop + 13, static_cast<int32_t>(body - loop));
      SetTail(body, loop);
    }
  }
  return ret;
}

// --- atoms -------------------------------------------------------------------------------------

CRegExpr::byte* CRegExpr::ParseAtom(int* flags) {
  *flags = 0;
  const byte c = *parse_pos;
  const bool separators = !line_separators.empty() || pair_set;
  // The multi-line anchors are chosen only under m, and only when some line separator is set.
  const bool multi_line = (compile_modifiers & mod_m) && separators;
  switch (c) {
    case '^':
      ++parse_pos;
      return EmitNode(multi_line ? re_line_start_ml : re_line_start);
    case '$':
      ++parse_pos;
      return EmitNode(multi_line ? re_line_end_ml : re_line_end);
    case '.':
      ++parse_pos;
      *flags = kHasWidth | kSimple;
      return EmitNode((compile_modifiers & mod_s) ? re_any : re_any_ml);
    case '[':
      ++parse_pos;
      return ParseClass(flags);
    case '(': {
      ++parse_pos;
      if (*parse_pos == '?') return ParseParenQuestion(flags);
      int f = 0;
      byte* ret = ParseAlternation(true, &f);
      *flags = f & (kHasWidth | kSpStart);
      return ret;
    }
    case '*':
    case '+':
    case '?':
      RaiseError(P_REGEX_NOTHING_TO_REPEAT);
      break;
    case '{':
      // A "{" that starts a valid quantifier has nothing to repeat, so "{3}" at the start raises
      // 115. "{x" stays literal.
      if (QuantifierAhead(parse_pos)) RaiseError(P_REGEX_NOTHING_TO_REPEAT);
      return ParseLiteralRun(flags);
    case '~': {
      ++parse_pos;
      const byte e = *parse_pos;
      const bool ci = (compile_modifiers & mod_i) != 0;
      switch (e) {
        case 0:
          RaiseError(P_REGEX_TRAILING_ESCAPE);
          break;
        case 'd':
        case 'D':
          ++parse_pos;
          *flags = kHasWidth | kSimple;
          return EmitNode(e == 'd' ? re_digit : re_non_digit);
        case 'w':
        case 'W':
        case 's':
        case 'S': {
          ++parse_pos;
          CCharSet set{};
          if (e == 'w' || e == 'W') set.add_word();
          else set.add_space();
          *flags = kHasWidth | kSimple;
          return EmitClass(set, e == 'W' || e == 'S');
        }
        case 'b':
        case 'B':
          ++parse_pos;
          return EmitNode(e == 'b' ? re_word_bound : re_not_word_bound);
        // ~A and ~Z always give the plain anchors, whatever m says.
        case 'A':
          ++parse_pos;
          return EmitNode(re_line_start);
        case 'Z':
          ++parse_pos;
          return EmitNode(re_line_end);
        default:
          break;
      }
      // Only one digit is read, so ~1 to ~9 can be referenced but groups 10 to 14 cannot; "~12" is
      // group 1 followed by "2".
      if (e >= '1' && e <= '9') {
        ++parse_pos;
        byte* node = EmitNode(ci ? re_backref_ci : re_backref);
        EmitByte(static_cast<byte>(e - '0'));
        *flags = kHasWidth | kSimple;
        return node;
      }
      // Any other escape becomes a one-byte literal with its terminating 0.
      const byte b = ParseEscapedByte();
      byte* node = EmitNode(ci ? re_literal_ci : re_literal);
      EmitByte(b);
      EmitByte(0);
      *flags = kHasWidth | kSimple;
      return node;
    }
    default:
      break;
  }
  // Under x, blanks and "#" comments between items become an item that matches nothing.
  if ((compile_modifiers & mod_x) && (is_space(c) || c == '#')) return ParseSpaceItem(flags);
  return ParseLiteralRun(flags);
}

// parse_pos stands after "~": the byte an escape stands for (the class escapes are handled by
// the callers).
CRegExpr::byte CRegExpr::ParseEscapedByte() {
  // Unknown escape letters stand for themselves, so "~." is a plain ".".
  const byte e = *parse_pos++;
  switch (e) {
    case 'a': return 7;
    case 'e': return 27;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'x': return static_cast<byte>(ParseHexEscape());
    default: return e;
  }
}

// parse_pos stands after "~x": two hex digits, or "{" hex digits "}".
int CRegExpr::ParseHexEscape() {
  int value = 0;
  if (*parse_pos == '{') {
    ++parse_pos;
    int digits = 0;
    for (;;) {
      const byte c = *parse_pos;
      if (c == 0) RaiseError(P_REGEX_HEX_MISSING);
      if (c == '}') break;
      const int h = hex_value(c);
      if (h < 0) RaiseError(P_REGEX_BAD_HEX_DIGIT);
      // Checked before adding a digit: at 16 or above, one more digit would pass 255. "{100}"
      // raises 112 at its third digit, while "{0FF}" gives 255.
      if (value >= 16) RaiseError(P_REGEX_HEX_TOO_BIG);
      value = value * 16 + h;
      ++digits;
      ++parse_pos;
    }
    if (digits == 0) RaiseError(P_REGEX_HEX_MISSING);
    ++parse_pos;
    return value;
  }
  // The short form needs exactly two digits: "~x4" at the end raises 111, and "~x4g" raises 108.
  for (int i = 0; i < 2; ++i) {
    const byte c = *parse_pos;
    if (c == 0) RaiseError(P_REGEX_HEX_MISSING);
    const int h = hex_value(c);
    if (h < 0) RaiseError(P_REGEX_BAD_HEX_DIGIT);
    value = value * 16 + h;
    ++parse_pos;
  }
  return value;
}

// parse_pos stands at "?" after "(": a comment "(?#...)" or a modifier group "(?is-m)".
CRegExpr::byte* CRegExpr::ParseParenQuestion(int* flags) {
  *flags = 0;
  ++parse_pos;
  if (*parse_pos == '#') {
    while (*parse_pos && *parse_pos != ')') ++parse_pos;
    if (!*parse_pos) RaiseError(P_REGEX_UNCLOSED_COMMENT);
    ++parse_pos;
    return EmitNode(re_comment);
  }
  uint32_t mods = compile_modifiers;
  bool clear = false;
  // A "-" clears every letter after it: "(?i-sm)" sets i and clears s and m.
  for (;; ++parse_pos) {
    const byte c = *parse_pos;
    if (c == ')') break;
    if (c == '-') {
      clear = true;
      continue;
    }
    const uint32_t bit = modifier_bit(c);
    if (!bit) RaiseError(P_REGEX_BAD_MODIFIER);  // also the end of the expression
    mods = clear ? (mods & ~bit) : (mods | bit);
  }
  ++parse_pos;
  // The change lasts to the end of the enclosing group, where ParseAlternation restores the outer
  // modifiers. The group itself emits a node that matches nothing.
  compile_modifiers = mods;
  return EmitNode(re_comment);
}

void CRegExpr::SkipSpaceAndComments() {
  while (compile_modifiers & mod_x) {
    if (is_space(*parse_pos)) {
      ++parse_pos;
    } else if (*parse_pos == '#') {
      while (*parse_pos && *parse_pos != '\n' && *parse_pos != '\r') ++parse_pos;
    } else {
      break;
    }
  }
}

// Under x: blanks and comments between items make an item that matches the empty string.
CRegExpr::byte* CRegExpr::ParseSpaceItem(int* flags) {
  *flags = 0;
  SkipSpaceAndComments();
  return EmitNode(re_comment);
}

// A run of ordinary bytes. When a quantifier follows a run of more than one byte, the last
// byte is left to carry it.
CRegExpr::byte* CRegExpr::ParseLiteralRun(int* flags) {
  std::string bytes;
  const byte* last = parse_pos;
  // The first byte is taken whatever it is, so a "{" that is not a quantifier still gets into the
  // run.
  bytes.push_back(static_cast<char>(*parse_pos++));  // the first byte may be a "{"
  for (;;) {
    // Under x the blanks between bytes are dropped, so "a b" matches "ab".
    SkipSpaceAndComments();
    const byte c = *parse_pos;
    if (c == 0 || is_meta(c)) break;
    last = parse_pos;
    bytes.push_back(static_cast<char>(c));
    ++parse_pos;
  }
  // For "abc*" the run becomes "ab", and parse_pos goes back to "c", which is then parsed alone
  // and carries the star.
  if (bytes.size() > 1 && QuantifierAhead(parse_pos)) {
    bytes.pop_back();
    parse_pos = last;
  }
  byte* node = EmitNode((compile_modifiers & mod_i) ? re_literal_ci : re_literal);
  for (char b : bytes) EmitByte(static_cast<byte>(b));
  EmitByte(0);
  *flags = kHasWidth | (bytes.size() == 1 ? kSimple : 0);
  return node;
}
