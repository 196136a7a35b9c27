// reference_scene: the frame as one template over a drawer, with the drawer that calls the 3D
// command and the drawer that calls the sub-commands' own work directly. Both issue the same
// OpenGL calls, so the difference between them is the command's own cost.
#include "reference_scene.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "gl3d/gl_context.h"
#include "gl3d/gl_layer_state.h"
#include "gl3d/gl_primitives.h"
#include "runtime.h"

namespace {

// The cards form a 6 by 6 grid of 36 places; draw_frame maps index i to column i % 6 and row i /
// 6.
constexpr int kColumns = 6, kRows = 6;
constexpr double kCardWidth = 0.9, kCardThickness = 0.04, kCardDepth = 1.3;

// Samples texel on a 0..255 grid whatever the size, so every size shows the same pattern: at size
// 64, x = 63 samples 252. Texels are packed with red in the low byte, which is the RGBA byte order
// on little-endian Windows. The new texture is left bound on return.
uint32_t make_texture(int size, bool mipmapped, bool alpha, uint32_t (*texel)(int x, int y, int seed), int seed) {
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) pixels[static_cast<size_t>(y) * size + x] = texel(x * 256 / size, y * 256 / size, seed);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint format = alpha ? GL_RGBA : GL_RGB;
  // Only the mipmapped path may use a mipmap minification filter, because only gluBuild2DMipmaps
  // fills the lower levels.
  if (mipmapped) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    gluBuild2DMipmaps(GL_TEXTURE_2D, format, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, format, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  // GL_MODULATE multiplies each texel by the current colour and lighting.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  return name;
}

// The 8-texel checker adds 0 or 30 and the noise adds 0..16. At (0, 0), g = 90, giving blue 30,
// green 90 and red 22.
uint32_t cloth(int x, int y, int) {
  const uint32_t g = 90 + ((x / 8 + y / 8) % 2) * 30 + (x * 7 + y * 13) % 17;
  return 0xFF000000u | (g / 3) << 16 | g << 8 | (g / 4);
}
// seed runs from 0 to 17, so the disc radius runs from 40 to 91. At seed 17 the disc colour is red
// 227, green 81 and blue 175, all within a byte.
uint32_t face(int x, int y, int seed) {
  const bool border = x < 10 || y < 10 || x > 245 || y > 245;
  const int dx = x - 128, dy = y - 128;
  const bool motif = dx * dx + dy * dy < (40 + seed * 3) * (40 + seed * 3);
  const uint32_t r = border ? 200 : motif ? 40 + seed * 11 : 245;
  const uint32_t g = border ? 30 : motif ? 200 - seed * 7 : 240;
  const uint32_t b = border ? 30 : motif ? 90 + seed * 5 : 230;
  return 0xFF000000u | b << 16 | g << 8 | r;
}
// Black with alpha falling from 160 at the centre to 0 at radius 128. At d = 0.5, alpha is 80.
uint32_t blur(int x, int y, int) {
  const double dx = (x - 128) / 128.0, dy = (y - 128) / 128.0;
  const double d = std::sqrt(dx * dx + dy * dy);
  const uint32_t a = d >= 1 ? 0 : static_cast<uint32_t>(160 * (1 - d));
  return a << 24;
}

// The frame, written once.
template <class Drawer>
void draw_frame(Drawer& d, const reference_textures& t, std::vector<uint8_t>* read_back) {
  // origin replaces the modelview matrix, so each frame starts from the same camera whatever the
  // last frame left behind.
  d.clear();
  d.origin(0.0, -1.0, -11.0);
  d.rotate(50.0, 0.0, 0.0);
  d.color(1.0, 1.0, 1.0, 1.0);
  // The table: a mipmapped quad laid flat.
  d.push();
  d.move(0.0, 0.0, 5.0);
  d.rotate(-90.0, 0.0, 0.0);
  d.texture(static_cast<int32_t>(t.table), 4.0);
  d.quad(12.0, 10.0);
  d.pop();
  // The shadows, blended, just above the table.
  d.blendmode(1);
  // The shadows go down before the cards, at y = 0.005 between the table and the cards at y =
  // 0.02. For i = 7, x = -1.8 and z = -2.325.
  for (int i = 0; i < kColumns * kRows; ++i) {
    const double x = (i % kColumns - 2.5) * 1.2, z = (i / kColumns - 2.5) * 1.55;
    d.push();
    d.move(x + 0.08, 0.005, z + kCardDepth / 2 + 0.12);
    d.rotate(-90.0, 0.0, 0.0);
    d.texture(static_cast<int32_t>(t.shadow), 1.0);
    d.quad(kCardWidth * 1.3, kCardDepth * 1.25);
    d.pop();
  }
  d.blendmode(0);
  // The cards: textured, lit cuboids, each turned a little.
  for (int i = 0; i < kColumns * kRows; ++i) {
    const double x = (i % kColumns - 2.5) * 1.2, z = (i / kColumns - 2.5) * 1.55;
    d.push();
    d.move(x, 0.02, z);
    // (i % 5) * 3 - 6 gives yaws of -6, -3, 0, 3 and 6 degrees.
    d.rotate(0.0, (i % 5) * 3.0 - 6.0, 0.0);
    // Neighbouring cards i and i + 1 (i even) share a face, so each of the 18 faces appears twice.
    d.texture(static_cast<int32_t>(t.faces[static_cast<size_t>(i / 2) % t.faces.size()]), 1.0);
    d.cuboid(kCardWidth, kCardThickness, kCardDepth);
    d.pop();
  }
  // Binding texture 0 keeps the last card face from texturing later drawing.
  d.texture(0, 1.0);
  // The back buffer is read before show, because after the swap its contents are no longer the
  // frame.
  if (read_back) *read_back = read_back_buffer();
  d.show();
}

// These build a fresh variant at each call, as command_drawer needs.
p_variant F(double v) { return p_variant_from_float(v); }
p_variant I(int32_t v) { return p_variant_from_int(v); }

// Through the command, as the game calls it: name and values built at each call.
struct command_drawer {
  void clear() { p_gl("Clear"); }
  void show() { p_gl("Show"); }
  void origin(double x, double y, double z) { p_gl("Origin", F(x), F(y), F(z)); }
  void move(double x, double y, double z) { p_gl("Move", F(x), F(y), F(z)); }
  void rotate(double a, double b, double c) { p_gl("Rotate", F(a), F(b), F(c)); }
  void color(double r, double g, double b, double a) { p_gl("Color", F(r), F(g), F(b), F(a)); }
  void push() { p_gl("Push"); }
  void pop() { p_gl("Pop"); }
  void texture(int32_t name, double repeat) { p_gl("Texture", I(name), F(repeat)); }
  void quad(double w, double h) { p_gl("Quad", F(w), F(h)); }
  void cuboid(double w, double h, double d) { p_gl("Cuboid", F(w), F(h), F(d)); }
  void blendmode(int32_t mode) { p_gl("BlendMode", I(mode)); }
};

// What each sub-command runs, called directly.
struct direct_drawer {
  void clear() { p_gl_clear(); }
  // The swap uses the device context kept in p_gl_state.
  void show() { SwapBuffers(p_gl_state.dc); }
  void origin(double x, double y, double z) {
    glLoadIdentity();
    glTranslated(x, y, z);
  }
  void move(double x, double y, double z) { glTranslated(x, y, z); }
  // The rotations are applied about x, then y, then z.
  void rotate(double a, double b, double c) {
    glRotated(a, 1, 0, 0);
    glRotated(b, 0, 1, 0);
    glRotated(c, 0, 0, 1);
  }
  void color(double r, double g, double b, double a) { glColor4d(r, g, b, a); }
  // pop undoes these in the reverse order.
  void push() {
    glPushAttrib(0xFFFFF);
    glPushMatrix();
  }
  void pop() {
    glPopAttrib();
    glPopMatrix();
  }
  // quad and cuboid read the name and repeat back from p_gl_state, so texture must be called
  // before them.
  void texture(int32_t name, double repeat) {
    p_gl_state.texture = name;
    p_gl_state.repeat = repeat;
    p_gl_bind_texture(name);
  }
  void quad(double w, double h) { p_gl_quad(w, h, p_gl_state.repeat, p_gl_state.texture); }
  void cuboid(double w, double h, double d) { p_gl_cuboid(w, h, d, p_gl_state.repeat, p_gl_state.texture); }
  void blendmode(int32_t mode) { p_gl_blendmode(mode); }
};

}  // namespace

// This needs a current OpenGL context. The 18 seeds give the faces that draw_frame indexes modulo
// faces.size().
reference_textures make_reference_textures() {
  reference_textures t;
  t.table = make_texture(256, true, false, cloth, 0);
  t.shadow = make_texture(64, false, true, blur, 0);
  for (int i = 0; i < 18; ++i) t.faces.push_back(make_texture(128, false, false, face, i));
  return t;
}

// The buffer holds width × height × 4 bytes. A pack alignment of 1 keeps the rows unpadded.
std::vector<uint8_t> read_back_buffer() {
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  std::vector<uint8_t> pixels(static_cast<size_t>(viewport[2]) * viewport[3] * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// Both entry points run the same frame template, and only the drawer differs.
void draw_reference_through_command(const reference_textures& t, std::vector<uint8_t>* read_back) {
  command_drawer d;
  draw_frame(d, t, read_back);
}

void draw_reference_direct(const reference_textures& t, std::vector<uint8_t>* read_back) {
  direct_drawer d;
  draw_frame(d, t, read_back);
}
