// gl_program_thread: GUI thread with a message loop for the test window, and small helpers.
#include "support/gl_program_thread.h"

#include <GL/gl.h>

#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "core/errors.h"
#include "gl3d/gl_command.h"

namespace {
const char kClass[] = "ZelmoraGl3dTestWindow";
// The destructor posts this from another thread, and the window procedure destroys the window on
// the GUI thread, since only the thread that made a window can destroy it.
constexpr UINT kCloseMessage = WM_APP + 7;
constexpr DWORD kThreadWaitMs = 60000;  // for the GUI thread's window to be made, or its end

LRESULT CALLBACK window_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == kCloseMessage) {
    DestroyWindow(w);
    return 0;
  }
  // The quit message ends the loop in gui_main, so the thread exits and the destructor's wait
  // returns.
  if (m == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}
}  // namespace

GlGuiWindow::GlGuiWindow(int width, int height) : want_w_(width), want_h_(height) {
  // Manual-reset and initially unset; gui_main sets it once window creation has been tried,
  // whether or not it succeeded.
  ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  thread_ = CreateThread(nullptr, 0, gui_main, this, 0, nullptr);
  // A busy machine can take many seconds over a process's first window.
  if (thread_) WaitForSingleObject(ready_, kThreadWaitMs);
}

// Runs on its own thread: makes the window, signals ready_, then pumps that window's messages
// until the quit message.
DWORD WINAPI GlGuiWindow::gui_main(void* param) {
  auto* self = static_cast<GlGuiWindow*>(param);
  WNDCLASSA wc = {};
  wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = window_proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kClass;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  RegisterClassA(&wc);  // a second window finds the class registered already
  RECT r = {0, 0, self->want_w_, self->want_h_};
  // Grows the rectangle from the wanted client size to the outer window size, so the client area
  // comes out want_w_ by want_h_.
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
  self->window_ = CreateWindowA(kClass, "Zelmora", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, r.right - r.left,
                                r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  // Set before the failure check, so a failed creation does not keep the constructor waiting the
  // full timeout; window_ stays null and GlFixture::SetUp's assertion fails.
  SetEvent(self->ready_);
  if (!self->window_) return 1;
  MSG msg;
  // GetMessageA gives 0 on the quit message and -1 on error; both end the loop.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}

GlGuiWindow::~GlGuiWindow() {
  if (window_) PostMessageA(window_, kCloseMessage, 0, 0);
  if (thread_) {
    WaitForSingleObject(thread_, kThreadWaitMs);
    CloseHandle(thread_);
  }
  if (ready_) CloseHandle(ready_);
}

int GlGuiWindow::width() const {
  RECT r = {};
  GetClientRect(window_, &r);
  // A client rectangle always starts at (0, 0), so right is the width.
  return r.right;
}

int GlGuiWindow::height() const {
  RECT r = {};
  GetClientRect(window_, &r);
  return r.bottom;
}

// One window per size, kept in a static map for the whole process, so fixtures of the same size
// share one window and its thread.
GlGuiWindow& gl_test_window(int width, int height) {
  static std::map<std::pair<int, int>, std::unique_ptr<GlGuiWindow>> windows;
  auto& w = windows[{width, height}];
  if (!w) w = std::make_unique<GlGuiWindow>(width, height);
  return *w;
}

void gl_test_silence_errors() {
  p_set_errorlevel(-1);
  p_last_error_code();
  p_last_error_kind();
  p_error_detail().assign_cstr("");
}

// Clears the detail after reading it, so a later call does not report this text again.
GlTestError gl_test_last_error() {
  GlTestError e{p_last_error_code(), std::string(p_error_detail().c_str())};
  p_error_detail().assign_cstr("");
  return e;
}

int32_t gl_test_init(HWND window, bool lighting) {
  return p_gl("Init", vi(static_cast<int32_t>(reinterpret_cast<intptr_t>(window))), vf(0), vf(0), vf(0),
              vi(lighting ? 1 : 0))
      .int_value;
}

// With identity matrices on a 100 by 100 viewport, window coordinates are (c + 1) * 50; for
// example, y = 0.5 lands at 75.
void gl_test_unit_view() {
  glViewport(0, 0, 100, 100);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

uint32_t gl_test_back_pixel(int x, int y) {
  uint8_t px[4] = {0, 0, 0, 0};
  glFinish();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // Red in the low byte, then green, then blue; alpha is dropped. A pure red pixel gives 0x0000FF.
  return px[0] | px[1] << 8 | px[2] << 16;
}

void gl_test_write_file(const char* path, const std::string& bytes) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

namespace {
// Writes little-endian, as the BMP header needs.
void put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}
void put16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v);
  s[at + 1] = static_cast<char>(v >> 8);
}
}  // namespace

std::string gl_test_bmp24(int width, int height, uint32_t (*pixel)(int x, int y)) {
  // Rows are padded to a multiple of 4 bytes; for example, width 5 gives 15 bytes, rounded to 16.
  const int row = (width * 3 + 3) & ~3;
  std::string s(54 + static_cast<size_t>(row) * height, '\0');
  s[0] = 'B';
  s[1] = 'M';
  put32(s, 2, static_cast<uint32_t>(s.size()));
  put32(s, 10, 54);
  put32(s, 14, 40);
  put32(s, 18, static_cast<uint32_t>(width));
  put32(s, 22, static_cast<uint32_t>(height));
  put16(s, 26, 1);
  put16(s, 28, 24);
  // With a positive height, the first stored row is the bottom one, so pixel(x, 0) is the bottom
  // row of the image.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t c = pixel(x, y);
      const size_t at = 54 + static_cast<size_t>(y) * row + x * 3;
      s[at] = static_cast<char>(c & 0xFF);              // blue
      s[at + 1] = static_cast<char>((c >> 8) & 0xFF);   // green
      s[at + 2] = static_cast<char>((c >> 16) & 0xFF);  // red
    }
  return s;
}

GlFixture::GlFixture(int width, int height, bool init) : gui_(gl_test_window(width, height)), init_(init) {}

void GlFixture::SetUp() {
  gl_test_silence_errors();
  ASSERT_NE(gui_.window(), nullptr);
  // Fixtures that pass init false call gl_test_init themselves, with lighting on.
  if (!init_) return;
  gl_test_init(gui_.window());
  ASSERT_EQ(gl_test_last_error().code, 0);
}

// Runs "Done" even when init_ was false, since such fixtures initialise OpenGL themselves.
void GlFixture::TearDown() { p_gl("Done"); }
