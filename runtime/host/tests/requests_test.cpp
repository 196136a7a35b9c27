// Requests (message 0x8001) issued by the program thread through the real protocol, and what
// the servers refuse: forged records and posts, codes outside the table, a DLL call posted
// instead of sent. A posted request that the GUI thread answers returns to its poster only after
// it was served, whatever signal was left before; the custom dialog is not waited for. User
// messages registered, queried and fetched. No window is shown.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <thread>

#include "host_checks.h"
#include "core/dll_call.h"
#include "host/host.h"
#include "host/host_state.h"
#include "host/strlist.h"
#include "support/calling_conventions.h"

namespace {

int g_calls = 0;
int32_t CALLEE_CLEANS counted() {
  ++g_calls;
  return 42;
}

// ---- Holding the GUI thread (in a marshalled call from another thread) while the program
// thread posts: a request it serves waits until the hold ends.

HANDLE g_holding = nullptr, g_release = nullptr;
DWORD g_hold_ms = 0;

int32_t CALLEE_CLEANS hold_the_gui_thread() {
  SetEvent(g_holding);
  return WaitForSingleObject(g_release, g_hold_ms) == WAIT_OBJECT_0 ? 1 : 0;
}

class gui_thread_hold {
 public:
  // Holds the GUI thread from now on, for at most at_most_ms.
  explicit gui_thread_hold(DWORD at_most_ms) {
    g_holding = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_hold_ms = at_most_ms;
    holder_ = std::thread([this] { released_ = p_call_proc(addr(hold_the_gui_thread), 0, nullptr); });
    WaitForSingleObject(g_holding, INFINITE);
  }
  // Ends the hold; true when it had not run out by then.
  bool release() {
    SetEvent(g_release);
    holder_.join();
    CloseHandle(g_release);
    CloseHandle(g_holding);
    return released_ == 1;
  }

 private:
  std::thread holder_;
  int32_t released_ = -1;
};

// A window made through the protocol: hidden, top-level without a parent, else a child.
HWND hidden_window(HWND parent) {
  p_create_request r = {1, parent ? WS_CHILD : WS_POPUP, 0, "STATIC", "", 0, 0, 200, 100, parent, 0,
                        p_program_instance(), 1, nullptr};
  p_request_send(req_create_control, reinterpret_cast<LPARAM>(&r));
  return r.result;
}

// The parent of the controls the checks below make.
HWND parent_window() {
  static HWND parent = hidden_window(nullptr);
  return parent;
}

// ---- Requests from outside, stale records, unknown codes.

TEST(Requests, ForgedCallRecordIsNeverCalled) {
  g_calls = 0;
  p_call_request forged = {addr(counted), 0, nullptr, 77};
  EXPECT_EQ(SendMessageA(p_command_window(), p_request_message, req_call_stdcall, reinterpret_cast<LPARAM>(&forged)), 0);
  EXPECT_EQ(SendMessageA(p_command_window(), p_request_message, req_call_cdecl, reinterpret_cast<LPARAM>(&forged)), 0);
  PostMessageA(p_command_window(), p_request_message, req_call_stdcall, reinterpret_cast<LPARAM>(&forged));
  PostThreadMessageA(p_gui_thread_id(), p_request_message, req_call_stdcall, reinterpret_cast<LPARAM>(&forged));
  sync_with_gui_thread();
  EXPECT_EQ(g_calls, 0);
  EXPECT_EQ(forged.result, 77);
}

// While the GUI thread serves a sent call, a posted 0x8001 naming the same record arrives (as
// another process could post it): it is ignored, and the sent request stays outstanding.
LPARAM g_in_flight = 0;
bool g_still_outstanding = false;
int32_t CALLEE_CLEANS forge_a_post_of_the_running_record() {
  MSG m = {};
  m.message = p_request_message;
  m.wParam = req_call_stdcall;
  m.lParam = g_in_flight;
  p_gui_thread_request(m);
  g_still_outstanding = p_request_claim(req_call_stdcall, g_in_flight, false);
  return 3;
}

TEST(Requests, AForgedPostCannotTakeASentRequestAway) {
  p_call_request r = {addr(forge_a_post_of_the_running_record), 0, nullptr, 0};
  g_in_flight = reinterpret_cast<LPARAM>(&r);
  g_still_outstanding = false;
  p_request_send(req_call_stdcall, g_in_flight);
  EXPECT_EQ(r.result, 3);
  EXPECT_TRUE(g_still_outstanding);
  EXPECT_FALSE(p_request_claim(req_call_stdcall, g_in_flight, false));  // served: no longer in flight
}

TEST(Requests, ForgedPostedRequestIsIgnored) {
  p_create_request c = {0, WS_CHILD | WS_VISIBLE, 0, "BUTTON", "x", 0, 0, 10, 10, parent_window(), 0, nullptr, 1, nullptr};
  p_request_send(req_create_control, reinterpret_cast<LPARAM>(&c));
  ASSERT_NE(c.result, nullptr);
  p_destroy_request forged = {c.result, 0};
  PostThreadMessageA(p_gui_thread_id(), p_request_message, req_destroy_window, reinterpret_cast<LPARAM>(&forged));
  sync_with_gui_thread();
  EXPECT_TRUE(IsWindow(c.result));
  // The same request issued through the protocol is served.
  p_request_send(req_destroy_window, reinterpret_cast<LPARAM>(&forged));
  EXPECT_EQ(forged.result, 1);
  EXPECT_FALSE(IsWindow(c.result));
}

TEST(Requests, UnknownCodesAreAnsweredWithNothing) {
  EXPECT_EQ(p_request_send(0xA0FF, 123), 0);
  p_result_request r = {-5};
  EXPECT_EQ(p_request_send(req_peek_message, reinterpret_cast<LPARAM>(&r)), 0);  // a posted-only code
  EXPECT_EQ(r.result, -5);
  p_request_post(0xA0FF, 0);  // returns at once: unknown codes set no done event
  p_request_post(req_image_list, 0);  // a sent-only code posted: nothing, and no wait
  p_result_request q = {-5};
  p_request_post(req_queue_status, reinterpret_cast<LPARAM>(&q));
  EXPECT_TRUE(q.result == 0 || q.result == 1);
}

// ---- The request-done event.

// The GUI thread is held in a DLL call (sent from another thread) while the program thread posts
// the request: it must wait for that request's own serving, not for an old signal.
TEST(DoneEvent, PostedRequestWaitsForItsOwnServingNotAnOldSignal) {
  p_create_request c = {0, WS_CHILD | LBS_NOTIFY, 0, "LISTBOX", "", 0, 0, 100, 100, parent_window(), 0, nullptr, 1, nullptr};
  p_request_send(req_create_control, reinterpret_cast<LPARAM>(&c));
  ASSERT_NE(c.result, nullptr);
  p_strlist_clear();
  for (const char* item : {"eins", "zwei", "drei"}) p_strlist_add(p_string(item));
  gui_thread_hold hold(300);
  p_list_to_control_request r = {c.result, LB_ADDSTRING, &p_strlist};
  SetEvent(g_host.event_request_done);  // a signal left over from somewhere else
  p_request_post(req_list_to_control, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(SendMessageA(c.result, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(WaitForSingleObject(g_host.event_request_done, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  hold.release();
  p_strlist_clear();
  p_destroy_request d = {c.result, 0};
  p_request_send(req_destroy_window, reinterpret_cast<LPARAM>(&d));
}

// ---- What the posted codes do.

TEST(PostedRequests, ThePosterReturnsOnlyAfterItsRequestWasServed) {
  HWND parent = hidden_window(nullptr);
  ASSERT_NE(parent, nullptr);
  HWND doomed = hidden_window(parent);
  ASSERT_NE(doomed, nullptr);
  p_result_request queue = {-5}, peek = {-5};
  p_create_request control = {0, WS_CHILD, 0, "STATIC", "s", 0, 0, 10, 10, parent, 0, nullptr, 1, nullptr};
  p_create_request tab = {0, WS_CHILD, 0, WC_TABCONTROLA, "Reiter", 0, 0, 100, 30, parent, 0, nullptr, 1, nullptr};
  p_status_request status = {parent, "Status", nullptr};
  p_toolbar_request toolbar = {parent, WS_CHILD, 0, 3, 1, 100, nullptr};
  p_updown_request updown = {0, 0, 20, 20, parent, nullptr, 10, 0, 5};
  p_tooltip_request tip = {parent, reinterpret_cast<intptr_t>(parent), "Tipp", nullptr};
  p_accelerator_request accelerator = {4711, 'Q', 2};
  const int32_t accelerators = g_host.accelerator_count;
  p_destroy_request destroy = {doomed, 0};
  const struct {
    const char* what;
    UINT code;
    void* record;
    std::function<bool()> served;
  } cases[] = {
      {"queue status", req_queue_status, &queue, [&] { return queue.result == 0 || queue.result == 1; }},
      {"peek message", req_peek_message, &peek, [&] { return peek.result == 0 || peek.result == 1; }},
      {"control", req_create_control, &control, [&] { return control.result != nullptr; }},
      {"tab control", req_tab_control, &tab,
       [&] { return tab.result && SendMessageA(tab.result, TCM_GETITEMCOUNT, 0, 0) == 1; }},
      {"status window", req_status_window, &status, [&] { return status.result != nullptr; }},
      {"toolbar", req_toolbar, &toolbar,
       [&] { return toolbar.result && SendMessageA(toolbar.result, TB_BUTTONCOUNT, 0, 0) == 3; }},
      {"up-down control", req_updown_control, &updown,
       [&] { return FindWindowExA(parent, nullptr, UPDOWN_CLASSA, nullptr) != nullptr; }},
      {"tooltip", req_tooltip, &tip, [&] { return tip.result != nullptr; }},
      {"accelerator", req_add_accelerator, &accelerator,
       [&] { return g_host.accelerator_count == accelerators + 1; }},
      {"destroy window", req_destroy_window, &destroy, [&] { return destroy.result == 1 && !IsWindow(doomed); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gui_thread_hold hold(250);  // a poster that did not wait would come back within it
    p_request_post(c.code, reinterpret_cast<LPARAM>(c.record));
    EXPECT_TRUE(c.served());
    hold.release();
    sync_with_gui_thread();  // a request the poster did not wait for is done before the next
  }
}

// The modeless custom dialog is posted without waiting: its poster comes back while the GUI
// thread is still held.
TEST(PostedRequests, ACustomDialogIsNotWaitedFor) {
  gui_thread_hold hold(20000);
  p_custom_dialog_request dialog = {};  // this program carries no "LDIALOG": nothing is shown
  p_request_post(req_custom_dialog, reinterpret_cast<LPARAM>(&dialog));
  EXPECT_TRUE(hold.release());
  sync_with_gui_thread();
}

// ---- Codes nobody answers.

// A code outside the table is answered with nothing, sent or posted; a DLL call code is served
// only when sent (the caller waits for its result inside the send), never when posted. After
// each, the same record sent under its call code is served: it was a live request all along.
TEST(UnansweredCodes, NothingIsCalledForACodeOutsideTheTableOrAPostedCall) {
  const struct {
    UINT code;
    bool a_call_code;
  } cases[] = {{0x0, false},    {0xA000, false}, {0xA025, false},         {0xA10A, false},
               {0xA10C, false}, {0x8001, false}, {req_call_stdcall, true}, {req_call_cdecl, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    g_calls = 0;
    p_call_request call = {addr(counted), 0, nullptr, -1};
    p_request_post(c.code, reinterpret_cast<LPARAM>(&call));  // returns: no done event to wait for
    sync_with_gui_thread();
    if (!c.a_call_code) {
      EXPECT_EQ(p_request_send(c.code, reinterpret_cast<LPARAM>(&call)), 0);
    }
    EXPECT_EQ(g_calls, 0);
    EXPECT_EQ(call.result, -1);
    p_request_send(c.a_call_code ? c.code : static_cast<UINT>(req_call_stdcall), reinterpret_cast<LPARAM>(&call));
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(call.result, 42);
  }
}

// ---- User messages.

TEST(UserMessages, RegisterRemoveQueryFetch) {
  p_request_send(req_user_messages, 0);
  p_request_send(req_user_messages, 0x401);
  p_request_send(req_user_messages, 0x402);
  EXPECT_EQ(p_request_send(req_user_messages, -0x401), 1);
  EXPECT_EQ(p_request_send(req_user_message_query, 0x402), 1);
  EXPECT_EQ(p_request_send(req_user_message_query, 0x401), 0);
  p_user_message_record buffer = {reinterpret_cast<HWND>(5), 6, 7, 8};
  EXPECT_EQ(p_request_send(req_user_message_fetch, reinterpret_cast<LPARAM>(&buffer)), 0);
  EXPECT_EQ(buffer.message, 6u);
  p_user_result_request r = {0x402, 55, 0};
  EXPECT_EQ(p_request_send(req_user_message_result, reinterpret_cast<LPARAM>(&r)), 1);
  p_user_result_request unknown = {0x401, 55, 9};
  EXPECT_EQ(p_request_send(req_user_message_result, reinterpret_cast<LPARAM>(&unknown)), 0);
  EXPECT_EQ(unknown.ok, 0);
  p_request_send(req_user_messages, 0);
}

}  // namespace

int main(int argc, char** argv) { return run_checks_on_host(argc, argv, 0, 0); }
