// host_end: the ways the program ends: its own end (from either thread) and the close-down
// when the main window is destroyed through the system, which never hangs.
#include <windows.h>

#include <cstdio>

#include "core/errors.h"
#include "host/host_state.h"

namespace {

// How long the close-down waits for the stopped program thread, and for the runtime stop.
constexpr DWORD P_PROGRAM_STOP_WAIT_MS = 2000;
constexpr DWORD P_RUNTIME_STOP_WAIT_MS = 5000;

void post_fast_mode_end() {
  if (!p_fastmode()) return;
  p_request_post(req_fast_pump_end, 0);
  p_request_post(req_fast_leave, 0);
}

// Ends the process if the runtime stop does not finish in time (a terminated program thread may
// have left a lock of the C library or the heap taken).
DWORD WINAPI stop_watchdog(void*) {
  Sleep(P_RUNTIME_STOP_WAIT_MS);
  TerminateProcess(GetCurrentProcess(), 0);
  return 0;
}

}  // namespace

void p_end_program(int code) {
  post_fast_mode_end();
  if (!p_on_gui_thread()) {
    PostThreadMessageA(g_host.gui_thread_id, WM_QUIT, static_cast<WPARAM>(code), 0);
    ExitThread(static_cast<DWORD>(code));
  }
  PostQuitMessage(code);
  if (g_host.program_thread) TerminateThread(g_host.program_thread, static_cast<DWORD>(code));
}

void p_main_window_destroyed() {
  bool stopped = true;
  if (g_host.program_thread) {
    TerminateThread(g_host.program_thread, 0);
    stopped = WaitForSingleObject(g_host.program_thread, P_PROGRAM_STOP_WAIT_MS) == WAIT_OBJECT_0;
  }
  post_fast_mode_end();
  p_close_thread_handles();
  if (!stopped) TerminateProcess(GetCurrentProcess(), 0);  // it cannot be stopped cleanly
  HANDLE watchdog = CreateThread(nullptr, 0, stop_watchdog, nullptr, 0, nullptr);
  p_runtime_stop();
  std::fflush(nullptr);
  (void)watchdog;
  // TerminateProcess, not ExitProcess: nothing the terminated thread left behind can hold the
  // process at its exit.
  TerminateProcess(GetCurrentProcess(), 0);
  ExitProcess(0);
}
