// texture_formats: raw texture headers, pixel sizes and row reversal. Plain C++ (no Windows or
// OpenGL header).
#include "program/texture_formats.h"

#include <cstring>

namespace {

int32_t littleEndian32(const uint8_t* b) {
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

}  // namespace

bool rawTextureHeader(const uint8_t* file, int64_t fileSize, int32_t* width, int32_t* height) {
  if (file == nullptr || fileSize < rawTextureHeaderBytes) return false;
  const int32_t w = littleEndian32(file);
  const int32_t h = littleEndian32(file + 4);
  if (w <= 0 || h <= 0) return false;
  // Both below 2^31, so the pixel count fits 62 bits; compare it with the pixels that follow.
  const uint64_t pixels = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
  if (pixels > static_cast<uint64_t>(fileSize - rawTextureHeaderBytes) / 4) return false;
  *width = w;
  *height = h;
  return true;
}

int32_t bytesPerPixel(int32_t width, int32_t height, int32_t size) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<int32_t>(static_cast<double>(size) / (static_cast<double>(width) * height));
}

int64_t reverseRows(const uint8_t* source, int64_t size, int64_t rowBytes, uint8_t* destination) {
  if (rowBytes <= 0 || size <= 0) return 0;
  int64_t rows = 0;
  for (int64_t s = size - rowBytes, d = 0; s >= 0; s -= rowBytes, d += rowBytes, ++rows)
    std::memcpy(destination + d, source + s, static_cast<size_t>(rowBytes));
  return rows;
}
