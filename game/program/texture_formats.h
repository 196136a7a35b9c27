// texture_formats: the byte-level parts of the texture loaders: the header of a raw ".tex"
// texture checked against its file, the pixel size of a decoded picture, and rows reversed.
// Plain C++: no Windows or OpenGL header.
#pragma once
#include <cstdint>

// A raw texture file: int32 width, int32 height (little-endian), then width x height RGBA
// pixels, rows one after the other. True when the header of the fileSize bytes at file
// describes a picture that the file holds: width and height above 0 and 8 + 4 x width x height
// bytes within the file (bytes after the pixels are ignored).
constexpr int32_t rawTextureHeaderBytes = 8;
bool rawTextureHeader(const uint8_t* file, int64_t fileSize, int32_t* width, int32_t* height);

// Bytes per pixel of a decoded picture of size bytes: size / (width x height) truncated toward
// zero; 0 for a picture without pixels (width or height 0 or less).
int32_t bytesPerPixel(int32_t width, int32_t height, int32_t size);

// Copies the rows of rowBytes bytes of source (size bytes) to destination (size bytes) in
// reverse order: the last whole row first. When size is no multiple of rowBytes the first
// (size mod rowBytes) source bytes are not copied and as many bytes at the end of destination
// are left as they are. A row length of 0 or less copies nothing. Returns the rows copied.
int64_t reverseRows(const uint8_t* source, int64_t size, int64_t rowBytes, uint8_t* destination);
