// host_end: the ways the program ends: its own end (from either thread) and the close-down
// when the main window is closed or destroyed through the system, which never hangs.
#include <windows.h>

#include <cstdio>

#include "core/errors.h"
#include "host/host_state.h"

namespace {

// How long a close through the system waits for the program thread's next request, how long
// the close-down waits for the stopped program thread, and for the runtime stop.
constexpr DWORD P_REQUEST_WAIT_MS = 750;
constexpr DWORD P_PROGRAM_STOP_WAIT_MS = 2000;
constexpr DWORD P_RUNTIME_STOP_WAIT_MS = 5000;

// GUI thread only. Set once the system has closed the main window: the program thread's next
// request ends the program.
bool g_close_pending = false;
// Requests of the program thread being served right now (it waits in its send meanwhile).
int g_serving_program = 0;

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

// The program thread is stopped where it waits for the GUI thread, inside one of its requests:
// there it runs nothing and holds nothing of its own (a thread stopped inside the OpenGL driver
// or the C library could leave the process hung or crash it). It makes a request in every step
// of its loop; one that computes without any is stopped where it is once the wait runs out.
void p_main_window_closed() {
  g_close_pending = true;
  if (g_serving_program > 0) p_main_window_destroyed();  // it waits for this thread already
  const DWORD start = GetTickCount();
  for (DWORD waited = 0; waited < P_REQUEST_WAIT_MS; waited = GetTickCount() - start) {
    HANDLE program = g_host.program_thread;
    MsgWaitForMultipleObjects(program ? 1 : 0, &program, FALSE, P_REQUEST_WAIT_MS - waited, QS_SENDMESSAGE);
    MSG m;
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);  // serves the sent requests
  }
  p_main_window_destroyed();
}

void p_serve_program_request(bool starts) {
  if (!starts) {
    --g_serving_program;
    return;
  }
  if (g_close_pending) p_main_window_destroyed();
  ++g_serving_program;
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
