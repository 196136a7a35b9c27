// gl_picking: gluProject for "2d" and "testmouse", GL_SELECT with gluPickMatrix for the pass.
#include "gl3d/gl_picking.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "gl3d/gl_context.h"
#include "gl3d/gl_state.h"

// Filled by GL during the selection pass that p_gl_start_test opens and p_gl_end_test closes.
uint32_t p_gl_select_buffer[P_GL_SELECT_WORDS];

namespace {

p_gl_point cursor_in_gl_window() {
  POINT p = {0, 0};
  GetCursorPos(&p);
  if (p_gl_window) ScreenToClient(p_gl_window, &p);
  return {p.x, p.y};
}

// Source of the mouse position for "testmouse"; p_gl_set_mouse_source replaces it, and null
// restores the cursor reader.
p_gl_mouse_fn g_mouse = cursor_in_gl_window;

struct window_point {
  double x = 0, y = 0, z = 0;
};

// Every out-value starts at 0: without a context the queries leave their arrays untouched.
window_point project(double x, double y, double z) {
  GLdouble model[16] = {}, proj[16] = {};
  GLint view[4] = {};
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, view);
  window_point w;
  gluProject(x, y, z, model, proj, view, &w.x, &w.y, &w.z);
  return w;
}

}  // namespace

void p_gl_set_mouse_source(p_gl_mouse_fn source) { g_mouse = source ? source : cursor_in_gl_window; }

// GL counts window y from the bottom, so y is flipped against the client bottom: with bottom 600
// and a projected y of 100, the result is 500. The return value is the window depth.
double p_gl_project(double x, double y, double z, int32_t* out_x, int32_t* out_y) {
  const p_gl_client client = p_gl_client_size();
  const window_point w = project(x, y, z);
  if (out_x) *out_x = static_cast<int32_t>(w.x);
  if (out_y) *out_y = client.bottom - static_cast<int32_t>(w.y);
  return w.z;
}

// Gives the whole-pixel distance from the mouse to the projected point; dx 3 and dy 4 give 5.
int32_t p_gl_test_mouse(double x, double y, double z) {
  const p_gl_client client = p_gl_client_size();
  const p_gl_point m = g_mouse();
  const window_point w = project(x, y, z);
  const double dx = w.x - m.x;
  const double dy = (client.bottom - w.y) - m.y;
  const double d2 = dx * dx + dy * dy;
  return d2 > 0 ? static_cast<int32_t>(std::sqrt(d2)) : 0;
}

// Pushes the projection matrix that p_gl_end_test pops. The name stack starts with 0 so that
// glLoadName has an entry to replace.
void p_gl_start_test(int32_t x, int32_t y, int32_t width, int32_t height) {
  GLint view[4] = {};
  glGetIntegerv(GL_VIEWPORT, view);
  glSelectBuffer(P_GL_SELECT_WORDS, p_gl_select_buffer);
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(0);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluPickMatrix(x, view[3] - y, width, height, view);
  p_gl_apply_perspective(p_gl_aspect(p_gl_client_size()));
}

// Each record is read as 4 words (count, nearest depth, farthest depth, one name). The record with
// the smallest nearest depth wins, the first on ties, and no records give -1.
int32_t p_gl_nearest_hit(const uint32_t* records, int32_t count) {
  int32_t best = -1;
  uint32_t nearest = 0xFFFFFFFFu;
  if (count > P_GL_SELECT_WORDS / 4) count = P_GL_SELECT_WORDS / 4;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t* rec = records + 4 * i;
    if (rec[1] < nearest) {
      best = static_cast<int32_t>(rec[3]);
      nearest = rec[1];
    }
  }
  return best;
}

int32_t p_gl_end_test() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  const GLint hits = glRenderMode(GL_RENDER);
  // A negative count means the buffer overflowed; it is treated like no hit.
  if (hits <= 0) return -1;
  return p_gl_nearest_hit(p_gl_select_buffer, hits);
}
