// gl_texture_bmp: reading the file whole, checking it, and building the texture.
#include "gl3d/gl_texture_bmp.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <vector>

#include "core/errors.h"
#include "gl3d/gl_bmp_format.h"
#include "gl3d/gl_file.h"

#ifndef GL_BGR_EXT
#define GL_BGR_EXT 0x80E0
#endif

int32_t p_gl_make_texture_bgr(const void* pixels, int32_t width, int32_t height, int32_t mode) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  GLint mag = 0, min = 0;
  switch (mode) {
    case 1: mag = GL_NEAREST; min = GL_NEAREST; break;
    case 2: mag = GL_LINEAR; min = GL_LINEAR; break;
    case 3: mag = GL_LINEAR; min = GL_LINEAR_MIPMAP_NEAREST; break;
    default: break;
  }
  if (mag) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    // The rows are padded to 4 bytes; the mipmap builder must read them so whatever the
    // program set for unpacking, or it would read past the pixels.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_BGR_EXT, GL_UNSIGNED_BYTE, pixels);
    glPopClientAttrib();
  }
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  return static_cast<int32_t>(name);
}

int32_t p_gl_load_texture_bmp(const char* file_name, int32_t mode) {
  std::vector<uint8_t> bytes;
  if (!p_gl_read_file(file_name, &bytes)) {
    p_error(300, file_name);
    return 0;
  }
  p_gl_bmp_layout layout;
  if (bytes.empty() || !p_gl_bmp_parse(bytes.data(), bytes.size(), &layout)) {
    p_error(406, file_name);
    return 0;
  }
  return p_gl_make_texture_bgr(bytes.data() + layout.pixel_offset, layout.width, layout.height, mode);
}

int32_t p_gl_get_texture_bmp(HBITMAP bitmap, HDC dc, int32_t mode) {
  BITMAP bm = {};
  if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) bm = BITMAP{};
  const int32_t width = bm.bmWidth, height = bm.bmHeight;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);  // 40
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = static_cast<DWORD>(width) * height * 4;
  // width * height * 4 bytes hold every 24-bit row padded to 4 bytes; zeroed, so rows that the
  // copy does not deliver are black rather than leftovers.
  std::vector<uint8_t> pixels(width > 0 && height > 0 ? static_cast<size_t>(width) * height * 4 : 4);
  if (width > 0 && height > 0)
    GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  return p_gl_make_texture_bgr(pixels.data(), width, height, mode);
}
