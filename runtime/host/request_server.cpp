// request_server: the two servers of message 0x8001: the command window's procedure (sent
// requests, served inside the send) and the GUI thread's posted-request server. What each code
// does, and which server runs it, is the request table's.
#include <windows.h>

#include "host/host_state.h"
#include "host/request_table.h"

LRESULT CALLBACK p_command_wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != p_request_message) return DefWindowProcA(window, message, wparam, lparam);
  UINT code = static_cast<UINT>(wparam);
  // Only a request that this process issued and that is still outstanding is served; anything
  // else (another process's message, a stale or forged record) is ignored.
  const p_request_row* row = p_request_row_of(code);
  if (!row || !(row->servers & p_served_sent) || !p_request_claim(code, lparam, false)) return 0;
  if (!InSendMessage()) return row->handler(lparam, true);  // the GUI thread's own request
  if (!p_serve_program_request(true)) return 0;
  const LRESULT result = row->handler(lparam, true);
  p_serve_program_request(false);
  return result;
}

void p_gui_thread_request(const MSG& m) {
  UINT code = static_cast<UINT>(m.wParam);
  // Claimed (and so removed from the outstanding set) before it is served: a posted request is
  // served at most once, and one this process did not issue not at all.
  if (!p_request_claim(code, m.lParam, true)) return;
  const p_request_row* row = p_request_row_of(code);
  if (!row || !(row->servers & p_served_posted)) return;
  // During a close-down a request is not served, but its issuer is let go (it ends itself then).
  if (!p_closing_down()) row->handler(m.lParam, false);
  if (row->sets_done) SetEvent(g_host.event_request_done);
}
