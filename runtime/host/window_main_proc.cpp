// window_main_proc: the procedure of the main window ("FENSTER"): its screen-sized back buffer
// and painting, input published into the shared cells, commands, and its end.
#include <windows.h>
#include <dde.h>

#include <initializer_list>

#include "core/sysvars.h"
#include "host/host_state.h"
#include "host/text_output.h"
#include "host/window_shared.h"

namespace {

LRESULT default_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return g_window.key_mode_copy ? DefDlgProcA(window, message, wparam, lparam)
                                : DefWindowProcA(window, message, wparam, lparam);
}

void on_create(HWND window) {
  g_window.key_mode_copy = g_window.key_mode;
  g_window.window_dc = GetDC(window);
  g_window.draw_dc = g_window.window_dc;
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  g_window.buffer_dc = CreateCompatibleDC(g_window.window_dc);
  g_window.buffer_bitmap = CreateCompatibleBitmap(g_window.window_dc, sw, sh);
  g_window.buffer_old_bitmap = static_cast<HBITMAP>(SelectObject(g_window.buffer_dc, g_window.buffer_bitmap));
  g_window.created_window = window;
  RECT client;
  GetClientRect(window, &client);
  if (g_window.screen_copy) {
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    HDC screen = GetDC(nullptr);
    BitBlt(g_window.buffer_dc, 0, 0, sw - origin.x, sh - origin.y, screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
  } else {
    RECT all = {0, 0, sw, sh};
    FillRect(g_window.buffer_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ReleaseDC(window, g_window.window_dc);  // the class owns the context: it stays valid
  g_window.menu = g_window.no_menu ? nullptr : GetMenu(window);
  g_window.key_down = false;
  g_window.current_brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  for (HDC dc : {g_window.window_dc, g_window.buffer_dc}) {
    SelectObject(dc, g_window.current_brush);
    SelectObject(dc, GetStockObject(BLACK_PEN));
  }
  p_cell_set(p_input_cells.client_width, client.right - client.left);
  p_cell_set(p_input_cells.client_height, client.bottom - client.top);
}

void on_paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (p_get_autopaint() != 0) {
    BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
           ps.rcPaint.bottom - ps.rcPaint.top, g_window.buffer_dc, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
    EndPaint(window, &ps);
  } else {
    EndPaint(window, &ps);
    p_cell_set(p_input_cells.painted, 1);
    p_signal_event(g_events.any);
  }
}

LRESULT on_erase_background(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (p_get_autopaint() != 0) return 0;  // the paint copies the back buffer over all of it
  if (GetClassLongPtrA(window, GCLP_HBRBACKGROUND) != reinterpret_cast<ULONG_PTR>(GetStockObject(NULL_BRUSH)))
    return default_proc(window, message, wparam, lparam);
  HDC dc = reinterpret_cast<HDC>(wparam);
  RECT r;
  GetClipBox(dc, &r);
  FillRect(dc, &r, g_window.current_brush);
  return 0;
}

LRESULT on_activate(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Switched to while minimised: come back. A task bar restores the window itself, but an
  // activation without one (another program's SetForegroundWindow, some X window managers)
  // would leave it minimised and in front.
  if (LOWORD(wparam) != WA_INACTIVE && HIWORD(wparam) != 0) ShowWindow(window, SW_RESTORE);
  if (!g_window.key_mode_copy) return default_proc(window, message, wparam, lparam);
  p_cell_set(p_input_cells.active_dialog, wparam ? p_handle_cell(window) : 0);
  return 0;
}

void on_set_focus(HWND window) {
  p_cell_set(p_input_cells.focus, p_handle_cell(window));
  if (GetForegroundWindow() != window) SetForegroundWindow(window);
}

void on_kill_focus(HWND window) {
  if (p_cell_window(p_input_cells.focus) == window) p_cell_set(p_input_cells.focus, p_handle_cell(GetFocus()));
}

// Without key mode a close through the system (Alt+F4, the system menu) ends the program with the
// window still up: destroying it would hide it first, and under Wine's X driver hiding the window
// in front waits two seconds for a window manager, with none there to answer. The process takes
// the window with it. With key mode the close is reported and the window stays.
LRESULT on_close(HWND window) {
  if (!p_window_close_question(window)) return 0;
  if (!g_window.key_mode)
    p_main_window_closed();
  else
    p_window_report_close(window);
  return 0;
}

void on_help(const HELPINFO* info) {
  p_cell_set(p_input_cells.focus, -p_handle_cell(info ? info->hItemHandle : nullptr));
  p_cell_set(p_input_cells.key, p_key_help);
  p_pulse_input(p_input::keyboard);
}

// Outside key mode a key that went down posts a character message with lParam 0 behind it (the
// marker, after the character the system posts for it, if any): see on_char.
void on_key_down(HWND window, WPARAM wparam) {
  g_window.key_down = true;
  p_cell_set(p_input_cells.virtual_key, LOWORD(wparam));
  if (g_window.key_mode)
    p_pulse_input(p_input::key);
  else
    PostMessageA(window, WM_CHAR, wparam, 0);
}

// The character of a key that went down goes into the key cell; the marker behind it reports the
// key. A marker that finds no character before it reports key 0 (F1 leaves the cell alone).
void on_char(HWND window, WPARAM wparam, LPARAM lparam) {
  if (g_window.line_input && lparam != 0) {
    p_line_input_char(window, wparam);  // typed line input echoes in the window
    return;
  }
  if (g_window.key_down && lparam != 0) {
    p_cell_set(p_input_cells.key, LOWORD(wparam));
  } else {
    if (g_window.key_down && wparam != p_char_marker_f1) p_cell_set(p_input_cells.key, p_key_no_character);
    p_pulse_input(p_input::key);
  }
  g_window.key_down = false;
}

LRESULT on_command(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  int id = LOWORD(wparam);
  int notification = HIWORD(wparam);
  HWND control = reinterpret_cast<HWND>(lparam);
  bool key_mode = g_window.key_mode_copy != 0;
  if (p_get_messagemode() != 0 || !key_mode) {
    p_cell_set(p_input_cells.menu_item, static_cast<int16_t>(-id));
    p_cell_set(p_input_cells.control_id, id);
  }
  if (lparam == 0) {  // a menu item or an accelerator
    if (key_mode && (wparam & 0xFF) == IDCANCEL && notification == 0) {
      p_window_command_escape();
    } else {
      p_cell_set(p_input_cells.menu_item, static_cast<int16_t>(id));
      p_pulse_input(p_input::command);
    }
    return 0;
  }
  if (p_window_control_command(control, notification, key_mode)) return 0;
  return DefWindowProcA(window, message, wparam, lparam);
}

void on_timer(WPARAM id) {
  if (id != p_timer_id) return;
  p_cell_set(p_input_cells.timer, 1);
  p_pulse_input(p_input::any);
}

void on_button_down(HWND window, p_mouse_button button, LPARAM lparam) {
  SetFocus(window);
  p_cell_set(p_input_cells.last_button, button);
  p_cell_set(p_input_cells.button_state, button);
  p_cell_set(p_input_cells.mouse_x, static_cast<int16_t>(LOWORD(lparam)));
  p_cell_set(p_input_cells.mouse_y, static_cast<int16_t>(HIWORD(lparam)));
  p_pulse_input(p_input::mouse_button);
}

void on_middle_button_down(HWND window) {
  SetFocus(window);
  p_pulse_input(p_input::mouse_button);
}

// The program thread stays suspended while the window is moved or sized.
void on_enter_size_move(HWND window) {
  GetWindowRect(window, &g_window.saved_main_rect);
  p_suspend_program_thread();
}

void on_exit_size_move(HWND window) {
  p_resume_program_thread();
  if (!p_window_size_changed(window, g_window.saved_main_rect)) {
    p_window_clear_after_move();
    return;
  }
  p_cell_set(p_input_cells.key, p_key_size);
  p_signal_event(g_events.keyboard);
  p_signal_event(g_events.any);
  Sleep(0);
}

}  // namespace

void p_release_back_buffer() {
  if (g_window.buffer_dc) {
    SelectObject(g_window.buffer_dc, g_window.buffer_old_bitmap);
    DeleteObject(g_window.buffer_bitmap);
    DeleteDC(g_window.buffer_dc);
  }
  g_window.buffer_bitmap = nullptr;
  g_window.buffer_dc = nullptr;
}

// One handler per message; a case that breaks goes on to the default procedure.
LRESULT CALLBACK p_main_wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT queued;
  if (p_window_first_step(window, message, wparam, lparam, &queued)) return queued;
  switch (message) {
    case WM_CREATE: on_create(window); return 0;
    case WM_DESTROY: p_main_window_destroyed(); return 0;
    case WM_SIZE: p_window_report_size(wparam); break;
    case WM_ACTIVATE: return on_activate(window, message, wparam, lparam);
    case WM_SETFOCUS: on_set_focus(window); return 0;
    case WM_KILLFOCUS: on_kill_focus(window); return 0;
    case WM_PAINT: on_paint(window); return 0;
    case WM_ERASEBKGND: return on_erase_background(window, message, wparam, lparam);
    case WM_CLOSE: return on_close(window);
    case WM_NOTIFY: return p_window_notify(window, message, wparam, lparam, false);
    case WM_HELP: on_help(reinterpret_cast<const HELPINFO*>(lparam)); return 0;
    case WM_KEYDOWN: on_key_down(window, wparam); return 0;
    case WM_CHAR: on_char(window, wparam, lparam); return 0;
    case WM_COMMAND: return on_command(window, message, wparam, lparam);
    case WM_TIMER: on_timer(wparam); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: return p_window_scroll(window, message, wparam, lparam);
    case WM_LBUTTONDOWN: on_button_down(window, p_button_left, lparam); return 0;
    case WM_RBUTTONDOWN: on_button_down(window, p_button_right, lparam); return 0;
    case WM_MBUTTONDOWN: on_middle_button_down(window); return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: p_cell_set(p_input_cells.button_state, 0); return 0;
    case WM_PARENTNOTIFY: p_window_parent_notify(wparam, true); return 0;
    case WM_ENTERSIZEMOVE: on_enter_size_move(window); break;
    case WM_EXITSIZEMOVE: on_exit_size_move(window); break;
    // A DDE acknowledgement's wParam: the window that sent it.
    case WM_DDE_ACK: p_cell_set(p_input_cells.dde_ack_sender, static_cast<intptr_t>(wparam)); return 0;
    case WM_USER: p_window_return_key(window, false); return 0;
    case p_message_user_event: p_window_user_event(wparam, lparam); return 0;
    default: break;
  }
  return default_proc(window, message, wparam, lparam);
}
