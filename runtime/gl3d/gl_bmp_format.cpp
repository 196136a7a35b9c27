// gl_bmp_format: the BMP header reader. Nothing is read before the length says it is there,
// and the pixel rows that the texture builder will read are checked to lie inside the file.
#include "gl3d/gl_bmp_format.h"

namespace {
constexpr size_t kFileHeader = 14;
constexpr size_t kWindowsInfo = 40;
constexpr size_t kOs2Info = 12;

uint32_t u32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
}  // namespace

bool p_gl_bmp_parse(const uint8_t* bytes, size_t size, p_gl_bmp_layout* layout) {
  if (!bytes || size < kFileHeader + 4) return false;
  if (bytes[0] != 'B' || bytes[1] != 'M') return false;
  const size_t offset = u32(bytes + 10);
  const uint32_t info_size = u32(bytes + 14);
  int64_t width, height;
  unsigned bits;
  if (info_size == kWindowsInfo) {
    if (size < kFileHeader + kWindowsInfo) return false;
    width = static_cast<int32_t>(u32(bytes + 18));
    height = static_cast<int32_t>(u32(bytes + 22));
    bits = u16(bytes + 28);
  } else {
    if (size < kFileHeader + kOs2Info) return false;
    width = u16(bytes + 18);
    height = u16(bytes + 20);
    bits = u16(bytes + 24);
  }
  if (bits != 24 || width <= 0 || height == 0) return false;
  const uint64_t row_bytes = (static_cast<uint64_t>(width) * 3 + 3) & ~uint64_t(3);
  const uint64_t rows = height < 0 ? static_cast<uint64_t>(-height) : static_cast<uint64_t>(height);
  if (offset > size) return false;
  if (rows > (size - offset) / row_bytes) return false;  // row_bytes >= 4
  layout->width = static_cast<int32_t>(width);
  layout->height = static_cast<int32_t>(height);
  layout->pixel_offset = offset;
  layout->row_bytes = static_cast<size_t>(row_bytes);
  return true;
}
