// bare_gl_window: the window of the bare reference programs (no runtime): a full-screen popup
// with its own device context and a current WGL context (RGBA, 32-bit colour, 24-bit depth,
// double-buffered).
#pragma once
#include <windows.h>

#include <GL/gl.h>

namespace bench_bare {

inline LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  return DefWindowProcA(window, message, w, l);
}

// The window's device context, or null when the window or its context cannot be made.
inline HDC openGlWindow(HINSTANCE instance, const char* className, const char* title) {
  WNDCLASSA windowClass = {};
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = className;
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, className, title, WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return nullptr;
  HDC dc = GetDC(window);
  PIXELFORMATDESCRIPTOR format = {};
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 32;
  format.cDepthBits = 24;
  format.iLayerType = PFD_MAIN_PLANE;
  if (!SetPixelFormat(dc, ChoosePixelFormat(dc, &format), &format)) return nullptr;
  HGLRC context = wglCreateContext(dc);
  if (context == nullptr || !wglMakeCurrent(dc, context)) return nullptr;
  return dc;
}

// Deletes the current context and destroys the window of openGlWindow.
inline void closeGlWindow(HDC dc) {
  HGLRC context = wglGetCurrentContext();
  HWND window = WindowFromDC(dc);
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context);
  ReleaseDC(window, dc);
  DestroyWindow(window);
}

}  // namespace bench_bare
