// gl_bmp_format: reading the header of a 24-bit BMP file held in memory, with every field
// checked against the file's length before the pixels are used.
#pragma once
#include <cstddef>
#include <cstdint>

struct p_gl_bmp_layout {
  int32_t width = 0;
  int32_t height = 0;        // negative: rows stored top first (passed on as it is)
  size_t pixel_offset = 0;   // where the first stored row starts
  size_t row_bytes = 0;      // width * 3 rounded up to a multiple of 4
};

// Fills layout and returns true when bytes[0..size) is a BMP this layer takes: signature "BM",
// a Windows (header size 40) or OS/2 (any other header size) info header present in full,
// 24 bits per pixel, width above 0, height not 0, and all rows of pixel data inside the file.
bool p_gl_bmp_parse(const uint8_t* bytes, size_t size, p_gl_bmp_layout* layout);
