// stb_png: stb_image compiled for PNG from memory only (no stdio, no other formats), and the
// size checks made before it allocates the pixels.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

#include "stb_png.h"

#include <climits>
#include <cstring>

namespace zelmora_prospeed {

namespace {
// Deflate packs at most 1032 bytes into one (a 258-byte match coded in two bits), and a pixel
// takes at least one bit: a file that claims more pixels than that could not hold them.
constexpr unsigned long long kMaxPixelsPerFileByte = 8ull * 1032;

uint32_t big_endian32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// stb_image takes memory for a chunk's declared length before it reads the chunk: every chunk
// up to "IEND" must lie inside the file (its CRC may be missing, as stb_image allows).
bool chunks_inside(const unsigned char* bytes, size_t length) {
  size_t at = 8;  // after the signature
  while (at + 8 <= length) {
    const uint32_t declared = big_endian32(bytes + at);
    if (declared > length - (at + 8)) return false;
    if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) break;
    at += 12 + static_cast<size_t>(declared);
  }
  return true;
}
}  // namespace

bool stb_png_decode(const unsigned char* bytes, size_t length, png_image* image) {
  *image = png_image{};
  if (bytes == nullptr || length == 0 || length > static_cast<size_t>(INT_MAX)) return false;
  const int n = static_cast<int>(length);
  if (!chunks_inside(bytes, length)) return false;
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes, n, &width, &height, &channels)) return false;
  const int wanted = channels == 2 || channels == 4 ? 4 : 3;
  const long long size = static_cast<long long>(width) * height * wanted;
  if (width <= 0 || height <= 0 || size > 0x7FFFFFFF) return false;
  // stb_image takes memory for every pixel the header claims before it inflates the data:
  // refuse a header that the file's bytes could never fill.
  if (static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) >
      kMaxPixelsPerFileByte * length)
    return false;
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
