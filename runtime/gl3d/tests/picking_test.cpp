// Picking of overlapping named quads through "StartTest" / "SetName" / "EndTest", the nearest-
// hit rule, "2d" and its write-back, and "testmouse". A quad drawn for selection gives the hits
// of its corners between glBegin and glEnd, and costs the driver no memory pass after pass.
#include <windows.h>
#include <psapi.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "gl3d/gl3d.h"
#include "gl3d/gl_picking.h"
#include "support/gl_program_thread.h"

namespace {

TEST(NearestHit, SmallestMinimumDepthFirstOfEqualOnes) {
  const uint32_t two[] = {1, 100, 200, 7, 1, 90, 95, 8};
  EXPECT_EQ(p_gl_nearest_hit(two, 2), 8);
  const uint32_t equal[] = {1, 90, 200, 7, 1, 90, 95, 8};
  EXPECT_EQ(p_gl_nearest_hit(equal, 2), 7);
  const uint32_t distant[] = {1, 0xFFFFFFFFu, 0xFFFFFFFFu, 3};
  EXPECT_EQ(p_gl_nearest_hit(distant, 1), -1);  // nothing is nearer than "all bits set"
  EXPECT_EQ(p_gl_nearest_hit(two, 0), -1);
}

TEST(PickingSilenced, WithoutSetUpEveryOutValueIsDefined) {
  gl_test_silence_errors();
  ASSERT_EQ(p_gl_window, nullptr);
  int32_t wx = 12345, wy = 12345;
  const p_variant r = p_gl("2d", vf(1), vf(2), vf(3), p_variant_from_int(0, &wx), p_variant_from_int(0, &wy));
  EXPECT_EQ(gl_test_last_error().code, 400);
  EXPECT_DOUBLE_EQ(r.float_value, 0);
  EXPECT_EQ(wx, 0);
  EXPECT_EQ(wy, 0);
  p_gl("StartTest", vi(1), vi(1));
  EXPECT_EQ(p_gl("EndTest").int_value, -1);
  gl_test_last_error();
}

class Picking : public GlFixture {
 protected:
  Picking() : GlFixture(200, 200) {}
  void SetUp() override {
    GlFixture::SetUp();
    p_gl("PosMode", vi(1));
  }

  // Two overlapping quads: name 11 at depth -5 over the whole view's centre, name 22 nearer at
  // depth -3 covering only the right half. Returns what "EndTest" gives at (x, y).
  int32_t pick(int x, int y, bool nearer_first) {
    p_gl("StartTest", vi(x), vi(y));
    p_gl("Clear");  // keeps the pick projection, resets the modelview
    glMatrixMode(GL_MODELVIEW);
    auto far_quad = [] {
      p_gl("SetName", vi(11));
      p_gl("Origin", vf(0), vf(0), vf(-5));
      p_gl("Quad", vf(2), vf(2));
    };
    auto near_quad = [] {
      p_gl("SetName", vi(22));
      p_gl("Origin", vf(0.5), vf(0), vf(-3));
      p_gl("Quad", vf(1), vf(1));
    };
    if (nearer_first) {
      near_quad();
      far_quad();
    } else {
      far_quad();
      near_quad();
    }
    return p_gl("EndTest").int_value;
  }
};

TEST_F(Picking, NearerQuadWinsWhateverTheDrawingOrder) {
  // Slightly right of the centre: both quads lie under the pointer.
  const int x = gui_.width() / 2 + gui_.width() / 16, y = gui_.height() / 2;
  EXPECT_EQ(pick(x, y, false), 22);
  EXPECT_EQ(pick(x, y, true), 22);
}

TEST_F(Picking, OnlyTheFarQuadUnderThePointer) {
  EXPECT_EQ(pick(gui_.width() / 2 - gui_.width() / 8, gui_.height() / 2, false), 11);
}

TEST_F(Picking, NothingHitGivesMinusOne) {
  EXPECT_EQ(pick(2, 2, false), -1);
  const p_variant r = p_gl("EndTest");  // not nested, not counted: pops all the same
  EXPECT_EQ(r.int_value, -1);
}

TEST_F(Picking, PickRegionAroundTheWindowPointCountedFromTheTop) {
  // A quad in the upper part of the view: picked at a small y (near the top), not near the bottom.
  auto upper = [&](int y) {
    p_gl("StartTest", vi(gui_.width() / 2), vi(y));
    p_gl("Clear");
    p_gl("SetName", vi(5));
    p_gl("Origin", vf(0), vf(0.8), vf(-5));
    p_gl("Quad", vf(0.5), vf(0.5));
    return p_gl("EndTest").int_value;
  };
  const double t = 0.8 / (5 * std::tan(22.5 * 3.14159265358979323846 / 180));  // 0.386 of half height
  const int y_top = static_cast<int>(gui_.height() / 2 * (1 - t));
  EXPECT_EQ(upper(y_top), 5);
  EXPECT_EQ(upper(gui_.height() - y_top), -1);
}

TEST_F(Picking, StartTestRestoresTheProjectionAtEndTest) {
  p_gl("Clear");
  GLdouble before[16], after[16];
  glGetDoublev(GL_PROJECTION_MATRIX, before);
  p_gl("StartTest", vi(10), vi(10), vi(5), vi(3));
  GLint mode = 0;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  EXPECT_EQ(mode, GL_SELECT);
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_PROJECTION);
  p_gl("EndTest");
  glGetIntegerv(GL_RENDER_MODE, &mode);
  EXPECT_EQ(mode, GL_RENDER);
  glGetDoublev(GL_PROJECTION_MATRIX, after);
  for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(after[i], before[i]);
}

// The pick matrix is centred on (x, viewport height - y), width by height pixels: with two
// arguments 1 by 1, with four the given region (5 wide, 3 high here).
TEST_F(Picking, PickRegionSizeAndCentre) {
  p_gl("Clear");
  GLdouble plain[16];
  glGetDoublev(GL_PROJECTION_MATRIX, plain);
  GLint view[4] = {};
  glGetIntegerv(GL_VIEWPORT, view);
  const struct {
    int argc, x, y, w, h;
  } cases[] = {{2, 10, 30, 1, 1}, {4, 10, 30, 5, 3}, {4, 70, 5, 3, 5}};
  for (const auto& c : cases) {
    if (c.argc == 2)
      p_gl("StartTest", vi(c.x), vi(c.y));
    else
      p_gl("StartTest", vi(c.x), vi(c.y), vi(c.w), vi(c.h));
    GLdouble pick[16];
    glGetDoublev(GL_PROJECTION_MATRIX, pick);
    p_gl("EndTest");
    const double sx = static_cast<double>(view[2]) / c.w, sy = static_cast<double>(view[3]) / c.h;
    const double tx = (view[2] - 2.0 * c.x) / c.w;
    const double ty = (view[3] - 2.0 * (view[3] - c.y)) / c.h;
    // The context keeps its matrices in single precision.
    EXPECT_NEAR(pick[0], sx * plain[0], 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(pick[5], sy * plain[5], 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(pick[8], tx * plain[11], 1e-3) << c.x << "," << c.y;  // plain[11] is -1
    EXPECT_NEAR(pick[9], ty * plain[11], 1e-3) << c.x << "," << c.y;
  }
}

// More than 128 hit records overflow the 512-word buffer: "EndTest" gives -1. Up to 128 the
// nearest of them wins.
TEST_F(Picking, OverflowingTheSelectionBufferGivesMinusOne) {
  auto pass = [&](int quads, int nearest) {
    p_gl("StartTest", vi(gui_.width() / 2), vi(gui_.height() / 2));
    p_gl("Clear");
    for (int name = 1; name <= quads; ++name) {
      p_gl("SetName", vi(name));
      p_gl("Origin", vf(0), vf(0), vf(name == nearest ? -2 : -5));
      p_gl("Quad", vf(1), vf(1));
    }
    return p_gl("EndTest").int_value;
  };
  EXPECT_EQ(pass(128, 77), 77);
  EXPECT_EQ(pass(129, 77), -1);
  EXPECT_EQ(pass(200, 77), -1);
  EXPECT_EQ(pass(3, 2), 2);  // the buffer works again after an overflow
}

TEST_F(Picking, TwoDProjectsIntoIntegerVariablesOnly) {
  p_gl("Clear");
  int32_t wx = -1, wy = -1;
  const p_variant x = p_variant_from_int(0, &wx);
  const p_variant y = p_variant_from_int(0, &wy);
  const p_variant r = p_gl("2d", vf(0), vf(0), vf(-5), x, y);
  EXPECT_EQ(r.type, p_type_float);
  EXPECT_GT(r.float_value, 0);
  EXPECT_LT(r.float_value, 1);
  EXPECT_EQ(wx, gui_.width() / 2);
  EXPECT_EQ(wy, gui_.height() / 2);

  // A floating variable, or a value without a variable, is not written.
  double fx = -1;
  const p_variant fv = p_variant_from_float(0, &fx);
  wy = -1;
  p_gl("2d", vf(0), vf(0), vf(-5), fv, vi(3));
  EXPECT_DOUBLE_EQ(fx, -1);
  // An argument not given in this call is not written through, whatever an earlier call left.
  wx = -1;
  p_gl("2d", vf(0), vf(0), vf(-5), x, y);
  wx = wy = -1;
  p_gl("2d", vf(0), vf(0), vf(-5));
  EXPECT_EQ(wx, -1);
  EXPECT_EQ(wy, -1);
}

// ---------------------------------------------------------------------------------------------
// "Quad" in selection mode: the same hit records as its four corners between glBegin and glEnd
// (names, least and greatest depth), at points on, in and beside its edges, tilted so that the
// depth changes across it, in both position modes; the OpenGL state it leaves is the same too.

class QuadSelection : public GlFixture {
 protected:
  QuadSelection() : GlFixture(200, 200) {}

  // The records of one selection pass at (x, y) around draw(): 4 words a hit.
  static std::vector<uint32_t> records(int x, int y, const std::function<void()>& draw) {
    p_gl("StartTest", vi(x), vi(y));
    p_gl("Clear");
    glMatrixMode(GL_MODELVIEW);
    draw();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    const GLint hits = glRenderMode(GL_RENDER);
    if (hits < 0) return {0xFFFFFFFFu};
    return std::vector<uint32_t>(p_gl_select_buffer, p_gl_select_buffer + 4 * hits);
  }

  struct Pose {
    int posModeArgument;  // "PosMode": 0 or less, shapes stand on y = 0; above 0, centred
    double x, y, z, turnX, turnY, turnZ, w, h;
  };
  static void place(const Pose& p) {
    p_gl("Origin", vf(p.x), vf(p.y), vf(p.z));
    p_gl("Rotate", vf(p.turnX), vf(p.turnY), vf(p.turnZ));
  }
  static void layerQuad(const Pose& p, int32_t name) {
    p_gl("SetName", vi(name));
    place(p);
    p_gl("Quad", vf(p.w), vf(p.h));
  }
  static void cornersQuad(const Pose& p, int32_t name) {
    p_gl("SetName", vi(name));
    place(p);
    const bool standing = p.posModeArgument <= 0;
    const double b = standing ? 0.0 : -p.h / 2, t = standing ? p.h : p.h / 2;
    glBegin(GL_QUADS);
    glNormal3d(0, 0, 0.5);
    glVertex3d(-p.w / 2, b, 0);
    glVertex3d(p.w / 2, b, 0);
    glVertex3d(p.w / 2, t, 0);
    glVertex3d(-p.w / 2, t, 0);
    glEnd();
  }
};

TEST_F(QuadSelection, HitsAndDepthsAreThoseOfItsCornersBetweenBeginAndEnd) {
  const Pose poses[] = {
      {1, 0.0, -0.5, -4, 0, 0, 0, 1.4, 1.0},     {0, 0.2, 0.1, -3, -50, 0, 0, 1.2, 0.9},
      {0, -0.1, 0.0, -3.5, 20, 35, 10, 1.5, 0.6}, {1, 0.3, -0.4, -2.5, -70, 0, 25, 1.0, 1.3},
  };
  for (const Pose& pose : poses) {
    SCOPED_TRACE(testing::Message() << "pose at (" << pose.x << ", " << pose.y << ", " << pose.z << ") turned "
                                    << pose.turnX << " " << pose.turnY << " " << pose.turnZ << ", posmode "
                                    << pose.posModeArgument);
    p_gl("PosMode", vi(pose.posModeArgument));
    int hit = 0, missed = 0;
    // Every second pixel over the whole window: inside, on and beside every edge.
    for (int y = 1; y < gui_.height(); y += 2) {
      for (int x = 1; x < gui_.width(); x += 2) {
        const std::vector<uint32_t> layer = records(x, y, [&] {
          layerQuad(pose, 7);
          layerQuad({pose.posModeArgument, pose.x + 0.3, pose.y, pose.z - 0.5, 0, 0, 0, 0.4, 0.4}, 8);
        });
        const std::vector<uint32_t> corners = records(x, y, [&] {
          cornersQuad(pose, 7);
          cornersQuad({pose.posModeArgument, pose.x + 0.3, pose.y, pose.z - 0.5, 0, 0, 0, 0.4, 0.4}, 8);
        });
        ASSERT_EQ(layer, corners) << "at (" << x << ", " << y << ")";
        (layer.empty() ? missed : hit) += 1;
      }
    }
    EXPECT_GT(hit, 100);
    EXPECT_GT(missed, 100);
  }
}

TEST_F(QuadSelection, LeavesTheStateOfItsCornersBetweenBeginAndEnd) {
  // A normal array switched on by the program stays on, the vertex array stays off; the current
  // normal and texture coordinate are the last corner's.
  const GLfloat normals[12] = {};
  glNormalPointer(GL_FLOAT, 0, normals);
  glEnableClientState(GL_NORMAL_ARRAY);
  glNormal3d(1, 2, 3);
  glTexCoord2f(5, 6);
  p_gl("Texture", vi(-1), vi(3));
  records(gui_.width() / 2, gui_.height() / 2, [] {
    p_gl("SetName", vi(1));
    p_gl("Origin", vf(0), vf(0), vf(-3));
    p_gl("Quad", vf(1), vf(1));
  });
  EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  GLfloat normal[3] = {}, texture[4] = {};
  glGetFloatv(GL_CURRENT_NORMAL, normal);
  glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texture);
  EXPECT_EQ(normal[0], 0.0f);
  EXPECT_EQ(normal[1], 0.0f);
  EXPECT_EQ(normal[2], 0.5f);
  EXPECT_EQ(texture[0], 0.0f);
  EXPECT_EQ(texture[1], 3.0f);
  glDisableClientState(GL_NORMAL_ARRAY);
  p_gl("Texture", vi(0), vi(1));
}

long resident_kib() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
  return static_cast<long>(counters.WorkingSetSize / 1024);
}

TEST_F(QuadSelection, PassAfterPassTheDriverKeepsNoMemory) {
  // Between glBegin and glEnd this driver keeps about 130 bytes of every quad of a selection
  // pass (7.8 MB over the passes measured); from the layer's "Quad" it keeps none. The passes
  // before the measured ones let the driver's buffers for arrays reach their size.
  constexpr int warmUp = 3000, passes = 6000, quads = 10;
  const int x = gui_.width() / 2, y = gui_.height() / 2;
  auto pass = [x, y] {
    records(x, y, [] {
      for (int i = 0; i < quads; ++i) {
        p_gl("SetName", vi(i + 1));
        p_gl("Origin", vf(-0.5 + 0.1 * i), vf(0), vf(-3));
        p_gl("Quad", vf(0.3), vf(0.3));
      }
    });
  };
  for (int i = 0; i < warmUp; ++i) pass();
  const long before = resident_kib();
  for (int i = 0; i < passes; ++i) pass();
  const long grown = resident_kib() - before;
  ASSERT_GE(before, 0);
  EXPECT_LT(grown, 2048) << grown << " KiB over " << passes << " passes of " << quads << " quads";
}

p_gl_point g_mouse{0, 0};
p_gl_point test_mouse() { return g_mouse; }

TEST_F(Picking, TestMouseMeasuresPixelsToTheProjectedPoint) {
  p_gl_set_mouse_source(test_mouse);
  p_gl("Clear");
  g_mouse = {gui_.width() / 2, gui_.height() / 2};
  EXPECT_EQ(p_gl("TestMouse", vf(0), vf(0), vf(-5)).int_value, 0);
  g_mouse = {gui_.width() / 2 + 30, gui_.height() / 2 + 40};
  EXPECT_EQ(p_gl("testmouse", vf(0), vf(0), vf(-5)).int_value, 50);
  p_gl_set_mouse_source(nullptr);
}

}  // namespace
