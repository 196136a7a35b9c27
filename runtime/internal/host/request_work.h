// request_work: what the GUI thread does for each operation code (called by the servers after
// they have checked that the request is this process's own). Internal to runtime/host.
#pragma once

#include <windows.h>

#include <vector>

#include "host/requests.h"

HWND p_serve_main_window(p_window_rect* rect);  // frees rect
void p_serve_create_control(p_create_request* r);
void p_serve_peek_message(p_result_request* r);
void p_serve_ldialog(p_dialog_request* r);
void p_serve_named_dialog(p_template_request* r);
void p_serve_popup_menu(p_point_request* r);
void p_serve_tab_control(p_create_request* r);
void p_serve_pump_messages();
void p_serve_dialog_window(p_dialog_request* r);
void p_serve_list_to_control(p_list_to_control_request* r);
void p_serve_custom_dialog(p_custom_dialog_request* r);
void p_serve_updown(p_updown_request* r);
void p_serve_status_window(p_status_request* r);
void p_serve_tooltip(p_tooltip_request* r);
void p_serve_toolbar(p_toolbar_request* r);
void p_serve_add_accelerator(p_accelerator_request* r);
void p_serve_image_list(p_image_list_request* r);
void p_serve_html_window(p_create_request* r);

// Dialogs (request_dialogs.cpp).
void p_serve_file_dialog(p_file_dialog_request* r);
void p_serve_browse_folder(p_browse_request* r);
void p_serve_editbox_dialog(p_editbox_request* r);
void p_serve_listbox_dialog(p_listbox_request* r);
void p_serve_input_dialog(p_input_request* r);
void p_serve_choose_color(p_color_request* r);
// The file dialog's filter for a filter text (bars become NULs; else "*.ext" pairs); exposed
// for tests. Returns the double-NUL-terminated filter and the default extension (null: none).
struct p_file_filter {
  char* filter;
  char* default_ext;
};
p_file_filter p_build_file_filter(const char* filter_text, char* file_buffer, bool save);
void p_free_file_filter(p_file_filter& f);

// User messages (user_messages.cpp).
LRESULT p_serve_user_messages(intptr_t n);
bool p_user_message_registered(UINT message);
LRESULT p_serve_user_message_fetch(p_user_message_record* buffer);
LRESULT p_serve_user_message_result(p_user_result_request* r);
void p_queue_user_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The value stored for the message, or the message number itself when none is stored.
LRESULT p_user_message_result(UINT message);
void p_user_messages_clear();
// The notification queue (guarded by the notification lock): when enabled, a notification's
// source, code and window are appended while fewer than six values are queued. Nothing reads it
// in this system; the enabling switch and the copy of the values are for its readers.
void p_queue_notify(HWND window, const NMHDR* header);
void p_notify_queue_enable(bool on);
std::vector<LONG> p_notify_queue_values();
void p_notify_queue_erase();
