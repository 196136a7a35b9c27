// threads: the program thread, the GUI thread's message loop with its publishing, fast mode,
// the start handshake and the suspension of the program thread.
#include <windows.h>
#include <commctrl.h>

#include "core/errors.h"
#include "core/sysvars.h"
#include "host/host_state.h"

namespace {

DWORD WINAPI program_thread_main(void*) {
  if (g_host.program) g_host.program();
  p_end_program(0);  // a procedure that returns ends the program normally
  return 0;
}

// An ordinary message (not a request) in the message loop and in fast mode's pump: accelerators,
// the active dialog, tooltip relay, the system-command rewrite, translate and dispatch.
void handle_ordinary(MSG& m) {
  if (g_host.accelerators && TranslateAcceleratorA(p_main_window_now(), g_host.accelerators, &m)) return;
  HWND dialog = p_cell_window(p_input_cells.active_dialog);
  if (dialog && IsDialogMessageA(dialog, &m)) return;
  if (g_host.tooltip && m.message == WM_MOUSEMOVE)
    SendMessageA(g_host.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
  if (g_window.system_commands && m.message == WM_SYSCOMMAND) {
    m.message = WM_COMMAND;
    m.lParam = 0;
    m.wParam = LOWORD(m.wParam);
  }
  TranslateMessage(&m);
  DispatchMessageA(&m);
}

UINT request_code(const MSG& m) { return static_cast<UINT>(m.wParam); }

}  // namespace

void p_publish_message(const MSG& m) {
  p_cell_set(p_input_cells.last_message, m.message);
  p_cell_set(p_input_cells.last_window, p_handle_cell(m.hwnd));
  p_cell_set(p_input_cells.last_wparam, static_cast<intptr_t>(m.wParam));
  p_cell_set(p_input_cells.last_lparam, m.lParam);
}

int p_main_loop() {
  g_host.program_thread =
      CreateThread(nullptr, 0, program_thread_main, nullptr, CREATE_SUSPENDED, &g_host.program_thread_id);
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &g_host.gui_thread, 0, FALSE,
                  DUPLICATE_SAME_ACCESS);
  ResumeThread(g_host.program_thread);

  MSG m = {};
  BOOL got;
  while ((got = GetMessageA(&m, nullptr, 0, 0)) != 0) {
    if (got != -1 && m.message == p_request_message) {
      p_gui_thread_request(m);  // requests are neither published nor pulsed
      continue;
    }
    handle_ordinary(m);
    p_publish_message(m);
    PulseEvent(g_events.message);
  }
  if (p_fastmode() == 0 && g_host.program_thread) WaitForSingleObject(g_host.program_thread, INFINITE);
  p_close_thread_handles();
  return static_cast<int>(m.wParam);
}

void p_close_thread_handles() {
  if (g_host.program_thread) CloseHandle(g_host.program_thread);
  g_host.program_thread = nullptr;
  if (g_host.gui_thread) CloseHandle(g_host.gui_thread);
  g_host.gui_thread = nullptr;
}

// The fast-mode loop, run by the posted-request server on req_fast_enter.
void p_fast_mode_loop() {
  MSG m = {};
  BOOL got;
  while ((got = GetMessageA(&m, nullptr, p_request_message, p_request_message)) != 0) {
    if (got == -1) continue;
    UINT code = request_code(m);
    if (code == req_fast_leave && p_request_claim(code, m.lParam, true)) return;
    if (code != req_fast_pump || !p_request_claim(code, m.lParam, true)) {
      p_gui_thread_request(m);
      continue;
    }
    // Pump loop: every message, until req_fast_pump_end.
    bool quit = true;
    while ((got = GetMessageA(&m, nullptr, 0, 0)) != 0) {
      if (got != -1 && m.message == p_request_message) {
        if (request_code(m) == req_fast_pump_end && p_request_claim(req_fast_pump_end, m.lParam, true)) {
          quit = false;
          break;
        }
        p_gui_thread_request(m);
        continue;
      }
      p_publish_message(m);
      handle_ordinary(m);
      PulseEvent(g_events.message);
    }
    if (quit) {
      PostQuitMessage(static_cast<int>(m.wParam));
      return;
    }
  }
  PostQuitMessage(static_cast<int>(m.wParam));
}

// ---- The program thread's side.

void p_program_handshake() {
  while (!PostThreadMessageA(g_host.gui_thread_id, WM_NULL, 0, 0)) Sleep(0);
  AttachThreadInput(GetCurrentThreadId(), g_host.gui_thread_id, TRUE);
  SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
  p_set_truecolor(1);
}

void p_suspend_program_thread() {
  HANDLE thread = g_host.program_thread;
  if (!thread || GetCurrentThreadId() == g_host.program_thread_id) return;
  if (SuspendThread(thread) != static_cast<DWORD>(-1)) InterlockedIncrement(&g_host.program_suspended);
}

void p_resume_program_thread() {
  HANDLE thread = g_host.program_thread;
  if (!thread || GetCurrentThreadId() == g_host.program_thread_id) return;
  if (g_host.program_suspended > 0) {
    InterlockedDecrement(&g_host.program_suspended);
    ResumeThread(thread);
  }
}
