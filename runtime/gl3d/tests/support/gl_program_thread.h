// gl_program_thread: the thread split of the runtime for 3D tests: a GUI thread owns a window
// and serves its messages, while the test's own thread (the "program thread") sets OpenGL up
// on it through the 3D command and draws. Also helpers to call the command and read results.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/values.h"

class GlGuiWindow {
 public:
  // Creates the window (client area width x height, class style CS_OWNDC) on a new GUI thread.
  GlGuiWindow(int width = 160, int height = 120);
  ~GlGuiWindow();  // destroys the window on its thread and ends that thread
  GlGuiWindow(const GlGuiWindow&) = delete;
  GlGuiWindow& operator=(const GlGuiWindow&) = delete;

  HWND window() const { return window_; }
  int width() const;   // client size as the system reports it
  int height() const;

 private:
  static DWORD WINAPI gui_main(void* self);
  HANDLE thread_ = nullptr;
  HANDLE ready_ = nullptr;
  HWND window_ = nullptr;
  int want_w_, want_h_;
};

// One window of that client size for the whole test program, made on first use and destroyed
// at exit (making and destroying a window per test costs seconds under Wine).
GlGuiWindow& gl_test_window(int width, int height);

// Values for arguments.
inline p_variant vi(int32_t v) { return p_variant_from_int(v); }
inline p_variant vf(double v) { return p_variant_from_float(v); }
inline p_variant vs(const char* s) { return p_variant_from_cstr(s); }

// Silences run-time errors for the test (errorlevel -1) and clears the last one.
void gl_test_silence_errors();
// The last error's number and detail; both are cleared by reading.
struct GlTestError {
  int code;
  std::string detail;
};
GlTestError gl_test_last_error();

// Runs "Init" on the window (black, lighting as given) and returns the command's result.
int32_t gl_test_init(HWND window, bool lighting = false);

// Identity projection and modelview over a 100 x 100 viewport (window x = (x + 1) * 50, depth
// (z + 1) / 2), no culling, no depth test: the view feedback tests read vertices in.
void gl_test_unit_view();

// The RGBA colour at (x, y) of the back buffer, y from the bottom; packed r | g<<8 | b<<16.
uint32_t gl_test_back_pixel(int x, int y);

// Writes bytes to a file (tests generate their fixtures).
void gl_test_write_file(const char* path, const std::string& bytes);
// A 24-bit BMP: Windows info header, rows bottom first padded to 4; pixel(x, y) gives 0xRRGGBB
// with y counted from the bottom row.
std::string gl_test_bmp24(int width, int height, uint32_t (*pixel)(int x, int y));

// The fixture of the 3D tests: errors silenced, the window of that client size (one per size for
// the whole program), OpenGL set up on it with "Init" (black, no lighting) unless the test does
// that itself, and "Done" after every test. A fixture that adds set-up calls GlFixture::SetUp
// first.
class GlFixture : public ::testing::Test {
 protected:
  GlFixture(int width, int height, bool init = true);
  void SetUp() override;
  void TearDown() override;
  GlGuiWindow& gui_;

 private:
  bool init_;
};
