// regexpr: the runtime's regular-expression engine, CRegExpr. An expression ("~" is the escape
// character) compiles into a compact program of byte-coded nodes, which a recursive
// backtracking matcher runs over a NUL-terminated input. Failures are thrown as
// CRegExprException. Plain C++ only (no system header), so it also builds natively.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What CRegExpr throws. position: for codes up to 999, the offset in the expression where
// compiling stopped; 0 for the codes from 1000 on.
struct CRegExprException {
  int32_t code;
  int32_t position;
};

// Error codes.
enum : int32_t {
  P_REGEX_TOO_MANY_GROUPS = 102,      // a 15th group
  P_REGEX_UNCLOSED_GROUP = 103,       // "(" without ")"
  P_REGEX_UNOPENED_GROUP = 104,       // ")" without a group to close
  P_REGEX_EMPTY_REPEATED = 106,       // "*", "+" or braces on an item that can match nothing
  P_REGEX_DOUBLE_QUANTIFIER = 107,    // a quantifier right after a quantifier
  P_REGEX_BAD_HEX_DIGIT = 108,        // after ~x
  P_REGEX_BAD_RANGE = 109,            // a class range whose end lies below its start
  P_REGEX_CLASS_ENDS_IN_ESCAPE = 110, // "[" ... "~" and the end
  P_REGEX_HEX_MISSING = 111,          // ~x without its digits, ~x{ without "}"
  P_REGEX_HEX_TOO_BIG = 112,          // ~x{ above 255
  P_REGEX_UNCLOSED_CLASS = 113,       // "[" without "]"
  P_REGEX_NOTHING_TO_REPEAT = 115,    // a quantifier where an item should begin
  P_REGEX_TRAILING_ESCAPE = 116,      // "~" at the end
  P_REGEX_BRACE_TOO_BIG = 122,        // a count of more than 8 digits
  P_REGEX_BRACE_MAX_BELOW_MIN = 124,  // {n,m} with m < n
  P_REGEX_UNCLOSED_COMMENT = 125,     // "(?#" without ")"
  P_REGEX_BAD_MODIFIER = 127,         // "(?" with a letter other than i r s g m x, or no ")"
  P_REGEX_NO_EXPRESSION = 1003,       // a search without an expression
  P_REGEX_LOOPS_TOO_DEEP = 1014,      // more than 10 counted loops running inside each other
  // Matching would need more stack than the engine allows itself (P_REGEX_STACK_BUDGET): a
  // long input against a repeated group, for instance. Raised instead of overflowing the stack.
  P_REGEX_TOO_DEEP = 1020,
  // The compiled program would not fit a 32-bit size.
  P_REGEX_TOO_BIG = 1021,
  // One search would walk the program more than P_REGEX_STEP_BUDGET times: an expression that
  // backtracks without end over its input, "(a|aa)*c" on many a's without a c, for instance.
  // Raised instead of searching for hours.
  P_REGEX_TOO_MANY_STEPS = 1022,
};

// Stack the matcher may use below the frame of the search that started it.
constexpr std::ptrdiff_t P_REGEX_STACK_BUDGET = 1 << 20;
// Walks of the program one search may take (a fraction of a second of matching).
constexpr int64_t P_REGEX_STEP_BUDGET = 10000000;

class CRegExpr {
 public:
  // Modifier bits. The defaults are r, s and g.
  enum : uint32_t { mod_i = 1, mod_r = 2, mod_s = 4, mod_g = 8, mod_m = 16, mod_x = 32 };
  static constexpr int kGroups = 15;  // entry 0 the whole match, 1 to 14 the groups
  static constexpr int kMaxLoopLevel = 10;

  CRegExpr();
  virtual void RaiseError(int32_t code);  // last_error := code; throws CRegExprException
  virtual ~CRegExpr();
  CRegExpr(const CRegExpr&) = delete;
  CRegExpr& operator=(const CRegExpr&) = delete;

  // The expression: the bytes up to the first NUL. The same text again keeps a compiled
  // program; an empty text leaves no expression (a search then raises 1003).
  void UseExpression(const char* text, size_t length);
  // index 1 to 6: i, r, s, g, m, x. Other indices change nothing.
  void SetModifier(int index, bool on);
  uint32_t Modifiers() const { return modifiers; }
  // Clears the match; the input becomes the bytes of text from offset k on (up to its first
  // NUL as far as matching goes).
  void TakeInput(const char* text, size_t length, size_t k);
  // Searches the input from the 1-based position; true when a match was found.
  bool FindFrom(int32_t position);
  // Searches on after the last match (one byte further when it was empty).
  bool FindAgain();
  // text with every match replaced by replacement, inserted as it is.
  std::string ReplaceEvery(const char* text, size_t length, const char* replacement,
                           size_t replacement_length);

  // After a successful search: group n (0 the whole match) as offsets into the input, -1 when
  // the group took no part.
  std::ptrdiff_t MatchStart(int n) const;
  std::ptrdiff_t MatchEnd(int n) const;
  int32_t LastError() const { return last_error; }
  // Walks one search may take before it raises error 1022 (P_REGEX_STEP_BUDGET unless set).
  void SetStepBudget(int64_t walks) { step_budget = walks; }

 private:
  using byte = unsigned char;
  // A set of bytes: bit b % 8 of bits[b / 8] stands for byte b (the layout of re_set256).
  struct CCharSet {
    byte bits[32];
    void add(byte b) { bits[b >> 3] = static_cast<byte>(bits[b >> 3] | 1u << (b & 7)); }
    bool has(byte b) const { return (bits[b >> 3] >> (b & 7)) & 1; }
    void add_range(int from, int to) {
      for (int b = from; b <= to; ++b) add(static_cast<byte>(b));
    }
    void add_digits() { add_range('0', '9'); }
    void add_word() {  // ~w: digits, letters, "_"
      add_digits();
      add_range('a', 'z');
      add_range('A', 'Z');
      add('_');
    }
    void add_space() {  // ~s: blank, tab, LF, CR, FF
      for (byte b : {' ', '\t', '\n', '\r', '\f'}) add(b);
    }
  };

  // Compiling (regexpr_compile.cpp, regexpr_class.cpp, regexpr_hints.cpp).
  void Build();
  void CompileOnce();
  byte* ParseAlternation(bool paren, int* flags);
  byte* ParseSequence(int* flags);
  byte* ParsePiece(int* flags);
  byte* ParseAtom(int* flags);
  byte* ParseClass(int* flags);
  byte* ParseLiteralRun(int* flags);
  byte* ParseSpaceItem(int* flags);
  byte* ParseParenQuestion(int* flags);
  byte* EmitClass(const CCharSet& members, bool negated);
  byte ParseEscapedByte();
  int ParseHexEscape();
  bool BraceAhead(const byte* p, int32_t* min, int32_t* max, const byte** after);
  bool QuantifierAhead(const byte* p);
  void SkipSpaceAndComments();
  byte* EmitNode(byte op);
  void EmitByte(byte b);
  void Emit32(int32_t v);
  void InsertBefore(byte op, byte* operand, int32_t extra, int32_t min = 0, int32_t max = 0);
  void SetTail(byte* chain, const byte* target);
  void SetOperandTail(byte* node, const byte* target);
  void EndCompile();
  void ComputeFirstChars(const byte* node, std::vector<bool>& seen);
  void ComputeMustText(const byte* node);

  // Matching (regexpr_match.cpp).
  bool TryAt(const byte* at);
  bool Walk(const byte* node);
  bool WalkRepeat(const byte* node, const byte* rest);
  bool WalkLoop(const byte* node, const byte* rest);
  int32_t Repeat(const byte* item, int32_t min, int32_t max, int32_t* width) const;
  bool SameByte(byte input_byte, byte pattern_byte, bool ignore_case) const;
  bool BackrefAt(const byte* at, int group, bool ignore_case, int32_t* length) const;
  bool LineStartAt(const byte* p) const;
  bool LineEndAt(const byte* p) const;
  bool AnyLineByteAt(const byte* p) const;
  bool WordBoundaryAt(const byte* p) const;

  CCharSet first_chars{};
  CCharSet separator_chars{};
  std::string line_separators;
  const byte* input_pos = nullptr;
  const byte* input_start = nullptr;
  const byte* input_end = nullptr;
  const byte* parse_pos = nullptr;
  const byte* expression_start = nullptr;
  std::vector<byte> program;        // empty: not compiled
  std::string expression;
  bool has_expression = false;
  std::string input;
  size_t input_length = 0;          // bytes before the input's first NUL
  byte* emit_pos = nullptr;
  const byte* must_text = nullptr;
  int32_t must_length = 0;
  const byte* starts[kGroups] = {};
  const byte* ends[kGroups] = {};
  byte size_only = 0;
  byte start_char = 0;
  byte anchored = 0;
  byte pair_head = 13;
  byte pair_tail = 10;
  int32_t last_error = 0;
  int32_t group_count = 1;
  int64_t program_size = 0;
  int top_flags = 0;  // what the top level of the expression reported (must-text rule)
  uint32_t modifiers = 0;
  uint32_t compile_modifiers = 0;
  uint32_t program_modifiers = 0;
  int32_t loop_level = 0;
  int32_t loop_counts[kMaxLoopLevel + 1] = {};
  byte pair_set = 1;
  byte compiled = 0;
  const char* stack_base = nullptr;  // frame of the running search (stack budget)
  int64_t walk_steps = 0;            // walks of the running search
  int64_t step_budget = P_REGEX_STEP_BUDGET;
};
