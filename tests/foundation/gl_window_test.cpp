// The test platform itself: under Wine on Xvfb a window gets an OpenGL context, draws, and
// the pixels read back are the ones drawn.
#include "support/gl_test_window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

TEST(GlWindow, ClearAndQuadReadBack) {
  GlTestWindow w(160, 120);
  ASSERT_TRUE(w.ok()) << "no OpenGL context on the test display";
  ASSERT_GT(w.width(), 0);
  ASSERT_GT(w.height(), 0);
  glViewport(0, 0, w.width(), w.height());
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // A red quad over the left half only.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 1, 0, 1, -1, 1);
  glColor3f(1, 0, 0);
  glBegin(GL_QUADS);
  glVertex2f(0, 0);
  glVertex2f(0.5f, 0);
  glVertex2f(0.5f, 1);
  glVertex2f(0, 1);
  glEnd();
  glFinish();
  EXPECT_EQ(w.read_back_pixel(w.width() / 4, w.height() / 2) & 0xFFFFFF, rgba(255, 0, 0) & 0xFFFFFF);
  EXPECT_EQ(w.read_back_pixel(3 * w.width() / 4, w.height() / 2) & 0xFFFFFF, rgba(0, 0, 255) & 0xFFFFFF);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
