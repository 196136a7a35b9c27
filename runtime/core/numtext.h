// numtext: numbers to text and text to numbers: the settings decimals and numwidth, the
// decimal and fixed-point forms, p_val and the decimal parser, the number locale.
#pragma once
#include <cstdint>

#include "core/values.h"

// The settings (system variables "decimals" and "numwidth"): read at every conversion.
// decimals starts at 6, numwidth at 0. Negative values are stored as given and act as 0.
int32_t p_get_decimals();
void p_set_decimals(int32_t n);
int32_t p_get_numwidth();
void p_set_numwidth(int32_t n);

// The texts that p_string::assign_long / assign_double store, with explicit settings.
// Digits are computed exactly (ties to even, at most 19 significant digits); the text is the
// same on every build. A non-finite x gives "".
p_string p_format_long(int32_t v, int32_t numwidth);
p_string p_format_double(double x, int32_t decimals, int32_t numwidth);
// The same texts written into target (which keeps its block when it has room).
void p_text_of_long(int32_t v, int32_t numwidth, p_string& target);
void p_text_of_double(double x, int32_t decimals, int32_t numwidth, p_string& target);

// The program's conversion of text to a number: always type 2. Reads "$" hexadecimal,
// "&" octal, "%" binary (32-bit wrapping, optional "-" after the prefix) and decimal numbers
// with exponents; anything else gives 0. An empty text gives all forms 0 and ref 0.
p_variant p_val(const p_string& text);

// Decimal reader shared by p_val and the model reader: optional sign, up to 20 accumulated
// mantissa digits, exponent, step-wise scaling with rounding to double at each step. *end
// (when given) receives the position after the last character used (s itself when no digit
// was read). Overflow to infinity and underflow to zero set errno to ERANGE (34).
// The result does not depend on the thread's floating-point control word.
double p_parse_decimal(const char* s, const char** end = nullptr);

// The decimal point taken from the C library locale at start ('.' until then).
char p_decimal_point();

// Runtime start and stop of this module: locale "English", copy of its decimal point, and the
// string built-ins' start (match record emptied, "regex" off, p_strbuiltins_startup); both
// return 0.
int p_strings_startup();
int p_strings_shutdown();
