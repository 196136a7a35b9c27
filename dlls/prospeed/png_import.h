// png_import: a PNG file decoded to 8-bit RGBA or RGB pixels, top row first, in a buffer below
// 2 GB that the kit owns until the next import (or the unload).
#pragma once
#include <cstdint>

namespace zelmora_prospeed {

struct png_pixels {
  void* pixels = nullptr;  // null when the file could not be read or decoded
  int32_t width = 0;
  int32_t height = 0;
  int32_t size = 0;  // width * height * bytes per pixel (4 with alpha, else 3)
};

// Decodes the file. The buffer of the previous import is freed first: a caller reads the
// pixels before it imports the next picture.
png_pixels import_png(const char* path);

// DllMain's calls: make the lock at load; free the last buffer and the lock at unload.
void png_import_attach();
void png_import_detach();

}  // namespace zelmora_prospeed
