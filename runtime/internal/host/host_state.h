// host_state: the host's process-wide cells (handles, thread ids, events, the main window's
// state) and the published input cells. Internal to runtime/host.
#pragma once

#include <windows.h>
#include <cstdint>

#include "core/values.h"
#include "host/host.h"
#include "host/requests.h"

struct p_host_state {
  HINSTANCE instance = nullptr;
  DWORD gui_thread_id = 0;
  HANDLE gui_thread = nullptr;        // a real handle of the GUI thread
  DWORD program_thread_id = 0;
  HANDLE program_thread = nullptr;
  p_program_proc program = nullptr;
  HWND command_window = nullptr;
  HANDLE event_request_done = nullptr;  // auto-reset
  HACCEL accelerators = nullptr;
  int32_t accelerator_count = 0;
  HWND tooltip = nullptr;
  HDC display_dc = nullptr;
  HBRUSH default_brush = nullptr;
  HPEN default_pen = nullptr;
  HFONT text_font = nullptr;
  int32_t char_width = 0, char_height = 0;
  int32_t fg_index = 0, bg_index = 15;
  CRITICAL_SECTION notify_lock;
  int32_t no_manifest = 0;
  int32_t next_control_id = 1000;
  int32_t control_font = 0;
  HFONT default_control_font = nullptr;
  HMODULE richedit = nullptr;          // the rich-edit library, loaded by the first "richedit"
  HMODULE atl = nullptr;               // "ATL.DLL", loaded by the first "htmlwin"
  volatile LONG program_suspended = 0;
  volatile LONG closing = 0;           // a close through the system: the program thread ends itself
};
extern p_host_state g_host;

// Events E0..E4 (auto-reset), E5 and the callback gate (manual-reset).
struct p_host_events {
  HANDLE any = nullptr, keyboard = nullptr, key = nullptr, command = nullptr, message = nullptr;
  HANDLE notify_gate = nullptr, callback_gate = nullptr;
};
extern p_host_events g_events;

// The published cells, written only with InterlockedExchange.
struct p_input_cells_t {
  volatile LONG last_message, last_window, last_wparam, last_lparam;
  volatile LONG peeked_message, parent_event, key, virtual_key, button_state, last_button;
  volatile LONG mouse_x, mouse_y, timer, notified, painted, notify_source, notify_code;
  volatile LONG focus, control_id, clicked_control, tab_source, tab_changing;
  volatile LONG active_dialog, client_width, client_height, dialog_result, menu_item;
  volatile LONG user_event, user_wparam, user_lparam, dde_ack_sender;
  volatile LONG subclass_message, subclass_window, subclass_wparam, subclass_lparam;
};
extern p_input_cells_t p_input_cells;
inline void p_cell_set(volatile LONG& cell, intptr_t value) {
  InterlockedExchange(&cell, static_cast<LONG>(value));
}
// Handles are kept in 32-bit cells (USER handles fit in 32 bits on both builds).
inline LONG p_handle_cell(const void* h) { return static_cast<LONG>(reinterpret_cast<intptr_t>(h)); }
inline HWND p_cell_window(LONG cell) { return reinterpret_cast<HWND>(static_cast<intptr_t>(cell)); }

// The main window's state (GUI thread cells; switches written interlocked).
struct p_window_state {
  volatile LONG main_window = 0;   // HWND
  HDC window_dc = nullptr;
  HDC draw_dc = nullptr;
  HDC buffer_dc = nullptr;
  HBITMAP buffer_bitmap = nullptr;
  HBITMAP buffer_old_bitmap = nullptr;
  HBRUSH current_brush = nullptr;
  HMENU menu = nullptr;
  int32_t key_mode_copy = 0;
  bool key_down = false;
  RECT saved_main_rect = {}, saved_dialog_rect = {};
  HWND created_window = nullptr;
  volatile LONG no_menu = 0, screen_copy = 0, system_commands = 0, key_mode = 0;
  int32_t closing_question = 0;
  int32_t line_input = 0;
  int32_t user_message_mode = 0;
  int32_t text_line = 0, text_column = 0;
  volatile LONG mouse_last_x = 0, mouse_last_y = 0;
};
extern p_window_state g_window;

HWND p_main_window_now();

// Program thread suspension around in-place calls and moves (counted, so pairs nest).
void p_suspend_program_thread();
void p_resume_program_thread();

// Runtime start and stop, the main loop, the servers.
void p_runtime_start();
void p_runtime_stop();
int p_main_loop();
void p_close_thread_handles();
void p_publish_message(const MSG& m);
void p_gui_thread_request(const MSG& m);
LRESULT CALLBACK p_command_wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
void p_register_window_classes();
void p_unregister_window_classes();
LRESULT CALLBACK p_main_wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK p_dialog_wndproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK p_dialog_class_wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK p_subclass_wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The close-down (host_end.cpp). Each ends the process, except when a close-down is under way
// already, and a close that comes while a request of the program thread is served: that one
// comes back once the request has been answered.
void p_main_window_destroyed();
void p_main_window_closed();
// Around serving a request the program thread sent (it waits in its send meanwhile): at the start
// (starts true; false: refuse it, the program is being closed down) and at the end.
bool p_serve_program_request(bool starts);
// True once a close-down is under way (GUI thread): posted requests are refused, not served.
bool p_closing_down();
// On the program thread after each of its requests and at the runtime's checkpoints (the 3D
// command, MCI commands, DLL calls in place): during a close-down it closes what it opened
// through the runtime that only it can close, and ends itself there. Elsewhere it does nothing.
void p_program_thread_checkpoint();
// The main window's back buffer, released once the program thread can no longer draw into it.
void p_release_back_buffer();
void p_remove_main_subclass();

// The fast-mode loop (run by the posted server on req_fast_enter).
void p_fast_mode_loop();

// The outstanding-request set: requests this process issued and that are not yet served.
// remove false: is (code, lparam) a sent request in flight (the command window's check)?
// remove true: take the posted request (code, lparam) out of the set (the posted server's claim).
bool p_request_claim(UINT code, LPARAM lparam, bool remove);

// Main-window settings (title, flags, style, extended style).
struct p_window_settings_t {
  p_string title;
  int32_t flags;
  DWORD style;
  DWORD ex_style;
};
extern p_window_settings_t p_window_settings;
void p_window_settings_defaults();
