// regexpr_program: the layout of a compiled regular expression, shared by the compiler and the
// matcher of CRegExpr (internal to them). A program is the byte 216 followed by nodes; a node
// is an opcode byte, a 32-bit offset from the node to the next one (0: none) and an operand.
#pragma once
#include <cstdint>
#include <cstring>

namespace p_regexpr {

using byte = unsigned char;

enum : byte {
  re_end = 0,             // the whole program has matched
  re_line_start = 1,      // only at the start of the input
  re_line_end = 2,        // only at its terminating NUL
  re_any = 3,             // any byte but the terminating NUL
  re_branch = 6,          // operand: the first node of one alternative
  re_back = 7,            // nothing; closes a loop of branches (its next points backwards)
  re_literal = 8,         // operand: NUL-terminated bytes
  re_nothing = 9,         // the empty string
  re_star = 10,           // operand: one simple node; 0 or more, greedy
  re_plus = 11,           // 1 or more, greedy
  re_digit = 12,
  re_non_digit = 13,
  re_range = 18,          // operand: 32-bit min, 32-bit max, one simple node
  re_comment = 19,        // the empty string (comments, modifier groups, blanks under x)
  re_literal_ci = 20,     // these bytes, each also in its other letter case
  re_loop_entry = 23,     // starts a counted loop; the body follows, next is the loop node
  re_loop = 24,           // operand: 32-bit min, max, offset from this node to the body
  re_set3 = 25,           // operand: 3 bytes
  re_not_set3 = 26,
  re_set256 = 27,         // operand: 32 bytes, bit b of byte b / 8 for byte b
  re_backref = 28,        // operand: 1 byte, the group number
  re_backref_ci = 29,
  re_star_lazy = 30,
  re_plus_lazy = 31,
  re_range_lazy = 32,
  re_loop_lazy = 33,
  re_line_start_ml = 34,  // at the start or after a line separator
  re_line_end_ml = 35,    // at the end or before a line separator
  re_any_ml = 36,         // any byte but a line separator, the CR of CR LF and the end
  re_word_bound = 37,
  re_not_word_bound = 38,
  re_open = 39,           // + n: start of group n (1 to 14)
  re_close = 54,          // + n: end of group n
};

constexpr byte kProgramMark = 216;

// What the compiler learns of a parsed item.
constexpr int kHasWidth = 1;  // always consumes input
constexpr int kSimple = 2;    // one byte per repetition (or a back reference)
constexpr int kSpStart = 4;   // starts with a repetition
constexpr int kNodeHeader = 5;  // opcode, next offset

inline int32_t read32(const byte* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void write32(byte* p, int32_t v) { std::memcpy(p, &v, 4); }

inline const byte* operand(const byte* node) { return node + kNodeHeader; }
inline const byte* next_node(const byte* node) {
  const int32_t offset = read32(node + 1);
  return offset ? node + offset : nullptr;
}
inline bool is_open(byte op) { return op > re_open && op < re_open + 15; }
inline bool is_close(byte op) { return op > re_close && op < re_close + 15; }

// 256-bit sets.
inline bool set_has(const byte* set32, byte b) { return (set32[b >> 3] >> (b & 7)) & 1; }

}  // namespace p_regexpr
