// reference_startup: the bare reference program of the start-up benchmark: a full-screen popup
// window, a WGL context on it, one cleared frame shown, and the end. With "idle SECONDS" it then
// serves its window's messages for that long (the idle reference).
#include <windows.h>

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

#include "bare_gl_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  HDC dc = bench_bare::openGlWindow(instance, "BenchReference", "Reference");
  if (dc == nullptr) return 1;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SwapBuffers(dc);

  const char* idle = std::strstr(commandLine, "idle ");
  if (idle != nullptr) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(std::atoi(idle + 5)) * 1000;
    for (DWORD now = GetTickCount(); static_cast<LONG>(end - now) > 0; now = GetTickCount()) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
  }
  bench_bare::closeGlWindow(dc);
  return 0;
}
