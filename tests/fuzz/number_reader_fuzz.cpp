// number_reader_fuzz: p_val and p_parse_decimal on any text. p_val always gives a floating
// value whose integer form follows from its floating form; the decimal reader stops inside the
// text; and a finite number written with up to 17 decimals reads back within half a unit of
// the last decimal written.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/numtext.h"
#include "core/values.h"
#include "support/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x10000) return 0;
  const p_string text(data, static_cast<int32_t>(size));
  const p_variant v = p_val(text);
  FUZZ_REQUIRE(v.type == p_type_float);
  FUZZ_REQUIRE(v.int_value == p_double_to_int(v.float_value));

  const std::string line(reinterpret_cast<const char*>(data), size);
  const char* end = nullptr;
  const double x = p_parse_decimal(line.c_str(), &end);
  FUZZ_REQUIRE(end >= line.c_str() && end <= line.c_str() + std::strlen(line.c_str()));
  FUZZ_REQUIRE(!std::isnan(x));

  if (std::isfinite(x) && std::fabs(x) < 1e15) {
    const int32_t decimals = static_cast<int32_t>(size % 18);
    const p_string written = p_format_double(x, decimals, 0);
    const double back = p_parse_decimal(written.c_str(), nullptr);
    const double tolerance = 0.5 * std::pow(10.0, -decimals) + std::fabs(x) * 1e-15 + 1e-300;
    FUZZ_REQUIRE(std::fabs(back - x) <= tolerance);
  }
  return 0;
}
