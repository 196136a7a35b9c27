// host_checks: what the host's test programs share: values for Create, a recorder of the
// run-time errors and warnings a check raises, reading a bitmap's pixels, a scratch folder, the
// main window, a wait for the GUI thread and work run on it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/values.h"

inline p_variant vi(int32_t v) { return p_variant_from_int(v); }
inline p_variant vs(const char* s) { return p_variant_from_cstr(s); }
inline p_variant vs(const std::string& s) { return p_variant_from_cstr(s.c_str()); }
template <typename H>
int32_t cell_of(H handle) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(handle)); }
template <typename H>
H handle_from(int32_t cell) { return reinterpret_cast<H>(static_cast<intptr_t>(cell)); }

// While it lives, every error or warning that is not silenced is recorded (its message, e.g.
// "Bitmap nicht ladbar: x.png") instead of showing a box; a warning is answered with OK and an
// error's program end does not happen, so the raiser goes on as if the error had returned.
class failure_recorder {
 public:
  failure_recorder();
  ~failure_recorder();  // the host's own error link again
  std::vector<std::string> messages;
};

// The bitmap's pixels as 0x00RRGGBB, rows top to bottom; width and height from the bitmap.
struct pixels {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};
pixels read_pixels(HBITMAP bitmap);
// Each channel of a and b differs by at most tolerance.
bool near_rgb(uint32_t a, uint32_t b, int tolerance);

// A fresh folder for the files a check writes (created once per program run), with a trailing
// backslash; path_in(name) is the folder + name.
const std::string& scratch_folder();
std::string path_in(const std::string& name);
void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);

// The source tree (for the game's data folder), from the build.
std::string source_path(const std::string& relative);

// A function's address as the DLL-call layer takes it.
template <typename F>
uintptr_t addr(F* f) { return reinterpret_cast<uintptr_t>(f); }

// The main window; in a program that starts without one, made on first use through the protocol:
// a 640 x 480 popup without a menu at the top left, titled "Zelmora-Protokoll".
HWND main_window();

// Returns once the GUI thread has handled everything posted to it before (a request posted and
// waited for).
void sync_with_gui_thread();

// Runs f on the GUI thread (through the DLL-call protocol) and returns when it has run.
void on_gui(std::function<void()> f);

// A pixel of the main window's back buffer, read on the GUI thread: it paints from the back
// buffer whenever the window needs it, and a device context serves one thread at a time (a read
// from the program thread meanwhile fails and gives CLR_INVALID).
COLORREF buffer_pixel(int x, int y);

// The main() of a test program on the host: its checks run as the program (after the start
// handshake, in a popup main window of width x height at the top left of the screen; a width of
// 0: no main window); the exit code is the checks' result.
int run_checks_on_host(int argc, char** argv, int width, int height);
