// png_decode_fuzz: the PNG decoding of the picture import on any bytes. A picture it accepts
// has the size it reports, and every pixel byte of it can be read.
#include <cstddef>
#include <cstdint>

#include "stb_png.h"
#include "support/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zelmora_prospeed::png_image image;
  if (!zelmora_prospeed::stb_png_decode(data, size, &image)) {
    FUZZ_REQUIRE(image.pixels == nullptr);
    return 0;
  }
  FUZZ_REQUIRE(image.pixels != nullptr && image.width > 0 && image.height > 0);
  FUZZ_REQUIRE(image.bytes_per_pixel == 3 || image.bytes_per_pixel == 4);
  FUZZ_REQUIRE(static_cast<int64_t>(image.width) * image.height * image.bytes_per_pixel == image.size);
  unsigned sum = 0;
  for (int32_t i = 0; i < image.size; ++i) sum += image.pixels[i];
  volatile unsigned keep = sum;
  (void)keep;
  zelmora_prospeed::stb_png_free(image.pixels);
  return 0;
}
