// values: p_string's operations and the builders of p_variant. A string that gets new bytes
// keeps its block when the block has room for them (small blocks come in fixed sizes, see
// address32.h), else it takes a block of exactly the size needed. Number formatting itself
// lives in numtext.cpp.
#include "core/values.h"

#include <cstring>

#include "core/address32.h"
#include "core/numtext.h"

namespace {

// A block of size bytes for a string.
char* new_block(size_t size) { return static_cast<char*>(p_low_alloc_or_abort(size)); }

// A fresh block of count + 2 bytes holding the bytes and a NUL.
char* block_of(const void* bytes, int32_t count) {
  char* block = new_block(static_cast<size_t>(count) + 2);
  if (count > 0) std::memcpy(block, bytes, static_cast<size_t>(count));
  block[count] = 0;
  block[count + 1] = 0;
  return block;
}

int32_t cstr_length(const char* text) { return text ? static_cast<int32_t>(std::strlen(text)) : 0; }

// The string's bytes become count bytes from bytes (which may lie inside its own block).
void replace_bytes(p_string& s, const void* bytes, int32_t count) {
  if (count < 1 || !bytes) count = 0;
  if (static_cast<size_t>(count) + 2 <= p_low_block_room(s.buffer)) {
    if (count > 0) std::memmove(s.buffer, bytes, static_cast<size_t>(count));
    s.buffer[count] = 0;
    s.buffer[count + 1] = 0;
    s.length = count;
    return;
  }
  s.adopt(block_of(bytes, count), count);
}

}  // namespace

// --- p_string ---------------------------------------------------------------------------------

p_string::p_string() : length(0), buffer(block_of(nullptr, 0)) {}

p_string::p_string(const char* text) : length(cstr_length(text)), buffer(block_of(text, length)) {}

p_string::p_string(const void* bytes, int32_t count)
    : length(count > 0 && bytes ? count : 0), buffer(block_of(bytes, length)) {}

p_string::p_string(const p_string& other) : length(other.length), buffer(block_of(other.buffer, other.length)) {}

p_string& p_string::operator=(const p_string& other) {
  assign(other);
  return *this;
}

p_string::~p_string() { p_low_free(buffer); }

void p_string::adopt(char* block, int32_t count) {
  p_low_free(buffer);
  buffer = block;
  length = count;
}

void p_string::init_range(const void* source, int32_t offset, int32_t count) {
  if (count < 1 || !source) {
    replace_bytes(*this, nullptr, 0);
    return;
  }
  replace_bytes(*this, static_cast<const char*>(source) + offset, count);
}

void p_string::assign(const p_string& other) {
  if (&other == this) return;
  replace_bytes(*this, other.buffer, other.length);
}

// The source may lie inside this string's own block: the bytes move before the old block goes.
void p_string::assign_cstr(const char* text) { replace_bytes(*this, text, cstr_length(text)); }

void p_string::assign_bytes(const void* bytes, int32_t count) { replace_bytes(*this, bytes, count); }

void p_string::assign_long(int32_t v) { p_text_of_long(v, p_get_numwidth(), *this); }

void p_string::assign_double(double x) { p_text_of_double(x, p_get_decimals(), p_get_numwidth(), *this); }

void p_string::append_bytes(const void* bytes, int32_t count) {
  if (!bytes || count < 1) return;
  // The added bytes may come from this string itself; in place they lie before the new end.
  if (static_cast<size_t>(length) + static_cast<size_t>(count) + 2 <= p_low_block_room(buffer)) {
    std::memmove(buffer + length, bytes, static_cast<size_t>(count));
    length += count;
    buffer[length] = 0;
    buffer[length + 1] = 0;
    return;
  }
  char* block = new_block(static_cast<size_t>(length) + static_cast<size_t>(count) + 2);
  std::memcpy(block, buffer, static_cast<size_t>(length));
  // The added bytes may come from this string itself: copy them before the old block goes.
  std::memcpy(block + length, bytes, static_cast<size_t>(count));
  block[length + count] = 0;
  block[length + count + 1] = 0;
  adopt(block, length + count);
}

void p_string::append(const p_string& other) { append_bytes(other.buffer, other.length); }

void p_string::append_cstr(const char* text) { append_bytes(text, cstr_length(text)); }

void p_string::append_char(char c) {
  if (static_cast<size_t>(length) + 2 <= p_low_block_room(buffer)) {
    buffer[length++] = c;
    buffer[length] = 0;
    return;
  }
  char* block = new_block(static_cast<size_t>(length) + 2);
  std::memcpy(block, buffer, static_cast<size_t>(length));
  block[length] = c;
  block[length + 1] = 0;
  adopt(block, length + 1);
}

// --- string operators -------------------------------------------------------------------------

p_string p_string_concat(const p_string& left, p_string right) {
  p_string result(left);
  result.append(right);
  return result;
}

p_string p_string_concat_cstr(const p_string& left, const char* right) {
  p_string result(left);
  result.append_cstr(right);
  return result;
}

int p_string_compare(const p_string& left, const p_string& right) {
  const int32_t common = left.length < right.length ? left.length : right.length;
  if (common > 0) {
    const int c = std::memcmp(left.buffer, right.buffer, static_cast<size_t>(common));
    if (c != 0) return c < 0 ? -1 : 1;
  }
  if (left.length == right.length) return 0;
  return left.length < right.length ? -1 : 1;
}

bool p_string_equal(const p_string& left, p_string right) { return p_string_compare(left, right) == 0; }

bool p_string_not_equal(const p_string& left, p_string right) { return p_string_compare(left, right) != 0; }

// --- p_variant --------------------------------------------------------------------------------

p_variant::p_variant() : type(p_type_none), int_value(0), float_value(0.0), text(), ref(0), reserved(0) {}

int32_t p_double_to_int(double x) {
  // The 64-bit range is [-2^63, 2^63); NaN fails both comparisons.
  if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) return 0;
  const int64_t whole = static_cast<int64_t>(x);  // truncates toward zero
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(whole)));
}

void p_variant_set_int(p_variant& target, int32_t v, const void* source) {
  target.type = p_type_int;
  target.int_value = v;
  target.float_value = static_cast<double>(v);
  target.text.assign_long(v);
  target.ref = reinterpret_cast<intptr_t>(source);
  target.reserved = 0;
}

void p_variant_set_float(p_variant& target, double x, const void* source) {
  target.type = p_type_float;
  target.int_value = p_double_to_int(x);
  target.float_value = x;
  target.text.assign_double(x);
  target.ref = reinterpret_cast<intptr_t>(source);
  target.reserved = 0;
}

void p_variant_set_text(p_variant& target, const p_string& s, const void* source) {
  target.type = p_type_string;
  target.int_value = 0;
  target.float_value = 0.0;
  target.text.assign(s);
  target.ref = reinterpret_cast<intptr_t>(source);
  target.reserved = 0;
}

p_variant p_variant_from_int(int32_t v, const void* source) {
  p_variant value;
  p_variant_set_int(value, v, source);
  return value;
}

p_variant p_variant_from_float(double x, const void* source) {
  p_variant value;
  p_variant_set_float(value, x, source);
  return value;
}

p_variant p_variant_from_text(const p_string& s, const void* source) {
  p_variant value;
  p_variant_set_text(value, s, source);
  return value;
}

p_variant p_variant_from_cstr(const char* s, const void* source) {
  p_variant value;
  value.type = p_type_string;
  value.text.assign_cstr(s);
  value.ref = reinterpret_cast<intptr_t>(source);
  return value;
}
