// host_end: the ways the program ends: its own end (from either thread) and the close-down
// when the main window is closed or destroyed through the system, which never hangs.
#include <windows.h>

#include <cstdio>

#include "core/builtins.h"
#include "core/errors.h"
#include "host/host_state.h"

namespace {

// How long a close through the system waits for the program thread to end itself at its next
// request, and how long after the close the watchdog ends the process whatever happens.
constexpr DWORD P_REQUEST_WAIT_MS = 750;
constexpr DWORD P_CLOSE_LIMIT_MS = 950;
// How long the close-down of a destroyed window waits for the stopped program thread, and the
// runtime stop's watchdog there.
constexpr DWORD P_PROGRAM_STOP_WAIT_MS = 2000;
constexpr DWORD P_RUNTIME_STOP_WAIT_MS = 5000;

// GUI thread only. A close through the system is under way (the program thread's requests are
// refused from here on), or waits until the request being served has been answered.
bool g_closing = false;
bool g_close_deferred = false;
// Requests of the program thread being served right now (it waits in its send meanwhile).
int g_serving_program = 0;

void post_fast_mode_end() {
  if (!p_fastmode()) return;
  p_request_post(req_fast_pump_end, 0);
  p_request_post(req_fast_leave, 0);
}

// Ends the process once its time is up: a close-down that cannot finish (a program thread
// stopped where it was may have left a lock of the loader, the heap or a driver taken) never
// hangs the process. Started before any thread is stopped: later it might never start.
DWORD WINAPI end_after(void* milliseconds) {
  Sleep(static_cast<DWORD>(reinterpret_cast<uintptr_t>(milliseconds)));
  TerminateProcess(GetCurrentProcess(), 0);
  return 0;
}

void start_watchdog(DWORD milliseconds) {
  HANDLE watchdog = CreateThread(nullptr, 0, end_after, reinterpret_cast<void*>(uintptr_t{milliseconds}), 0, nullptr);
  if (watchdog) CloseHandle(watchdog);
}

bool program_thread_running() {
  return g_host.program_thread && WaitForSingleObject(g_host.program_thread, 0) == WAIT_TIMEOUT;
}

// The program thread is stopped (or has ended). stopped_cleanly: it ended itself or waits in a
// request, holding nothing; else it was stopped where it was, and only what cannot block is
// done: nothing is freed (the heap's lock, the driver's or the loader's may be taken), the
// process ends at once.
[[noreturn]] void end_process_after_close(bool stopped_cleanly) {
  if (stopped_cleanly) {
    p_close_thread_handles();
    p_release_back_buffer();
    post_fast_mode_end();
    p_runtime_stop();
    std::fflush(nullptr);
  }
  // TerminateProcess, not ExitProcess: nothing the program thread left behind can hold the
  // process at its exit.
  TerminateProcess(GetCurrentProcess(), 0);
  ExitProcess(0);
}

}  // namespace

void p_end_program(int code) {
  post_fast_mode_end();
  if (!p_on_gui_thread()) {
    // The music and any other MCI device the program opened are closed on this thread, which
    // opened them: a device still streaming while the process ends can bring the process down.
    p_mci_close_opened();
    PostThreadMessageA(g_host.gui_thread_id, WM_QUIT, static_cast<WPARAM>(code), 0);
    ExitThread(static_cast<DWORD>(code));
  }
  PostQuitMessage(code);
  if (g_host.program_thread) TerminateThread(g_host.program_thread, static_cast<DWORD>(code));
}

// A close through the system ends the program without its own end code. The program thread is
// not stopped in the middle of its work (inside the OpenGL driver or the C library that could
// leave the process hung or crash it): at its next request, which is refused, or its next entry
// into the runtime (p_checkpoint), it closes the MCI devices it opened and ends itself
// (p_program_thread_checkpoint). A program that sits longer in a call of its own is stopped
// where it is once the wait runs out. Called again while it waits, it does nothing; called while
// a request of the program thread is being served (the program thread waits for this thread), it
// comes back once that request has been answered.
void p_main_window_closed() {
  if (g_closing) return;
  if (g_serving_program > 0) {
    g_close_deferred = true;
    return;
  }
  g_closing = true;
  start_watchdog(P_CLOSE_LIMIT_MS);
  InterlockedExchange(&g_host.closing, 1);
  const DWORD start = GetTickCount();
  for (DWORD waited = 0; waited < P_REQUEST_WAIT_MS && program_thread_running(); waited = GetTickCount() - start) {
    HANDLE program = g_host.program_thread;
    if (MsgWaitForMultipleObjects(1, &program, FALSE, P_REQUEST_WAIT_MS - waited, QS_SENDMESSAGE | QS_POSTMESSAGE) !=
        WAIT_OBJECT_0 + 1)
      continue;
    MSG m;
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);  // refuses the sent requests
    while (PeekMessageA(&m, nullptr, p_request_message, p_request_message, PM_REMOVE)) p_gui_thread_request(m);
  }
  const bool ended = !program_thread_running();
  if (!ended) {
    TerminateThread(g_host.program_thread, 0);
    WaitForSingleObject(g_host.program_thread, P_PROGRAM_STOP_WAIT_MS);
  }
  end_process_after_close(ended);
}

bool p_serve_program_request(bool starts) {
  if (!starts) {
    if (--g_serving_program == 0 && g_close_deferred) {
      g_close_deferred = false;
      PostMessageA(p_main_window_now(), WM_CLOSE, 0, 0);
    }
    return true;
  }
  if (g_closing) return false;
  ++g_serving_program;
  return true;
}

bool p_closing_down() { return g_closing; }

void p_program_thread_checkpoint() {
  if (g_host.closing == 0 || GetCurrentThreadId() != g_host.program_thread_id) return;
  p_mci_close_opened();
  ExitThread(0);
}

// The window was destroyed some other way: the program thread is stopped where it is.
void p_main_window_destroyed() {
  if (g_closing) return;  // the close-down is under way
  g_closing = true;
  start_watchdog(P_RUNTIME_STOP_WAIT_MS);
  bool stopped = true;
  if (g_host.program_thread) {
    TerminateThread(g_host.program_thread, 0);
    stopped = WaitForSingleObject(g_host.program_thread, P_PROGRAM_STOP_WAIT_MS) == WAIT_OBJECT_0;
  }
  if (!stopped) TerminateProcess(GetCurrentProcess(), 0);  // it cannot be stopped cleanly
  end_process_after_close(true);
}
