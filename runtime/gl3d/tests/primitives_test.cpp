// The shapes seen through feedback mode (window coordinates of every vertex, with texture
// coordinates), the modelview matrix around the curved shapes, blending and fog switches.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gl3d/gl3d.h"
#include "gl3d/gl_layer_state.h"
#include "support/gl_program_thread.h"

namespace {

struct vertex {
  float x, y, z, s, t;
};
using polygon = std::vector<vertex>;

class Primitives : public GlFixture {
 protected:
  Primitives() : GlFixture(160, 120) {}
  void SetUp() override {
    GlFixture::SetUp();
    gl_test_unit_view();
  }

  // Runs draw in feedback mode and returns its polygons.
  template <typename Draw>
  std::vector<polygon> feedback(Draw draw) {
    std::vector<GLfloat> buffer(20000);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint n = glRenderMode(GL_RENDER);
    std::vector<polygon> out;
    for (GLint i = 0; i < n;) {
      const GLint token = static_cast<GLint>(buffer[i++]);
      if (token != GL_POLYGON_TOKEN) break;
      const GLint count = static_cast<GLint>(buffer[i++]);
      polygon p;
      for (GLint k = 0; k < count; ++k) {
        // x y z, colour (4), texture (4)
        p.push_back({buffer[i], buffer[i + 1], buffer[i + 2], buffer[i + 7], buffer[i + 8]});
        i += 11;
      }
      out.push_back(p);
    }
    return out;
  }

};

// The rasteriser hands quads to feedback as two triangles: a face of the flat shapes is the
// pair of triangles 2f and 2f + 1 (with their six vertices).
std::vector<vertex> face(const std::vector<polygon>& polys, size_t f) {
  std::vector<vertex> out;
  for (size_t i = 2 * f; i < 2 * f + 2 && i < polys.size(); ++i)
    out.insert(out.end(), polys[i].begin(), polys[i].end());
  return out;
}
std::vector<vertex> all(const std::vector<polygon>& polys) {
  std::vector<vertex> out;
  for (const polygon& p : polys) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(Primitives, QuadStandingAndCentred) {
  const struct {
    int posmode;
    float bottom, top;
  } cases[] = {{0, 50, 100}, {1, 25, 75}};
  for (const auto& c : cases) {
    p_gl("PosMode", vi(c.posmode));
    const auto polys = feedback([] { p_gl("Quad", vf(1), vf(1)); });
    ASSERT_EQ(polys.size(), 2u);
    for (const vertex& v : all(polys)) {
      EXPECT_TRUE(v.x == 25 || v.x == 75) << v.x;
      EXPECT_TRUE(v.y == c.bottom || v.y == c.top) << v.y;
      EXPECT_FLOAT_EQ(v.z, 0.5f);
    }
  }
}

TEST_F(Primitives, QuadSendsTextureCoordinatesOnlyWithATexture) {
  p_gl("PosMode", vi(1));
  p_gl("Texture", vi(0), vf(2));
  glTexCoord2f(7, 7);
  auto polys = feedback([] { p_gl("Quad", vf(1), vf(1)); });
  for (const vertex& v : all(polys)) {
    EXPECT_FLOAT_EQ(v.s, 7);
    EXPECT_FLOAT_EQ(v.t, 7);
  }
  GLuint tex = 0;
  glGenTextures(1, &tex);
  p_gl("Texture", vi(static_cast<int32_t>(tex)), vf(2));
  polys = feedback([] { p_gl("Quad", vf(1), vf(1)); });
  ASSERT_EQ(polys.size(), 2u);
  for (const vertex& v : all(polys)) {  // (0, 0) at the lower left, (2, 2) at the upper right
    EXPECT_FLOAT_EQ(v.s, (v.x - 25) / 25);
    EXPECT_FLOAT_EQ(v.t, (v.y - 25) / 25);
  }
}

TEST_F(Primitives, TriangleApexAndCorners) {
  p_gl("PosMode", vi(0));
  GLuint tex = 0;
  glGenTextures(1, &tex);
  p_gl("Texture", vi(static_cast<int32_t>(tex)), vf(1));
  auto polys = feedback([] { p_gl("Triangle", vf(1), vf(1)); });
  ASSERT_EQ(polys.size(), 1u);
  ASSERT_EQ(polys[0].size(), 3u);
  for (const vertex& v : polys[0]) {
    if (v.y == 100) {  // apex
      EXPECT_FLOAT_EQ(v.x, 50);
      EXPECT_FLOAT_EQ(v.s, 0.5f);
      EXPECT_FLOAT_EQ(v.t, 1);
    } else {
      EXPECT_FLOAT_EQ(v.y, 50);
      EXPECT_FLOAT_EQ(v.s, v.x == 25 ? 0 : 1);
      EXPECT_FLOAT_EQ(v.t, 0);
    }
  }
}

TEST_F(Primitives, CuboidFaceOrderWithAndWithoutTexture) {
  p_gl("PosMode", vi(1));
  p_gl("Texture", vi(0), vf(1));
  auto polys = feedback([] { p_gl("Cuboid", vf(1), vf(1), vf(1)); });
  ASSERT_EQ(polys.size(), 12u);
  for (const vertex& v : face(polys, 0)) EXPECT_FLOAT_EQ(v.y, 75);     // top first
  for (const vertex& v : face(polys, 1)) EXPECT_FLOAT_EQ(v.y, 25);     // bottom
  for (const vertex& v : face(polys, 2)) EXPECT_FLOAT_EQ(v.z, 0.75f);  // front
  for (const vertex& v : face(polys, 4)) EXPECT_FLOAT_EQ(v.x, 25);     // left
  GLuint tex = 0;
  glGenTextures(1, &tex);
  p_gl("Texture", vi(static_cast<int32_t>(tex)), vf(1));
  polys = feedback([] { p_gl("Cuboid", vf(1), vf(1), vf(1)); });
  ASSERT_EQ(polys.size(), 12u);
  for (const vertex& v : face(polys, 0)) {  // front first, texture from its lower left
    EXPECT_FLOAT_EQ(v.z, 0.75f);
    EXPECT_FLOAT_EQ(v.s, (v.x - 25) / 50);
  }
  for (const vertex& v : face(polys, 1)) EXPECT_FLOAT_EQ(v.z, 0.25f);  // back
  for (const vertex& v : face(polys, 2)) EXPECT_FLOAT_EQ(v.y, 75);     // top
  for (const vertex& v : face(polys, 4)) EXPECT_FLOAT_EQ(v.x, 75);     // right
  for (const vertex& v : face(polys, 5)) EXPECT_FLOAT_EQ(v.x, 25);     // left
}

// The normal each flat shape sets last (length 0.5, not rescaled): the quad's and triangle's
// front, the pyramid's base, the box's last face (right without a texture, left with one).
TEST_F(Primitives, LastNormalOfTheFlatShapes) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  const struct {
    const char* shape;
    int32_t texture;
    float nx, ny, nz;
  } cases[] = {{"Quad", 0, 0, 0, 0.5f},        {"Triangle", 0, 0, 0, 0.5f},
               {"Pyramid", 0, 0, -0.5f, 0},    {"Cuboid", 0, 0.5f, 0, 0},
               {"Cuboid", static_cast<int32_t>(tex), -0.5f, 0, 0}};
  for (const auto& c : cases) {
    p_gl("Texture", vi(c.texture), vf(1));
    glNormal3f(9, 9, 9);
    p_gl(c.shape, vf(1), vf(1), vf(1));
    GLfloat n[4] = {};
    glGetFloatv(GL_CURRENT_NORMAL, n);
    EXPECT_FLOAT_EQ(n[0], c.nx) << c.shape << " " << c.texture;
    EXPECT_FLOAT_EQ(n[1], c.ny) << c.shape << " " << c.texture;
    EXPECT_FLOAT_EQ(n[2], c.nz) << c.shape << " " << c.texture;
  }
  p_gl("Texture", vi(0), vf(1));
}

TEST_F(Primitives, PyramidHasFourSidesAndABase) {
  p_gl("PosMode", vi(0));
  p_gl("Texture", vi(0), vf(1));
  auto polys = feedback([] { p_gl("Pyramid", vf(1), vf(1), vf(1)); });
  ASSERT_EQ(polys.size(), 6u);
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(polys[i].size(), 3u);
    int apex = 0;
    for (const vertex& v : polys[i]) apex += v.y == 100 && v.x == 50;
    EXPECT_EQ(apex, 1);
  }
  for (const vertex& v : face(polys, 2)) EXPECT_FLOAT_EQ(v.y, 50);  // the base
}

TEST_F(Primitives, CurvedShapesLeaveTheModelviewMatrixUnchanged) {
  const char* const shapes[] = {"Cylinder", "Tube", "Disk", "PartialDisk", "Sphere"};
  for (int mode : {0, 1}) {
    p_gl("PosMode", vi(mode));
    for (const char* shape : shapes) {
      glLoadIdentity();
      glTranslated(0.1, 0.2, 0.3);
      glRotated(30, 1, 1, 0);
      GLdouble before[16], after[16];
      glGetDoublev(GL_MODELVIEW_MATRIX, before);
      p_gl(shape, vf(0.2), vf(0.3), vi(8), vi(8), vf(90));
      glGetDoublev(GL_MODELVIEW_MATRIX, after);
      for (int i = 0; i < 16; ++i) EXPECT_NEAR(after[i], before[i], 1e-5) << shape << " mode " << mode;
    }
  }
}

TEST_F(Primitives, StandingDiskAndSphereRestOnTheGround) {
  p_gl("PosMode", vi(0));
  auto polys = feedback([] { p_gl("Disk", vf(0), vf(0.5), vi(16)); });
  ASSERT_FALSE(polys.empty());
  float lowest = 1000, highest = -1000;
  for (const auto& p : polys)
    for (const vertex& v : p) {
      lowest = std::min(lowest, v.y);
      highest = std::max(highest, v.y);
    }
  EXPECT_NEAR(lowest, 50, 0.01);    // y = 0
  EXPECT_NEAR(highest, 100, 0.01);  // y = 2 * outer radius
  p_gl("PosMode", vi(1));
  polys = feedback([] { p_gl("Sphere", vf(0.5), vi(12), vi(12)); });
  lowest = 1000;
  for (const auto& p : polys)
    for (const vertex& v : p) lowest = std::min(lowest, v.y);
  EXPECT_NEAR(lowest, 25, 0.01);  // centred: -radius
}

TEST_F(Primitives, CylinderRunsFromGroundToHeightWhenStanding) {
  // r1 = 0.2 at the bottom, r2 = 0.1 at the top, height 0.8: standing from y = 0, centred
  // from -0.4. Both caps closed, the tube open.
  const struct {
    const char* shape;
    int posmode;
    float bottom, top;
  } cases[] = {{"Cylinder", 0, 50, 90}, {"Cylinder", 1, 30, 70}, {"Tube", 0, 50, 90}, {"Tube", 1, 30, 70}};
  for (const auto& c : cases) {
    p_gl("PosMode", vi(c.posmode));
    auto polys = feedback([&] { p_gl(c.shape, vf(0.2), vf(0.1), vf(0.8), vi(8)); });
    float lowest = 1000, highest = -1000, bottom_half_width = 0, top_half_width = 0;
    int at_axis = 0;  // cap centres lie on the axis
    for (const auto& p : polys)
      for (const vertex& v : p) {
        lowest = std::min(lowest, v.y);
        highest = std::max(highest, v.y);
        if (std::abs(v.y - c.bottom) < 0.01f) bottom_half_width = std::max(bottom_half_width, std::abs(v.x - 50));
        if (std::abs(v.y - c.top) < 0.01f) top_half_width = std::max(top_half_width, std::abs(v.x - 50));
        if (std::abs(v.x - 50) < 0.01f && std::abs(v.z - 0.5f) < 0.001f) ++at_axis;
      }
    const std::string what = std::string(c.shape) + " " + std::to_string(c.posmode);
    EXPECT_NEAR(lowest, c.bottom, 0.01) << what;
    EXPECT_NEAR(highest, c.top, 0.01) << what;
    EXPECT_NEAR(bottom_half_width, 10, 0.01) << what;  // r1
    EXPECT_NEAR(top_half_width, 5, 0.01) << what;      // r2
    if (c.shape[0] == 'C')
      EXPECT_GT(at_axis, 0) << what;
    else
      EXPECT_EQ(at_axis, 0) << what;
  }
}

TEST_F(Primitives, BlendModes) {
  const struct {
    int mode;
    bool blend, depth;
    GLint src, dst;
  } cases[] = {{1, true, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
               {2, true, false, GL_SRC_ALPHA, GL_ONE},
               {0, false, true, GL_SRC_ALPHA, GL_ONE},  // factors unchanged
               {3, false, true, GL_SRC_ALPHA, GL_ONE}};  // nothing changes
  for (const auto& c : cases) {
    p_gl("BlendMode", vi(c.mode));
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(glIsEnabled(GL_BLEND) != 0, c.blend) << c.mode;
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) != 0, c.depth) << c.mode;
    EXPECT_EQ(src, c.src) << c.mode;
    EXPECT_EQ(dst, c.dst) << c.mode;
  }
}

TEST_F(Primitives, FogModes) {
  const struct {
    int mode;
    GLint fog_mode;
    bool on;
  } cases[] = {{1, GL_EXP, true}, {2, GL_EXP2, true}, {-1, GL_LINEAR, true}, {0, GL_LINEAR, false}};
  for (const auto& c : cases) {
    p_gl("Fog", vi(c.mode), vf(0.25), vf(4));
    GLint m = 0;
    glGetIntegerv(GL_FOG_MODE, &m);
    EXPECT_EQ(m, c.fog_mode) << c.mode;
    EXPECT_EQ(glIsEnabled(GL_FOG) != 0, c.on) << c.mode;
  }
  p_gl("Fog", vi(1), vf(0.25), vf(4));
  GLfloat density = 0;
  glGetFloatv(GL_FOG_DENSITY, &density);
  EXPECT_FLOAT_EQ(density, 0.25f);
}

// With colour material on, the material follows the current colour. After "Pop" restores a
// colour, a lit quad of a display list that sets that same colour again is drawn in it, not in
// the colour something was drawn in between "Push" and "Pop" (Mesa's glPopAttrib alone leaves
// that one in the material).
TEST_F(Primitives, PopRestoresTheMaterialThatFollowsTheColour) {
  p_gl("Done");
  gl_test_init(gui_.window(), true);  // light 0, lighting and colour material on
  gl_test_unit_view();
  ASSERT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
  ASSERT_TRUE(glIsEnabled(GL_LIGHTING));
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  p_gl("Color", vi(1), vi(1), vi(1), vi(1));
  p_gl("Quad", vf(1), vf(1));
  glEndList();
  auto litColour = [&] {
    glClear(GL_COLOR_BUFFER_BIT);
    glCallList(list);
    return gl_test_back_pixel(50, 50);
  };
  p_gl("Color", vi(1), vi(1), vi(1), vi(1));
  const uint32_t white = litColour();
  ASSERT_GT(white & 0xFF, 128u);
  p_gl("Push");
  p_gl("Color", vi(0), vi(0), vi(0), vf(0.5));
  p_gl("Quad", vf(0.1), vf(0.1));
  p_gl("Pop");
  EXPECT_EQ(litColour(), white);
  glDeleteLists(list, 1);
}

TEST(PrimitivesSilenced, NoQuadricNoGluCall) {
  gl_test_silence_errors();
  ASSERT_EQ(p_gl_state.quadric, nullptr);
  // Without set-up (error 400 silenced) the curved shapes skip GLU instead of passing null.
  for (const char* shape : {"Cylinder", "Tube", "Disk", "PartialDisk", "Sphere"}) {
    p_gl(shape, vf(1), vf(1), vi(8), vi(8), vf(1));
    EXPECT_EQ(gl_test_last_error().code, 400) << shape;
  }
}

}  // namespace
