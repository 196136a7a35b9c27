// "draw" of an `oglsprite` record: the motion by time base and bounds rules, the angles, the
// shape name (any case, read at most to the member's size), and the drawing itself.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/ticks.h"
#include "gl3d/gl3d.h"
#include "gl3d/gl_layer_state.h"
#include "gl3d/gl_sprite.h"
#include "support/gl_program_thread.h"
#include "support/sprite_record.h"

namespace o = p_gl_sprite_offset;

namespace {

using record = sprite_record;

// One motion step of a record at the origin: its time base and clock, the tick count of the
// step, its speeds along x and y, and one of its angles with that angle's spin.
TEST(SpriteMotion, OneStepByTheTimeBase) {
  struct turn {
    int angle, spin;  // offsets of the angle and of its spin
    double from, by, to;
  };
  const struct {
    const char* what;
    int32_t time_base, last_tick;
    uint32_t now;
    double speed_x, speed_y;
    turn t;
    double x, y;  // after the step
  } cases[] = {
      {"-1: one whole step per draw, however long since", -1, 1000, 999999, 0.5, -1,
       {o::angle_z, o::spin_z, 350, 20, 10}, 0.5, -1},  // 370 wraps to 10
      {"0: never moves, but the clock is set", 0, 5, 700, 3, 0,
       {o::angle_z, o::spin_z, 350, 20, 350}, 0, 0},
      {"1000: scaled by the milliseconds passed", 1000, 10000, 10500, 2, 0,
       {o::angle_y, o::spin_y, 0, 40, 20}, 1, 0},
      {"the first draw starts the clock", 1000, 0, 4242, 2, 0,
       {o::angle_y, o::spin_y, 0, 40, 0}, 0, 0},
      {"an angle of exactly 360 stays", -1, 0, 1, 0, 0,
       {o::angle_x, o::spin_x, 360, 0, 360}, 0, 0},
      {"an angle below 0 wraps", -1, 0, 1, 0, 0,
       {o::angle_y, o::spin_y, 5, -10, 355}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record r;
    r.l(o::active, c.time_base);
    r.l(o::last_tick, c.last_tick);
    r.d(o::speed_x, c.speed_x);
    r.d(o::speed_y, c.speed_y);
    r.d(c.t.angle, c.t.from);
    r.d(c.t.spin, c.t.by);
    p_gl_sprite_advance(r.bytes, c.now);
    EXPECT_DOUBLE_EQ(r.d(o::x), c.x);
    EXPECT_DOUBLE_EQ(r.d(o::y), c.y);
    EXPECT_DOUBLE_EQ(r.d(c.t.angle), c.t.to);
    EXPECT_EQ(r.l(o::last_tick), static_cast<int32_t>(c.now));
  }
}

TEST(SpriteMotion, BoundsRules) {
  const struct {
    int mode;
    double y, speed_y, x, speed_x;  // after one step from y = 9.5 (speed 1) and x = -0.5 (speed -1)
  } cases[] = {
      {1, 10, -1, 0, 1},    // bounce: clamped and the speed turned
      {2, 10, 1, 0, -1},    // clamp: speeds stay
      {3, 0, 1, 10, -1},    // wrap: to the other bound, not then also below the minimum
      {0, 10.5, 1, -1.5, -1},  // no bounds
  };
  for (const auto& c : cases) {
    record r;
    r.l(o::active, -1);
    r.l(o::bounds_mode, c.mode);
    r.d(o::y, 9.5);
    r.d(o::speed_y, 1);
    r.d(o::x, -0.5);
    r.d(o::speed_x, -1);
    r.d(o::max_x, 10);
    r.d(o::max_y, 10);
    r.d(o::max_z, 10);
    p_gl_sprite_advance(r.bytes, 1);
    EXPECT_DOUBLE_EQ(r.d(o::y), c.y) << "mode " << c.mode;
    EXPECT_DOUBLE_EQ(r.d(o::speed_y), c.speed_y) << "mode " << c.mode;
    EXPECT_DOUBLE_EQ(r.d(o::x), c.x) << "mode " << c.mode;
    EXPECT_DOUBLE_EQ(r.d(o::speed_x), c.speed_x) << "mode " << c.mode;
  }
}

class SpriteDraw : public GlFixture {
 protected:
  SpriteDraw() : GlFixture(160, 120) {}
  void SetUp() override {
    GlFixture::SetUp();
    p_gl("Clear");
  }
};

TEST_F(SpriteDraw, DrawsAQuadInAnyCaseAndMovesAfterwards) {
  for (const char* name : {"quad", "Quad", "QUAD"}) {
    p_gl("Clear");
    record r;
    r.name(name);
    r.d(o::z, -2);
    r.d(o::size_x, 3);
    r.d(o::size_y, 3);
    r.d(o::red, 1);
    r.d(o::alpha, 1);
    r.l(o::active, -1);
    r.d(o::speed_x, 5);
    EXPECT_EQ(p_gl("draw", vi(r.address())).int_value, 1);
    // Drawn where it was when the call began: the centre of the view is red.
    EXPECT_EQ(gl_test_back_pixel(gui_.width() / 2, gui_.height() / 2), 0x0000FFu) << name;
    EXPECT_DOUBLE_EQ(r.d(o::x), 5);
    EXPECT_EQ(gl_test_last_error().code, 0);
  }
}

// The draw reads the runtime's tick count: once for the motion, once for the new lastTick.
TEST_F(SpriteDraw, MotionFollowsTheRuntimeClock) {
  static const uint32_t readings[] = {5000, 5100};
  static int next = 0;
  next = 0;
  p_set_tick_source([] { return readings[next < 1 ? next++ : 1]; });
  record r;
  r.name("quad");
  r.l(o::active, 1000);
  r.d(o::speed_x, 2);
  r.l(o::last_tick, 4000);
  p_gl("draw", vi(r.address()));
  p_set_tick_source(nullptr);
  EXPECT_DOUBLE_EQ(r.d(o::x), 2);  // 1000 ms at a time base of 1000 ms: one whole step
  EXPECT_EQ(r.l(o::last_tick), 5100);
}

TEST_F(SpriteDraw, TextureAndRepeatStayInTheLayerStateButNotInOpenGl) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  record r;
  r.name("Sphere");
  r.d(o::size_x, 0.1);
  r.d(o::param4, 6);
  r.d(o::param5, 6);
  r.l(o::texture, static_cast<int32_t>(tex));
  r.d(o::texture_repeat, 3);
  p_gl("Texture", vi(0), vf(1));
  p_gl("Draw", vi(r.address()));
  EXPECT_EQ(p_gl_state.texture, static_cast<int32_t>(tex));
  EXPECT_DOUBLE_EQ(p_gl_state.repeat, 3);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));  // restored by the attribute pop
}

TEST_F(SpriteDraw, UnknownShapeRaises411WithTheUpperCasedNameAndStillMoves) {
  record r;
  r.name("blob");
  r.l(o::active, -1);
  r.d(o::speed_y, 2);
  p_gl("draw", vi(r.address()));
  const GlTestError e = gl_test_last_error();
  EXPECT_EQ(e.code, 411);
  EXPECT_EQ(e.detail, "BLOB");
  EXPECT_DOUBLE_EQ(r.d(o::y), 2);
}

// Window y extent of what a draw of r produces, through feedback with an identity projection
// over a 100 x 100 viewport (window y = (y + 1) * 50).
struct y_extent {
  float low = 1e9f, high = -1e9f;
  int vertices = 0;
};
y_extent feedback_y(record& r) {
  glViewport(0, 0, 100, 100);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  GLfloat buffer[4096];
  glFeedbackBuffer(4096, GL_3D, buffer);
  glRenderMode(GL_FEEDBACK);
  p_gl("draw", vi(r.address()));
  const GLint n = glRenderMode(GL_RENDER);
  y_extent e;
  for (GLint i = 0; i < n;) {
    if (static_cast<GLint>(buffer[i++]) != GL_POLYGON_TOKEN) break;
    const GLint count = static_cast<GLint>(buffer[i++]);
    for (GLint k = 0; k < count; ++k, i += 3) {
      e.low = std::min(e.low, buffer[i + 1]);
      e.high = std::max(e.high, buffer[i + 1]);
      ++e.vertices;
    }
  }
  return e;
}

TEST_F(SpriteDraw, StandingShapesTurnAboutTheirPivot) {
  const struct {
    const char* shape;
    int posmode;
    double angle_z;
    float low, high;
  } cases[] = {
      {"QUAD", 0, 180, 50, 100},   // standing: turned about its centre at y = 0.5
      {"QUAD", 1, 180, 25, 75},    // centred: about the record's position
      {"QUAD", 0, 0, 50, 100},
      {"DISK", 0, 180, 50, 100},   // the disk's centre is its outer radius above the ground
  };
  for (const auto& c : cases) {
    p_gl("PosMode", vi(c.posmode));
    record r;
    r.name(c.shape);
    r.d(o::size_x, c.shape[0] == 'D' ? 0 : 1);
    r.d(o::size_y, c.shape[0] == 'D' ? 0.5 : 1);
    r.d(o::param5, 16);
    r.d(o::angle_z, c.angle_z);
    const y_extent e = feedback_y(r);
    EXPECT_NEAR(e.low, c.low, 0.01) << c.shape << " " << c.posmode;
    EXPECT_NEAR(e.high, c.high, 0.01) << c.shape << " " << c.posmode;
  }
}

TEST_F(SpriteDraw, ListShapeCallsTheDisplayListOfParameterFour) {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glBegin(GL_TRIANGLES);
  glVertex3d(0, 0, 0);
  glVertex3d(0.5, 0, 0);
  glVertex3d(0, 0.5, 0);
  glEnd();
  glEndList();
  record r;
  r.name("List");
  r.d(o::param4, list);
  const y_extent e = feedback_y(r);
  EXPECT_EQ(e.vertices, 3);
  EXPECT_NEAR(e.high, 75, 0.01);
}

TEST_F(SpriteDraw, NullRecordDrawsNothing) {
  EXPECT_EQ(p_gl("draw", vi(0)).int_value, 1);
  EXPECT_EQ(gl_test_last_error().code, 0);
}

TEST_F(SpriteDraw, ShapeNameIsReadAtMostToTheMembersSize) {
  record r;
  std::memset(r.bytes, 'q', o::shape_size);  // no NUL inside the member
  r.d(o::x, 0);                              // the next member starts with zero bytes anyway...
  r.bytes[o::x] = 'Z';                       // ...but not here: a reader running on would see it
  p_gl("draw", vi(r.address()));
  const GlTestError e = gl_test_last_error();
  EXPECT_EQ(e.code, 411);
  EXPECT_EQ(e.detail, std::string(o::shape_size, 'Q'));
}

}  // namespace
