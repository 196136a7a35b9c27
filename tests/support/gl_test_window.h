// gl_test_window: a real window with an OpenGL context for tests, and reading pixels back.
// Made on the calling thread; the context is current on it until the object goes away.
#pragma once
#include <windows.h>

#include <cstdint>

class GlTestWindow {
 public:
  GlTestWindow(int width = 160, int height = 120);
  ~GlTestWindow();
  GlTestWindow(const GlTestWindow&) = delete;
  GlTestWindow& operator=(const GlTestWindow&) = delete;

  bool ok() const { return context_ != nullptr; }
  HWND window() const { return window_; }
  HDC dc() const { return dc_; }
  int width() const { return width_; }    // client size as the system reports it
  int height() const { return height_; }

  // The RGBA colour at (x, y) of the back buffer, y counted from the bottom as in OpenGL.
  uint32_t read_back_pixel(int x, int y) const;

 private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HGLRC context_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// Packs a colour the way read_back_pixel reports it.
constexpr uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}
