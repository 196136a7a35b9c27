// "Init", "Clear", "Show", "Done" on a window owned by another thread: default state, the pixel
// format, the projection, reading the back buffer before the swap (also the frame the host
// copies), and a second "Init".
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "gl3d/gl3d.h"
#include "gl3d/gl_context.h"
#include "gl3d/gl_host_calls.h"
#include "gl3d/gl_layer_state.h"
#include "core/sysvars.h"
#include "support/gl_program_thread.h"

namespace {

class Context : public GlFixture {
 protected:
  Context() : GlFixture(200, 100, false) {}
  void TearDown() override {
    GlFixture::TearDown();
    p_set("oglw2h", vf(-1.0));
  }
};

GLboolean enabled(GLenum cap) { return glIsEnabled(cap); }

TEST_F(Context, InitSetsDefaultStateWithLighting) {
  EXPECT_EQ(gl_test_init(gui_.window(), true), 1);
  EXPECT_EQ(gl_test_last_error().code, 0);
  EXPECT_EQ(p_gl_window, gui_.window());
  EXPECT_NE(wglGetCurrentContext(), nullptr);
  EXPECT_TRUE(enabled(GL_DEPTH_TEST));
  EXPECT_TRUE(enabled(GL_LIGHTING));
  EXPECT_TRUE(enabled(GL_LIGHT0));
  EXPECT_TRUE(enabled(GL_COLOR_MATERIAL));
  EXPECT_FALSE(enabled(GL_FOG));
  GLint v = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &v);
  EXPECT_EQ(v, GL_LEQUAL);
  glGetIntegerv(GL_SHADE_MODEL, &v);
  EXPECT_EQ(v, GL_SMOOTH);
  glGetIntegerv(GL_FOG_MODE, &v);
  EXPECT_EQ(v, GL_EXP);
  glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &v);
  EXPECT_EQ(v, GL_NICEST);
  glGetIntegerv(GL_MATRIX_MODE, &v);
  EXPECT_EQ(v, GL_MODELVIEW);
  GLint view[4] = {};
  glGetIntegerv(GL_VIEWPORT, view);
  EXPECT_EQ(view[2], gui_.width());
  EXPECT_EQ(view[3], gui_.height());
  EXPECT_EQ(p_gl_posmode, 1);
  EXPECT_NE(p_gl_state.quadric, nullptr);
  EXPECT_EQ(p_gl_pixel_format_request().nSize, 40);
  EXPECT_EQ(p_gl_pixel_format_request().cColorBits, 16);
  EXPECT_EQ(p_gl_pixel_format_request().cDepthBits, 16);
  EXPECT_EQ(p_gl_pixel_format_request().dwFlags, 0x25u);
}

TEST_F(Context, InitWithoutLightingLeavesItOff) {
  gl_test_init(gui_.window(), false);
  EXPECT_FALSE(enabled(GL_LIGHTING));
  EXPECT_FALSE(enabled(GL_LIGHT0));
  EXPECT_FALSE(enabled(GL_COLOR_MATERIAL));
}

TEST_F(Context, ClearReturnsAspectAndClearsBackBuffer) {
  const int32_t hwnd = static_cast<int32_t>(reinterpret_cast<intptr_t>(gui_.window()));
  p_gl("Init", vi(hwnd), vf(0), vf(0), vf(1.0), vi(0));  // blue clear colour
  const p_variant r = p_gl("Clear");
  EXPECT_EQ(r.type, p_type_float);
  EXPECT_DOUBLE_EQ(r.float_value, static_cast<double>(gui_.width()) / gui_.height());
  EXPECT_EQ(gl_test_back_pixel(5, 5), 0xFF0000u);  // blue in r | g<<8 | b<<16
  p_set("oglw2h", vf(1.5));
  EXPECT_DOUBLE_EQ(p_gl("clear").float_value, 1.5);
  GLdouble proj[16];
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  const double f = 1.0 / std::tan(22.5 * 3.14159265358979323846 / 180.0);
  EXPECT_NEAR(proj[0], f / 1.5, 1e-5);
  EXPECT_NEAR(proj[5], f, 1e-5);
  EXPECT_EQ(p_gl("Show").int_value, 1);
}

// The frame the host's "&oglbmp" copies: the back buffer over the client area, the bottom row
// first, read whatever read buffer and packing the program set, which stay as they were. No
// frame on a thread where the context is not current.
TEST_F(Context, ReadFrameIsTheBackBufferAndLeavesReadingStateAlone) {
  const int32_t hwnd = static_cast<int32_t>(reinterpret_cast<intptr_t>(gui_.window()));
  p_gl("Init", vi(hwnd), vf(0), vf(0), vf(1.0), vi(0));  // blue clear colour
  p_gl("Clear");
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);  // the bottom-left pixel red
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glReadBuffer(GL_FRONT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 7);
  p_gl_frame frame;
  ASSERT_TRUE(p_gl_read_frame(&frame));
  ASSERT_EQ(frame.width, gui_.width());
  ASSERT_EQ(frame.height, gui_.height());
  ASSERT_EQ(frame.pixels.size(), static_cast<size_t>(frame.width) * frame.height);
  EXPECT_EQ(frame.pixels[0] & 0xFFFFFF, 0xFF0000u);  // B, G, R bytes: red
  EXPECT_EQ(frame.pixels[1] & 0xFFFFFF, 0x0000FFu);  // blue
  EXPECT_EQ(frame.pixels.back() & 0xFFFFFF, 0x0000FFu);
  GLint v = 0;
  glGetIntegerv(GL_READ_BUFFER, &v);
  EXPECT_EQ(v, GL_FRONT);
  glGetIntegerv(GL_PACK_ALIGNMENT, &v);
  EXPECT_EQ(v, 1);
  glGetIntegerv(GL_PACK_ROW_LENGTH, &v);
  EXPECT_EQ(v, 7);
  bool read_elsewhere = true;
  std::thread([&read_elsewhere] {
    p_gl_frame none;
    read_elsewhere = p_gl_read_frame(&none);
  }).join();
  EXPECT_FALSE(read_elsewhere);
}

TEST_F(Context, SecondInitReleasesTheFirstContext) {
  gl_test_init(gui_.window());
  const HGLRC first = p_gl_state.rc;
  gl_test_init(gui_.window());
  EXPECT_NE(p_gl_state.rc, nullptr);
  EXPECT_NE(p_gl_state.rc, first);
  EXPECT_EQ(wglGetCurrentContext(), p_gl_state.rc);
  // The first context is gone: making it current fails.
  EXPECT_FALSE(wglMakeCurrent(p_gl_state.dc, first));
  wglMakeCurrent(p_gl_state.dc, p_gl_state.rc);
  EXPECT_EQ(gl_test_last_error().code, 0);
}

TEST_F(Context, DoneBeforeInitRaises400) {
  p_gl("Done");
  const GlTestError e = gl_test_last_error();
  EXPECT_EQ(e.code, 400);
  EXPECT_EQ(p_gl_window, nullptr);
}

TEST_F(Context, DoneReleasesAndRowsThenRaise400) {
  gl_test_init(gui_.window());
  EXPECT_EQ(p_gl("done").int_value, 1);
  EXPECT_EQ(p_gl_window, nullptr);
  EXPECT_EQ(p_gl_state.quadric, nullptr);
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  p_gl("Move", vf(1), vf(2), vf(3));
  EXPECT_EQ(gl_test_last_error().code, 400);
}

// The runtime stop's step: "done" without reporting, whether or not OpenGL is set up.
TEST_F(Context, StopOpenGlEndsTheContextAndReportsNothing) {
  gl_test_init(gui_.window());
  EXPECT_EQ(p_stop_opengl(), 0);
  EXPECT_EQ(p_gl_window, nullptr);
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  EXPECT_EQ(p_stop_opengl(), 0);
  EXPECT_EQ(gl_test_last_error().code, 0);
}

TEST_F(Context, InitWithGivenPixelFormatSkipsChoosing) {
  HDC dc = GetDC(gui_.window());
  PIXELFORMATDESCRIPTOR pfd = p_gl_pixel_format_request();
  const int format = ChoosePixelFormat(dc, &pfd);
  ReleaseDC(gui_.window(), dc);
  ASSERT_GT(format, 0);
  const int32_t hwnd = static_cast<int32_t>(reinterpret_cast<intptr_t>(gui_.window()));
  p_gl("Init", vi(hwnd), vf(0), vf(0), vf(0), vi(0), vi(format));
  EXPECT_EQ(gl_test_last_error().code, 0);
  EXPECT_EQ(GetPixelFormat(p_gl_state.dc), format);
}

}  // namespace
