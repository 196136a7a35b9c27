// host_checks: shared helpers of the host's test programs.
#include "host_checks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/dll_call.h"
#include "core/errors.h"
#include "host/error_link.h"
#include "host/host.h"
#include "host/host_state.h"
#include "host/requests.h"
#include "support/calling_conventions.h"

namespace {

// Runs the gtest suite as the host's program and gives its tests shared helpers.
// run_checks_on_host stores the window size and hands checks_as_program to p_host_run. That
// function handshakes, places a popup of that size when a width was given, runs every test and
// ends the program with their result. on_gui passes a job to the GUI thread through one global and
// p_call_proc, and buffer_pixel reads the back buffer that way. failure_recorder swaps in an error
// host that records box captions; its destructor reinstalls the error link.
failure_recorder* g_recorder = nullptr;

int g_width = 0, g_height = 0, g_result = 1;

void checks_as_program() {
  p_program_handshake();
  if (g_width > 0) {
    p_window_style(0x50);  // popup, no menu
    p_window_place(0, 0, g_width, g_height);
  }
  g_result = RUN_ALL_TESTS();
  p_end_program(g_result);
}

int record_box(const char*, const char* caption, int) {
  if (g_recorder) g_recorder->messages.push_back(caption ? caption : "");
  return IDOK;
}
void no_end(int) {}
bool not_gui() { return false; }
void nothing() {}

}  // namespace

failure_recorder::failure_recorder() {
  // The host is static so it outlives any one recorder; g_recorder holds only the newest recorder,
  // and a null caption is recorded as an empty string.
  static const p_error_host host = {record_box, no_end, not_gui, nothing};
  g_recorder = this;
  p_set_error_host(&host);
}

failure_recorder::~failure_recorder() {
  g_recorder = nullptr;
  p_install_error_link();
}

pixels read_pixels(HBITMAP bitmap) {
  pixels p;
  BITMAP info = {};
  if (!GetObjectA(bitmap, sizeof info, &info)) return p;
  p.width = info.bmWidth;
  // Top-down bitmaps report a negative height, so its size is kept and biHeight is set negative:
  // GetDIBits then writes row 0 first, and pixel (x, y) sits at y * width + x.
  p.height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = p.width;
  bi.bmiHeader.biHeight = -p.height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> bgrx(static_cast<size_t>(p.width) * p.height);
  HDC dc = GetDC(nullptr);
  GetDIBits(dc, bitmap, 0, p.height, bgrx.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  p.rgb.resize(bgrx.size());
  // A 32-bit BI_RGB pixel is B, G, R, X in memory, which a little-endian uint32 reads as
  // 0x00RRGGBB, unlike a COLORREF's 0x00BBGGRR.
  for (size_t i = 0; i < bgrx.size(); ++i) p.rgb[i] = bgrx[i] & 0xFFFFFF;  // 0x00RRGGBB already
  return p;
}

bool near_rgb(uint32_t a, uint32_t b, int tolerance) {
  // Each byte is checked alone: 0x102030 against 0x112030 passes at tolerance 1 and fails at 0.
  for (int shift = 0; shift < 24; shift += 8) {
    int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    if (ca - cb > tolerance || cb - ca > tolerance) return false;
  }
  return true;
}

const std::string& scratch_folder() {
  // Built once per process, named by process id; a CreateDirectoryA failure because the folder
  // exists is ignored.
  static std::string folder = [] {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    std::string f = std::string(temp) + "zelmora_host_" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(f.c_str(), nullptr);
    return f;
  }();
  return folder;
}

std::string path_in(const std::string& name) { return scratch_folder() + name; }

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string source_path(const std::string& relative) {
  std::string path = std::string(ZELMORA_SOURCE_DIR) + "/" + relative;  // a Wine drive path
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

HWND main_window() {
  // Only a missing window is created, so an existing one keeps its title and place.
  if (!p_main_window_handle()) {
    p_window_title(p_string("Zelmora-Protokoll"));
    p_window_style(0x50);
    p_window_place(0, 0, 640, 480);
  }
  return p_main_window_handle();
}

void sync_with_gui_thread() {
  p_result_request q = {};
  p_request_post(req_queue_status, reinterpret_cast<LPARAM>(&q));
}

int run_checks_on_host(int argc, char** argv, int width, int height) {
  ::testing::InitGoogleTest(&argc, argv);
  g_width = width;
  g_height = height;
  return p_host_run(checks_as_program);
}

namespace {
std::function<void()> g_gui_job;
int32_t CALLEE_CLEANS run_gui_job() {
  g_gui_job();
  return 0;
}
}  // namespace

void on_gui(std::function<void()> f) {
  // run_gui_job takes no arguments, so the job waits in a global; callers such as buffer_pixel
  // read their captured results right after this returns.
  g_gui_job = std::move(f);
  p_call_proc(reinterpret_cast<uintptr_t>(run_gui_job), 0, nullptr);
}

COLORREF buffer_pixel(int x, int y) {
  COLORREF colour = CLR_INVALID;
  on_gui([&] { colour = GetPixel(g_window.buffer_dc, x, y); });
  return colour;
}
