// window_dialog_procs: the procedures of the template dialogs and of class "DIALOG", and the
// runtime's subclass procedure with the map of the procedures it replaced.
#include <windows.h>

#include <map>

#include "core/sysvars.h"
#include "host/host_state.h"
#include "host/window_shared.h"

namespace {

// WM_COMMAND of both dialog procedures; returns true when it ended with the last group.
bool dialog_command(HWND, WPARAM wparam, LPARAM lparam) {
  int id = LOWORD(wparam);
  int notification = HIWORD(wparam);
  HWND control = reinterpret_cast<HWND>(lparam);
  // With a message mode on, each command first publishes its id: negated and cut to 16 bits in the
  // menu-item cell (id 1001 gives -1001) and plain in the control-id cell.
  if (p_get_messagemode() != 0) {
    p_cell_set(p_input_cells.menu_item, static_cast<int16_t>(-id));
    p_cell_set(p_input_cells.control_id, id);
  }
  // A zero lParam carries no control handle, so the command came from a menu or an accelerator. A
  // low byte equal to IDCANCEL is reported as a close. Any other command overwrites the menu-item
  // cell with the whole wParam, notification code included.
  if (lparam == 0) {
    if ((wparam & 0xFF) == IDCANCEL) {
      p_window_command_escape();
    } else {
      p_cell_set(p_input_cells.menu_item, static_cast<int32_t>(wparam));
      p_pulse_input(p_input::any);
    }
    return false;
  }
  // p_window_control_command returns true when it reported the notification. The negation tells
  // the "DIALOG" procedure to pass only unreported notifications on to DefDlgProcA.
  return !p_window_control_command(control, notification, true);
}

// Maps each subclassed window to the procedure it had before. The map is built on first use, and
// entries are never erased, so a window given back its procedure keeps its entry.
std::map<HWND, LONG_PTR>& subclass_map() {
  static std::map<HWND, LONG_PTR> map;
  return map;
}

}  // namespace

// Procedure of the template dialogs. As a dialog procedure it returns FALSE for every message it
// sees, so the dialog manager still does its default work. The exception is a user message that
// p_window_first_step queued; that message gets the result p_window_first_step supplies.
INT_PTR CALLBACK p_dialog_wndproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT queued;
  if (p_window_first_step(dialog, message, wparam, lparam, &queued)) return queued;
  switch (message) {
    case WM_INITDIALOG: {
      // WM_INITDIALOG's lParam is the creation parameter. A null request keeps the template's own
      // title and placement.
      const p_dialog_request* r = reinterpret_cast<const p_dialog_request*>(lparam);
      if (r) {
        SetWindowTextA(dialog, r->title);
        SetWindowPos(dialog, nullptr, r->x, r->y, r->width, r->height, SWP_NOZORDER);
        SetFocus(dialog);
      }
      // FALSE keeps the dialog manager from moving the focus set just above to a control.
      return FALSE;
    }
    // Activation stores the dialog in the active-dialog cell, and deactivation (wParam 0) clears
    // it.
    case WM_ACTIVATE: p_cell_set(p_input_cells.active_dialog, wparam ? p_handle_cell(dialog) : 0); return FALSE;
    case WM_SETFOCUS: p_cell_set(p_input_cells.focus, p_handle_cell(dialog)); return FALSE;
    // WM_KILLFOCUS's wParam is the window receiving the focus, which may be null.
    case WM_KILLFOCUS: p_cell_set(p_input_cells.focus, static_cast<intptr_t>(wparam)); return FALSE;
    case WM_PAINT:
      // With autopaint 0 or 1, the program is told to paint: the painted cell is set and the any
      // event signalled.
      if (p_get_autopaint() == 0 || p_get_autopaint() == 1) {
        p_cell_set(p_input_cells.painted, 1);
        p_signal_event(g_events.any);
      }
      return FALSE;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of the command code, so they are masked before comparing
      // with SC_CLOSE.
      if ((wparam & 0xFFF0) == SC_CLOSE) p_window_report_close(dialog);
      return FALSE;
    case WM_COMMAND: dialog_command(dialog, wparam, lparam); return FALSE;
    case WM_NOTIFY: p_window_notify(dialog, message, wparam, lparam, false); return FALSE;
    case WM_HSCROLL:
    case WM_VSCROLL: p_window_scroll(dialog, message, wparam, lparam); return FALSE;
    case WM_PARENTNOTIFY: p_window_parent_notify(wparam, false); return FALSE;
    // The program thread stays suspended for the whole move or size loop.
    case WM_ENTERSIZEMOVE: p_suspend_program_thread(); return FALSE;
    case WM_EXITSIZEMOVE:
      p_resume_program_thread();
      p_window_clear_after_move();
      return FALSE;
    case WM_USER: p_window_return_key(dialog, true); return FALSE;
    case p_message_user_event: p_window_user_event(wparam, lparam); return FALSE;
    default: return FALSE;
  }
}

// Procedure of class "DIALOG". Unlike p_dialog_wndproc, it returns real results and passes
// unhandled messages to DefDlgProcA.
LRESULT CALLBACK p_dialog_class_wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT queued;
  if (p_window_first_step(window, message, wparam, lparam, &queued)) return queued;
  switch (message) {
    case WM_CREATE: {
      HDC dc = GetDC(window);
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      ReleaseDC(window, dc);
      SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      return 0;
    }
    case WM_SIZE:
      p_window_report_size(wparam);
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_ACTIVATE:
      p_cell_set(p_input_cells.active_dialog, wparam ? p_handle_cell(window) : 0);
      return DefDlgProcA(window, message, wparam, lparam);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Painting nothing between BeginPaint and EndPaint still validates the update region, so the
      // same WM_PAINT is not sent again.
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      if (p_get_autopaint() == 0 || p_get_autopaint() == 1) {
        p_cell_set(p_input_cells.painted, 1);
        p_signal_event(g_events.any);
      }
      return 0;
    }
    case WM_CLOSE:
      // WM_CLOSE never reaches the default procedure, so the window is not destroyed here. A
      // confirmed close is only reported to the program.
      if (p_window_close_question(window)) p_window_report_close(window);
      return 0;
    case WM_COMMAND:
      // Only a control notification left unreported goes on to DefDlgProcA. Menu commands and
      // reported notifications return 0.
      if (dialog_command(window, wparam, lparam)) return DefDlgProcA(window, message, wparam, lparam);
      return 0;
    case WM_NOTIFY: return p_window_notify(window, message, wparam, lparam, true);
    case WM_HSCROLL:
    case WM_VSCROLL: return p_window_scroll(window, message, wparam, lparam);
    case WM_PARENTNOTIFY: p_window_parent_notify(wparam, false); return 0;
    case WM_ENTERSIZEMOVE:
      // The rectangle saved here is compared when the move ends to tell a resize from a plain
      // move.
      GetWindowRect(window, &g_window.saved_dialog_rect);
      p_suspend_program_thread();
      BringWindowToTop(window);
      return 0;
    case WM_EXITSIZEMOVE: {
      p_resume_program_thread();
      // A resize publishes the size key and last-message cells and signals the any and keyboard
      // events. Sleep(0) then gives up the rest of the time slice. A plain move only clears the
      // move's input cells.
      if (p_window_size_changed(window, g_window.saved_dialog_rect)) {
        p_cell_set(p_input_cells.key, p_key_size);
        p_cell_set(p_input_cells.last_message, p_last_message_sized);
        p_signal_event(g_events.any);
        p_signal_event(g_events.keyboard);
        Sleep(0);
      } else {
        p_window_clear_after_move();
      }
      return DefWindowProcA(window, message, wparam, lparam);
    }
    case WM_USER: p_window_return_key(window, true); return 0;
    case p_message_user_event: p_window_user_event(wparam, lparam); return 0;
    default: return DefDlgProcA(window, message, wparam, lparam);
  }
}

// Installed by p_subclass_window; the program's callback is never set in this system, so a
// subclassed window goes on to its own procedure while `winproc` is not 0.
LRESULT CALLBACK p_subclass_wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  p_sysvars.winproc = 1;
  if (p_sysvars.winproc != 0) {
    auto& map = subclass_map();
    // operator[] inserts a zero entry for a window never recorded, and such a window then gets 0
    // for every message.
    LONG_PTR previous = map[window];
    if (previous) return CallWindowProcA(reinterpret_cast<WNDPROC>(previous), window, message, wparam, lparam);
  }
  return 0;
}

void p_subclass_window(HWND window, int32_t flag) {
  auto& map = subclass_map();
  if (flag != 0) {
    LONG_PTR current = GetWindowLongPtrA(window, GWLP_WNDPROC);
    // Subclassing twice must not record our own procedure as the previous one.
    if (current == reinterpret_cast<LONG_PTR>(p_subclass_wndproc)) return;
    map[window] = current;
    // The previous procedure is recorded before the switch, so messages arriving right after the
    // switch can already be forwarded.
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(p_subclass_wndproc));
    return;
  }
  // For a window never subclassed, operator[] yields 0, and the window's procedure is left
  // unchanged.
  LONG_PTR previous = map[window];
  if (previous) SetWindowLongPtrA(window, GWLP_WNDPROC, previous);
}

// Gives the main window its own procedure back through the same path as flag 0.
void p_remove_main_subclass() { p_subclass_window(p_main_window_now(), 0); }
