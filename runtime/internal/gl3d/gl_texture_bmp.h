// gl_texture_bmp: 24-bit pixels made into an OpenGL texture with a full mipmap chain: from a
// BMP file ("loadtexturebmp") or from a Windows bitmap handle ("gettexturebmp").
#pragma once
#include <windows.h>

#include <cstdint>

// Filter modes: 1 nearest; 2 linear; 3 linear with nearest mipmap; any other: the texture name
// is made and bound but gets no image and no filters.
// Errors: 300 when the file does not open, 406 for an empty file or one that is not a 24-bit
// BMP whose header and pixel rows lie inside the file (detail: the file name). Silenced, the
// result is 0. Otherwise the new texture name, left bound.
int32_t p_gl_load_texture_bmp(const char* file_name, int32_t mode);

// Reads the bitmap's pixels as 24-bit rows (bottom row first) through dc and makes the texture.
// Raises nothing; an invalid handle gives a texture from whatever the copy delivered.
int32_t p_gl_get_texture_bmp(HBITMAP bitmap, HDC dc, int32_t mode);

// Generates a texture name, binds it, sets the filters and builds the mipmaps for mode from
// BGR rows padded to 4 bytes, sets MODULATE. Returns the name (shared by both loaders).
int32_t p_gl_make_texture_bgr(const void* pixels, int32_t width, int32_t height, int32_t mode);
