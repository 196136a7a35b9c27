// main: stand-in entry point until the runtime host and the game program exist. Opens the
// game's full-screen window titled "Zelmora", clears it with OpenGL, and ends on Escape.
#include <windows.h>
#include <GL/gl.h>

#include "runtime.h"

namespace {
// Escape destroys the window, and WM_DESTROY then posts the WM_QUIT that ends the loop in WinMain.
LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_KEYDOWN:
      if (wparam == VK_ESCAPE) DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA wc = {};
  // CS_OWNDC gives the window a device context of its own, so the one fetched once below can be
  // used for every SwapBuffers.
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = window_proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "ZelmoraMain";
  if (!RegisterClassA(&wc)) return 1;
  HWND hwnd = CreateWindowA("ZelmoraMain", "Zelmora", WS_POPUP | WS_VISIBLE, 0, 0,
                            GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                            nullptr, instance, nullptr);
  if (!hwnd) return 1;
  HDC dc = GetDC(hwnd);
  PIXELFORMATDESCRIPTOR pfd = {};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 24;
  pfd.cDepthBits = 16;
  // The pixel format has to be set before wglCreateContext is called for this device context.
  SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
  HGLRC rc = wglCreateContext(dc);
  wglMakeCurrent(dc, rc);

  MSG msg;
  for (;;) {
    // Handles every pending message before drawing, so input does not wait for the next frame.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(rc);
        // The exit code is WM_QUIT's wParam, which is 0 from PostQuitMessage(0).
        return static_cast<int>(msg.wParam);
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    glClearColor(0.05f, 0.25f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers(dc);
    // Holds each frame to roughly 15 ms, the same step the main loop paces itself to.
    Sleep(15);
  }
}
