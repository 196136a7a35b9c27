// host_start: the life of the process on the GUI thread: p_host_run, the runtime start in its
// fixed order (core, locale, GUI, drawing defaults, files) and the runtime stop.
#include <windows.h>

#include <initializer_list>
#include <commctrl.h>
#include <ole2.h>

#include <string>

#include "core/errors.h"
#include "core/params.h"
#include "host/error_link.h"
#include "host/host_state.h"
#include "host/request_work.h"
#include "host/runtime_links.h"
#include "host/strlist.h"

// Process-wide state shared by both threads, filled in by p_runtime_start below and cleared again
// by the stop functions.
p_host_state g_host;
p_host_events g_events;
p_input_cells_t p_input_cells;
p_window_state g_window;

namespace {

void p_core_init() {
  // Set first: p_on_gui_thread is false while this id is 0, and the error and DLL links installed
  // next rely on it.
  g_host.gui_thread_id = GetCurrentThreadId();
  // From here on, error boxes and DLL calls of the core go through the host.
  p_install_error_link();
  p_install_dll_link();
  // Auto-reset: each wait on it consumes one signal.
  g_host.event_request_done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  p_set_errorlevel(1);
  p_links_core_defaults();  // decimals, numwidth, strwidth, randseed: the modules that own them
  OleInitialize(nullptr);
  // The parameters are split from a private copy: the buffer that GetCommandLineA returns is
  // the process's own and stays as it is.
  std::string line = GetCommandLineA();
  // The parameters are read before the command window exists, so a failed start can still use
  // them.
  p_params_read(line.c_str());

  WNDCLASSA wc = {};
  wc.lpfnWndProc = p_command_wndproc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  wc.hInstance = g_host.instance;
  wc.lpszClassName = "CW";
  // Without the command window no request can be served, so start-up ends the process with
  // P_EXIT_STARTUP_FAILURE.
  if (!RegisterClassA(&wc)) ExitProcess(P_EXIT_STARTUP_FAILURE);
  g_host.command_window =
      CreateWindowExA(0, "CW", "CW", 0, 0, 0, 0, 0, nullptr, nullptr, g_host.instance, nullptr);
  if (!g_host.command_window) ExitProcess(P_EXIT_STARTUP_FAILURE);
  g_host.accelerator_count = 0;
  g_host.accelerators = nullptr;
  g_host.tooltip = nullptr;
}

void p_gui_start() {
  p_window_settings_defaults();
  g_window = p_window_state{};
  p_input_cells = p_input_cells_t{};
  // These five events are auto-reset; the two gates below are manual-reset and stay signalled
  // until reset.
  g_events.any = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  g_events.keyboard = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  g_events.key = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  g_events.command = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  g_events.message = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  g_events.notify_gate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  g_events.callback_gate = CreateEventA(nullptr, TRUE, FALSE, nullptr);

  g_host.text_font = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
  g_host.fg_index = 0;
  g_host.bg_index = 15;
  // The cell size comes from the fixed text font measured in a memory DC that is compatible with
  // the screen.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, g_host.text_font);
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  g_host.char_width = tm.tmAveCharWidth;
  g_host.char_height = tm.tmHeight;
  SelectObject(dc, old);
  DeleteDC(dc);

  p_register_window_classes();
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_DATE_CLASSES};
  InitCommonControlsEx(&icc);
  p_richedit_routines_install();
  p_strlist_clear();  // no list

  // 1 when the executable has no RT_MANIFEST resource (type 24) with id 1.
  g_host.no_manifest = FindResourceA(g_host.instance, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)) ? 0 : 1;
  InitializeCriticalSection(&g_host.notify_lock);
  g_host.richedit = nullptr;
  g_host.display_dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  p_links_gui_start();
}

void p_drawing_defaults() {
  g_host.default_brush = GetSysColorBrush(COLOR_WINDOW);
  g_host.default_pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
}

void p_gui_stop() {
  // g_events.message is not closed here; p_core_shutdown closes it later.
  for (HANDLE* e : {&g_events.any, &g_events.keyboard, &g_events.key, &g_events.command,
                    &g_events.notify_gate, &g_events.callback_gate}) {
    if (*e) CloseHandle(*e);
    *e = nullptr;
  }
  if (g_host.default_control_font) DeleteObject(g_host.default_control_font);
  g_host.default_control_font = nullptr;
  p_strlist_clear();
  p_user_messages_clear();
  p_unregister_window_classes();
  DeleteCriticalSection(&g_host.notify_lock);
  p_notify_queue_erase();
  // Both libraries, loaded on demand by richedit and htmlwin, are freed and their fields reset, so
  // a later load starts fresh.
  for (HMODULE* library : {&g_host.richedit, &g_host.atl}) {
    if (*library) FreeLibrary(*library);
    *library = nullptr;
  }
  if (g_host.display_dc) DeleteDC(g_host.display_dc);
  g_host.display_dc = nullptr;
}

void p_core_shutdown() {
  if (g_host.event_request_done) CloseHandle(g_host.event_request_done);
  g_host.event_request_done = nullptr;
  if (g_events.message) CloseHandle(g_events.message);
  g_events.message = nullptr;
  OleUninitialize();
  p_params_free();
  // The table is destroyed only when a count was recorded.
  if (g_host.accelerator_count != 0) DestroyAcceleratorTable(g_host.accelerators);
  g_host.accelerators = nullptr;
  g_host.accelerator_count = 0;
  p_links_core_shutdown();
}

}  // namespace

// Order matters: the core and its hooks first, then strings, then the GUI that depends on them,
// then drawing defaults and files.
void p_runtime_start() {
  p_core_init();
  p_links_strings_startup();
  p_gui_start();
  p_drawing_defaults();
  p_links_files_start();
}

// Broadly the reverse of the start, with OpenGL and files stopped before the GUI they draw on.
void p_runtime_stop() {
  p_links_stop_opengl();
  p_links_files_close();
  // The default brush and pen are stock and system objects; deleting them does nothing.
  g_host.default_brush = nullptr;
  g_host.default_pen = nullptr;
  p_gui_stop();
  p_links_strings_shutdown();
  p_core_shutdown();
}

int p_host_run(p_program_proc program) {
  // Set before the start because p_core_init registers the command window class with this
  // instance.
  g_host.instance = GetModuleHandleA(nullptr);
  g_host.program = program;
  p_runtime_start();
  int code = p_main_loop();
  p_runtime_stop();
  return code;
}

HINSTANCE p_program_instance() { return g_host.instance; }
DWORD p_gui_thread_id() { return g_host.gui_thread_id; }
DWORD p_program_thread_id() { return g_host.program_thread_id; }
// False before the runtime start, when the id is still 0.
bool p_on_gui_thread() { return g_host.gui_thread_id != 0 && GetCurrentThreadId() == g_host.gui_thread_id; }
HWND p_command_window() { return g_host.command_window; }
HWND p_main_window_handle() { return p_main_window_now(); }
HWND p_main_window_now() { return p_cell_window(g_window.main_window); }
HDC p_window_dc_handle() { return g_window.window_dc; }
