// texture_loaders: BMP, JPEG and PNG pictures through the runtime, raw ".tex" files, and PNG
// through ProSpeed's decoder, each into an OpenGL texture.
#include "program/texture_loaders.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "program/game_state.h"
#include "program/procedure.h"
#include "program/texture_formats.h"
#include "scene/loading_screen.h"

namespace {

// Cells whose addresses OpenGL and ImportPng write into: static data of the game, which lies
// below 2 GB (the executable is linked low), so their addresses fit the 32-bit arguments.
int32_t newTexture = 0;
int32_t unpackAlignment = 4;
int32_t pngWidth = 0, pngHeight = 0, pngSize = 0;

// The beginning every loader shares: the loading screen advanced, the path in the texture folder.
p_string beginLoad(const p_string& name) {
  loadingProgress += 1.5;
  gameCall(drawLoading, loadingProgress, name);
  return p_string_concat(p_string("data\\textures\\"), name);
}

// A new texture name, bound, modulating, with linear magnification and trilinear mipmaps.
int32_t newMipmappedTexture() {
  newTexture = 0;
  glCall(glCallCache.glGenTextures, 1, p_addr32(&newTexture));
  glCall(glCallCache.glBindTexture, GL_TEXTURE_2D, newTexture);
  glCall(glCallCache.glTexEnvi, GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glCall(glCallCache.glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glCall(glCallCache.glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  return newTexture;
}

// A block of size zero-filled bytes that the runtime knows as a storage area of that size.
uint8_t* newArea(int32_t size) {
  uint8_t* block = static_cast<uint8_t*>(p_low_calloc(static_cast<size_t>(size)));
  if (block == nullptr) {
    p_error(240, nullptr);  // no memory
    return nullptr;
  }
  p_sizemap_set(p_addr32(block), size);
  return block;
}

void releaseArea(uint8_t* block) {
  if (block == nullptr) return;
  p_sizemap_set(p_addr32(block), 0);
  p_low_free(block);
}

// The rows of size bytes at source reversed into a new area (null when size is 0 or less).
uint8_t* flippedRows(const uint8_t* source, int32_t size, int32_t width, int32_t bytesPerPixel) {
  if (size <= 0) return nullptr;
  uint8_t* destination = newArea(size);
  if (destination != nullptr)
    reverseRows(source, size, static_cast<int64_t>(width) * bytesPerPixel, destination);
  return destination;
}

// gluBuild2DMipmaps from rows without padding (RGB rows need not be a multiple of 4 bytes).
void buildMipmaps(int32_t format, int32_t width, int32_t height, const void* pixels) {
  glCall(glCallCache.glGetIntegerv, GL_UNPACK_ALIGNMENT, p_addr32(&unpackAlignment));
  glCall(glCallCache.glPixelStorei, GL_UNPACK_ALIGNMENT, 1);
  glCall(glCallCache.gluBuild2DMipmaps, GL_TEXTURE_2D, format, width, height, format, GL_UNSIGNED_BYTE,
         p_addr32(pixels));
  glCall(glCallCache.glPixelStorei, GL_UNPACK_ALIGNMENT, unpackAlignment);
}

}  // namespace

p_variant* loadTexture(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const p_string path = beginLoad(p_param_string(1));
  if (p_string_equal(p_right(path, 3), p_string("bmp")))
    return procedureResult(result, gl("LoadTextureBMP", path, 2).int_value);
  // Other kinds (PNG, JPEG) through a picture handle; whatever alpha they have is lost.
  const int32_t picture = p_create("hPic", value(-1), value(path));
  if (picture == 0) return procedureResult(result, 0);
  const int32_t texture = gl("GetTextureBMP", picture, 2).int_value;
  p_delete_handle(picture);
  return procedureResult(result, texture);
}

p_variant* loadRawTexture(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const p_string path = beginLoad(p_param_string(1));
  if (p_file_exists(path) == 0) return procedureResult(result, 0);
  const int32_t size = p_file_size(path);
  if (size < rawTextureHeaderBytes) return procedureResult(result, 0);
  // The whole file into one area: the header at its start, the pixels from offset 8.
  uint8_t* file = newArea(size);
  if (file == nullptr) return procedureResult(result, 0);
  const int32_t read = p_read_named_file(path, file, 0, size);
  int32_t width = 0, height = 0;
  int32_t texture = 0;
  if (rawTextureHeader(file, read, &width, &height)) {
    texture = newMipmappedTexture();
    glCall(glCallCache.gluBuild2DMipmaps, GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
           p_addr32(file + rawTextureHeaderBytes));
  }
  releaseArea(file);
  return procedureResult(result, texture);
}

p_variant* loadPngTexture(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const p_string path = beginLoad(p_param_string(1));
  if (p_file_exists(path) == 0) return procedureResult(result, 0);
  pngWidth = pngHeight = pngSize = 0;
  const int32_t args[4] = {p_addr32(path.buffer), p_addr32(&pngWidth), p_addr32(&pngHeight), p_addr32(&pngSize)};
  const uintptr_t importPng = p_find_import("importpng");
  if (importPng == 0) return procedureResult(result, 0);
  const int32_t pixels = p_dll_callers.call_proc(importPng, 4, args);
  if (pixels == 0) return procedureResult(result, 0);
  // A picture without pixels makes no texture (and divides nothing by zero).
  const int32_t bytesPerPixelOfPicture = bytesPerPixel(pngWidth, pngHeight, pngSize);
  if (bytesPerPixelOfPicture <= 0) return procedureResult(result, 0);
  uint8_t* flipped = flippedRows(static_cast<const uint8_t*>(p_addr_from32(pixels)), pngSize, pngWidth,
                                 bytesPerPixelOfPicture);
  const int32_t texture = newMipmappedTexture();
  glCall(glCallCache.glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
  glCall(glCallCache.glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
  if (flipped != nullptr && bytesPerPixelOfPicture == 4) buildMipmaps(GL_RGBA, pngWidth, pngHeight, flipped);
  else if (flipped != nullptr && bytesPerPixelOfPicture == 3) buildMipmaps(GL_RGB, pngWidth, pngHeight, flipped);
  releaseArea(flipped);
  return procedureResult(result, texture);
}

p_variant* flipRows(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const uint8_t* source = static_cast<const uint8_t*>(p_addr_from32(p_param_long(1)));
  const int32_t size = p_param_long(2), width = p_param_long(3), bytes = p_param_long(4);
  return procedureResult(result, p_addr32(flippedRows(source, size, width, bytes)));
}
