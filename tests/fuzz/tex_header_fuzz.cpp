// tex_header_fuzz: the raw ".tex" texture header on any bytes. A header it takes describes
// pixels inside the file, and reversing their rows reads and writes only them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "program/texture_formats.h"
#include "support/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int32_t width = 0, height = 0;
  if (!rawTextureHeader(data, static_cast<int64_t>(size), &width, &height)) return 0;
  FUZZ_REQUIRE(width > 0 && height > 0);
  const int64_t bytes = 4 * static_cast<int64_t>(width) * height;
  FUZZ_REQUIRE(rawTextureHeaderBytes + bytes <= static_cast<int64_t>(size));
  std::vector<uint8_t> flipped(static_cast<size_t>(bytes));
  const int64_t rows = reverseRows(data + rawTextureHeaderBytes, bytes, 4 * static_cast<int64_t>(width), flipped.data());
  FUZZ_REQUIRE(rows == height);
  FUZZ_REQUIRE(bytesPerPixel(width, height, static_cast<int32_t>(bytes)) == 4);
  // Uneven sizes and row lengths, as a decoded picture of another size would give them.
  const int64_t odd = bytes > 3 ? bytes - 3 : bytes;
  reverseRows(data + rawTextureHeaderBytes, odd, 3 * static_cast<int64_t>(width) + 1, flipped.data());
  return 0;
}
