// window_commands.h: the program's commands for its one main window: title, style, creating and
// placing it, clearing, client size, icon, cursor, message box, minimise and restore, mouse
// position.
#pragma once

#include <windows.h>
#include <cstdint>

#include "core/values.h"

// Stores the title; a window that exists gets it at once.
void p_window_title(const p_string& title);
// Stores the style flags (bits 0..11: maximise, minimise, thick frame, system menu, no menu,
// screen copy, popup, system commands (bits 7, 8), key mode, tool window, not shown). Only the
// next creation reads them.
void p_window_style(int32_t flags);
// Creates the main window through the command window (w = 0: x, y are the size and the window
// is centred), or moves and sizes it when it exists. Negative values: warning 223.
void p_window_place(int32_t x, int32_t y, int32_t width, int32_t height);
// SetWindowPos on the GUI thread; width < 0 only moves. z: -2 not topmost, -1 topmost,
// 0 keep the order, 1 bottom, else top.
void p_set_window_pos(HWND window, int32_t x, int32_t y, int32_t width, int32_t height, int32_t z);
// Clear the main window (made 640 x 480 centred first when none exists) and its back buffer.
void p_cls_brush(HBRUSH brush);
void p_cls_color(int32_t colour);  // a 15-bit colour, or 0x00BBGGRR with `truecolor` on
void p_cls();                      // white
int32_t p_client_width(HWND window);
int32_t p_client_height(HWND window);
// Icon from the program's resources (error 237 before the window exists, warning 224 when
// missing).
void p_window_icon(const p_string& name);
// Cursor 0..16 (error 230 otherwise); a named cursor resource of a module.
void p_set_cursor(int32_t number);
void p_set_cursor_resource(HINSTANCE module, const p_string& name);
// autopaint: 0 off, else the window repaints itself from its back buffer. Returns the old value.
int32_t p_set_autopaint(int32_t value);
// b = 0: style := a; else a = 1: extended style := b, other a: style := b.
void p_set_window_long_style(HWND window, int32_t a, int32_t b);
// MessageBoxA owned by the main window, on the GUI thread; returns the button code.
int32_t p_message_box(const p_string& text, const p_string& caption, int32_t type);
void p_minimize_window();
// Restores the minimised main window and brings it in front (on the GUI thread).
void p_restore_window();
// 1 while the main window is minimised.
int32_t p_window_minimized();
// 1 while a window other than the main window and the desktop is the foreground window.
int32_t p_other_window_in_front();
// Mouse position in the main window's client coordinates; outside, the last one seen inside.
int32_t p_mouse_x();
int32_t p_mouse_y();
// Subclass a window with the runtime's procedure (flag != 0) or give back its own (flag 0).
void p_subclass_window(HWND window, int32_t flag);
// Date and time picker controls from text (locale order; "h:m:s").
void p_date_control_set(HWND control, p_string text);
void p_time_control_set(HWND control, p_string text);

// Frees any picture handle (icon with its bitmaps, enhanced metafile, other GDI object).
void p_delete_handle(intptr_t handle);
