// gl_context: "init", "done", "clear", "show" and the texture bind; reading the shown frame back
// for the host's picture source "&oglbmp".
#include "gl3d/gl_context.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "core/errors.h"
#include "gl3d/gl_layer_state.h"
#include "gl3d/gl_settings.h"
#include "gl3d/gl_vtgl.h"

namespace {

// Lets go of the context, device context and quadric of the current set-up.
void release_context() {
  // The context is made not current before it is deleted, and the device context is released only
  // after its context is gone.
  wglMakeCurrent(nullptr, nullptr);
  if (p_gl_state.rc) wglDeleteContext(p_gl_state.rc);
  if (p_gl_state.dc) ReleaseDC(p_gl_window, p_gl_state.dc);
}

void delete_quadric() {
  if (p_gl_state.quadric) gluDeleteQuadric(p_gl_state.quadric);
  p_gl_state.quadric = nullptr;
}

}  // namespace

// Asks for double-buffered window drawing with 16-bit colour and 16-bit depth. "init" passes this
// to ChoosePixelFormat when no format is given, and to SetPixelFormat in every case.
PIXELFORMATDESCRIPTOR p_gl_pixel_format_request() {
  PIXELFORMATDESCRIPTOR pfd = {};
  pfd.nSize = sizeof pfd;  // 40
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;  // 0x25
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 16;
  pfd.cDepthBits = 16;
  pfd.iLayerType = PFD_MAIN_PLANE;
  return pfd;
}

// Loads only the library that is still missing and raises no error when a load fails, unlike
// "init".
void p_gl_ensure_libraries() {
  if (!p_gl_state.opengl32) p_gl_state.opengl32 = LoadLibraryA("OPENGL32.DLL");
  if (!p_gl_state.glu32) p_gl_state.glu32 = LoadLibraryA("GLU32.DLL");
}

// Without a window the rectangle stays all zero. The height is raised to at least 1 so the aspect
// ratio never divides by zero; for example, a 640x0 area gives width 640 and height 1. bottom
// keeps the real bottom edge, which is used to flip window y.
p_gl_client p_gl_client_size() {
  RECT r = {0, 0, 0, 0};
  if (p_gl_window) GetClientRect(p_gl_window, &r);
  p_gl_client c;
  c.width = r.right - r.left;
  c.bottom = r.bottom;
  c.height = r.bottom - r.top;
  if (c.height == 0) c.height = 1;
  return c;
}

// A positive w2h setting wins over the window's shape; otherwise 800x600 gives 800/600 = 1.333.
double p_gl_aspect(const p_gl_client& client) {
  const double w2h = p_gl_w2h_setting();
  if (w2h > 0) return w2h;
  return static_cast<double>(client.width) / client.height;
}

// Uses a 45 degree vertical view, a near plane at 0.1 and the depth setting as the far plane, all
// applied to whichever matrix is current, so callers select GL_PROJECTION first.
void p_gl_apply_perspective(double aspect) {
  gluPerspective(45.0, aspect, 0.1, static_cast<double>(p_gl_depth_setting()));
}

int32_t p_gl_init(HWND window, float red, float green, float blue, bool lighting,
                  int32_t pixel_format) {
  // A second "init" without "done": the first context and device context are let go here
  // instead of being leaked.
  if (p_gl_window) {
    release_context();
    delete_quadric();
    p_gl_window = nullptr;
    p_gl_state.dc = nullptr;
    p_gl_state.rc = nullptr;
  }

  // Loaded on every "init", even when already loaded; each LoadLibraryA raises the library's load
  // count again.
  p_gl_state.opengl32 = LoadLibraryA("OPENGL32.DLL");
  if (!p_gl_state.opengl32) p_error(247, "OpenGL32.dll");
  p_gl_state.glu32 = LoadLibraryA("GLU32.DLL");
  if (!p_gl_state.glu32) p_error(247, "Glu32.dll");

  p_gl_window = window;
  p_gl_state.dc = GetDC(window);
  if (!p_gl_state.dc) p_error(401, nullptr);

  PIXELFORMATDESCRIPTOR pfd = p_gl_pixel_format_request();
  // A nonzero format given by the caller skips ChoosePixelFormat, but the same request is still
  // handed to SetPixelFormat.
  if (pixel_format == 0) {
    pixel_format = ChoosePixelFormat(p_gl_state.dc, &pfd);
    if (pixel_format == 0) p_error(402, nullptr);
  }
  if (!SetPixelFormat(p_gl_state.dc, pixel_format, &pfd)) p_error(403, nullptr);

  p_gl_state.rc = wglCreateContext(p_gl_state.dc);
  if (!p_gl_state.rc) p_error(404, nullptr);
  if (!wglMakeCurrent(p_gl_state.dc, p_gl_state.rc)) p_error(405, nullptr);

  // The clear colour is also the fog colour, so exponential fog fades objects into the background.
  const GLfloat fog_colour[4] = {red, green, blue, 1.0f};
  glShadeModel(GL_SMOOTH);
  glClearColor(red, green, blue, 1.0f);
  glFogi(GL_FOG_MODE, GL_EXP);
  glFogfv(GL_FOG_COLOR, fog_colour);
  glHint(GL_FOG_HINT, GL_DONT_CARE);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  // With colour material on, glColor drives the material lit by light 0.
  if (lighting) {
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
  }

  // The quadric gets smooth normals and texture coordinates; if creation fails it stays null and
  // is not configured.
  p_gl_state.quadric = gluNewQuadric();
  if (p_gl_state.quadric) {
    gluQuadricNormals(p_gl_state.quadric, GLU_SMOOTH);
    gluQuadricTexture(p_gl_state.quadric, GL_TRUE);
  }

  // The model-view matrix is selected last so later moves and rotations apply to it.
  const p_gl_client client = p_gl_client_size();
  glViewport(0, 0, client.width, client.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  p_gl_apply_perspective(p_gl_aspect(client));
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  p_gl_posmode = 1;
  return 0;
}

// With report set and no window, error 400 is raised; the vtgl blocks, the quadric and the handles
// are cleared either way.
int32_t p_gl_done(bool report) {
  if (p_gl_window) {
    release_context();
  } else if (report) {
    p_error(400, nullptr);
  }
  p_gl_vtgl_free_blocks();
  delete_quadric();
  p_gl_window = nullptr;
  p_gl_state.dc = nullptr;
  p_gl_state.rc = nullptr;
  return 0;
}

double p_gl_clear() {
  const p_gl_client client = p_gl_client_size();
  const double aspect = p_gl_aspect(client);
  glViewport(0, 0, client.width, client.height);
  GLint mode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  // In GL_SELECT the projection is left alone so the pick matrix pushed by p_gl_start_test
  // survives the clear.
  if (mode == GL_RENDER) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    p_gl_apply_perspective(aspect);
  }
  glMatrixMode(GL_MODELVIEW);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT);
  glLoadIdentity();
  return aspect;
}

int32_t p_gl_show() { return SwapBuffers(p_gl_state.dc) ? 1 : 0; }

// Gives false when this layer's context is not current on the calling thread, and an empty frame
// with true for a zero-sized client area. Pixels come back as BGRA bytes, bottom row first. At 4
// bytes each, alignment 4 adds no row padding. The caller's pixel-store state and read buffer are
// restored afterwards.
bool p_gl_read_frame(p_gl_frame* frame) {
  if (!p_gl_state.rc || wglGetCurrentContext() != p_gl_state.rc) return false;
  RECT client = {0, 0, 0, 0};
  GetClientRect(p_gl_window, &client);
  frame->width = client.right - client.left;
  frame->height = client.bottom - client.top;
  if (frame->width <= 0 || frame->height <= 0) {
    frame->width = frame->height = 0;
    frame->pixels.clear();
    return true;
  }
  frame->pixels.assign(static_cast<size_t>(frame->width) * frame->height, 0);
  GLboolean double_buffered = GL_FALSE;
  glGetBooleanv(GL_DOUBLEBUFFER, &double_buffered);
  const GLint frame_buffer = double_buffered ? GL_BACK : GL_FRONT;
  GLint read_buffer = frame_buffer;
  glGetIntegerv(GL_READ_BUFFER, &read_buffer);
  if (read_buffer != frame_buffer) glReadBuffer(static_cast<GLenum>(frame_buffer));
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
  glReadPixels(0, 0, frame->width, frame->height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, frame->pixels.data());
  glPopClientAttrib();
  if (read_buffer != frame_buffer) glReadBuffer(static_cast<GLenum>(read_buffer));
  return true;
}

void p_gl_bind_texture(int32_t texture) {
  // Texture 0 switches texturing off instead of binding texture 0.
  if (texture == 0) {
    glDisable(GL_TEXTURE_2D);
  } else {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  }
}
