// window_commands: the program's main-window commands. Creation goes through the command window;
// functions that must run on the GUI thread go through the DLL-call layer ("USER32").
#include "host/window_commands.h"
#include "host/window_rules.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/dll_call.h"
#include "core/errors.h"
#include "core/sysvars.h"
#include "host/host_state.h"

// Shared settings: p_window_title and p_window_style write them, and p_window_settings_defaults
// resets them.
p_window_settings_t p_window_settings;

namespace {

// Calls the named USER32 function through the DLL-call layer, passing the argument count and the
// argument array.
intptr_t user32(const char* name, std::initializer_list<intptr_t> args) {
  std::vector<intptr_t> a(args);
  return p_call_dll_wide("USER32", name, static_cast<int>(a.size()), a.data());
}
// Turns a pointer into one of the integer arguments for user32.
intptr_t h(const void* p) { return reinterpret_cast<intptr_t>(p); }

int32_t screen_width() { return GetSystemMetrics(SM_CXSCREEN); }
int32_t screen_height() { return GetSystemMetrics(SM_CYSCREEN); }

// A null cursor changes nothing. SetCursor changes the cursor now; the class cursor is what the
// main window's class keeps using afterwards.
void set_class_cursor(HCURSOR cursor) {
  if (!cursor) return;
  SetCursor(cursor);
  HWND main = p_main_window_now();
  if (main) SetClassLongPtrA(main, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
}

// Fields of a text split at any of the separator characters.
std::vector<std::string> split_fields(const char* text, const char* separators) {
  // There is always at least one field, and each separator character starts a new one. Empty text
  // gives one empty field; "1..2" with "." gives "1", "" and "2".
  std::vector<std::string> fields(1);
  for (const char* p = text; *p; ++p) {
    if (std::strchr(separators, *p))
      fields.emplace_back();
    else
      fields.back() += *p;
  }
  return fields;
}

}  // namespace

void p_window_settings_defaults() {
  p_window_settings.title.assign_cstr("Vantor-Fenster");
  p_window_settings.flags = 15;
  p_window_settings.style = 0x14CF2000;
  p_window_settings.ex_style = 0x100;
}

// ---- Pure pieces.

p_style_result p_style_from_flags(int32_t flags) {
  // Starts from the base style and extended style; each flag bit adds or clears fixed bits or sets
  // a switch. For example, flags 0x41 give style 0x80012000 and ex_style 0.
  p_style_result r = {0x2000, 0x100, false, false, false, false, false};
  if (flags & 0x1) r.style |= 0x10000;
  if (flags & 0x2) r.style |= 0x20000;
  if (flags & 0x4) r.style |= 0x40000;
  if (flags & 0x8) r.style |= 0x80000;
  if (flags & 0x10) r.no_menu = true;
  if (flags & 0x20) r.screen_copy = true;
  if (flags & 0x40) {
    r.style |= 0x80000000u;
    r.style &= ~0x00C00000u;
    r.ex_style &= ~0x100u;
  }
  // Both 0x80 and 0x100 turn on system commands.
  if (flags & 0x80) r.system_commands = true;
  if (flags & 0x100) r.system_commands = true;
  if (flags & 0x200) r.key_mode = true;
  if (flags & 0x400) r.ex_style |= 0x80;
  if (flags & 0x800) {
    r.style &= ~0x10000000u;
    r.not_shown = true;
  }
  return r;
}

uint32_t p_colour_from_15bit(int32_t colour) {
  // Each 5-bit part is scaled by 8.226 and truncated: 31 gives 255, 16 gives 131. The low five
  // bits go to the low byte, the next five to the second byte, the next five to the third.
  auto part = [](int32_t bits) { return static_cast<uint32_t>(static_cast<float>(bits & 31) * 8.226f); };
  return part(colour) | part(colour >> 5) << 8 | part(colour >> 10) << 16;
}

p_window_rect p_window_rect_for(int32_t x, int32_t y, int32_t width, int32_t height, int32_t screen_w,
                                int32_t screen_h) {
  // A nonzero width takes the rectangle as given. A width of 0 reads x and y as the size and
  // centres it: on a 1920 by 1080 screen, x 640 and y 480 give 640, 300, 640, 480.
  if (width != 0) return {x, y, width, height};
  return {(screen_w - x) / 2, (screen_h - y) / 2, x, y};
}

// ---- Title, style, place.

void p_window_title(const p_string& title) {
  p_window_settings.title.assign(title);
  HWND main = p_main_window_now();
  if (main) SetWindowTextA(main, p_window_settings.title.c_str());
}

void p_window_style(int32_t flags) {
  p_style_result r = p_style_from_flags(flags);
  // The window-state switches below are only ever set to 1 here; a later call without a bit never
  // clears them.
  p_window_settings.flags = flags;
  p_window_settings.style = r.style;
  p_window_settings.ex_style = r.ex_style;
  if (r.no_menu) InterlockedExchange(&g_window.no_menu, 1);
  if (r.screen_copy) InterlockedExchange(&g_window.screen_copy, 1);
  if (r.system_commands) InterlockedExchange(&g_window.system_commands, 1);
  if (r.key_mode) InterlockedExchange(&g_window.key_mode, 1);
}

void p_window_place(int32_t x, int32_t y, int32_t width, int32_t height) {
  // Negative values only raise warning 223; the placement still goes ahead.
  if (x < 0 || y < 0 || width < 0 || height < 0) p_warning(223, nullptr);
  HWND main = p_main_window_now();
  // An existing window is moved and resized, and its new client size is published to the input
  // cells.
  if (main) {
    p_set_window_pos(main, x, y, width, height, 0);
    RECT client;
    GetClientRect(main, &client);
    p_cell_set(p_input_cells.client_width, client.right);
    p_cell_set(p_input_cells.client_height, client.bottom);
    return;
  }
  p_window_rect* rect = new p_window_rect(p_window_rect_for(x, y, width, height, screen_width(), screen_height()));
  p_request_send(req_main_window, reinterpret_cast<LPARAM>(rect));  // the GUI thread frees it
}

void p_set_window_pos(HWND window, int32_t x, int32_t y, int32_t width, int32_t height, int32_t z) {
  // A negative width only moves the window and keeps its size and z-order. Otherwise, z of -2, -1
  // and 1 is passed on as the insert-after value, 0 keeps the z-order, and any other value inserts
  // after 0.
  if (width < 0) {
    user32("SetWindowPos", {h(window), 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER});
    return;
  }
  intptr_t after = 0, flags = 0;
  switch (z) {
    case -2: after = -2; break;
    case -1: after = -1; break;
    case 0: after = 0; flags = SWP_NOZORDER; break;
    case 1: after = 1; break;
    default: after = 0; break;
  }
  user32("SetWindowPos", {h(window), after, x, y, width, height, flags});
}

// ---- Clearing.

void p_cls_brush(HBRUSH brush) {
  int32_t sw = screen_width(), sh = screen_height();
  // Without a main window, a centred 640 by 480 one is placed first.
  if (!p_main_window_now()) p_window_place((sw - 640) / 2, (sh - 480) / 2, 640, 480);
  // The fill covers the whole screen size, so it covers any client area.
  RECT all = {0, 0, sw, sh};
  if (g_window.draw_dc) FillRect(g_window.draw_dc, &all, brush);
  // When drawing goes straight to the window, the buffer is filled as well so the two stay alike.
  if (g_window.draw_dc == g_window.window_dc && g_window.buffer_dc) FillRect(g_window.buffer_dc, &all, brush);
  // Autopaint is 1 for the repaint and is then restored.
  int32_t old = p_exchange_autopaint(1);
  HWND main = p_main_window_now();
  user32("InvalidateRect", {h(main), 0, 1});
  user32("UpdateWindow", {h(main)});
  p_exchange_autopaint(old);
  // The text position returns to the top left.
  g_window.text_line = 0;
  g_window.text_column = 0;
}

void p_cls_color(int32_t colour) {
  // With truecolor, the value is used as a COLORREF; otherwise it is read as 15-bit colour. The
  // brush is deleted once the fill is done.
  COLORREF c = p_sysvars.truecolor ? static_cast<COLORREF>(colour) : p_colour_from_15bit(colour);
  HBRUSH brush = CreateSolidBrush(c);
  p_cls_brush(brush);
  DeleteObject(brush);
}

void p_cls() { p_cls_brush(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); }

int32_t p_client_width(HWND window) {
  RECT r = {};
  GetClientRect(window, &r);
  return r.right - r.left;
}

int32_t p_client_height(HWND window) {
  RECT r = {};
  GetClientRect(window, &r);
  return r.bottom - r.top;
}

// ---- Icon and cursors.

void p_window_icon(const p_string& name) {
  // Without a drawing DC, this is error 237.
  if (!g_window.draw_dc) {
    p_error(237, nullptr);
    return;
  }
  HICON icon = LoadIconA(g_host.instance, name.c_str());
  // A missing icon only raises warning 224; the call goes on with that result.
  if (!icon) p_warning(224, name.c_str());
  HWND main = p_main_window_now();
  // The small icon is replaced, and the icon it returns is destroyed.
  HICON old = reinterpret_cast<HICON>(SendMessageA(main, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
  SetClassLongPtrA(main, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
  if (old) DestroyIcon(old);
}

void p_set_cursor(int32_t number) {
  static const int system_cursors[17] = {32512, 32513, 32514, 32515, 32516, 32646, 32641, 32642, 32643,
                                         32644, 32645, -1,    -1,    -1,    32648, 32650, 32651};
  static const char* const resources[3] = {"DRUCKER", "SCHIEBEN", "GROESSE"};
  // Read as unsigned, a negative number becomes large and hits error 230, so only 0 to 16 pass.
  uint32_t n = static_cast<uint32_t>(number);
  if (n > 16) {
    p_error(230, nullptr);
    return;
  }
  HCURSOR cursor = system_cursors[n] > 0 ? LoadCursorA(nullptr, MAKEINTRESOURCEA(system_cursors[n]))
                                         : LoadCursorA(g_host.instance, resources[n - 11]);
  set_class_cursor(cursor);
}

void p_set_cursor_resource(HINSTANCE module, const p_string& name) {
  set_class_cursor(LoadCursorA(module, name.c_str()));
}

int32_t p_set_autopaint(int32_t value) { return p_exchange_autopaint(value); }

void p_set_window_long_style(HWND window, int32_t a, int32_t b) {
  // With b 0, a is the whole style. Otherwise b is written to the extended style when a is 1, and
  // to the style for any other a. The window is then repainted.
  if (b == 0)
    SetWindowLongA(window, GWL_STYLE, a);
  else
    SetWindowLongA(window, a == 1 ? GWL_EXSTYLE : GWL_STYLE, b);
  InvalidateRect(window, nullptr, TRUE);
}

int32_t p_message_box(const p_string& text, const p_string& caption, int32_t type) {
  int32_t answer = static_cast<int32_t>(
      user32("MessageBoxA", {h(p_main_window_now()), h(text.c_str()), h(caption.c_str()), type}));
  // The answer is also stored in the dialog-result cell.
  p_cell_set(p_input_cells.dialog_result, answer);
  return answer;
}

void p_minimize_window() { user32("ShowWindow", {h(p_main_window_now()), SW_MINIMIZE}); }

void p_restore_window() {
  HWND main = p_main_window_now();
  if (!main) return;
  user32("ShowWindow", {h(main), SW_RESTORE});
  user32("SetForegroundWindow", {h(main)});
}

int32_t p_window_minimized() {
  HWND main = p_main_window_now();
  return main && IsIconic(main) ? 1 : 0;
}

int32_t p_other_window_in_front() {
  HWND front = GetForegroundWindow();
  // Returns 1 only when some window other than the main window and the desktop is in front.
  return front && front != p_main_window_now() && front != GetDesktopWindow() ? 1 : 0;
}

// ---- Mouse position in client coordinates (the last one inside while the cursor is outside).

namespace {
// True only when the cursor lies inside the client area; p then holds client coordinates.
bool mouse_in_client(POINT* p) {
  HWND main = p_main_window_now();
  if (!main || !GetCursorPos(p) || !ScreenToClient(main, p)) return false;
  RECT client;
  GetClientRect(main, &client);
  return p->x >= client.left && p->x < client.right && p->y >= client.top && p->y < client.bottom;
}
}  // namespace

int32_t p_mouse_x() {
  POINT p;
  // Outside the client area, the last position inside is returned.
  if (mouse_in_client(&p)) InterlockedExchange(&g_window.mouse_last_x, p.x);
  return g_window.mouse_last_x;
}

int32_t p_mouse_y() {
  POINT p;
  if (mouse_in_client(&p)) InterlockedExchange(&g_window.mouse_last_y, p.y);
  return g_window.mouse_last_y;
}

// ---- Date and time pickers.

void p_date_control_set(HWND control, p_string text) {
  SYSTEMTIME t = {};
  char separator[17] = {};
  char order[4] = {};
  // Reads the locale's date separator and field order. An empty separator falls back to ".".
  GetLocaleInfoA(0x400, LOCALE_SDATE, separator, 16);
  GetLocaleInfoA(0x400, LOCALE_IDATE, order, 4);
  std::vector<std::string> f = split_fields(text.c_str(), separator[0] ? separator : ".");
  while (f.size() < 3) f.emplace_back();
  auto num = [](const std::string& s) { return static_cast<WORD>(std::atol(s.c_str())); };
  // Order '0' is month, day, year; '1' is day, month, year; '2' is year, month, day. With order
  // '1', "1.2.3" gives day 1, month 2, year 3. Any other order leaves the date zero.
  switch (order[0]) {
    case '0': t.wMonth = num(f[0]); t.wDay = num(f[1]); t.wYear = num(f[2]); break;
    case '1': t.wDay = num(f[0]); t.wMonth = num(f[1]); t.wYear = num(f[2]); break;
    case '2': t.wYear = num(f[0]); t.wMonth = num(f[1]); t.wDay = num(f[2]); break;
    default: break;
  }
  SendMessageA(control, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t));
}

void p_time_control_set(HWND control, p_string text) {
  // Starts from the current system time with seconds at 0. The hour changes only when the first
  // field is non-empty, and minutes and seconds change only when given: "8:30" gives 8:30:00 on
  // the current date.
  SYSTEMTIME t;
  GetSystemTime(&t);
  t.wSecond = 0;
  std::vector<std::string> f = split_fields(text.c_str(), ":");
  if (f.size() > 0 && !f[0].empty()) t.wHour = static_cast<WORD>(std::atol(f[0].c_str()));
  if (f.size() > 1) t.wMinute = static_cast<WORD>(std::atol(f[1].c_str()));
  if (f.size() > 2) t.wSecond = static_cast<WORD>(std::atol(f[2].c_str()));
  SendMessageA(control, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t));
}
