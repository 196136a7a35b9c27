// stb_png: a PNG held in memory decoded with stb_image (compiled in stb_png.cpp alone, PNG only)
// into 8-bit pixels. Pure code (no Windows header), so the fuzzers build it natively.
#pragma once
#include <cstddef>
#include <cstdint>

namespace zelmora_prospeed {

struct png_image {
  unsigned char* pixels = nullptr;  // top row first; free with stb_png_free
  int32_t width = 0;
  int32_t height = 0;
  int32_t bytes_per_pixel = 0;  // 4 when the picture has alpha (or a transparent palette entry), else 3
  int32_t size = 0;             // width * height * bytes_per_pixel
};

// Decodes bytes[0..length). False (and no pixels) for anything that is not a PNG stb_image
// decodes, for pictures whose pixels would take 2 GB or more, and, before any memory is taken
// for them, for chunks that run past the end of the file and for headers that claim more pixels
// than the file's compressed bytes can hold.
bool stb_png_decode(const unsigned char* bytes, size_t length, png_image* image);
void stb_png_free(unsigned char* pixels);

}  // namespace zelmora_prospeed
