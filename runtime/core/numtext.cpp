// numtext: the settings decimals and numwidth, the decimal form of integers, the fixed-point
// form of doubles, p_val, and the module's start and stop (locale and decimal point).
#include "core/numtext.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/float_digits.h"
#include "core/strbuiltins.h"

namespace {

int32_t decimals = 6;
int32_t numwidth = 0;
char* decimal_point_copy = nullptr;  // 8 bytes, the locale's point, from the start on

// The fixed-point text never holds more than this many digits in all.
constexpr int32_t kMaxDigits = 40;

// A negative setting would be a width above every length (and a buffer size that wraps):
// it counts as 0.
int32_t non_negative(int32_t n) { return n < 0 ? 0 : n; }

// target := the n bytes of text, blank-filled on the left to width. Short results are put
// together on the stack, so a value's text costs no allocation beyond its own block.
void set_padded(const char* text, int32_t n, int32_t width, p_string& target) {
  if (n >= width) {
    target.assign_bytes(text, n);
    return;
  }
  const size_t blanks = static_cast<size_t>(width - n);
  char local[64];
  if (static_cast<size_t>(width) <= sizeof local) {
    std::memset(local, ' ', blanks);
    std::memcpy(local + blanks, text, static_cast<size_t>(n));
    target.assign_bytes(local, width);
    return;
  }
  std::string filled(blanks, ' ');
  filled.append(text, static_cast<size_t>(n));
  target.assign_bytes(filled.data(), width);
}

// A text put together byte by byte: on the stack while it is short, in a std::string past that.
class short_text {
 public:
  void push_back(char c) { append(&c, 1); }
  void append(const char* bytes, size_t n) {
    if (!spilled_ && used_ + n <= sizeof local_) {
      std::memcpy(local_ + used_, bytes, n);
      used_ += n;
      return;
    }
    spill();
    long_.append(bytes, n);
  }
  void append(size_t n, char c) {
    if (!spilled_ && used_ + n <= sizeof local_) {
      std::memset(local_ + used_, c, n);
      used_ += n;
      return;
    }
    spill();
    long_.append(n, c);
  }
  const char* data() const { return spilled_ ? long_.data() : local_; }
  int32_t size() const { return static_cast<int32_t>(spilled_ ? long_.size() : used_); }

 private:
  void spill() {
    if (spilled_) return;
    long_.assign(local_, used_);
    spilled_ = true;
  }
  char local_[64];
  size_t used_ = 0;
  bool spilled_ = false;
  std::string long_;
};

// The reference word of p_val's results: the integer minus 1, wrapping in 32 bits on every build.
intptr_t minus_one(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) - 1u); }

// Bytes that count as blanks when p_val trims: everything whose signed value is 32 or less.
bool trimmed_byte(char c) { return static_cast<signed char>(c) <= 32; }

// The common case (|x| below 10^15, at most 19 places), written straight from the rounded
// integer: the same text as the general path below, without building a digit string first.
// There the 40-digit limit cannot bind (at most 15 + 19 digits).
bool small_fixed_text(double x, int32_t fraction, int32_t width, p_string& target) {
  uint64_t q;
  int32_t places;
  if (!p_small_fixed_scaled(x, fraction, &q, &places)) return false;
  char digits[20];  // the digits of q, written from the end
  char* const end = digits + sizeof digits;
  char* first = end;
  for (uint64_t v = q; v; v /= 10) *--first = static_cast<char>('0' + v % 10);
  const int32_t length = static_cast<int32_t>(end - first);
  const int32_t padding = q == 0 ? 0 : fraction - places;  // zeros after q's digits
  const int32_t decpt = q == 0 ? -fraction : length - places;

  char text[48];  // sign, at most 15 + 19 digits, the point
  char* out = text;
  if (std::signbit(x)) *out++ = '-';
  const char point = p_decimal_point();
  // Digit i of the digit string: q's digits, then the padding zeros.
  auto digit = [&](int32_t i) { return i < length ? first[i] : '0'; };
  const int32_t count = length + padding;
  if (decpt > 0) {
    for (int32_t i = 0; i < decpt; ++i) *out++ = digit(i);
    if (count > decpt) {
      *out++ = point;
      for (int32_t i = decpt; i < count; ++i) *out++ = digit(i);
    }
  } else {
    *out++ = '0';
    if (fraction != 0) *out++ = point;
    const int32_t zeros = -decpt < fraction ? -decpt : fraction;
    for (int32_t i = 0; i < zeros; ++i) *out++ = '0';
    for (int32_t i = 0; i < count; ++i) *out++ = digit(i);
  }
  set_padded(text, static_cast<int32_t>(out - text), non_negative(width), target);
  return true;
}

}  // namespace

// --- settings -------------------------------------------------------------------------------

int32_t p_get_decimals() { return decimals; }
void p_set_decimals(int32_t n) { decimals = n; }
int32_t p_get_numwidth() { return numwidth; }
void p_set_numwidth(int32_t n) { numwidth = n; }

char p_decimal_point() { return decimal_point_copy ? decimal_point_copy[0] : '.'; }

// --- number to text -------------------------------------------------------------------------

p_string p_format_long(int32_t v, int32_t width) {
  p_string text;
  p_text_of_long(v, width, text);
  return text;
}

p_string p_format_double(double x, int32_t decimals_wanted, int32_t width) {
  p_string text;
  p_text_of_double(x, decimals_wanted, width, text);
  return text;
}

void p_text_of_long(int32_t v, int32_t width, p_string& target) {
  char text[12];  // a sign and at most 10 digits, written from the end
  char* const end = text + sizeof text;
  char* first = end;
  // The magnitude as unsigned, so that -2^31 needs no special case.
  uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (v < 0) *--first = '-';
  set_padded(first, static_cast<int32_t>(end - first), non_negative(width), target);
}

void p_text_of_double(double x, int32_t decimals_wanted, int32_t width, p_string& target) {
  if (!std::isfinite(x)) {
    target.assign_bytes(nullptr, 0);
    return;
  }
  const int32_t places = non_negative(decimals_wanted);
  if (small_fixed_text(x, places, width, target)) return;

  // Fraction digits: as asked, but at most 40 digits in all. Magnitudes of 10^40 and above
  // therefore show their integer digits only (19 significant ones, then zeros).
  int32_t fraction = places;
  p_fixed_digits d;
  if (!p_small_fixed_digits(x, fraction, &d)) {
    if (x != 0.0) {
      const int32_t exponent = p_decimal_exponent(x);
      if (kMaxDigits - exponent < fraction) fraction = kMaxDigits - exponent < 0 ? 0 : kMaxDigits - exponent;
    } else if (fraction > kMaxDigits) {
      fraction = kMaxDigits;
    }
    d = p_exact_fixed_digits(x, fraction);
  }
  // Rounding up may add a digit in front (9.99 -> 10.0): the 40-digit limit still holds.
  if (d.decpt > 0 && d.decpt + fraction > kMaxDigits) {
    const int32_t drop = d.decpt + fraction - kMaxDigits;
    const int32_t keep = drop > fraction ? fraction : drop;
    d.digits.resize(d.digits.size() - static_cast<size_t>(keep));
    fraction -= keep;
  }

  const char point = p_decimal_point();
  short_text text;
  // The sign as the value carries it: also a negative value that is zero to the places shown,
  // and a negative zero.
  if (std::signbit(x)) text.push_back('-');
  const char* digits = d.digits.data();
  const size_t count = d.digits.size();
  if (d.decpt > 0) {
    // The integer digits: the digit string, filled with zeros where it is shorter (never read
    // past its end).
    const size_t whole = static_cast<size_t>(d.decpt);
    if (count >= whole) {
      text.append(digits, whole);
      if (count > whole) {
        text.push_back(point);
        text.append(digits + whole, count - whole);
      }
    } else {
      text.append(digits, count);
      text.append(whole - count, '0');
    }
  } else {
    text.push_back('0');
    if (fraction != 0) text.push_back(point);
    const int32_t zeros = -d.decpt < fraction ? -d.decpt : fraction;
    text.append(static_cast<size_t>(zeros), '0');
    text.append(digits, count);
  }
  set_padded(text.data(), text.size(), non_negative(width), target);
}

// --- text to number -------------------------------------------------------------------------

p_variant p_val(const p_string& source) {
  p_variant result;
  result.type = p_type_float;
  if (source.length == 0) return result;

  int32_t first = 0, last = source.length;
  while (first < last && trimmed_byte(source.buffer[first])) ++first;
  while (last > first && trimmed_byte(source.buffer[last - 1])) --last;
  const p_string trimmed(source.buffer + first, last - first);

  const char prefix = trimmed.length > 0 ? trimmed.buffer[0] : 0;
  const uint32_t base = prefix == '$' ? 16 : prefix == '&' ? 8 : prefix == '%' ? 2 : 0;
  if (base) {
    int32_t i = 1;
    bool negative = false;
    if (i < trimmed.length && trimmed.buffer[i] == '-') {
      negative = true;
      ++i;
    }
    uint32_t b = 0;  // wraps like the 32-bit cell it is
    for (; i < trimmed.length; ++i) {
      char c = trimmed.buffer[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      uint32_t digit;
      if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
      else if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
      else break;
      if (digit >= base) break;
      b = b * base + digit;
    }
    if (negative) b = 0u - b;
    const int32_t value = static_cast<int32_t>(b);
    result.int_value = value;
    result.float_value = static_cast<double>(value);
    result.text.assign_long(value);
    result.ref = minus_one(value);
    return result;
  }

  const double x = p_parse_decimal(trimmed.c_str(), nullptr);
  result.int_value = p_double_to_int(x);
  result.float_value = x;
  result.text.assign(trimmed);
  result.ref = minus_one(result.int_value);
  return result;
}

// --- start and stop -------------------------------------------------------------------------

int p_strings_startup() {
  std::setlocale(LC_ALL, "English");
  if (!decimal_point_copy) decimal_point_copy = static_cast<char*>(std::calloc(8, 1));
  if (decimal_point_copy) {
    const std::lconv* conv = std::localeconv();
    const char* point = conv && conv->decimal_point && conv->decimal_point[0] ? conv->decimal_point : ".";
    std::strncpy(decimal_point_copy, point, 7);
    decimal_point_copy[7] = 0;
  }
  p_strbuiltins_startup();
  return 0;
}

int p_strings_shutdown() {
  std::free(decimal_point_copy);
  decimal_point_copy = nullptr;
  return 0;
}
