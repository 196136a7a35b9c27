// request_table: the operation codes of message 0x8001 as rows: servers, done event, handler.
// The checks at the end hold the table to the codes the core keeps for its own requests.
#include "host/request_table.h"

#include "core/dll_call.h"
#include "core/errors.h"
#include "core/sysvars.h"
#include "host/host_state.h"
#include "host/request_work.h"

namespace {

// ---- Handlers ---------------------------------------------------------------------------------

template <typename R>
R* record(LPARAM lparam) { return reinterpret_cast<R*>(lparam); }

// A code whose work fills its record; the server returns 0.
template <typename R, void (*work)(R*)>
LRESULT fill(LPARAM lparam, bool) {
  work(record<R>(lparam));
  return 0;
}
// A code whose work returns the server's result from its record.
template <typename R, LRESULT (*work)(R*)>
LRESULT answer(LPARAM lparam, bool) {
  return work(record<R>(lparam));
}

LRESULT main_window(LPARAM lparam, bool) {
  return reinterpret_cast<LRESULT>(p_serve_main_window(record<p_window_rect>(lparam)));
}

LRESULT destroy_window(LPARAM lparam, bool) {
  p_destroy_request* r = record<p_destroy_request>(lparam);
  r->result = DestroyWindow(r->window);
  return r->result;
}

LRESULT pump_messages(LPARAM, bool) {
  p_serve_pump_messages();
  return 0;
}

// The call codes run only records that the DLL-call layer of this process issued and that are
// still outstanding (checked by the server): an address from outside is never called.
LRESULT call(LPARAM lparam, bool cdecl_call) {
  p_call_request* c = record<p_call_request>(lparam);
  if (!c || c->function == 0 || c->count < 0 || c->count > P_DLL_MAX_ARGS) return 0;
  c->result = p_dll_invoke(c->function, c->count, c->args, cdecl_call);
  if (p_fastmode()) p_request_post(req_fast_pump, 0);
  return 0;
}
LRESULT call_stdcall(LPARAM lparam, bool) { return call(lparam, false); }
LRESULT call_cdecl(LPARAM lparam, bool) { return call(lparam, true); }

LRESULT sleep(LPARAM lparam, bool sent) {
  Sleep(static_cast<DWORD>(lparam));
  if (sent && p_fastmode()) p_request_post(req_fast_pump, 0);
  return 0;
}

LRESULT queue_status(LPARAM lparam, bool) {
  Sleep(0);
  record<p_result_request>(lparam)->result = GetQueueStatus(QS_KEY | QS_MOUSEMOVE | QS_MOUSEBUTTON) ? 1 : 0;
  return 0;
}

LRESULT fast_enter(LPARAM, bool) {
  p_fast_mode_loop();
  return 0;
}

LRESULT user_messages(LPARAM lparam, bool) { return p_serve_user_messages(static_cast<intptr_t>(lparam)); }
LRESULT user_message_query(LPARAM lparam, bool) {
  return p_user_message_registered(static_cast<UINT>(lparam)) ? 1 : 0;
}

// ---- The table --------------------------------------------------------------------------------

constexpr unsigned none = p_served_by_none;
constexpr unsigned sent = p_served_sent;
constexpr unsigned posted = p_served_posted;
constexpr unsigned both = p_served_both;
constexpr bool done = true;    // the posted server sets the request-done event after it
constexpr bool no_done = false;

// In code order. The fast-mode codes after req_fast_enter are taken by the fast-mode loop itself.
constexpr p_request_row kRows[] = {
    {req_main_window, both, done, main_window},
    {req_create_control, both, done, fill<p_create_request, p_serve_create_control>},
    {req_peek_message, posted, done, fill<p_result_request, p_serve_peek_message>},
    {req_ldialog, both, done, fill<p_dialog_request, p_serve_ldialog>},
    {req_named_dialog, both, done, fill<p_template_request, p_serve_named_dialog>},
    {req_popup_menu, posted, done, fill<p_point_request, p_serve_popup_menu>},
    {req_destroy_window, both, done, destroy_window},
    {req_file_dialog, posted, done, fill<p_file_dialog_request, p_serve_file_dialog>},
    {req_tab_control, both, done, fill<p_create_request, p_serve_tab_control>},
    {req_pump_messages, posted, done, pump_messages},
    {req_call_stdcall, sent, no_done, call_stdcall},
    {req_dialog_window, both, done, fill<p_dialog_request, p_serve_dialog_window>},
    {req_browse_folder, posted, done, fill<p_browse_request, p_serve_browse_folder>},
    {req_editbox_dialog, posted, done, fill<p_editbox_request, p_serve_editbox_dialog>},
    {req_listbox_dialog, posted, done, fill<p_listbox_request, p_serve_listbox_dialog>},
    {req_input_dialog, posted, done, fill<p_input_request, p_serve_input_dialog>},
    {req_sleep, both, done, sleep},
    {req_queue_status, both, done, queue_status},
    {req_list_to_control, posted, done, fill<p_list_to_control_request, p_serve_list_to_control>},
    {req_custom_dialog, posted, no_done, fill<p_custom_dialog_request, p_serve_custom_dialog>},
    {req_fast_enter, posted, no_done, fast_enter},
    {req_fast_leave, none, no_done, nullptr},
    {req_fast_pump, none, no_done, nullptr},
    {req_fast_pump_end, none, no_done, nullptr},
    {req_updown_control, both, done, fill<p_updown_request, p_serve_updown>},
    {req_status_window, both, done, fill<p_status_request, p_serve_status_window>},
    {req_tooltip, both, done, fill<p_tooltip_request, p_serve_tooltip>},
    {req_toolbar, both, done, fill<p_toolbar_request, p_serve_toolbar>},
    {req_add_accelerator, posted, done, fill<p_accelerator_request, p_serve_add_accelerator>},
    {req_user_messages, sent, no_done, user_messages},
    {req_user_message_query, sent, no_done, user_message_query},
    {req_user_message_fetch, sent, no_done, answer<p_user_message_record, p_serve_user_message_fetch>},
    {req_user_message_result, sent, no_done, answer<p_user_result_request, p_serve_user_message_result>},
    {req_image_list, sent, no_done, fill<p_image_list_request, p_serve_image_list>},
    {req_html_window, sent, no_done, fill<p_create_request, p_serve_html_window>},
    {req_choose_color, posted, done, fill<p_color_request, p_serve_choose_color>},
    {req_call_cdecl, sent, no_done, call_cdecl},
};
constexpr int kRowCount = static_cast<int>(sizeof kRows / sizeof kRows[0]);

constexpr const p_request_row* find_row(UINT code) {
  for (const p_request_row& row : kRows)
    if (row.code == code) return &row;
  return nullptr;
}

constexpr bool rows_in_code_order() {
  for (int i = 1; i < kRowCount; ++i)
    if (kRows[i - 1].code >= kRows[i].code) return false;
  return true;
}

// Every row is consistent: a handler exactly where a server runs one, the done event only
// after a posted code.
constexpr bool rows_consistent() {
  for (const p_request_row& row : kRows) {
    if ((row.servers != none) != (row.handler != nullptr)) return false;
    if (row.sets_done && !(row.servers & posted)) return false;
  }
  return true;
}

// ---- Checks -----------------------------------------------------------------------------------

static_assert(rows_in_code_order() && kRowCount == 0xA024 - 0xA001 + 1 + 1,
              "one row per code, 0xA001 to 0xA024 and 0xA10B, in code order");
static_assert(rows_consistent(), "handlers where a server runs the code, done events only after posted codes");
// The codes the core issues itself (DLL calls, fast mode) are the host's codes, served as it needs.
static_assert(P_REQ_CALL_STDCALL == req_call_stdcall && P_REQ_CALL_CDECL == req_call_cdecl,
              "the DLL-call layer's codes");
static_assert(find_row(P_REQ_CALL_STDCALL)->servers == sent && find_row(P_REQ_CALL_CDECL)->servers == sent,
              "the DLL calls are sent");
static_assert(P_REQ_FAST_ENTER == req_fast_enter && P_REQ_FAST_LEAVE == req_fast_leave &&
                  P_REQ_FAST_PUMP_END == req_fast_pump_end,
              "the fast-mode codes of the system variables");
static_assert(!find_row(P_REQ_FAST_ENTER)->sets_done && !find_row(P_REQ_FAST_LEAVE)->sets_done &&
                  !find_row(P_REQ_FAST_PUMP_END)->sets_done,
              "fast-mode codes are posted without waiting");

}  // namespace

const p_request_row* p_request_row_of(UINT code) { return find_row(code); }

bool p_request_sets_done_event(UINT code) {
  const p_request_row* row = find_row(code);
  return row && row->sets_done;
}
