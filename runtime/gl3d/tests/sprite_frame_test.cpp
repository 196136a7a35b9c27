// A frame full of sprites drawn by "draw" against the same frame drawn through the reference path
// below: the draw as written out step by step, saving and restoring every attribute group around
// each sprite. Both must give the same back buffer, byte for byte, and leave the records alike.
// The sprites cover every drawable shape, no texture, the game's -1 and a real one, both
// position modes, and the clock stands still (a fixed tick source), so both paths move alike.
#include <windows.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/ticks.h"
#include "gl3d/gl3d.h"
#include "gl3d/gl_context.h"
#include "gl3d/gl_layer_state.h"
#include "gl3d/gl_primitives.h"
#include "gl3d/gl_sprite.h"
#include "support/gl_program_thread.h"
#include "support/sprite_record.h"

namespace o = p_gl_sprite_offset;

namespace {

double d(const uint8_t* r, int off) {
  double v;
  std::memcpy(&v, r + off, 8);
  return v;
}
int32_t l(const uint8_t* r, int off) {
  int32_t v;
  std::memcpy(&v, r + off, 4);
  return v;
}

// The draw of one record written out call by call, every attribute group saved around it.
void reference_draw(uint8_t* r) {
  char name[o::shape_size + 1];
  size_t n = 0;
  while (n < static_cast<size_t>(o::shape_size) && r[o::shape + n] != 0) {
    name[n] = static_cast<char>(r[o::shape + n]);
    ++n;
  }
  name[n] = 0;
  if (n) CharUpperBuffA(name, static_cast<DWORD>(n));
  const std::string shape = name;
  glPushAttrib(0xFFFFF);
  glPushMatrix();
  glTranslated(d(r, o::x), d(r, o::y), d(r, o::z));
  const double pivot = shape == "DISK" || shape == "PARTIALDISK" ? d(r, o::size_y)
                       : shape == "SPHERE"                       ? d(r, o::size_x)
                                                                 : d(r, o::size_y) / 2;
  if (p_gl_posmode == 1) glTranslated(0, pivot, 0);
  glRotated(d(r, o::angle_x), 1, 0, 0);
  glRotated(d(r, o::angle_y), 0, 1, 0);
  glRotated(d(r, o::angle_z), 0, 0, 1);
  if (p_gl_posmode == 1) glTranslated(0, -pivot, 0);
  glColor4d(d(r, o::red), d(r, o::green), d(r, o::blue), d(r, o::alpha));
  p_gl_state.texture = l(r, o::texture);
  p_gl_state.repeat = d(r, o::texture_repeat);
  p_gl_bind_texture(p_gl_state.texture);
  const double sx = d(r, o::size_x), sy = d(r, o::size_y), p3 = d(r, o::param3), p4 = d(r, o::param4),
               p5 = d(r, o::param5), rep = d(r, o::texture_repeat);
  const int32_t tex = l(r, o::texture);
  if (shape == "CUBOID") p_gl_cuboid(sx, sy, p3, rep, tex);
  else if (shape == "PYRAMID") p_gl_pyramid(sx, sy, p3, rep, tex);
  else if (shape == "QUAD") p_gl_quad(sx, sy, rep, tex);
  else if (shape == "TRIANGLE") p_gl_triangle(sx, sy, rep, tex);
  else if (shape == "CYLINDER") p_gl_cylinder(sx, sy, p3, static_cast<int32_t>(p5));
  else if (shape == "TUBE") p_gl_tube(sx, sy, p3, static_cast<int32_t>(p5));
  else if (shape == "DISK") p_gl_disk(sx, sy, static_cast<int32_t>(p5));
  else if (shape == "PARTIALDISK") p_gl_partialdisk(sx, sy, static_cast<int32_t>(p5), p3, p4);
  else if (shape == "SPHERE") p_gl_sphere(sx, static_cast<int32_t>(p4), static_cast<int32_t>(p5));
  else if (shape == "LIST") glCallList(static_cast<GLuint>(static_cast<int32_t>(p4)));
  else p_error(411, name);
  p_gl_sprite_advance(r, p_tick_count());
  glPopMatrix();
  glPopAttrib();
}

constexpr int kWidth = 320, kHeight = 240;
constexpr int kSprites = 72;

class SpriteFrame : public GlFixture {
 protected:
  SpriteFrame() : GlFixture(kWidth, kHeight, false) {}
  void SetUp() override {
    GlFixture::SetUp();
    gl_test_init(gui_.window(), true);  // light 0, lighting and colour material on, as the game
    ASSERT_EQ(gl_test_last_error().code, 0);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    uint8_t texels[4 * 4 * 4];
    for (int i = 0; i < 16; ++i) {
      const bool dark = ((i % 4) + (i / 4)) % 2 != 0;
      texels[i * 4 + 0] = dark ? 40 : 250;
      texels[i * 4 + 1] = dark ? 90 : 230;
      texels[i * 4 + 2] = dark ? 160 : 60;
      texels[i * 4 + 3] = 255;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    list_ = glGenLists(1);
    glNewList(list_, GL_COMPILE);
    glColor3f(0.2f, 0.8f, 0.9f);  // the list's own colour
    glBegin(GL_TRIANGLES);
    glVertex3f(0, 0, 0);
    glVertex3f(0.06f, 0, 0);
    glVertex3f(0, 0.06f, 0);
    glEnd();
    glEndList();
    p_set_tick_source([] { return 5000u; });
  }
  void TearDown() override {
    p_set_tick_source(nullptr);
    glDeleteLists(list_, 1);
    glDeleteTextures(1, &texture_);
    GlFixture::TearDown();
  }

  // The sprites, every one different, spread over the view at depth -1 of the base space.
  std::vector<std::unique_ptr<sprite_record>> make_sprites() const {
    static const char* const shapes[] = {"quad",   "Quad",     "CUBOID", "Pyramid", "quad",        "Triangle",
                                         "Cylinder", "quad",   "Tube",   "Disk",    "PartialDisk", "Sphere",
                                         "QUAD",   "List"};
    const int32_t textures[] = {-1, 0, static_cast<int32_t>(texture_)};
    std::vector<std::unique_ptr<sprite_record>> out;
    for (int i = 0; i < kSprites; ++i) {
      auto r = std::make_unique<sprite_record>();
      r->name(shapes[i % 14]);
      r->d(o::x, -0.75 + 0.021 * i);
      r->d(o::y, 0.35 - 0.0097 * ((i * 7) % 72));
      r->d(o::z, -0.05 * (i % 3));
      r->d(o::angle_x, (i * 37) % 360);
      r->d(o::angle_y, (i * 53) % 360);
      r->d(o::angle_z, (i * 71) % 360);
      r->d(o::spin_x, 10 - (i * 3) % 21);
      r->d(o::spin_z, 10 - (i * 5) % 21);
      r->d(o::speed_y, -0.005 - 0.0005 * (i % 10));
      r->d(o::red, 0.3 + 0.1 * (i % 7));
      r->d(o::green, 0.05 * (i % 11));
      r->d(o::blue, 0.9 - 0.1 * (i % 5));
      r->d(o::alpha, i % 4 == 0 ? 0.5 : 1.0);
      r->l(o::texture, textures[i % 3]);
      r->d(o::texture_repeat, 1 + (i % 2));
      r->d(o::size_x, 0.02 + 0.001 * (i % 20));
      r->d(o::size_y, 0.03 + 0.001 * (i % 13));
      r->d(o::param3, shapes[i % 14][0] == 'P' && shapes[i % 14][1] == 'a' ? 45 : 0.03);
      r->d(o::param4, shapes[i % 14][0] == 'L' ? static_cast<double>(list_) : 160);
      r->d(o::param5, 10);
      r->l(o::active, i % 2 == 0 ? -1 : 1000);
      r->l(o::last_tick, 4000);
      out.push_back(std::move(r));
    }
    return out;
  }

  // Two frames of the sprites (the second after their motion) as the round end draws them:
  // unlit, no depth test or culling, alpha blending, in the base space at depth -1; the first
  // half standing, the second centred. Unlit, a quad drawn after them in whatever colour and
  // texture state they left shows anything they failed to restore. Returns both back buffers
  // and the records' bytes.
  struct frames {
    std::vector<uint8_t> pixels[2];
    std::vector<uint8_t> records;
  };
  frames draw_frames(bool lit, void (*draw)(uint8_t*)) {
    std::vector<std::unique_ptr<sprite_record>> sprites = make_sprites();
    frames out;
    for (int frame = 0; frame < 2; ++frame) {
      p_gl("Clear");
      p_gl("Origin", vi(0), vi(0), vf(-0.2));
      p_gl("Color", vi(1), vi(1), vi(1), vi(1));
      p_gl("BlendMode", vi(1));
      if (!lit) glDisable(GL_LIGHTING);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      // The picture stays bound with texturing off: a sprite that left texturing on would show
      // it on the quad drawn after them.
      p_gl("Texture", vi(static_cast<int32_t>(texture_)), vi(1));
      p_gl("Texture", vi(0), vi(1));
      p_gl("Move", vi(0), vi(0), vi(-1));
      for (int i = 0; i < kSprites; ++i) {
        p_gl("PosMode", vi(i < kSprites / 2 ? 0 : 1));
        draw(sprites[static_cast<size_t>(i)]->bytes);
      }
      p_gl("PosMode", vi(0));
      if (!lit) p_gl("Quad", vf(0.3), vf(0.2));
      glEnable(GL_LIGHTING);
      out.pixels[frame].resize(static_cast<size_t>(kWidth) * kHeight * 4);
      glFinish();
      glReadBuffer(GL_BACK);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels[frame].data());
    }
    for (const auto& r : sprites) out.records.insert(out.records.end(), r->bytes, r->bytes + o::record_size);
    return out;
  }

  GLuint texture_ = 0;
  GLuint list_ = 0;
};

void draw_through_command(uint8_t* r) { p_gl("draw", vi(p_addr32(r))); }

// Where two back buffers differ: "" when they do not, else the count and the first pixel.
std::string compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t differing = 0, first = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); i += 4) {
    if (std::memcmp(&a[i], &b[i], 4) == 0) continue;
    if (differing++ == 0) first = i / 4;
  }
  if (differing == 0 && a.size() == b.size()) return "";
  return std::to_string(differing) + " pixels differ, the first at (" + std::to_string(first % kWidth) + ", " +
         std::to_string(first / kWidth) + ")";
}

TEST_F(SpriteFrame, AFrameOfSpritesIsTheFrameOfTheReferencePath) {
  for (const bool lit : {false, true}) {
    const frames drawn = draw_frames(lit, draw_through_command);
    const frames reference = draw_frames(lit, reference_draw);
    for (int frame = 0; frame < 2; ++frame)
      EXPECT_EQ(compare(drawn.pixels[frame], reference.pixels[frame]), "") << "frame " << frame << (lit ? ", lit" : "");
    EXPECT_TRUE(drawn.records == reference.records) << (lit ? "lit" : "unlit");
    EXPECT_EQ(gl_test_last_error().code, 0);
    // The frame is full of sprites: most of it is no longer the clear colour.
    size_t covered = 0;
    for (size_t i = 0; i < drawn.pixels[1].size(); i += 4)
      covered += drawn.pixels[1][i] != 0 || drawn.pixels[1][i + 1] != 0 || drawn.pixels[1][i + 2] != 0;
    EXPECT_GT(covered, 2000u);
  }
}

}  // namespace
