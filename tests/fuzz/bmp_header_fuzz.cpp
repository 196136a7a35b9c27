// bmp_header_fuzz: the BMP header check on any bytes. When it takes a file, every byte of every
// pixel row the texture builder will read is touched, so a row outside the file shows at once.
#include <cstddef>
#include <cstdint>

#include "gl3d/gl_bmp_format.h"
#include "support/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  p_gl_bmp_layout layout;
  if (!p_gl_bmp_parse(data, size, &layout)) return 0;
  FUZZ_REQUIRE(layout.width > 0 && layout.height != 0);
  FUZZ_REQUIRE(layout.row_bytes % 4 == 0 && layout.row_bytes >= static_cast<size_t>(layout.width) * 3);
  FUZZ_REQUIRE(layout.row_bytes < static_cast<size_t>(layout.width) * 3 + 4);
  const uint64_t rows = layout.height < 0 ? -static_cast<int64_t>(layout.height) : layout.height;
  FUZZ_REQUIRE(layout.pixel_offset <= size);
  FUZZ_REQUIRE(rows * layout.row_bytes <= size - layout.pixel_offset);
  unsigned sum = 0;
  for (uint64_t r = 0; r < rows; ++r) {
    const uint8_t* row = data + layout.pixel_offset + r * layout.row_bytes;
    for (size_t i = 0; i < layout.row_bytes; ++i) sum += row[i];
  }
  volatile unsigned keep = sum;
  (void)keep;
  return 0;
}
