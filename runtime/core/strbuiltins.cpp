// strbuiltins: search, count, cut, trim, insert, case and replace over p_string bytes, the
// "regex" setting, the match record and the seam to the regular-expression engine.
#include "core/strbuiltins.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/address32.h"
#include "core/errors.h"
#include "core/numtext.h"

namespace {

// The "regex" setting read by p_find and p_replace_all. Any nonzero value sends both calls to the
// engine instead of the byte search.
int32_t regex_on = 0;
// The engine those two calls use. p_set_regex_engine replaces it, and null brings back the
// runtime's own.
const p_regex_engine* regex_engine = &p_regex_runtime_engine;

// Results longer than this cannot be a p_string (length + NUL + spare must fit 32 bits).
constexpr int64_t kMaxTextLength = 0x7FFFFFFF - 4;

}  // namespace

// --- settings and match record ---------------------------------------------------------------

int32_t p_get_regex() { return regex_on; }
void p_set_regex(int32_t on) { regex_on = on; }

// A single record for the whole program, built on first use. The engine functions fill it and
// p_strbuiltins_startup empties it.
p_match_record& p_match() {
  static p_match_record record{p_string(), 0, 0};
  return record;
}

// Only the record and the setting are reset. The engine in force stays as it is.
void p_strbuiltins_startup() {
  p_match_record& m = p_match();
  m.text.assign_cstr("");
  m.position = 0;
  m.length = 0;
  regex_on = 0;
}

void p_set_regex_engine(const p_regex_engine* engine) {
  regex_engine = engine ? engine : &p_regex_runtime_engine;
}

// --- searching -------------------------------------------------------------------------------

const char* p_find_bytes(const char* start, const char* needle, int32_t w, int32_t n) {
  if (n < 1 || w < n || !start || !needle) return nullptr;
  // Example: with w = 10 and n = 3, last is start + 7. Offsets 0 to 7 are tried, so the compare
  // never reads past start + w.
  const char* last = start + (w - n);  // the last place where the needle still fits
  const unsigned char first = static_cast<unsigned char>(needle[0]);
  for (const char* p = start; p <= last;) {
    // memchr jumps to the next byte equal to the needle's first byte, no further than last. memcmp
    // then checks the whole needle there.
    const void* hit = std::memchr(p, first, static_cast<size_t>(last - p) + 1);
    if (!hit) return nullptr;
    p = static_cast<const char*>(hit);
    if (std::memcmp(p, needle, static_cast<size_t>(n)) == 0) return p;
    ++p;
  }
  return nullptr;
}

int32_t p_count_occurrences(const p_string& text, const p_string& needle) {
  if (needle.length < 1) return 0;
  int32_t count = 0;
  const char* p = text.buffer;
  const char* end = text.buffer + text.length;
  while (const char* hit = p_find_bytes(p, needle.buffer, static_cast<int32_t>(end - p), needle.length)) {
    ++count;
    // The search resumes after the whole hit, not one byte on, so occurrences never overlap: "aa"
    // in "aaaa" counts 2, not 3.
    p = hit + needle.length;
  }
  return count;
}

int32_t p_find(const p_string& needle, const p_string& text, int32_t start) {
  if (needle.length == 0 || start > text.length) return 0;
  const int32_t b = start < 1 ? 1 : start;
  // The engine gets b, which is already raised to at least 1.
  if (regex_on != 0) return regex_engine->find(needle, text, b);
  const char* from = text.buffer + (b - 1);
  // The plain search covers byte b - 1 through the end of the text. The pointer it returns is
  // turned back into a 1-based position.
  const char* hit = p_find_bytes(from, needle.buffer, text.length - (b - 1), needle.length);
  return hit ? static_cast<int32_t>(hit - text.buffer) + 1 : 0;
}

// --- cutting ---------------------------------------------------------------------------------

p_string p_left(const p_string& text, int32_t n) {
  if (n <= 0) return p_string();
  return p_string(text.buffer, n < text.length ? n : text.length);
}

p_string p_right(const p_string& text, int32_t n) {
  if (n <= 0 || n > text.length) return p_string();
  return p_string(text.buffer + (text.length - n), n);
}

p_string p_spaces(int32_t n) {
  if (n <= 0) return p_string();
  // The block has two NUL bytes after the blanks, as p_replace_all also writes. adopt hands the
  // block to the result.
  char* block = static_cast<char*>(p_low_alloc_or_abort(static_cast<size_t>(n) + 2));
  std::memset(block, ' ', static_cast<size_t>(n));
  block[n] = 0;
  block[n + 1] = 0;
  p_string result;
  result.adopt(block, n);
  return result;
}

p_string p_trim(const p_string& text) {
  int32_t first = 0;
  int32_t end = text.length;
  while (first < end && static_cast<signed char>(text.buffer[first]) <= 32) ++first;
  while (end > first && static_cast<signed char>(text.buffer[end - 1]) <= 32) --end;
  return p_string(text.buffer + first, end - first);
}

p_string p_insert(const p_string& inserted, const p_string& text, int32_t position) {
  // The subtraction is unsigned, so positions past the end are caught by the clamp below and give
  // an append.
  uint32_t k = static_cast<uint32_t>(position) - 1u;
  if (position < 1) {
    p_error(204, nullptr);
    k = static_cast<uint32_t>(text.length);
  }
  if (k >= static_cast<uint32_t>(text.length)) k = static_cast<uint32_t>(text.length);
  p_string result(text.buffer, static_cast<int32_t>(k));
  result.append(inserted);
  result.append_bytes(text.buffer + k, text.length - static_cast<int32_t>(k));
  return result;
}

namespace {

template <int (*Map)(int)>
p_string map_case(const p_string& text) {
  p_string result(text);
  // The loop stops at the first NUL byte, so bytes after an embedded NUL keep their case. The copy
  // above leaves the argument unchanged.
  for (int32_t i = 0; i < result.length && result.buffer[i] != 0; ++i)
    result.buffer[i] = static_cast<char>(Map(static_cast<unsigned char>(result.buffer[i])));
  return result;
}

int to_upper(int c) { return std::toupper(c); }
int to_lower(int c) { return std::tolower(c); }

}  // namespace

p_string p_upper(const p_string& text) { return map_case<to_upper>(text); }
p_string p_lower(const p_string& text) { return map_case<to_lower>(text); }

// --- fields ----------------------------------------------------------------------------------

int32_t p_field_count(const p_string& text, const p_string& separator) {
  return p_count_occurrences(text, separator) + 1;
}

p_string p_field(const p_string& text, int32_t n, const p_string& separator) {
  if (n == 0) {
    p_error(205, nullptr);
    return p_string();
  }
  const int32_t c = p_count_occurrences(text, separator);
  // With no separator present, the whole text is both field 1 and field -1. Every other n gives
  // "".
  if (c == 0) return (n == 1 || n == -1) ? p_string(text) : p_string();
  // Negative n counts from the end. With c = 2 separators (three fields), -1 becomes 3 and -3
  // becomes 1.
  if (n < 0) n = n + c + 2;
  if (n < 1 || n > c + 1) return p_string();
  // Walk to the start of field n, then to its end.
  const char* p = text.buffer;
  const char* end = text.buffer + text.length;
  for (int32_t i = 1; i < n; ++i) {
    const char* hit = p_find_bytes(p, separator.buffer, static_cast<int32_t>(end - p), separator.length);
    // hit is never null here, because n - 1 <= c separators lie before field n.
    p = hit + separator.length;  // there are c separators and n <= c + 1
  }
  const char* stop = p_find_bytes(p, separator.buffer, static_cast<int32_t>(end - p), separator.length);
  if (!stop) stop = end;
  return p_string(p, static_cast<int32_t>(stop - p));
}

// --- replace-all -----------------------------------------------------------------------------

p_string p_replace_all(const p_string& text, const p_string& search, const p_string& replacement) {
  if (regex_on != 0) return regex_engine->replace_all(text, search, replacement);
  if (search.length == 0) return p_string(text);

  // One allocation: an upper estimate, made exact when it passes 64 KiB. Computed in 64 bits:
  // a long text and a long replacement overflow 32 bits long before the real result does.
  const int64_t text_len = text.length;
  const int64_t s = search.length;
  const int64_t r = replacement.length;
  int64_t size = text_len;
  // This is an upper bound: at most text_len / s occurrences, each growing by r - s bytes.
  // Example: 10 bytes, s = 2, r = 5 gives 10 + 5 * 3 = 25. When r <= s, the text length itself
  // bounds the result.
  if (s < r) size = text_len + (text_len / s) * (r - s);
  if (size > 65536) {
    const int64_t d = p_count_occurrences(text, search);
    // The estimate is made from the real count d: the exact length plus one spare r. Example:
    // 100000 bytes, d = 10, s = 2, r = 5 gives 100035, against 100030 needed.
    size = text_len + (d + 1) * r - d * s;
  }
  if (size > kMaxTextLength) std::abort();  // cannot be a string: out of memory
  // The four bytes beyond size leave room for the two NULs written after the copy.
  char* block = static_cast<char*>(p_low_alloc_or_abort(static_cast<size_t>(size) + 4));

  char* out = block;
  const char* p = text.buffer;
  const char* end = text.buffer + text.length;
  while (const char* hit = p_find_bytes(p, search.buffer, static_cast<int32_t>(end - p), search.length)) {
    std::memcpy(out, p, static_cast<size_t>(hit - p));
    out += hit - p;
    std::memcpy(out, replacement.buffer, static_cast<size_t>(replacement.length));
    out += replacement.length;
    p = hit + search.length;
  }
  // The tail after the last hit is copied, then two NULs end the text. The result's length counts
  // neither NUL.
  std::memcpy(out, p, static_cast<size_t>(end - p));
  out += end - p;
  out[0] = 0;
  out[1] = 0;
  p_string result;
  result.adopt(block, static_cast<int32_t>(out - block));
  return result;
}
