// strbuiltins: the program's text functions (search, count, Left/Right, fields, blanks, trim,
// insert, case, replace-all, find), the "regex" setting and the match record.
#pragma once
#include <cstdint>

#include "core/values.h"

// ---------------------------------------------------------------------------------------------
// Text functions. Byte strings; embedded NULs allowed; arguments are never changed.

// First position in [start, start + w) at which the n needle bytes lie wholly inside the range,
// or null (also for n < 1 or w < n).
const char* p_find_bytes(const char* start, const char* needle, int32_t w, int32_t n);
// Non-overlapping occurrences from the left; 0 for an empty needle.
int32_t p_count_occurrences(const p_string& text, const p_string& needle);
// First n bytes ("" for n <= 0, the whole text for n above the length).
p_string p_left(const p_string& text, int32_t n);
// Last n bytes ("" for n <= 0 and also for n above the length).
p_string p_right(const p_string& text, int32_t n);
// n blanks ("" for n <= 0).
p_string p_spaces(int32_t n);
// Without leading and trailing bytes whose signed value is 32 or less (controls, blanks and
// every byte of 128 and above).
p_string p_trim(const p_string& text);
// inserted placed before the position-th byte of text (appended when position is past the end).
// position < 1: run-time error 204; when that returns, the text is appended at the end.
p_string p_insert(const p_string& inserted, const p_string& text, int32_t position);
// Case mapping of the C library locale, up to the first NUL byte.
p_string p_upper(const p_string& text);
p_string p_lower(const p_string& text);
// Every occurrence of search replaced (left to right, no overlaps); an empty search gives a
// copy. With "regex" on, search is a regular expression (see the engine seam below).
p_string p_replace_all(const p_string& text, const p_string& search, const p_string& replacement);
// 1-based position of the first occurrence of needle at or after byte start (start below 1
// counts as 1); 0 when there is none, for an empty needle and for start past the end.
int32_t p_find(const p_string& needle, const p_string& text, int32_t start);
// p_count_occurrences + 1.
int32_t p_field_count(const p_string& text, const p_string& separator);
// The n-th field of text split at separator; n < 0 counts from the end (-1 the last).
// n = 0: run-time error 205 and "".
p_string p_field(const p_string& text, int32_t n, const p_string& separator);

// ---------------------------------------------------------------------------------------------
// The "regex" setting (system variable): 0 plain texts, anything else regular expressions.
int32_t p_get_regex();
void p_set_regex(int32_t on);

// The match record of the last regular-expression replace-all or find. No match: position -1,
// length -1, text "". Emptied (position 0, length 0) by the strings start-up.
struct p_match_record {
  p_string text;
  int32_t position;
  int32_t length;
};
p_match_record& p_match();
// Text empty, position 0, length 0, and "regex" off: what the strings start-up does.
void p_strbuiltins_startup();

// ---------------------------------------------------------------------------------------------
// Regular-expression mode. Each function of the engine does the whole regex-mode work of its
// built-in: compiling, searching and setting the match record. When the expression fails
// (cannot be compiled, is empty, or runs out of its step or stack budget), find gives warning
// 284 with the pattern and 0; replace-all reports nothing, leaves the match record alone and
// gives the text back unchanged. find gets the start already brought to 1 or more and not past
// the end.
struct p_regex_engine {
  p_string (*replace_all)(const p_string& text, const p_string& pattern,
                          const p_string& replacement);
  int32_t (*find)(const p_string& pattern, const p_string& text, int32_t from);
};
// The runtime's engine (core/regexpr.h, regex_builtins.cpp); in force unless replaced.
extern const p_regex_engine p_regex_runtime_engine;
void p_set_regex_engine(const p_regex_engine* engine);  // null restores the runtime's engine
