// BMP textures: generated 1x1, 2x2 and 4x4 files read back texel by texel, the filter modes,
// the OS/2 header, malformed files (checked before anything is read), and GDI bitmaps.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl3d/gl3d.h"
#include "gl3d/gl_bmp_format.h"
#include "support/gl_program_thread.h"

namespace {

// Each fixture file sits in the system temporary folder under one fixed name per test, so a run
// overwrites what the last run left.
std::string temp_path(const char* name) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  return std::string(dir) + "zelmora_gl3d_" + name;
}

// Gives every texel a colour that changes with both x and y, masked to 24 bits. For example,
// pattern(0, 0) = 0x102030 + 2 * 0x050403 = 0x1A2836, and pattern(1, 0) = 0x204060 + 0x0A0806 =
// 0x2A4866. Swapped rows or columns therefore read back as different values.
uint32_t pattern(int x, int y) { return static_cast<uint32_t>(0x102030 * (x + 1) + 0x050403 * (y + 2)) & 0xFFFFFF; }

// Overwrites four bytes at `at`, low byte first, as the BMP fields are stored; `s` must already be
// long enough.
void put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// Texels of level 0 of the bound texture as 0xRRGGBB, row 0 first.
std::vector<uint32_t> texels(int w, int h) {
  // The buffer holds exactly w * h * 3 bytes with no row padding.
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  // Packing is set to 1 because the default alignment of 4 would pad each row. A 2-texel row would
  // take 8 bytes instead of 6, and glGetTexImage would write past the end of the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  std::vector<uint32_t> out;
  // Reassembles each R, G, B triple into the 0xRRGGBB form that pattern() returns, so the two can
  // be compared directly.
  for (size_t i = 0; i < rgb.size(); i += 3) out.push_back(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  return out;
}

// A level that was never built reads back a width of 0, which FilterModesAndMipmaps expects for
// level 1 when mipmaps are not made.
GLint level_param(int level, GLenum p) {
  GLint v = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, p, &v);
  return v;
}

// Every test gets the shared 64 x 64 window with "Init" already run, so LoadTextureBMP has an
// OpenGL context to create textures in.
class Textures : public GlFixture {
 protected:
  Textures() : GlFixture(64, 64) {}
  // The command's integer result is the texture name, and 0 when the load failed.
  int32_t load(const std::string& path, int mode) {
    return p_gl("LoadTextureBMP", vs(path.c_str()), vi(mode)).int_value;
  }
};

// Sizes 1, 2 and 4 each use their own file, so one size cannot pass by reading the texture left
// from another.
TEST_F(Textures, SmallFilesReadBackTexelForTexel) {
  for (int size : {1, 2, 4}) {
    const std::string path = temp_path(("px" + std::to_string(size) + ".bmp").c_str());
    gl_test_write_file(path.c_str(), gl_test_bmp24(size, size, pattern));
    const int32_t name = load(path, 1);
    ASSERT_GT(name, 0) << size;
    EXPECT_EQ(gl_test_last_error().code, 0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, name);  // left bound
    // The width is asserted before the texels are read, because texels() sizes its buffer from the
    // expected size and a larger texture would be written past it.
    ASSERT_EQ(level_param(0, GL_TEXTURE_WIDTH), size);
    const std::vector<uint32_t> t = texels(size, size);
    // y counts from the bottom row both in gl_test_bmp24 and in the texels (row 0 first), so the
    // BMP's first stored row must become OpenGL row 0.
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) EXPECT_EQ(t[y * size + x], pattern(x, y)) << size << ": " << x << "," << y;
  }
}

TEST_F(Textures, RowsArePaddedToFourBytesWhateverTheUnpackAlignment) {
  const std::string path = temp_path("pad.bmp");
  gl_test_write_file(path.c_str(), gl_test_bmp24(2, 2, pattern));
  // The program sets its own unpack alignment first; the last check expects the load to leave that
  // value as it found it.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
  ASSERT_GT(load(path, 2), 0);
  const std::vector<uint32_t> t = texels(2, 2);
  // t[2] and t[3] are the second row, which starts after the 8 bytes the file gives each 6-byte
  // row.
  EXPECT_EQ(t[2], pattern(0, 1));
  EXPECT_EQ(t[3], pattern(1, 1));
  GLint align = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
  EXPECT_EQ(align, 8);  // the program's setting is back
}

// Each case maps a load mode to the filters and mip levels it should produce. A width1 of 2 means
// a 2 x 2 level 1 was built from the 4 x 4 image. Modes 0 and 4 leave no image and OpenGL's
// default filters.
TEST_F(Textures, FilterModesAndMipmaps) {
  const std::string path = temp_path("modes.bmp");
  gl_test_write_file(path.c_str(), gl_test_bmp24(4, 4, pattern));
  const struct {
    int mode;
    GLint mag, min, width0, width1;
  } cases[] = {{1, GL_NEAREST, GL_NEAREST, 4, 2},
               {2, GL_LINEAR, GL_LINEAR, 4, 2},
               {3, GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, 4, 2},
               {0, GL_LINEAR, GL_NEAREST_MIPMAP_LINEAR, 0, 0},  // no image, default filters
               {4, GL_LINEAR, GL_NEAREST_MIPMAP_LINEAR, 0, 0}};
  // Each mode loads the file again, and every query below reads the texture that the load left
  // bound.
  for (const auto& c : cases) {
    const int32_t name = load(path, c.mode);
    EXPECT_GT(name, 0) << c.mode;
    GLint mag = 0, min = 0, env = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(mag, c.mag) << c.mode;
    EXPECT_EQ(min, c.min) << c.mode;
    // The texture environment is expected to be GL_MODULATE whatever the mode.
    EXPECT_EQ(env, GL_MODULATE) << c.mode;
    EXPECT_EQ(level_param(0, GL_TEXTURE_WIDTH), c.width0) << c.mode;
    EXPECT_EQ(level_param(1, GL_TEXTURE_WIDTH), c.width1) << c.mode;
  }
  // The error is read only once after the loop, so none of the five modes, 0 and 4 included, may
  // raise one.
  EXPECT_EQ(gl_test_last_error().code, 0);
}

TEST_F(Textures, Os2CoreHeader) {
  // 14-byte file header, 12-byte core header: 16-bit width and height, planes, bits.
  std::string s(26 + 8, '\0');
  s[0] = 'B';
  s[1] = 'M';
  // The pixel data starts at 26 = 14 + 12, right after the two headers.
  put32(s, 10, 26);
  // A header size of 12 is what marks the core header, with its 16-bit width and height at offsets
  // 18 and 20.
  put32(s, 14, 12);
  s[18] = 2;  // width 2
  s[20] = 1;  // height 1
  s[22] = 1;  // planes
  s[24] = 24;
  const unsigned char row[8] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0, 0};  // BGR BGR pad
  for (int i = 0; i < 8; ++i) s[26 + i] = static_cast<char>(row[i]);
  const std::string path = temp_path("os2.bmp");
  gl_test_write_file(path.c_str(), s);
  ASSERT_GT(load(path, 1), 0);
  EXPECT_EQ(gl_test_last_error().code, 0);
  EXPECT_EQ(level_param(0, GL_TEXTURE_HEIGHT), 1);
  const std::vector<uint32_t> t = texels(2, 1);
  // The first pixel's bytes, 0x10 0x20 0x30, are blue, green, red, so the texel reads 0x302010.
  EXPECT_EQ(t[0], 0x302010u);
  EXPECT_EQ(t[1], 0x605040u);
}

// Malformed files, each built from a good 4x4 file.
std::string good4() { return gl_test_bmp24(4, 4, pattern); }
// A named byte string that LoadTextureBMP and p_gl_bmp_parse must both refuse; the name also names
// the file the string is written to.
struct malformed {
  const char* name;
  std::string bytes;
};
std::vector<malformed> malformed_files() {
  std::vector<malformed> m;
  m.push_back({"empty", ""});
  // Twelve bytes, shorter than the 14-byte file header.
  m.push_back({"short", good4().substr(0, 12)});
  // Forty bytes: the 14-byte file header plus only part of the 40-byte info header.
  m.push_back({"headercut", good4().substr(0, 40)});
  std::string s = good4();
  s[0] = 'X';
  m.push_back({"signature", s});
  s = good4();
  // Offset 18 is the info header's width (14 + 4); offset 22 is its height.
  put32(s, 18, 0);
  m.push_back({"width0", s});
  s = good4();
  put32(s, 18, static_cast<uint32_t>(-4));
  m.push_back({"widthneg", s});
  s = good4();
  put32(s, 22, 0);
  m.push_back({"height0", s});
  // The 54 header bytes plus two of the four 12-byte rows.
  m.push_back({"rowsmissing", good4().substr(0, 54 + 2 * 12)});
  m.push_back({"lastbytemissing", good4().substr(0, good4().size() - 1)});
  s = good4();
  // A pixel-data offset far past the end of the file.
  put32(s, 10, 0x7FFFFFF0);
  m.push_back({"offsetbeyond", s});
  s = good4();
  // 2^30 rows of 12 bytes is far more than the file holds, and the size does not fit in 32 bits.
  put32(s, 22, 0x40000000);
  m.push_back({"hugeheight", s});
  s = good4();
  // Offset 28 is the bit count. Only 24 bits per pixel is taken here, so 32 and 8 are refused.
  s[28] = 32;
  m.push_back({"bits32", s});
  s = good4();
  s[28] = 8;
  m.push_back({"bits8", s});
  return m;
}

// Each bad file must make the load return 0 and raise 406 with the full path as the detail.
TEST_F(Textures, MalformedFilesRaise406WithTheFileName) {
  for (const malformed& m : malformed_files()) {
    const std::string path = temp_path((std::string(m.name) + ".bmp").c_str());
    gl_test_write_file(path.c_str(), m.bytes);
    EXPECT_EQ(load(path, 2), 0) << m.name;
    const GlTestError e = gl_test_last_error();
    EXPECT_EQ(e.code, 406) << m.name;
    EXPECT_EQ(e.detail, path) << m.name;
  }
}

// The header check runs here on the same list without OpenGL, so each file must already be refused
// by p_gl_bmp_parse.
TEST(BmpFormat, HeaderCheckAlone) {
  for (const malformed& m : malformed_files()) {
    p_gl_bmp_layout layout;
    EXPECT_FALSE(p_gl_bmp_parse(reinterpret_cast<const uint8_t*>(m.bytes.data()), m.bytes.size(), &layout))
        << m.name;
  }
  const std::string s = gl_test_bmp24(3, 2, pattern);
  p_gl_bmp_layout layout;
  ASSERT_TRUE(p_gl_bmp_parse(reinterpret_cast<const uint8_t*>(s.data()), s.size(), &layout));
  EXPECT_EQ(layout.width, 3);
  EXPECT_EQ(layout.height, 2);
  // Three pixels make 9 bytes, padded to a multiple of 4, which gives 12.
  EXPECT_EQ(layout.row_bytes, 12u);
  // 54 = 14-byte file header + 40-byte info header.
  EXPECT_EQ(layout.pixel_offset, 54u);
}

TEST_F(Textures, MissingFileRaises300) {
  const std::string path = temp_path("does_not_exist.bmp");
  // The file is deleted first so the path surely does not exist; the 300 must then carry that
  // path.
  DeleteFileA(path.c_str());
  EXPECT_EQ(load(path, 1), 0);
  const GlTestError e = gl_test_last_error();
  EXPECT_EQ(e.code, 300);
  EXPECT_EQ(e.detail, path);
}

TEST_F(Textures, GdiBitmapBecomesATexture) {
  // A 2 x 2 bitmap, top row first in memory: red, green / blue, white.
  const uint32_t bgra[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
  HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, bgra);
  ASSERT_NE(bitmap, nullptr);
  // The command takes the handle as a 32-bit integer.
  const int32_t handle = static_cast<int32_t>(reinterpret_cast<intptr_t>(bitmap));
  const int32_t name = p_gl("GetTextureBMP", vi(handle), vi(1)).int_value;
  EXPECT_GT(name, 0);
  ASSERT_EQ(level_param(0, GL_TEXTURE_WIDTH), 2);
  const std::vector<uint32_t> t = texels(2, 2);  // bottom row first
  // OpenGL row 0 is the bitmap's bottom row, so blue and white come first, then red and green.
  EXPECT_EQ(t[0], 0x0000FFu);
  EXPECT_EQ(t[1], 0xFFFFFFu);
  EXPECT_EQ(t[2], 0xFF0000u);
  EXPECT_EQ(t[3], 0x00FF00u);
  // The bitmap is deleted only after its texels have been read back.
  DeleteObject(bitmap);
  EXPECT_EQ(gl_test_last_error().code, 0);
}

// Handle 0 still yields a texture name and raises no error.
TEST_F(Textures, InvalidBitmapHandleRaisesNothing) {
  const int32_t name = p_gl("GetTextureBMP", vi(0), vi(2)).int_value;
  EXPECT_GT(name, 0);
  EXPECT_EQ(gl_test_last_error().code, 0);
}

}  // namespace
