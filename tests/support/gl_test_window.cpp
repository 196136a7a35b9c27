// gl_test_window: window class, pixel format and context set-up for OpenGL tests.
#include "gl_test_window.h"

#include <GL/gl.h>

namespace {
const char kClassName[] = "ZelmoraGlTestWindow";

// Registers the class only once per process; each later GlTestWindow finds the static flag set and
// reuses the class by name.
void register_class() {
  static bool done = false;
  if (done) return;
  WNDCLASSA wc = {};
  // CS_OWNDC gives the window a device context of its own, so the dc_ fetched once and the pixel
  // format set on it hold for the object's whole life.
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kClassName;
  RegisterClassA(&wc);
  done = true;
}
}  // namespace

GlTestWindow::GlTestWindow(int width, int height) {
  register_class();
  RECT r = {0, 0, width, height};
  // Grows the rectangle by the frame and caption, so that the client area, not the outer window,
  // is the size asked for.
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
  window_ = CreateWindowA(kClassName, "GL test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                          r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                          GetModuleHandleA(nullptr), nullptr);
  if (!window_) return;
  RECT client;
  GetClientRect(window_, &client);
  // GetClientRect reports left and top as 0, so right and bottom are the client width and height.
  width_ = client.right;
  height_ = client.bottom;
  dc_ = GetDC(window_);
  PIXELFORMATDESCRIPTOR pfd = {};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 24;
  pfd.cDepthBits = 16;
  int format = ChoosePixelFormat(dc_, &pfd);
  // Any failure from here on leaves context_ null, so ok() is false, while the destructor still
  // releases dc_ and window_.
  if (!format || !SetPixelFormat(dc_, format, &pfd)) return;
  context_ = wglCreateContext(dc_);
  // A context that cannot be made current is deleted, so ok() only reports true for a context that
  // is in use on this thread.
  if (context_ && !wglMakeCurrent(dc_, context_)) {
    wglDeleteContext(context_);
    context_ = nullptr;
  }
}

GlTestWindow::~GlTestWindow() {
  if (context_) {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context_);
  }
  if (dc_) ReleaseDC(window_, dc_);
  if (window_) DestroyWindow(window_);
}

uint32_t GlTestWindow::read_back_pixel(int x, int y) const {
  uint8_t px[4] = {0, 0, 0, 0};
  // The back buffer is read because drawing goes there and nothing swaps it; a pack alignment of 1
  // writes the single pixel with no row padding.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  return rgba(px[0], px[1], px[2], px[3]);
}
