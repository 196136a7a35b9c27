// stb_png: stb_image compiled for PNG from memory only (no stdio, no other formats), and the
// size checks made before it takes memory (core/png_claims.h, the runtime core's header-only
// check, shared with the runtime's own PNG decoder).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

#include "stb_png.h"

#include <climits>

#include "core/png_claims.h"

namespace zelmora_prospeed {

bool stb_png_decode(const unsigned char* bytes, size_t length, png_image* image) {
  *image = png_image{};
  if (bytes == nullptr || length == 0 || length > static_cast<size_t>(INT_MAX)) return false;
  const int n = static_cast<int>(length);
  if (!p_png_claims_fit(bytes, length)) return false;
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes, n, &width, &height, &channels)) return false;
  const int wanted = channels == 2 || channels == 4 ? 4 : 3;
  const long long size = static_cast<long long>(width) * height * wanted;
  if (width <= 0 || height <= 0 || size > 0x7FFFFFFF) return false;
  int in_file = 0, got_width = 0, got_height = 0;
  unsigned char* pixels = stbi_load_from_memory(bytes, n, &got_width, &got_height, &in_file, wanted);
  if (pixels == nullptr) return false;
  if (got_width != width || got_height != height) {  // the size checked above is the size decoded
    stbi_image_free(pixels);
    return false;
  }
  image->pixels = pixels;
  image->width = width;
  image->height = height;
  image->bytes_per_pixel = wanted;
  image->size = static_cast<int32_t>(size);
  return true;
}

void stb_png_free(unsigned char* pixels) { stbi_image_free(pixels); }

}  // namespace zelmora_prospeed
