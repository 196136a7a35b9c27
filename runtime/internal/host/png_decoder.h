// png_decoder: the runtime's PNG decoder (stb_image, PNG only, from memory): a file held in a
// byte buffer becomes 8-bit RGBA pixels, rows top to bottom. Internal to runtime/host.
#pragma once
#include <cstddef>
#include <cstdint>

struct p_png_image {
  unsigned char* rgba = nullptr;  // width * height * 4 bytes: R, G, B, A; null after an error
  int32_t width = 0;
  int32_t height = 0;
};

// Decodes bytes[0 .. count) into a new pixel buffer. An image that is not a PNG or does not
// decode gives rgba == null.
p_png_image p_png_decode(const unsigned char* bytes, size_t count);
// Frees the pixel buffer (null is allowed) and clears the record.
void p_png_free(p_png_image& image);
