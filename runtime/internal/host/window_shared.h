// window_shared: what the three window procedures share: the first step (user messages, publishing),
// notifications, commands, size changes, scroll bars, Return navigation, user events.
#pragma once

#include <windows.h>

#include "host/host_state.h"

// What the procedures write into the key cell for an event that is no typed character.
enum p_key_event : int32_t {
  p_key_no_character = 0,  // a key without a character (F1 aside)
  p_key_selection = 1,     // selection changed
  p_key_close = 2,         // close or cancel
  p_key_double_click = 3,
  p_key_size = 4,          // size changed (restored, minimised, maximised)
  p_key_help = 5,
  p_key_return = 13,       // Return-key navigation
  p_key_control = 255,     // a control clicked, or its scrolling ended
};
// The menu-item cell after close or cancel.
constexpr int32_t p_menu_item_close = -2;
// The last-button cell.
enum p_mouse_button : int32_t { p_button_left = 1, p_button_right = 2 };

// Messages and ids of the runtime's own.
constexpr UINT p_message_user_event = 0xFFFF;  // a user event: flag, wParam and lParam
constexpr UINT_PTR p_timer_id = 1;          // the one timer whose ticks are published
// The posted WM_CHAR marker of a key without character leaves the key cell alone for F1.
constexpr WPARAM p_char_marker_f1 = VK_F1;
// The last-message cell after a DIALOG-class window was sized (the number of WM_NCMOUSEMOVE).
constexpr int32_t p_last_message_sized = 160;

// The kinds of input the procedures report to the program. Each wakes the threads waiting on its
// events by pulsing them in a fixed order, E0 always among them; a thread waiting on several
// events is woken by the first one pulsed, so the order is kept as it is.
enum class p_input : uint8_t {
  any,                   // E0: something happened (timer, scrolling ended, a user event ...)
  key,                   // E1 E2 E0: a key went down or a character came
  keyboard,              // E1 E0: close, size, help or Return reported through the key cell
  mouse_button,          // E3 E0: a mouse button went down in the main window
  command,               // E0 E3: a menu command, a control's notification, a click on a child
  command_and_keyboard,  // E0 E3 E1: a control clicked or selected with the keyboard taking part
  keyboard_command,      // E0 E1: a command reported through the key cell: cancel, a double click
};
// Pulses the events of that kind of input (PulseEvent: only threads already waiting wake).
void p_pulse_input(p_input kind);
// Sets an event (SetEvent: it stays signalled until one waiter takes it): the reports that set
// rather than pulse (a paint left to the program, a published notification, the end of a move).
inline void p_signal_event(HANDLE event) { SetEvent(event); }

// First step of every procedure: true when the message was queued as a user message (result
// in *result); otherwise the message is published and false returned.
bool p_window_first_step(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);

// WM_NOTIFY; dialog_class: return right after recording TCN_SELCHANGING.
LRESULT p_window_notify(HWND window, UINT message, WPARAM wparam, LPARAM lparam, bool dialog_class);
// WM_HSCROLL / WM_VSCROLL from a scroll-bar control.
LRESULT p_window_scroll(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// WM_USER while Return is down; always_next: move the focus on even from the window itself.
void p_window_return_key(HWND window, bool always_next);
// Message 0xFFFF.
void p_window_user_event(WPARAM wparam, LPARAM lparam);
// WM_PARENTNOTIFY; main: the main window's variant.
void p_window_parent_notify(WPARAM wparam, bool main);
// The closing question; true when the window may close.
bool p_window_close_question(HWND window);
// Key 2 and menu item -2 after close or cancel.
void p_window_report_close(HWND window);
// WM_SIZE: key 4 when the window was restored, minimised or maximised.
void p_window_report_size(WPARAM wparam);
// WM_EXITSIZEMOVE: whether the window's size differs from `was` (its rectangle at the start).
bool p_window_size_changed(HWND window, const RECT& was);
// WM_EXITSIZEMOVE without a size change: once painted, the input cells a move leaves stale are cleared.
void p_window_clear_after_move();
// WM_COMMAND without a control for Escape: no focus, key 2 and menu item -2.
void p_window_command_escape();
// WM_COMMAND from a control (lparam its handle): focus, key and click, and the events;
// key_mode: the keyboard takes part. False for a notification the procedure hands on.
bool p_window_control_command(HWND control, int notification, bool key_mode);
