// window_shared: the parts that the main window, template-dialog and "DIALOG" procedures share.
#include "host/window_shared.h"

#include <commctrl.h>

#include <cstring>

#include "core/sysvars.h"
#include "host/request_work.h"

namespace {

// WM_NOTIFY codes as the procedures compare them: signed, as NMHDR's code reads back.
constexpr int notify_code(UINT code) { return static_cast<int>(code); }
constexpr int kButtonHotItem = notify_code(BCN_HOTITEMCHANGE);   // ignored altogether
constexpr int kTabKeyDown = notify_code(TCN_KEYDOWN);            // the tab codes published
constexpr int kTabSelChanging = notify_code(TCN_SELCHANGING);
constexpr int kClick = notify_code(NM_CLICK);                    // a control clicked
constexpr int kRightClick = notify_code(NM_RCLICK);
constexpr int kSetCursor = notify_code(NM_SETCURSOR);            // published without the last message
// The common notifications from NM_OUTOFMEMORY on that are published like the tab codes.
constexpr int kCommonPublishedLast = -10;
// These values are what the range tests in p_window_notify rely on. TCN_SELCHANGING to TCN_KEYDOWN
// is -552 to -550, and the common codes published run from -10 upward.
static_assert(kButtonHotItem == -1249 && kTabSelChanging == -552 && kTabKeyDown == -550 && kClick == -2 &&
                  kRightClick == -5 && kSetCursor == -17,
              "the notification codes the procedures compare");
// Because these codes are equal, the list-box cases in p_window_control_command also catch a combo
// box's selection change and double click.
static_assert(LBN_SELCHANGE == CBN_SELCHANGE && LBN_DBLCLK == CBN_DBLCLK, "shared command notifications");

// The events each kind of input pulses, in order (E0 any, E1 keyboard, E2 key, E3 command).
struct input_pulses {
  // kind equals the row's index, which is checked below. count is how many of the three event
  // pointers are used.
  p_input kind;
  int count;
  // These are pointers to HANDLE members of p_host_events, applied to g_events when pulsing.
  HANDLE p_host_events::*events[3];
};
// For example, p_input::key pulses keyboard, then key, then any.
constexpr input_pulses kPulses[] = {
    {p_input::any, 1, {&p_host_events::any}},
    {p_input::key, 3, {&p_host_events::keyboard, &p_host_events::key, &p_host_events::any}},
    {p_input::keyboard, 2, {&p_host_events::keyboard, &p_host_events::any}},
    {p_input::mouse_button, 2, {&p_host_events::command, &p_host_events::any}},
    {p_input::command, 2, {&p_host_events::any, &p_host_events::command}},
    {p_input::command_and_keyboard, 3, {&p_host_events::any, &p_host_events::command, &p_host_events::keyboard}},
    {p_input::keyboard_command, 2, {&p_host_events::any, &p_host_events::keyboard}},
};
// This compile-time check confirms that row i has kind i and that keyboard_command is the last
// row. It lets p_pulse_input index the table by kind without searching.
constexpr bool pulses_in_kind_order() {
  for (size_t i = 0; i < sizeof kPulses / sizeof kPulses[0]; ++i)
    if (static_cast<size_t>(kPulses[i].kind) != i) return false;
  return sizeof kPulses / sizeof kPulses[0] == static_cast<size_t>(p_input::keyboard_command) + 1;
}
static_assert(pulses_in_kind_order(), "one row per kind of input, in the order of p_input");

}  // namespace

// PulseEvent releases the threads waiting on an event at that moment and leaves the event
// unsignalled, so a thread not yet waiting misses the pulse. The row's order is the order of the
// pulses.
void p_pulse_input(p_input kind) {
  const input_pulses& row = kPulses[static_cast<size_t>(kind)];
  for (int i = 0; i < row.count; ++i) PulseEvent(g_events.*row.events[i]);
}

// This runs first in all three procedures. In user-message mode, a registered message is queued
// for the program, the any event is pulsed, and the stored result is returned without further
// handling. Otherwise the message, window and both parameters are recorded in the last-message
// cells, and false lets the procedure go on.
bool p_window_first_step(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  if (g_window.user_message_mode && p_user_message_registered(message)) {
    p_queue_user_message(window, message, wparam, lparam);
    p_pulse_input(p_input::any);
    *result = p_user_message_result(message);
    return true;
  }
  p_cell_set(p_input_cells.last_message, message);
  p_cell_set(p_input_cells.last_window, p_handle_cell(window));
  p_cell_set(p_input_cells.last_wparam, static_cast<intptr_t>(wparam));
  p_cell_set(p_input_cells.last_lparam, lparam);
  return false;
}

LRESULT p_window_notify(HWND window, UINT message, WPARAM wparam, LPARAM lparam, bool dialog_class) {
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lparam);
  if (!header) return 0;
  int code = static_cast<int>(header->code);
  if (code == kButtonHotItem) return 0;
  // Two groups of codes are published: the tab codes -552 to -550, and every code from -10 up,
  // including non-negative ones. For example, NM_CLICK (-2) passes the second test and
  // TCN_SELCHANGING (-552) the first.
  if ((code >= kTabSelChanging && code <= kTabKeyDown) || code >= kCommonPublishedLast) {
    if (code == kTabSelChanging) {
      p_cell_set(p_input_cells.tab_changing, 1);
      p_cell_set(p_input_cells.tab_source, p_handle_cell(header->hwndFrom));
      // In class "DIALOG", a tab change stops here with only the tab cells set. Returning 0 lets
      // the change go ahead.
      if (dialog_class) return 0;
    }
    if (code == kClick || code == kRightClick) p_cell_set(p_input_cells.clicked_control, p_handle_cell(header->hwndFrom));
    if (code != kSetCursor) {
      p_cell_set(p_input_cells.last_message, message);
      p_cell_set(p_input_cells.last_wparam, static_cast<intptr_t>(wparam));
      p_cell_set(p_input_cells.last_lparam, lparam);
      p_cell_set(p_input_cells.last_window, p_handle_cell(window));
    }
    p_cell_set(p_input_cells.notify_source, p_handle_cell(header->hwndFrom));
    p_cell_set(p_input_cells.notify_code, code);
    p_cell_set(p_input_cells.notified, 1);
    // A zero timeout only tests the gate. If the gate is signalled, the program is woken at once;
    // otherwise the notification is queued for later.
    if (WaitForSingleObject(g_events.notify_gate, 0) == WAIT_OBJECT_0)
      p_signal_event(g_events.any);
    else
      p_queue_notify(window, header);
    return 0;
  }
  // Other codes are only recorded. They are announced with a pulse only in message mode 2 or when
  // no_manifest is set.
  p_cell_set(p_input_cells.notify_code, code);
  p_cell_set(p_input_cells.notify_source, p_handle_cell(header->hwndFrom));
  if (p_get_messagemode() == 2 || g_host.no_manifest) {
    p_cell_set(p_input_cells.notified, 1);
    p_pulse_input(p_input::any);
  }
  return 0;
}

LRESULT p_window_scroll(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  HWND control = reinterpret_cast<HWND>(lparam);
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  GetScrollInfo(control, SB_CTL, &info);
  // The page step is a tenth of the range's width, truncated. For example, a range of 0..255 gives
  // a step of 25.
  int step = (info.nMax > info.nMin ? info.nMax - info.nMin : info.nMin - info.nMax) / 10;
  int request = LOWORD(wparam);
  int pos = info.nPos;
  switch (request) {
    // A line up stops at 0, not at nMin, and a line down stops at nMax. Page steps are not bounded
    // here.
    case SB_LINEUP: if (pos != 0) pos -= 1; break;
    case SB_LINEDOWN: if (pos < info.nMax) pos += 1; break;
    case SB_PAGEUP: pos -= step; break;
    case SB_PAGEDOWN: pos += step; break;
    case SB_THUMBPOSITION: pos = HIWORD(wparam); break;
    case SB_TOP: pos = info.nMin; break;
    case SB_BOTTOM: pos = info.nMax; break;
    default: break;
  }
  SCROLLINFO set = {};
  set.cbSize = sizeof set;
  set.fMask = SIF_POS;
  set.nPos = pos;
  // While the thumb is dragged, the position stays as read and the control is not redrawn.
  SetScrollInfo(control, SB_CTL, &set, request != SB_THUMBTRACK);
  // Only the end of a scroll reaches the program: the control key is set, the scroll bar takes the
  // focus, and any is pulsed.
  if (request == SB_ENDSCROLL) {
    DefWindowProcA(window, message, wparam, lparam);
    p_cell_set(p_input_cells.key, p_key_control);
    SetFocus(control);
    p_pulse_input(p_input::any);
  }
  return 0;
}

void p_window_return_key(HWND window, bool always_next) {
  // Acts only while Return is held down (the high bit of GetKeyState).
  if (!(GetKeyState(VK_RETURN) & 0x8000)) return;
  HWND focus = GetFocus();
  // Focus moves to the next window after the focused one. In the main window this happens only
  // when a child has the focus.
  if (always_next || focus != window) SetFocus(GetWindow(focus, GW_HWNDNEXT));
  p_cell_set(p_input_cells.key, p_key_return);
  p_pulse_input(p_input::keyboard);
}

void p_window_user_event(WPARAM wparam, LPARAM lparam) {
  p_cell_set(p_input_cells.user_event, 1);
  p_cell_set(p_input_cells.user_wparam, static_cast<intptr_t>(wparam));
  p_cell_set(p_input_cells.user_lparam, lparam);
  p_pulse_input(p_input::any);
}

void p_window_parent_notify(WPARAM wparam, bool main) {
  int event = LOWORD(wparam);
  // Child creation and destruction are ignored. Other events, such as button presses, are
  // recorded.
  if (event == WM_CREATE || event == WM_DESTROY) return;
  p_cell_set(p_input_cells.parent_event, event);
  // A left press sets the last-button cell only for the main window, while a right press sets it
  // for both.
  if (main && event == WM_LBUTTONDOWN) p_cell_set(p_input_cells.last_button, p_button_left);
  if (event == WM_RBUTTONDOWN) p_cell_set(p_input_cells.last_button, p_button_right);
  // In the main window without key mode, a press over an edit control or scroll bar under the
  // cursor is recorded but not pulsed.
  if (main && !g_window.key_mode_copy) {
    POINT p;
    GetCursorPos(&p);
    char name[64] = {};
    GetClassNameA(WindowFromPoint(p), name, 60);
    if (lstrcmpiA(name, "EDIT") == 0 || lstrcmpiA(name, "SCROLLBAR") == 0) return;
  }
  p_pulse_input(p_input::command);
}

bool p_window_close_question(HWND window) {
  // The flag and its texts start empty; no command of this system sets them.
  if (!g_window.closing_question) return true;
  return MessageBoxA(window, "", "", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// A close is reported as the close key and close menu item, with the focus on the closing window.
void p_window_report_close(HWND window) {
  SetFocus(window);
  p_cell_set(p_input_cells.key, p_key_close);
  p_cell_set(p_input_cells.menu_item, p_menu_item_close);
  p_pulse_input(p_input::keyboard);
}

void p_window_report_size(WPARAM wparam) {
  // Only restore, minimise and maximise are reported. SIZE_MAXSHOW and SIZE_MAXHIDE are not.
  if (wparam == SIZE_RESTORED || wparam == SIZE_MINIMIZED || wparam == SIZE_MAXIMIZED) {
    p_cell_set(p_input_cells.key, p_key_size);
    p_pulse_input(p_input::keyboard);
  }
}

// Only width and height are compared, so a move without a resize gives false.
bool p_window_size_changed(HWND window, const RECT& was) {
  RECT now;
  GetWindowRect(window, &now);
  return now.right - now.left != was.right - was.left || now.bottom - now.top != was.bottom - was.top;
}

void p_window_clear_after_move() {
  if (!p_input_cells.painted) return;
  p_cell_set(p_input_cells.menu_item, 0);
  p_cell_set(p_input_cells.tab_changing, 0);
  p_cell_set(p_input_cells.virtual_key, 0);
  p_cell_set(p_input_cells.mouse_x, 0);
  p_cell_set(p_input_cells.mouse_y, 0);
  p_signal_event(g_events.any);
}

// Escape removes the focus and is reported like a close, but pulsed as keyboard_command, which
// pulses any and then keyboard.
void p_window_command_escape() {
  SetFocus(nullptr);
  p_cell_set(p_input_cells.key, p_key_close);
  p_cell_set(p_input_cells.menu_item, p_menu_item_close);
  p_pulse_input(p_input::keyboard_command);
}

// The notification codes of WM_COMMAND are shared by the control kinds: 1 is LBN_SELCHANGE and
// CBN_SELCHANGE, 2 LBN_DBLCLK and CBN_DBLCLK, 9 and 10 the combo box's end of a selection.
bool p_window_control_command(HWND control, int notification, bool key_mode) {
  // Returns true when the notification was reported as a command, selection or double click.
  switch (notification) {
    case BN_CLICKED:
      p_cell_set(p_input_cells.focus, p_handle_cell(control));
      p_cell_set(p_input_cells.clicked_control, p_handle_cell(control));
      p_cell_set(p_input_cells.key, p_key_control);
      SetFocus(control);
      // In key mode the keyboard event is pulsed as well. Sleep(0) then gives up the rest of the
      // time slice.
      p_pulse_input(key_mode ? p_input::command_and_keyboard : p_input::command);
      Sleep(0);
      return true;
    // A selection change, or the end of a combo box's selection, whether confirmed or cancelled,
    // moves the focus cell to the control. Only key mode sets the selection key.
    case LBN_SELCHANGE: case CBN_SELENDOK: case CBN_SELENDCANCEL:
      p_cell_set(p_input_cells.focus, p_handle_cell(control));
      if (key_mode) p_cell_set(p_input_cells.key, p_key_selection);
      p_pulse_input(key_mode ? p_input::command_and_keyboard : p_input::command);
      return true;
    case LBN_DBLCLK:
      p_cell_set(p_input_cells.key, p_key_double_click);
      p_pulse_input(p_input::keyboard_command);
      return true;
    default:
      // An edit control's focus or change moves the focus cell to it. An unreported notification
      // is still pulsed as a command when a message mode is on or key mode is off, and false is
      // returned either way.
      if (notification == EN_SETFOCUS || notification == EN_CHANGE) p_cell_set(p_input_cells.focus, p_handle_cell(control));
      if (p_get_messagemode() != 0 || !key_mode) p_pulse_input(p_input::command);
      return false;
  }
}
