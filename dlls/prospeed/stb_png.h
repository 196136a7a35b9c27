// stb_png: the three calls of stb_image that the picture import uses, kept apart so that only
// stb_png.cpp compiles the decoder (PNG only, from memory).
#pragma once

namespace zelmora_prospeed {

// Size and channel count in the file (1 grey, 2 grey+alpha, 3 RGB, 4 RGBA); false if no PNG.
bool stb_png_info(const unsigned char* data, int length, int* width, int* height, int* channels);
// Pixels with `channels` bytes each, top row first; null on failure. Free with stb_png_free.
unsigned char* stb_png_decode(const unsigned char* data, int length, int channels, int* width, int* height);
void stb_png_free(unsigned char* pixels);

}  // namespace zelmora_prospeed
