// request_server: the two servers of message 0x8001: the command window's procedure (sent
// requests, served inside the send) and the GUI thread's posted-request server.
#include <windows.h>

#include "core/dll_call.h"
#include "core/errors.h"
#include "host/host_state.h"
#include "host/request_work.h"

namespace {

enum served_by : unsigned { by_none = 0, by_sent = 1, by_posted = 2, by_both = 3 };

served_by server_of(UINT code) {
  switch (code) {
    case req_main_window: case req_create_control: case req_ldialog: case req_named_dialog:
    case req_destroy_window: case req_tab_control: case req_dialog_window: case req_sleep:
    case req_queue_status: case req_updown_control: case req_status_window: case req_tooltip:
    case req_toolbar:
      return by_both;
    case req_call_stdcall: case req_call_cdecl: case req_user_messages: case req_user_message_query:
    case req_user_message_fetch: case req_user_message_result: case req_image_list: case req_html_window:
      return by_sent;
    case req_peek_message: case req_popup_menu: case req_file_dialog: case req_pump_messages:
    case req_browse_folder: case req_editbox_dialog: case req_listbox_dialog: case req_input_dialog:
    case req_list_to_control: case req_custom_dialog: case req_fast_enter: case req_add_accelerator:
    case req_choose_color:
      return by_posted;
    default:
      return by_none;
  }
}

template <typename T>
T* record(LPARAM lparam) { return reinterpret_cast<T*>(lparam); }

// The call codes run only records that the DLL-call layer of this process issued and that
// are still outstanding (checked by the caller): an address from outside is never called.
LRESULT serve_call(UINT code, LPARAM lparam) {
  p_call_request* call = record<p_call_request>(lparam);
  if (!call || call->function == 0 || call->count < 0 || call->count > P_DLL_MAX_ARGS) return 0;
  call->result = p_dll_invoke(call->function, call->count, call->args, code == req_call_cdecl);
  if (p_fastmode()) p_request_post(req_fast_pump, 0);
  return 0;
}

LRESULT serve(UINT code, LPARAM lparam, bool sent) {
  switch (code) {
    case req_main_window: return reinterpret_cast<LRESULT>(p_serve_main_window(record<p_window_rect>(lparam)));
    case req_create_control: p_serve_create_control(record<p_create_request>(lparam)); return 0;
    case req_peek_message: p_serve_peek_message(record<p_result_request>(lparam)); return 0;
    case req_ldialog: p_serve_ldialog(record<p_dialog_request>(lparam)); return 0;
    case req_named_dialog: p_serve_named_dialog(record<p_template_request>(lparam)); return 0;
    case req_popup_menu: p_serve_popup_menu(record<p_point_request>(lparam)); return 0;
    case req_destroy_window: {
      auto* r = record<p_destroy_request>(lparam);
      r->result = DestroyWindow(r->window);
      return r->result;
    }
    case req_file_dialog: p_serve_file_dialog(record<p_file_dialog_request>(lparam)); return 0;
    case req_tab_control: p_serve_tab_control(record<p_create_request>(lparam)); return 0;
    case req_pump_messages: p_serve_pump_messages(); return 0;
    case req_call_stdcall:
    case req_call_cdecl: return serve_call(code, lparam);
    case req_dialog_window: p_serve_dialog_window(record<p_dialog_request>(lparam)); return 0;
    case req_browse_folder: p_serve_browse_folder(record<p_browse_request>(lparam)); return 0;
    case req_editbox_dialog: p_serve_editbox_dialog(record<p_editbox_request>(lparam)); return 0;
    case req_listbox_dialog: p_serve_listbox_dialog(record<p_listbox_request>(lparam)); return 0;
    case req_input_dialog: p_serve_input_dialog(record<p_input_request>(lparam)); return 0;
    case req_sleep:
      Sleep(static_cast<DWORD>(lparam));
      if (sent && p_fastmode()) p_request_post(req_fast_pump, 0);
      return 0;
    case req_queue_status: {
      Sleep(0);
      record<p_result_request>(lparam)->result = GetQueueStatus(QS_KEY | QS_MOUSEMOVE | QS_MOUSEBUTTON) ? 1 : 0;
      return 0;
    }
    case req_list_to_control: p_serve_list_to_control(record<p_list_to_control_request>(lparam)); return 0;
    case req_custom_dialog: p_serve_custom_dialog(record<p_custom_dialog_request>(lparam)); return 0;
    case req_fast_enter: p_fast_mode_loop(); return 0;
    case req_updown_control: p_serve_updown(record<p_updown_request>(lparam)); return 0;
    case req_status_window: p_serve_status_window(record<p_status_request>(lparam)); return 0;
    case req_tooltip: p_serve_tooltip(record<p_tooltip_request>(lparam)); return 0;
    case req_toolbar: p_serve_toolbar(record<p_toolbar_request>(lparam)); return 0;
    case req_add_accelerator: p_serve_add_accelerator(record<p_accelerator_request>(lparam)); return 0;
    case req_user_messages: return p_serve_user_messages(static_cast<intptr_t>(lparam));
    case req_user_message_query: return p_user_message_registered(static_cast<UINT>(lparam)) ? 1 : 0;
    case req_user_message_fetch: return p_serve_user_message_fetch(record<p_user_message_record>(lparam));
    case req_user_message_result: return p_serve_user_message_result(record<p_user_result_request>(lparam));
    case req_image_list: p_serve_image_list(record<p_image_list_request>(lparam)); return 0;
    case req_html_window: p_serve_html_window(record<p_create_request>(lparam)); return 0;
    case req_choose_color: p_serve_choose_color(record<p_color_request>(lparam)); return 0;
    default: return 0;
  }
}

}  // namespace

LRESULT CALLBACK p_command_wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != p_request_message) return DefWindowProcA(window, message, wparam, lparam);
  UINT code = static_cast<UINT>(wparam);
  // Only a request that this process issued and that is still outstanding is served; anything
  // else (another process's message, a stale or forged record) is ignored.
  if (!(server_of(code) & by_sent) || !p_request_claim(code, lparam, false)) return 0;
  return serve(code, lparam, true);
}

void p_gui_thread_request(const MSG& m) {
  UINT code = static_cast<UINT>(m.wParam);
  // Claimed (and so removed from the outstanding set) before it is served: a posted request is
  // served at most once, and one this process did not issue not at all.
  if (!p_request_claim(code, m.lParam, true)) return;
  if (!(server_of(code) & by_posted)) return;
  serve(code, m.lParam, false);
  if (p_request_sets_done_event(code)) SetEvent(g_host.event_request_done);
}
