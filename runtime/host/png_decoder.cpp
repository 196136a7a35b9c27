// png_decoder: stb_image compiled for PNG from memory only (no stdio, no other formats).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

#include <climits>

#include "core/png_claims.h"
#include "host/png_decoder.h"

p_png_image p_png_decode(const unsigned char* bytes, size_t count) {
  p_png_image image;
  if (!bytes || count == 0 || count > static_cast<size_t>(INT_MAX)) return image;
  // Nothing is decoded whose chunks or size the file could not hold (stb_image would take the
  // memory first).
  if (!p_png_claims_fit(bytes, count)) return image;
  int width = 0, height = 0, channels_in_file = 0;
  image.rgba = stbi_load_from_memory(bytes, static_cast<int>(count), &width, &height, &channels_in_file, 4);
  if (image.rgba) {
    image.width = width;
    image.height = height;
  }
  return image;
}

void p_png_free(p_png_image& image) {
  if (image.rgba) stbi_image_free(image.rgba);
  image = p_png_image{};
}
