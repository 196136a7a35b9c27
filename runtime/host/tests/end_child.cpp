// end_child: a program on the host that ends in the way its first argument names; the test
// host_ends runs it and checks the exit code (and closes the boxes it raises).
//   end5, return, gui-end, close-busy, close-by-parent, close-between-requests, close-at-checkpoint,
//   close-in-locked-call,
//   bind-missing, error-gui, warning-cancel, warning-ok, fastmode-end, startup-fail, cls-first,
//   music-end MP3, music-close MP3 (their exit code and Unix status: ends_sound_test.py)
#include <windows.h>

#include <cstring>
#include <string>

#include "core/builtins.h"
#include "core/dll_call.h"
#include "core/numtext.h"
#include "core/errors.h"
#include "core/sysvars.h"
#include "host/host.h"
#include "support/calling_conventions.h"

namespace {

std::string g_mode;
std::string g_music;  // the MP3 of the music modes

// The parent's shared cell, when it made one: the child marks its work there.
volatile LONG* shared_mark() {
  HANDLE shared = OpenFileMappingA(FILE_MAP_WRITE, FALSE, "host-end-child-mark");
  return shared ? static_cast<volatile LONG*>(MapViewOfFile(shared, FILE_MAP_WRITE, 0, 0, 0)) : nullptr;
}

volatile LONG* g_call_mark = nullptr;

// A call of the program's own through the DLL-call layer that closes the window through the
// system and sits for 3 s holding the process heap's lock, marked 1 while it runs and 2 once it
// has returned.
int32_t CALLEE_CLEANS sit_holding_the_heap() {
  InterlockedExchange(g_call_mark, 1);
  PostMessageA(p_main_window_handle(), WM_CLOSE, 0, 0);
  HeapLock(GetProcessHeap());
  Sleep(3000);
  HeapUnlock(GetProcessHeap());
  InterlockedExchange(g_call_mark, 2);
  return 0;
}

// The music playing through the runtime's MCI command, its position seen to advance.
void play_music() {
  p_mci_send(p_string(("open \"" + g_music + "\" type mpegvideo alias music").c_str()));
  p_mci_send(p_string("play music"));
  const int32_t start = p_val(p_mci_send(p_string("status music position"))).int_value;
  int32_t ms = 10;
  while (p_string_equal(p_mci_send(p_string("status music mode")), p_string("playing")) &&
         p_val(p_mci_send(p_string("status music position"))).int_value <= start + 200)
    p_call_dll(p_string("KERNEL32"), p_string("Sleep"), 1, &ms);
  if (!p_string_equal(p_mci_send(p_string("status music mode")), p_string("playing"))) p_end_program(8);
}

int32_t CALLEE_CLEANS end_on_gui_thread() {
  p_end_program(7);  // on the GUI thread: returns after posting the quit
  return 0;
}

int32_t CALLEE_CLEANS error_on_gui_thread() {
  p_error(248, "AufDemGuiThread");
  return 0;
}

void open_window(const char* title) {
  p_window_title(p_string(title));
  p_window_style(15);
  p_window_place(10, 10, 320, 200);
}

void child_program() {
  p_program_handshake();
  const std::string& m = g_mode;
  if (m == "end5") {
    p_end_program(5);
  } else if (m == "return") {
    return;
  } else if (m == "gui-end") {
    p_call_proc_wide(reinterpret_cast<uintptr_t>(end_on_gui_thread), 0, nullptr);
    p_end_program(9);  // never reached: the GUI thread stopped this thread
  } else if (m == "close-busy") {
    open_window("host-end-child");
    PostMessageA(p_main_window_handle(), WM_CLOSE, 0, 0);
    for (volatile unsigned n = 0;; n = n + 1) {
    }
  } else if (m == "close-between-requests") {
    // Work of 20 ms between requests, marked in the parent's shared cell: 1 while it works.
    HANDLE shared = OpenFileMappingA(FILE_MAP_WRITE, FALSE, "host-end-child-mark");
    volatile LONG* mark = shared ? static_cast<volatile LONG*>(MapViewOfFile(shared, FILE_MAP_WRITE, 0, 0, 0)) : nullptr;
    if (!mark) p_end_program(9);
    open_window("host-end-child");
    int32_t ms = 1;
    for (;;) {
      InterlockedExchange(mark, 1);
      for (const DWORD start = GetTickCount(); GetTickCount() - start < 20;) {
      }
      InterlockedExchange(mark, 0);
      p_call_dll(p_string("KERNEL32"), p_string("Sleep"), 1, &ms);
    }
  } else if (m == "close-at-checkpoint") {
    // Work of 20 ms between MCI commands (an entry of the runtime, no request), marked in the
    // parent's shared cell: 1 while it works.
    volatile LONG* mark = shared_mark();
    if (!mark) p_end_program(9);
    open_window("host-end-child");
    PostMessageA(p_main_window_handle(), WM_CLOSE, 0, 0);
    for (;;) {
      InterlockedExchange(mark, 1);
      for (const DWORD start = GetTickCount(); GetTickCount() - start < 20;) {
      }
      InterlockedExchange(mark, 0);
      p_mci_send(p_string("status nothing mode"));
    }
  } else if (m == "close-in-locked-call") {
    g_call_mark = shared_mark();
    if (!g_call_mark) p_end_program(9);
    open_window("host-end-child");
    p_call_proc_wide(reinterpret_cast<uintptr_t>(sit_holding_the_heap), 0, nullptr, p_call_mode::direct);
    p_end_program(10);  // never reached: the close ends the program before the call returns
  } else if (m == "music-end") {
    play_music();
    p_end_program(0);  // the music still plays
  } else if (m == "music-close") {
    open_window("host-end-child");
    play_music();
    // Closed through the system while the music plays and the program makes its requests.
    PostMessageA(p_main_window_handle(), WM_CLOSE, 0, 0);
    int32_t ms = 10;
    for (;;) p_call_dll(p_string("KERNEL32"), p_string("Sleep"), 1, &ms);
  } else if (m == "close-by-parent") {
    open_window("host-end-child");
    int32_t ms = 20;
    for (;;) p_call_dll(p_string("KERNEL32"), p_string("Sleep"), 1, &ms);
  } else if (m == "bind-missing") {
    uintptr_t kernel = p_load_library(p_string("KERNEL32.DLL"));
    p_import_function(kernel, p_string("DSoundInit"), p_string(""));
    p_end_program(9);  // never reached: the error ends the program
  } else if (m == "error-gui") {
    open_window("host-end-child");
    p_call_proc_wide(reinterpret_cast<uintptr_t>(error_on_gui_thread), 0, nullptr);
    for (;;) Sleep(10);  // this thread is stopped by the end on the GUI thread
  } else if (m == "warning-cancel") {
    p_warning(223, nullptr);
    p_end_program(9);
  } else if (m == "warning-ok") {
    p_warning(223, nullptr);
    p_end_program(4);
  } else if (m == "cls-first") {
    // Clearing before any window exists makes one of 640 x 480, centred, and clears it white:
    // exit code 11 when it did, 12 otherwise.
    p_cls();
    RECT r = {};
    HWND main = p_main_window_handle();
    GetWindowRect(main, &r);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    bool placed = main && r.left == (sw - 640) / 2 && r.top == (sh - 480) / 2 && r.right - r.left == 640 &&
                  r.bottom - r.top == 480;
    HDC dc = GetDC(main);
    bool white = GetPixel(dc, 10, 10) == RGB(255, 255, 255);
    ReleaseDC(main, dc);
    p_end_program(placed && white ? 11 : 12);
  } else if (m == "fastmode-end") {
    p_set_fastmode(1);
    int32_t ms = 1;
    p_call_dll(p_string("KERNEL32"), p_string("Sleep"), 1, &ms);
    p_end_program(6);
  }
  p_end_program(3);
}

}  // namespace

int main(int argc, char** argv) {
  g_mode = argc > 1 ? argv[1] : "";
  g_music = argc > 2 ? argv[2] : "";
  if (g_mode == "startup-fail") {
    // The command window's class is taken already: the runtime start cannot register it.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CW";
    RegisterClassA(&wc);
  }
  return p_host_run(child_program);
}
