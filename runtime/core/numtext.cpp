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

// target := text, blank-filled on the left to width.
void set_padded(const std::string& text, int32_t width, p_string& target) {
  const int32_t n = static_cast<int32_t>(text.size());
  if (n >= width) {
    target.assign_bytes(text.data(), n);
    return;
  }
  std::string filled(static_cast<size_t>(width - n), ' ');
  filled += text;
  target.assign_bytes(filled.data(), width);
}

// The reference word of p_val's results: the integer minus 1, wrapping in 32 bits on every build.
intptr_t minus_one(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) - 1u); }

// Bytes that count as blanks when p_val trims: everything whose signed value is 32 or less.
bool trimmed_byte(char c) { return static_cast<signed char>(c) <= 32; }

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
  char digits[12];
  int n = 0;
  // The magnitude as unsigned, so that -2^31 needs no special case.
  uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  std::string text;
  if (v < 0) text.push_back('-');
  while (n > 0) text.push_back(digits[--n]);
  set_padded(text, non_negative(width), target);
}

void p_text_of_double(double x, int32_t decimals_wanted, int32_t width, p_string& target) {
  if (!std::isfinite(x)) {
    target.assign_bytes(nullptr, 0);
    return;
  }
  const int32_t places = non_negative(decimals_wanted);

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
  std::string text;
  // The sign as the value carries it: also a negative value that is zero to the places shown,
  // and a negative zero.
  if (std::signbit(x)) text.push_back('-');
  if (d.decpt > 0) {
    // The integer digits: the digit string, filled with zeros where it is shorter (never read
    // past its end).
    const size_t whole = static_cast<size_t>(d.decpt);
    if (d.digits.size() >= whole) {
      text.append(d.digits, 0, whole);
      if (d.digits.size() > whole) {
        text.push_back(point);
        text.append(d.digits, whole, std::string::npos);
      }
    } else {
      text.append(d.digits);
      text.append(whole - d.digits.size(), '0');
    }
  } else {
    text.push_back('0');
    if (fraction != 0) text.push_back(point);
    const int32_t zeros = -d.decpt < fraction ? -d.decpt : fraction;
    text.append(static_cast<size_t>(zeros), '0');
    text.append(d.digits);
  }
  set_padded(text, non_negative(width), target);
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
