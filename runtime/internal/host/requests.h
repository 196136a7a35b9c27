// requests.h: the request protocol between the program thread and the GUI thread: message
// 0x8001, its operation codes, the request records, and the helpers that issue requests.
#pragma once

#include <windows.h>
#include <cstdint>

// The private message; wParam is an operation code, lParam a record, a number or 0.
constexpr UINT p_request_message = 0x8001;

enum p_request_code : UINT {
  req_main_window = 0xA001,
  req_create_control = 0xA002,
  req_peek_message = 0xA003,
  req_ldialog = 0xA004,
  req_named_dialog = 0xA005,
  req_popup_menu = 0xA006,
  req_destroy_window = 0xA007,
  req_file_dialog = 0xA008,
  req_tab_control = 0xA009,
  req_pump_messages = 0xA00A,
  req_call_stdcall = 0xA00B,
  req_call_cdecl = 0xA10B,
  req_dialog_window = 0xA00C,
  req_browse_folder = 0xA00D,
  req_editbox_dialog = 0xA00E,
  req_listbox_dialog = 0xA00F,
  req_input_dialog = 0xA010,
  req_sleep = 0xA011,
  req_queue_status = 0xA012,
  req_list_to_control = 0xA013,
  req_custom_dialog = 0xA014,
  req_fast_enter = 0xA015,
  req_fast_leave = 0xA016,
  req_fast_pump = 0xA017,
  req_fast_pump_end = 0xA018,
  req_updown_control = 0xA019,
  req_status_window = 0xA01A,
  req_tooltip = 0xA01B,
  req_toolbar = 0xA01C,
  req_add_accelerator = 0xA01D,
  req_user_messages = 0xA01E,
  req_user_message_query = 0xA01F,
  req_user_message_fetch = 0xA020,
  req_user_message_result = 0xA021,
  req_image_list = 0xA022,
  req_html_window = 0xA023,
  req_choose_color = 0xA024,
};

// ---- Request records (allocated by the issuer and freed by it after reading the results,
// except p_window_rect, which the GUI thread frees). Addresses and handles are full width.

struct p_window_rect {  // req_main_window
  int32_t x, y, width, height;
};

struct p_create_request {  // req_create_control, req_tab_control, req_html_window
  int32_t use_given_id;
  DWORD style;
  DWORD ex_style;
  const char* class_name;
  const char* text;
  int32_t x, y, width, height;
  HWND parent;
  intptr_t id;  // control id; for req_tab_control an image-list handle
  HINSTANCE instance;
  int32_t no_font;
  HWND result;
};

struct p_dialog_request {  // req_ldialog, req_dialog_window
  const char* title;
  HWND parent;
  int32_t x, y, width, height;
  HWND result;
};

struct p_template_request {  // req_named_dialog
  const char* tmpl;  // a name, or a template number below 0x10000
  HWND parent;
  HINSTANCE instance;
  HWND result;
};

struct p_result_request { int32_t result; };                  // req_peek_message, req_queue_status
struct p_point_request { int32_t x, y; };                     // req_popup_menu
struct p_destroy_request { HWND window; int32_t result; };    // req_destroy_window
struct p_file_dialog_request {                                // req_file_dialog
  int32_t save;
  const char* title;
  const char* filter;
  char* file;  // at least 292 bytes
};
struct p_browse_request { const char* title; char* path; };  // req_browse_folder (path: MAX_PATH)
struct p_editbox_request { const char* title; int32_t variant; int32_t result; };
struct p_listbox_request { const char* title; int32_t kind; char* chosen; };
struct p_input_request { const char* prompt; const char* title; char* text; };
class CStringList;
struct p_list_to_control_request { HWND window; UINT message; CStringList* list; };
struct p_custom_dialog_request { void* f0; void* f1; void* f2; DLGPROC procedure; };
struct p_updown_request {
  int32_t x, y, width, height;
  HWND parent, buddy;
  int32_t upper, lower, position;
};
struct p_status_request { HWND parent; const char* text; HWND result; };
struct p_tooltip_request { HWND window; intptr_t tool_id; const char* text; HWND result; };
struct p_toolbar_request {
  HWND parent;
  DWORD style;
  intptr_t image_list;
  int32_t buttons, size_code, first_command;
  HWND result;
};
struct p_accelerator_request { int32_t command, key, modifiers; };
struct p_user_message_record { HWND window; UINT message; WPARAM wparam; LPARAM lparam; };
struct p_user_result_request { UINT message; intptr_t value; int32_t ok; };
struct p_image_list_request { int32_t width, height; intptr_t bitmap; int32_t mask; intptr_t result; };
struct p_color_request { HWND owner; int32_t colour; };

// ---- Issuing. Every request of this process goes through these helpers: they record it
// as outstanding, and the servers serve only outstanding requests.

// Sends `code` with `lparam` to the command window and returns the server's result. On the GUI
// thread the request is served in place.
LRESULT p_request_send(UINT code, LPARAM lparam);

// Posts `code` with `lparam` to the GUI thread. Codes after which the server sets the
// request-done event are waited for, so that the shared event never stays signalled for a later
// waiter; the fast-mode codes and req_custom_dialog return at once.
void p_request_post(UINT code, LPARAM lparam);

// True for the posted codes after which the server sets the request-done event (read from the
// request table, request_table.h).
bool p_request_sets_done_event(UINT code);
