// The host with a test procedure in the game's place: the program thread beside the GUI thread,
// what the start leaves, DLL calls through the protocol (results, argument order, the thread that
// ran them, in place on the GUI thread) and fast mode, in which the GUI thread serves only requests
// until a call starts its pump loop.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "host_checks.h"
#include "core/dll_call.h"
#include "core/errors.h"
#include "core/params.h"
#include "core/sysvars.h"
#include "host/host.h"
#include "host/host_state.h"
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

}  // namespace

int main(int argc, char** argv) {
  g_command_line_before = GetCommandLineA();
  return run_checks_on_host(argc, argv, 0, 0);
}
