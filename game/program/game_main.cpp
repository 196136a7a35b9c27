// game_main: a stand-in for the game's main program until it is written: it does what the
// game's start does with the runtime (handshake, DLL bindings, the full-screen window
// "Zelmora", icon and cursor) and then waits, paced by Sleep bound as "SleepW", for Escape or
// the window's close.
#include "program/game_main.h"

#include <windows.h>

#include "program/procedure.h"

namespace {

p_string text(const char* s) { return p_string(s); }

// GetSystemMetrics by DLL name and function name: runs on the GUI thread.
int32_t system_metric(int32_t index) { return p_call_dll(text("USER32"), text("GetSystemMetrics"), 1, &index); }

// A line in the middle of the screen, drawn on the window's own device context only (a repaint
// from the back buffer shows the cleared colour without it).
void draw_title(HWND window, int32_t width, int32_t height) {
  static const char title[] = "Zelmora";
  HDC dc = p_window_dc_handle();
  HFONT font = CreateFontA(height / 8, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(240, 200, 90));
  SetTextAlign(dc, TA_CENTER | TA_BASELINE);
  TextOutA(dc, width / 2, height / 2, title, sizeof title - 1);
  SelectObject(dc, old);
  DeleteObject(font);
  GdiFlush();
  (void)window;
}

}  // namespace

p_variant* gameMain(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  p_program_handshake();

  // The game binds its pacing sleep under the alias "SleepW" and calls it through call_proc.
  uintptr_t kernel = p_load_library(text("KERNEL32.DLL"));
  p_import_function(kernel, text("Sleep"), text("SleepW"));
  uintptr_t sleepw = p_find_import("sleepw");

  int32_t width = system_metric(SM_CXSCREEN);
  int32_t height = system_metric(SM_CYSCREEN);
  p_window_title(text("Zelmora"));
  p_window_style(0x50);  // no menu, popup
  p_window_place(0, 0, width, height);
  p_window_icon(text("A"));
  p_cls_color(0);
  HWND window = p_main_window_handle();
  p_set_window_long_style(window, WS_VISIBLE, 0);
  p_set_cursor_resource(p_program_instance(), text("ARROW"));
  draw_title(window, width, height);

  int32_t step = 15;
  for (;;) {
    if (GetForegroundWindow() == window && (GetAsyncKeyState(VK_ESCAPE) & 0x8000)) break;
    p_dll_callers.call_proc(sleepw, 1, &step);
  }
  p_free_library(kernel);
  p_end_program(0);
  return procedureResult(result, 0);
}
