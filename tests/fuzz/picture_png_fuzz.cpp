// picture_png_fuzz: the runtime's PNG decoder (pictures made by Create) on any bytes. A picture
// it decodes has RGBA pixels for its whole size, and every pixel byte can be read.
#include <cstddef>
#include <cstdint>

#include "host/png_decoder.h"
#include "support/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  p_png_image image = p_png_decode(data, size);
  if (!image.rgba) {
    FUZZ_REQUIRE(image.width == 0 && image.height == 0);
    return 0;
  }
  FUZZ_REQUIRE(image.width > 0 && image.height > 0);
  const int64_t bytes = 4 * static_cast<int64_t>(image.width) * image.height;
  unsigned sum = 0;
  for (int64_t i = 0; i < bytes; ++i) sum += image.rgba[i];
  volatile unsigned keep = sum;
  (void)keep;
  p_png_free(image);
  FUZZ_REQUIRE(image.rgba == nullptr);
  return 0;
}
