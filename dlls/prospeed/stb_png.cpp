// stb_png: stb_image compiled for PNG from memory only (no stdio, no other formats), behind
// three small functions.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

#include "stb_png.h"

namespace zelmora_prospeed {

bool stb_png_info(const unsigned char* data, int length, int* width, int* height, int* channels) {
  return stbi_info_from_memory(data, length, width, height, channels) != 0;
}

unsigned char* stb_png_decode(const unsigned char* data, int length, int channels, int* width, int* height) {
  int in_file = 0;
  return stbi_load_from_memory(data, length, width, height, &in_file, channels);
}

void stb_png_free(unsigned char* pixels) { stbi_image_free(pixels); }

}  // namespace zelmora_prospeed
