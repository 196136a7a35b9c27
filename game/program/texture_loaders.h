// texture_loaders: picture files of "data\textures\" made into OpenGL textures, each load
// advancing the loading screen by 1.5 with the file's name as caption.
#pragma once

#include "runtime.h"

// loadTexture(name): a BMP file (name ending in "bmp") through "LoadTextureBMP", any other
// picture through a picture handle and "GetTextureBMP"; 24-bit colour (no alpha), linear
// filtering. Result: the texture name, 0 for none.
p_variant* loadTexture(p_variant* result, int count, ...);
// loadRawTexture(name): a raw ".tex" file (int32 width, int32 height, RGBA rows) with trilinear
// mipmaps and repeat. Result: the texture name; 0 when the file is missing or its header does
// not describe the pixels it holds (then no OpenGL call is made).
p_variant* loadRawTexture(p_variant* result, int count, ...);
// loadPngTexture(name): a PNG decoded by ImportPng (bound as "importpng"), its rows reversed, as
// an RGBA or RGB texture with trilinear mipmaps and mirrored repeat. Result: the texture name;
// 0 when the file is missing, cannot be decoded or has no pixels.
p_variant* loadPngTexture(p_variant* result, int count, ...);
// flipRows(source, size, width, bytesPerPixel): a new zero-filled buffer of size bytes (a storage
// area the caller releases) holding the source's rows in reverse order. Result: its address, 0
// when size is 0 or less.
p_variant* flipRows(p_variant* result, int count, ...);
