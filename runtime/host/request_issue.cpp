// request_issue: issuing requests (sent to the command window or posted to the GUI thread) and
// the set of outstanding requests, against which both servers check what they receive.
#include <windows.h>

#include "host/host_state.h"

namespace {

// One slot per outstanding request: state 0 free, 1 being filled, 2 outstanding, 3 being freed.
// A posted request is claimed only by the posted-request server, a sent one only checked by the
// command window: a forged message of the other kind cannot take a request away.
struct outstanding_slot {
  volatile LONG state;
  UINT code;
  LPARAM lparam;
  bool posted;
};
constexpr int P_OUTSTANDING_SLOTS = 128;
outstanding_slot g_outstanding[P_OUTSTANDING_SLOTS];

outstanding_slot* register_request(UINT code, LPARAM lparam, bool posted) {
  for (auto& slot : g_outstanding) {
    if (InterlockedCompareExchange(&slot.state, 1, 0) == 0) {
      slot.code = code;
      slot.lparam = lparam;
      slot.posted = posted;
      InterlockedExchange(&slot.state, 2);
      return &slot;
    }
  }
  return nullptr;
}

void unregister(outstanding_slot* slot) {
  if (slot && InterlockedCompareExchange(&slot->state, 3, 2) == 2) InterlockedExchange(&slot->state, 0);
}

}  // namespace

bool p_request_claim(UINT code, LPARAM lparam, bool remove) {
  for (auto& slot : g_outstanding) {
    if (slot.state != 2) continue;
    MemoryBarrier();  // the fields were written before the state
    if (slot.code != code || slot.lparam != lparam || slot.posted != remove) continue;
    if (!remove) return true;
    if (InterlockedCompareExchange(&slot.state, 3, 2) == 2) {
      InterlockedExchange(&slot.state, 0);
      return true;
    }
  }
  return false;
}

LRESULT p_request_send(UINT code, LPARAM lparam) {
  outstanding_slot* slot = register_request(code, lparam, false);
  if (!slot) return 0;  // more than the table holds cannot be in flight from one issuer
  LRESULT result = SendMessageA(g_host.command_window, p_request_message, code, lparam);
  unregister(slot);
  p_program_thread_checkpoint();
  return result;
}

void p_request_post(UINT code, LPARAM lparam) {
  bool waits = p_request_sets_done_event(code);
  if (waits && p_on_gui_thread()) {
    // The GUI thread cannot wait for itself: it serves the request at once, and the event that
    // the server sets is taken back so that no later waiter finds it signalled.
    if (!register_request(code, lparam, true)) return;
    MSG m = {};
    m.message = p_request_message;
    m.wParam = code;
    m.lParam = lparam;
    p_gui_thread_request(m);
    ResetEvent(g_host.event_request_done);
    return;
  }
  // A signal left over from an earlier request must not satisfy this wait.
  if (waits) ResetEvent(g_host.event_request_done);
  outstanding_slot* slot = register_request(code, lparam, true);
  if (!slot) return;
  if (!PostThreadMessageA(g_host.gui_thread_id, p_request_message, code, lparam)) {
    unregister(slot);
    return;
  }
  if (waits) WaitForSingleObject(g_host.event_request_done, INFINITE);
  p_program_thread_checkpoint();
}
