// The host with a test procedure in the game's place: every check runs on the program thread and
// reaches the GUI thread through the real protocol: DLL calls (results, argument order, the thread
// that ran them), the main window and its commands, control ids, unknown and forged requests,
// the request-done event, user messages, resources, mouse position, message boxes, fast mode.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <dde.h>

#include <string>
#include <thread>
#include <vector>

#include "box_closer.h"
#include "core/dll_call.h"
#include "core/errors.h"
#include "core/params.h"
#include "core/sysvars.h"
#include "host/host.h"
#include "host/host_state.h"
#include "host/strlist.h"
#include "support/calling_conventions.h"

namespace {

std::string g_command_line_before;

// ---- DLL-call targets: they record their arguments and the thread that ran them.
std::vector<int32_t> seen;
DWORD seen_thread = 0;

int32_t CALLEE_CLEANS std0() { seen = {}; seen_thread = GetCurrentThreadId(); return 11; }
int32_t CALLER_CLEANS cdecl0() { seen = {}; seen_thread = GetCurrentThreadId(); return 12; }
int32_t CALLEE_CLEANS std3(int32_t a, int32_t b, int32_t c) {
  seen = {a, b, c};
  seen_thread = GetCurrentThreadId();
  return a * 100 + b * 10 + c;
}
int32_t CALLER_CLEANS cdecl3(int32_t a, int32_t b, int32_t c) {
  seen = {a, b, c};
  seen_thread = GetCurrentThreadId();
  return c * 100 + b * 10 + a;
}
int32_t CALLEE_CLEANS std32(P32) { seen = {A32}; seen_thread = GetCurrentThreadId(); return a31 * 2 + a0; }
int32_t CALLER_CLEANS cdecl32(P32) { seen = {A32}; seen_thread = GetCurrentThreadId(); return a0 * 2 + a31; }

uintptr_t addr(int32_t (*f)()) { return reinterpret_cast<uintptr_t>(f); }
template <typename F>
uintptr_t addr(F* f) { return reinterpret_cast<uintptr_t>(f); }

// ---- The main window that the checks share, made once through the protocol.
HWND main_window() {
  if (!p_main_window_handle()) {
    p_window_title(p_string("Zelmora-Protokoll"));
    p_window_style(0x50);
    p_window_place(0, 0, 640, 480);
  }
  return p_main_window_handle();
}

// ---- Threads and the start.

TEST(Threads, ChecksRunOnTheProgramThreadBesideTheGuiThread) {
  EXPECT_FALSE(p_on_gui_thread());
  EXPECT_EQ(GetCurrentThreadId(), p_program_thread_id());
  EXPECT_NE(p_gui_thread_id(), p_program_thread_id());
  EXPECT_NE(p_command_window(), nullptr);
  char name[8] = {};
  GetClassNameA(p_command_window(), name, sizeof name);
  EXPECT_STREQ(name, "CW");
  EXPECT_EQ(GetWindowThreadProcessId(p_command_window(), nullptr), p_gui_thread_id());
}

TEST(Start, CommandLineBufferIsLeftAsItWas) {
  EXPECT_EQ(std::string(GetCommandLineA()), g_command_line_before);
}

TEST(Start, DefaultsOfTheRuntimeStart) {
  EXPECT_EQ(p_errorlevel(), 1);
  EXPECT_EQ(p_get_autopaint(), 2);
  EXPECT_EQ(p_get_messagemode(), 1);
  EXPECT_EQ(p_sysvars.truecolor, 1);  // the handshake sets it
  // The core's hooks are the start's: the error log names the program by its full path.
  EXPECT_EQ(std::string(p_program_path().c_str()), std::string(p_program_full_path().c_str()));
}

// ---- DLL calls through the protocol.

struct call_case {
  const char* what;
  uintptr_t f;
  bool cdecl_call;
  int n;
  int32_t expected;
};

TEST(DllCalls, MarshalledCallsRunOnTheGuiThreadWithArgumentsInOrder) {
  std::vector<int32_t> three = {7, 8, 9};
  std::vector<int32_t> many;
  for (int i = 0; i < 32; ++i) many.push_back(1000 + i * 7);
  const call_case cases[] = {
      {"stdcall 0", addr(std0), false, 0, 11},
      {"cdecl 0", addr(cdecl0), true, 0, 12},
      {"stdcall 3", addr(std3), false, 3, 789},
      {"cdecl 3", addr(cdecl3), true, 3, 987},
      {"stdcall 32", addr(std32), false, 32, (1000 + 31 * 7) * 2 + 1000},
      {"cdecl 32", addr(cdecl32), true, 32, 1000 * 2 + 1000 + 31 * 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int32_t>& args = c.n == 3 ? three : many;
    std::vector<int32_t> expected_args(args.begin(), args.begin() + c.n);
    seen_thread = 0;
    int32_t result = c.cdecl_call ? p_call_proc_cdecl(c.f, c.n, args.data()) : p_call_proc(c.f, c.n, args.data());
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(seen, expected_args);
    EXPECT_EQ(seen_thread, p_gui_thread_id());
  }
}

TEST(DllCalls, DirectCallsRunOnTheCallingThread) {
  int32_t args[3] = {1, 2, 3};
  EXPECT_EQ(p_call_proc_direct(addr(std3), 3, args), 123);
  EXPECT_EQ(seen_thread, GetCurrentThreadId());
  EXPECT_EQ(p_call_proc_cdecl_direct(addr(cdecl3), 3, args), 321);
  EXPECT_EQ(seen_thread, GetCurrentThreadId());
}

TEST(DllCalls, ByNameOnTheGuiThread) {
  EXPECT_EQ(static_cast<DWORD>(p_call_dll(p_string("KERNEL32"), p_string("GetCurrentThreadId"), 0, nullptr)),
            p_gui_thread_id());
  EXPECT_EQ(static_cast<DWORD>(p_call_dll_direct(p_string("KERNEL32"), p_string("GetCurrentThreadId"), 0, nullptr)),
            GetCurrentThreadId());
  uintptr_t kernel = p_load_library(p_string("KERNEL32.DLL"));
  p_import_function(kernel, p_string("GetCurrentThreadId"), p_string("GuiThreadId"));
  EXPECT_EQ(static_cast<DWORD>(p_dll_callers.call_proc(p_find_import("guithreadid"), 0, nullptr)), p_gui_thread_id());
}

// On the GUI thread a marshalled call runs in place, with the program thread suspended around it.
DWORD suspend_count_seen = 0xFFFF;
int32_t CALLEE_CLEANS probe_program_thread() {
  suspend_count_seen = SuspendThread(g_host.program_thread);  // the count before this suspension
  ResumeThread(g_host.program_thread);
  seen_thread = GetCurrentThreadId();
  return 5;
}
int32_t CALLEE_CLEANS call_probe_in_place() {
  return p_call_proc(reinterpret_cast<uintptr_t>(probe_program_thread), 0, nullptr) + 1;
}

TEST(DllCalls, OnTheGuiThreadTheCallRunsInPlaceWithTheProgramThreadSuspended) {
  suspend_count_seen = 0xFFFF;
  EXPECT_EQ(p_call_proc(reinterpret_cast<uintptr_t>(call_probe_in_place), 0, nullptr), 6);
  EXPECT_EQ(seen_thread, p_gui_thread_id());
  EXPECT_EQ(suspend_count_seen, 1u);
  EXPECT_EQ(g_host.program_suspended, 0);
}

// ---- Requests from outside, stale records, unknown codes.

int32_t CALLEE_CLEANS must_not_run() {
  seen_thread = 0xBAD;
  return 1;
}

TEST(Requests, ForgedCallRecordIsNeverCalled) {
  seen_thread = 0;
  p_call_request forged = {addr(must_not_run), 0, nullptr, 77};
  EXPECT_EQ(SendMessageA(p_command_window(), p_request_message, req_call_stdcall, reinterpret_cast<LPARAM>(&forged)), 0);
  EXPECT_EQ(SendMessageA(p_command_window(), p_request_message, req_call_cdecl, reinterpret_cast<LPARAM>(&forged)), 0);
  PostMessageA(p_command_window(), p_request_message, req_call_stdcall, reinterpret_cast<LPARAM>(&forged));
  PostThreadMessageA(p_gui_thread_id(), p_request_message, req_call_stdcall, reinterpret_cast<LPARAM>(&forged));
  p_result_request sync = {};
  p_request_post(req_queue_status, reinterpret_cast<LPARAM>(&sync));  // everything before it is handled
  EXPECT_EQ(seen_thread, 0u);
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
  HWND main = main_window();
  p_create_request c = {0, WS_CHILD | WS_VISIBLE, 0, "BUTTON", "x", 0, 0, 10, 10, main, 0, nullptr, 1, nullptr};
  p_request_send(req_create_control, reinterpret_cast<LPARAM>(&c));
  ASSERT_NE(c.result, nullptr);
  p_destroy_request forged = {c.result, 0};
  PostThreadMessageA(p_gui_thread_id(), p_request_message, req_destroy_window, reinterpret_cast<LPARAM>(&forged));
  p_result_request sync = {};
  p_request_post(req_queue_status, reinterpret_cast<LPARAM>(&sync));
  EXPECT_TRUE(IsWindow(c.result));
  // The same request issued through the protocol is served.
  p_request_send(req_destroy_window, reinterpret_cast<LPARAM>(&forged));
  EXPECT_EQ(forged.result, 1);
  EXPECT_FALSE(IsWindow(c.result));
}

TEST(Requests, UnknownCodesAreAnsweredWithNothing) {
  EXPECT_EQ(p_request_send(0xA0FF, 123), 0);
  EXPECT_EQ(p_request_send(0xA025, 0), 0);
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

// The GUI thread is kept busy in a DLL call (sent from another thread) while the program thread
// posts the request: it must wait for that request's own serving, not for an old signal.
HANDLE g_gui_busy = nullptr;
int32_t CALLEE_CLEANS busy_on_gui(int32_t ms) {
  SetEvent(g_gui_busy);
  Sleep(static_cast<DWORD>(ms));
  return 0;
}

TEST(DoneEvent, PostedRequestWaitsForItsOwnServingNotAnOldSignal) {
  HWND main = main_window();
  p_create_request c = {0, WS_CHILD | LBS_NOTIFY, 0, "LISTBOX", "", 0, 0, 100, 100, main, 0, nullptr, 1, nullptr};
  p_request_send(req_create_control, reinterpret_cast<LPARAM>(&c));
  ASSERT_NE(c.result, nullptr);
  p_strlist_clear();
  for (const char* item : {"eins", "zwei", "drei"}) p_strlist_add(p_string(item));
  g_gui_busy = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread busy([] {
    int32_t ms[1] = {300};
    p_call_proc(addr(busy_on_gui), 1, ms);
  });
  WaitForSingleObject(g_gui_busy, INFINITE);
  p_list_to_control_request r = {c.result, LB_ADDSTRING, &p_strlist};
  SetEvent(g_host.event_request_done);  // a signal left over from somewhere else
  p_request_post(req_list_to_control, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(SendMessageA(c.result, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(WaitForSingleObject(g_host.event_request_done, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  busy.join();
  CloseHandle(g_gui_busy);
  p_strlist_clear();
  p_destroy_request d = {c.result, 0};
  p_request_send(req_destroy_window, reinterpret_cast<LPARAM>(&d));
}

// ---- The main window and controls.

TEST(MainWindow, CreatedOnTheGuiThreadWithTheGivenStyle) {
  HWND main = main_window();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(GetWindowThreadProcessId(main, nullptr), p_gui_thread_id());
  char name[16] = {}, title[32] = {};
  GetClassNameA(main, name, sizeof name);
  GetWindowTextA(main, title, sizeof title);
  EXPECT_STREQ(name, "FENSTER");
  EXPECT_STREQ(title, "Zelmora-Protokoll");
  LONG style = GetWindowLongA(main, GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & WS_CAPTION);
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_EQ(GetMenu(main), nullptr);
  EXPECT_EQ(p_client_width(main), 640);
  EXPECT_EQ(p_client_height(main), 480);
  EXPECT_EQ(p_input_cells.client_width, 640);
  EXPECT_EQ(p_input_cells.client_height, 480);
  EXPECT_NE(p_window_dc_handle(), nullptr);
}

TEST(MainWindow, TitleChangesTheLiveWindow) {
  HWND main = main_window();
  p_window_title(p_string("Zelmora"));
  char title[32] = {};
  GetWindowTextA(main, title, sizeof title);
  EXPECT_STREQ(title, "Zelmora");
}

TEST(Controls, IdsCountUpFrom1000UnlessGiven) {
  HWND main = main_window();
  std::vector<int> ids;
  for (int i = 0; i < 3; ++i) {
    p_create_request c = {0, WS_CHILD, 0, "STATIC", "s", 0, 0, 5, 5, main, 0, nullptr, 0, nullptr};
    p_request_send(req_create_control, reinterpret_cast<LPARAM>(&c));
    ASSERT_NE(c.result, nullptr);
    EXPECT_EQ(GetWindowThreadProcessId(c.result, nullptr), p_gui_thread_id());
    ids.push_back(GetDlgCtrlID(c.result));
  }
  EXPECT_GE(ids[0], 1000);
  EXPECT_EQ(ids[1], ids[0] + 1);
  EXPECT_EQ(ids[2], ids[0] + 2);
  p_create_request given = {1, WS_CHILD, 0, "STATIC", "g", 0, 0, 5, 5, main, 77, p_program_instance(), 0, nullptr};
  p_request_send(req_create_control, reinterpret_cast<LPARAM>(&given));
  EXPECT_EQ(GetDlgCtrlID(given.result), 77);
  p_create_request next = {0, WS_CHILD, 0, "STATIC", "n", 0, 0, 5, 5, main, 0, nullptr, 0, nullptr};
  p_request_send(req_create_control, reinterpret_cast<LPARAM>(&next));
  EXPECT_EQ(GetDlgCtrlID(next.result), ids[2] + 1);
}

TEST(Controls, ToolbarKeepsAtMost99Buttons) {
  p_toolbar_request r = {main_window(), 0x50000100, 0, 150, 1, 100, nullptr};
  p_request_send(req_toolbar, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.buttons, 99);
  ASSERT_NE(r.result, nullptr);
  EXPECT_EQ(SendMessageA(r.result, TB_BUTTONCOUNT, 0, 0), 99);
  p_destroy_request d = {r.result, 0};
  p_request_send(req_destroy_window, reinterpret_cast<LPARAM>(&d));
}

TEST(Controls, SubclassingSetsWinprocAndKeepsTheWindowsOwnProcedure) {
  HWND main = main_window();
  p_create_request c = {0, WS_CHILD, 0, "STATIC", "vorher", 0, 0, 50, 10, main, 0, nullptr, 1, nullptr};
  p_request_send(req_create_control, reinterpret_cast<LPARAM>(&c));
  ASSERT_NE(c.result, nullptr);
  LONG_PTR own = GetWindowLongPtrA(c.result, GWLP_WNDPROC);
  p_subclass_window(c.result, 1);
  EXPECT_NE(GetWindowLongPtrA(c.result, GWLP_WNDPROC), own);
  p_sysvars.winproc = 0;
  SetWindowTextA(c.result, "nachher");  // through the runtime's procedure to the control's own
  EXPECT_EQ(p_sysvars.winproc, 1);
  char text[16] = {};
  GetWindowTextA(c.result, text, sizeof text);
  EXPECT_STREQ(text, "nachher");
  p_subclass_window(c.result, 0);
  EXPECT_EQ(GetWindowLongPtrA(c.result, GWLP_WNDPROC), own);
  p_destroy_request d = {c.result, 0};
  p_request_send(req_destroy_window, reinterpret_cast<LPARAM>(&d));
}

// Date and time pickers set from text: the date in the locale's order and separator.
TEST(Controls, DateAndTimePickersFromText) {
  HWND main = main_window();
  p_create_request c = {0, WS_CHILD, 0, DATETIMEPICK_CLASSA, "", 0, 0, 120, 20, main, 0, nullptr, 1, nullptr};
  p_request_send(req_create_control, reinterpret_cast<LPARAM>(&c));
  ASSERT_NE(c.result, nullptr);
  char separator[17] = {}, order[4] = {};
  GetLocaleInfoA(0x400, LOCALE_SDATE, separator, 16);
  GetLocaleInfoA(0x400, LOCALE_IDATE, order, 4);
  std::string s = separator;
  std::string text = order[0] == '0' ? "12" + s + "24" + s + "2023"
                     : order[0] == '1' ? "24" + s + "12" + s + "2023"
                                       : "2023" + s + "12" + s + "24";
  p_date_control_set(c.result, p_string(text.c_str()));
  SYSTEMTIME t = {};
  EXPECT_EQ(SendMessageA(c.result, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)), GDT_VALID);
  EXPECT_EQ(t.wYear, 2023);
  EXPECT_EQ(t.wMonth, 12);
  EXPECT_EQ(t.wDay, 24);
  p_time_control_set(c.result, p_string("13:45"));
  t = {};
  SendMessageA(c.result, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t));
  EXPECT_EQ(t.wHour, 13);
  EXPECT_EQ(t.wMinute, 45);
  EXPECT_EQ(t.wSecond, 0);  // a missing field: the seconds are 0
  p_time_control_set(c.result, p_string("7:08:09"));
  SendMessageA(c.result, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t));
  EXPECT_EQ(t.wHour, 7);
  EXPECT_EQ(t.wMinute, 8);
  EXPECT_EQ(t.wSecond, 9);
  p_destroy_request d = {c.result, 0};
  p_request_send(req_destroy_window, reinterpret_cast<LPARAM>(&d));
}

// The test program carries one dialog template, numbered 4711 (test_dialogs.rc).
TEST(Controls, NamedDialogReadsADigitNameAsTheTemplateNumber) {
  HWND main = main_window();
  const struct {
    const char* what;
    const char* tmpl;
    bool found;
  } cases[] = {
      {"the number itself", MAKEINTRESOURCEA(4711), true},
      {"digits", "4711", true},
      {"leading blanks, a sign, trailing text", "  +4711 Vorlage", true},
      {"cut to 16 bits", "70247", true},  // 65536 + 4711
      {"another number", MAKEINTRESOURCEA(4712), false},
      {"no digits", "Vorlage", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    p_template_request r = {c.tmpl, main, p_program_instance(), nullptr};
    p_request_send(req_named_dialog, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.result != nullptr, c.found);
    if (r.result) {
      EXPECT_EQ(GetWindowThreadProcessId(r.result, nullptr), p_gui_thread_id());
      EXPECT_TRUE(IsWindowVisible(r.result));
      p_destroy_request d = {r.result, 0};
      p_request_send(req_destroy_window, reinterpret_cast<LPARAM>(&d));
      EXPECT_EQ(d.result, 1);
    }
  }
}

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

// ---- Resources, cursor, errors silenced.

TEST(Resources, IconAndCursorsFromTheExecutable) {
  HWND main = main_window();
  p_window_icon(p_string("A"));
  EXPECT_NE(GetClassLongPtrA(main, GCLP_HICON), 0u);
  p_set_cursor_resource(p_program_instance(), p_string("HAND"));
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(main, GCLP_HCURSOR)), LoadCursorA(p_program_instance(), "HAND"));
  p_set_cursor_resource(p_program_instance(), p_string("ARROW"));
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(main, GCLP_HCURSOR)), LoadCursorA(p_program_instance(), "ARROW"));
  p_set_cursor(14);
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(main, GCLP_HCURSOR)), LoadCursorA(nullptr, IDC_NO));
  p_set_cursor(12);  // no resource "SCHIEBEN": nothing changes
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(main, GCLP_HCURSOR)), LoadCursorA(nullptr, IDC_NO));
}

TEST(Resources, BadCursorNumbersAndMissingIconsRaise) {
  main_window();
  p_set_errorlevel(-1);
  p_last_error_code();
  p_set_cursor(17);
  EXPECT_EQ(p_last_error_code(), 230);
  p_set_cursor(-1);
  EXPECT_EQ(p_last_error_code(), 230);
  p_window_icon(p_string("KEINS"));
  EXPECT_EQ(p_last_error_code(), 224);
  p_window_place(-1, 0, 640, 480);
  EXPECT_EQ(p_last_error_code(), 223);
  p_set_errorlevel(1);
}

TEST(Handles, DeleteFreesIconsMetafilesAndBitmaps) {
  HICON icon = CopyIcon(LoadIconA(p_program_instance(), "A"));
  ASSERT_NE(icon, nullptr);
  p_delete_handle(reinterpret_cast<intptr_t>(icon));
  ICONINFO info;
  EXPECT_FALSE(GetIconInfo(icon, &info));
  HDC meta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  HENHMETAFILE emf = CloseEnhMetaFile(meta);
  p_delete_handle(reinterpret_cast<intptr_t>(emf));
  EXPECT_EQ(GetObjectType(emf), 0u);
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
  p_delete_handle(reinterpret_cast<intptr_t>(bitmap));
  EXPECT_EQ(GetObjectType(bitmap), 0u);
}

// ---- Clearing, mouse, message box.

TEST(Clear, ColourWithAndWithoutTruecolor) {
  main_window();
  p_set_truecolor(1);
  p_cls_color(0x7FFF);
  EXPECT_EQ(GetPixel(g_window.buffer_dc, 5, 5), static_cast<COLORREF>(0x007FFF));
  p_set_truecolor(0);
  p_cls_color(0x7FFF);
  EXPECT_EQ(GetPixel(g_window.buffer_dc, 5, 5), RGB(255, 255, 255));
  p_set_truecolor(1);
  p_cls();
  EXPECT_EQ(GetPixel(g_window.buffer_dc, 5, 5), RGB(255, 255, 255));
  EXPECT_EQ(p_get_autopaint(), 2);  // restored after the clear
}

// Moves the pointer and waits until the system reports it there steadily (under X the pointer's
// own events for an earlier move may still come in after the first matching read).
void move_cursor(int x, int y) {
  SetCursorPos(x, y);
  int steady = 0;
  for (int i = 0; i < 200 && steady < 5; ++i) {
    POINT p = {};
    steady = GetCursorPos(&p) && p.x == x && p.y == y ? steady + 1 : 0;
    if (steady == 0 && i % 20 == 19) SetCursorPos(x, y);
    Sleep(10);
  }
}

TEST(Mouse, ClientCoordinatesAndTheLastInside) {
  main_window();
  p_window_place(0, 0, 640, 480);  // moves the window that exists
  RECT r = {};
  GetWindowRect(p_main_window_handle(), &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 640);
  move_cursor(100, 50);
  EXPECT_EQ(p_mouse_x(), 100);
  EXPECT_EQ(p_mouse_y(), 50);
  move_cursor(900, 700);  // outside the 640 x 480 window
  EXPECT_EQ(p_mouse_x(), 100);
  EXPECT_EQ(p_mouse_y(), 50);
  move_cursor(639, 479);
  EXPECT_EQ(p_mouse_x(), 639);
  EXPECT_EQ(p_mouse_y(), 479);
  move_cursor(640, 10);  // the right edge is outside
  EXPECT_EQ(p_mouse_x(), 639);
  EXPECT_EQ(p_mouse_y(), 479);  // the point as a whole is outside
}

TEST(MainWindow, NegativeWidthOnlyMovesTheWindow) {
  HWND main = main_window();
  p_set_window_pos(main, 10, 20, -1, 0, 0);
  RECT r = {};
  GetWindowRect(main, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right - r.left, 640);
  EXPECT_EQ(r.bottom - r.top, 480);
  p_set_window_pos(main, 0, 0, -1, 0, 0);
  GetWindowRect(main, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
}

// A move or size of the main window (sent here by a helper thread, as the system's modal loop
// would) suspends the program thread until it ends; a move that kept the size clears the input
// cells only when painted is set.
TEST(MainWindow, AMoveSuspendsTheProgramThreadUntilItEnds) {
  HWND main = main_window();
  HANDLE program = g_host.program_thread;
  for (LONG painted : {0, 1}) {
    SCOPED_TRACE(painted);
    p_cell_set(p_input_cells.painted, painted);
    p_cell_set(p_input_cells.menu_item, 5);
    DWORD during = 0xFFFF, after = 0xFFFF;
    std::thread mover([&] {
      SendMessageA(main, WM_ENTERSIZEMOVE, 0, 0);
      during = SuspendThread(program);  // the count before this suspension
      ResumeThread(program);
      SendMessageA(main, WM_EXITSIZEMOVE, 0, 0);
      after = SuspendThread(program);
      ResumeThread(program);
    });
    mover.join();
    EXPECT_EQ(during, 1u);
    EXPECT_EQ(after, 0u);
    EXPECT_EQ(p_input_cells.menu_item, painted ? 0 : 5);
  }
  p_cell_set(p_input_cells.painted, 0);
}

// ---- Scroll bars of the main window: the position moves by the request, the control clamps it.

TEST(ScrollBars, EachRequestMovesThePosition) {
  HWND main = main_window();
  p_create_request c = {0, WS_CHILD | SBS_VERT, 0, "SCROLLBAR", "", 0, 0, 16, 100, main, 0, nullptr, 1, nullptr};
  p_request_send(req_create_control, reinterpret_cast<LPARAM>(&c));
  ASSERT_NE(c.result, nullptr);
  const struct {
    const char* what;
    int min, max, pos, request, thumb, expected;
  } cases[] = {
      {"line up at 0 with a negative minimum", -10, 10, 0, SB_LINEUP, 0, 0},
      {"line up", -10, 10, 5, SB_LINEUP, 0, 4},
      {"line down", -10, 10, 5, SB_LINEDOWN, 0, 6},
      {"line down at the maximum", -10, 10, 10, SB_LINEDOWN, 0, 10},
      {"page down: a tenth of the range", -10, 10, 0, SB_PAGEDOWN, 0, 2},
      {"page up", 0, 100, 50, SB_PAGEUP, 0, 40},
      {"page up clamped by the control", 0, 100, 5, SB_PAGEUP, 0, 0},
      {"thumb position", 0, 100, 5, SB_THUMBPOSITION, 77, 77},
      {"top", -10, 10, 5, SB_TOP, 0, -10},
      {"bottom", -10, 10, 5, SB_BOTTOM, 0, 10},
      {"thumb track: unchanged", 0, 100, 5, SB_THUMBTRACK, 60, 5},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    SetScrollRange(c.result, SB_CTL, k.min, k.max, FALSE);
    SetScrollPos(c.result, SB_CTL, k.pos, FALSE);
    SendMessageA(main, WM_VSCROLL, MAKEWPARAM(k.request, k.thumb), reinterpret_cast<LPARAM>(c.result));
    EXPECT_EQ(GetScrollPos(c.result, SB_CTL), k.expected);
  }
  p_cell_set(p_input_cells.key, 0);
  SendMessageA(main, WM_VSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(c.result));
  EXPECT_EQ(p_input_cells.key, 255);
  p_destroy_request d = {c.result, 0};
  p_request_send(req_destroy_window, reinterpret_cast<LPARAM>(&d));
}

TEST(Boxes, RunsOnTheGuiThreadAndReturnsTheButton) {
  main_window();
  DWORD owner = 0;
  std::string text;
  bool closed = false;
  std::thread closer([&] { closed = p_test_close_box("Frage", IDCANCEL, 20000, &text, &owner); });
  int32_t answer = p_message_box(p_string("Weiter?"), p_string("Frage"), MB_OKCANCEL);
  closer.join();
  EXPECT_TRUE(closed);
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_EQ(text, "Weiter?");
  EXPECT_EQ(owner, p_gui_thread_id());
  EXPECT_EQ(p_input_cells.dialog_result, IDCANCEL);
}

// ---- Fast mode.

TEST(FastMode, CallsAreServedAndTheLoopComesBack) {
  p_set_fastmode(1);
  int32_t args[3] = {4, 5, 6};
  EXPECT_EQ(p_call_proc(addr(std3), 3, args), 456);
  EXPECT_EQ(seen_thread, p_gui_thread_id());
  EXPECT_EQ(p_call_proc(addr(std3), 3, args), 456);
  p_set_fastmode(0);
  p_result_request q = {-5};
  p_request_post(req_queue_status, reinterpret_cast<LPARAM>(&q));  // served by the main loop again
  EXPECT_NE(q.result, -5);
  EXPECT_EQ(p_call_proc(addr(std0), 0, nullptr), 11);
}

// ---- Messages the loop and the main window procedure publish.

void sync_with_gui_thread() {
  p_result_request q = {};
  p_request_post(req_queue_status, reinterpret_cast<LPARAM>(&q));  // after everything posted before
}

TEST(FastMode, WindowMessagesWaitForTheFirstCallThenFlowUntilItEnds) {
  HWND main = main_window();
  p_cell_set(p_input_cells.button_state, 0);
  p_set_fastmode(1);
  PostMessageA(main, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 4));
  sync_with_gui_thread();  // served by the fast-mode loop, which takes only requests
  EXPECT_EQ(p_input_cells.button_state, 0);
  EXPECT_EQ(p_call_proc(addr(std0), 0, nullptr), 11);  // the call starts the pump loop
  sync_with_gui_thread();
  EXPECT_EQ(p_input_cells.button_state, 2);
  PostMessageA(main, WM_RBUTTONUP, 0, MAKELPARAM(3, 4));
  sync_with_gui_thread();
  EXPECT_EQ(p_input_cells.button_state, 0);
  p_set_fastmode(0);
  PostMessageA(main, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 4));
  sync_with_gui_thread();  // the main loop again
  EXPECT_EQ(p_input_cells.button_state, 2);
  PostMessageA(main, WM_RBUTTONUP, 0, MAKELPARAM(3, 4));
  sync_with_gui_thread();
}

TEST(Publishing, SystemCommandsBecomeCommandsAndRequestsAreNotPublished) {
  HWND main = main_window();
  p_window_style(0x50 | 0x80);  // the system-command switch (the window exists: only the switch acts)
  p_cell_set(p_input_cells.menu_item, 0);
  PostMessageA(main, WM_SYSCOMMAND, 0x71234, 0x55);
  sync_with_gui_thread();
  EXPECT_EQ(p_input_cells.menu_item, 0x1234);
  EXPECT_NE(p_input_cells.last_message, static_cast<LONG>(p_request_message));
}

TEST(Publishing, PaintWithoutAutopaintSetsPainted) {
  HWND main = main_window();
  p_cell_set(p_input_cells.painted, 0);
  int32_t old = p_set_autopaint(0);
  intptr_t invalidate[3] = {reinterpret_cast<intptr_t>(main), 0, 0};
  p_call_dll_wide("USER32", "InvalidateRect", 3, invalidate);
  intptr_t update[1] = {reinterpret_cast<intptr_t>(main)};
  p_call_dll_wide("USER32", "UpdateWindow", 1, update);
  EXPECT_EQ(p_input_cells.painted, 1);
  p_set_autopaint(old);
  p_cell_set(p_input_cells.painted, 0);
  p_call_dll_wide("USER32", "InvalidateRect", 3, invalidate);
  p_call_dll_wide("USER32", "UpdateWindow", 1, update);
  EXPECT_EQ(p_input_cells.painted, 0);  // repainted from the back buffer
}

TEST(Publishing, ButtonPressInClientCoordinates) {
  HWND main = main_window();
  PostMessageA(main, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(33, 44));
  sync_with_gui_thread();
  EXPECT_EQ(p_input_cells.last_button, 2);
  EXPECT_EQ(p_input_cells.button_state, 2);
  EXPECT_EQ(p_input_cells.mouse_x, 33);
  EXPECT_EQ(p_input_cells.mouse_y, 44);
  PostMessageA(main, WM_RBUTTONUP, 0, MAKELPARAM(33, 44));
  sync_with_gui_thread();
  EXPECT_EQ(p_input_cells.button_state, 0);
}

// What the main window procedure writes into the cells for each message, outside key mode. Each
// cell a case names is marked first: a cell the message leaves alone keeps the mark.
TEST(Publishing, EachMessageWritesItsCells) {
  HWND main = main_window();
  constexpr LONG mark = -77;
  HELPINFO help = {sizeof(HELPINFO), HELPINFO_WINDOW, 0, main, 0, {0, 0}};
  struct cell_value {
    volatile LONG* cell;
    LONG value;
  };
  auto& cells = p_input_cells;
  const struct {
    const char* what;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    std::vector<cell_value> after;
  } cases[] = {
      {"any message", WM_APP + 5, 9, 10, {{&cells.last_message, WM_APP + 5}, {&cells.last_wparam, 9}, {&cells.last_lparam, 10}}},
      {"size: restored", WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480), {{&cells.key, 4}}},
      {"size: minimised", WM_SIZE, SIZE_MINIMIZED, 0, {{&cells.key, 4}}},
      {"size: another window maximised", WM_SIZE, SIZE_MAXHIDE, 0, {{&cells.key, mark}}},
      {"focus", WM_SETFOCUS, 0, 0, {{&cells.focus, p_handle_cell(main)}}},
      {"help", WM_HELP, 0, reinterpret_cast<LPARAM>(&help), {{&cells.key, 5}, {&cells.focus, -p_handle_cell(main)}}},
      {"timer 1", WM_TIMER, 1, 0, {{&cells.timer, 1}}},
      {"another timer", WM_TIMER, 2, 0, {{&cells.timer, mark}}},
      {"left button down", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34),
       {{&cells.last_button, 1}, {&cells.button_state, 1}, {&cells.mouse_x, 12}, {&cells.mouse_y, 34}}},
      {"left button up", WM_LBUTTONUP, 0, MAKELPARAM(12, 34), {{&cells.button_state, 0}}},
      {"right button down left of and above the window", WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(-3, -4),
       {{&cells.last_button, 2}, {&cells.button_state, 2}, {&cells.mouse_x, -3}, {&cells.mouse_y, -4}}},
      {"right button up", WM_RBUTTONUP, 0, 0, {{&cells.button_state, 0}}},
      {"middle button down", WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(1, 2),
       {{&cells.last_button, mark}, {&cells.button_state, mark}, {&cells.mouse_x, mark}}},
      {"menu command", WM_COMMAND, MAKEWPARAM(0x123, 0), 0, {{&cells.menu_item, 0x123}, {&cells.control_id, 0x123}}},
      {"menu command of a high id", WM_COMMAND, MAKEWPARAM(0xFFF0, 0), 0,
       {{&cells.menu_item, -16}, {&cells.control_id, 0xFFF0}}},
      {"child pressed with the right button", WM_PARENTNOTIFY, WM_RBUTTONDOWN, MAKELPARAM(5, 5),
       {{&cells.parent_event, WM_RBUTTONDOWN}, {&cells.last_button, 2}}},
      {"child created", WM_PARENTNOTIFY, WM_CREATE, 0, {{&cells.parent_event, mark}}},
      {"DDE acknowledgement", WM_DDE_ACK, 0x1234, 0, {{&cells.dde_ack_sender, 0x1234}}},
      {"user event", 0xFFFF, 7, 8, {{&cells.user_event, 1}, {&cells.user_wparam, 7}, {&cells.user_lparam, 8}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const cell_value& v : c.after) p_cell_set(*v.cell, mark);
    SendMessageA(main, c.message, c.wparam, c.lparam);
    for (const cell_value& v : c.after) EXPECT_EQ(*v.cell, v.value);
  }
}

// A key as the message loop delivers it: the character that the loop's translation posts comes
// before the marker that the key's handler posts behind it. Runs on the GUI thread.
HWND g_key_window = nullptr;
WPARAM g_key = 0, g_character = 0;
int32_t CALLEE_CLEANS press_key() {
  SendMessageA(g_key_window, WM_KEYDOWN, g_key, 1);
  if (g_character) SendMessageA(g_key_window, WM_CHAR, g_character, 1);
  return 0;
}

// Outside key mode a key that went down is reported behind its character, which the key cell
// then holds, or without one with key 0; F1 leaves the key cell alone.
TEST(Publishing, KeysWithAndWithoutACharacter) {
  g_key_window = main_window();
  constexpr LONG mark = -77;
  const struct {
    const char* what;
    WPARAM key, character;
    LONG expected;
  } cases[] = {{"a letter", 'A', 'a', 'a'}, {"no character", VK_F2, 0, 0}, {"F1", VK_F1, 0, mark}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    p_cell_set(p_input_cells.key, mark);
    g_key = c.key;
    g_character = c.character;
    p_call_proc(addr(press_key), 0, nullptr);
    sync_with_gui_thread();  // the marker
    EXPECT_EQ(p_input_cells.virtual_key, static_cast<LONG>(c.key));
    EXPECT_EQ(p_input_cells.key, c.expected);
  }
}

// Key mode can only be switched on: it comes last but one.
TEST(KeyMode, CloseIsReportedAndTheWindowStays) {
  HWND main = main_window();
  p_window_style(0x50 | 0x200);
  PostMessageA(main, WM_CLOSE, 0, 0);
  sync_with_gui_thread();
  EXPECT_TRUE(IsWindow(main));
  EXPECT_EQ(p_input_cells.key, 2);
  EXPECT_EQ(p_input_cells.menu_item, -2);
}

TEST(Minimise, TheMainWindowAndBack) {
  HWND main = main_window();
  p_minimize_window();
  EXPECT_TRUE(IsIconic(main));
  EXPECT_EQ(p_window_minimized(), 1);
  p_restore_window();
  EXPECT_FALSE(IsIconic(main));
  EXPECT_EQ(p_window_minimized(), 0);
  EXPECT_EQ(GetForegroundWindow(), main);
  EXPECT_EQ(p_other_window_in_front(), 0);
}

// Switched to from another window while minimised, the main window comes back by itself.
TEST(Minimise, ActivatedWhileMinimisedTheWindowComesBack) {
  HWND main = main_window();
  p_minimize_window();
  ASSERT_TRUE(IsIconic(main));
  HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other);
  EXPECT_EQ(p_other_window_in_front(), 1);
  EXPECT_TRUE(IsIconic(main));  // another window in front does not bring it back
  SetForegroundWindow(main);
  sync_with_gui_thread();
  EXPECT_FALSE(IsIconic(main));
  EXPECT_EQ(p_window_minimized(), 0);
  EXPECT_EQ(p_other_window_in_front(), 0);
  DestroyWindow(other);
}

int g_result = 1;

void test_program() {
  p_program_handshake();
  g_result = RUN_ALL_TESTS();
  p_end_program(g_result);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  g_command_line_before = GetCommandLineA();
  return p_host_run(test_program);
}
