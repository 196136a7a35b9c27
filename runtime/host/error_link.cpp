// error_link: fills the core's hooks. Error boxes go through the DLL-call layer ("USER32"
// "MessageBoxA") so they run on the GUI thread; marshalled DLL calls become req_call_* requests.
#include <windows.h>

#include "core/dll_call.h"
#include "core/errors.h"
#include "host/error_link.h"
#include "host/host_state.h"

namespace {

int error_message_box(const char* text, const char* caption, int style) {
  intptr_t args[4] = {reinterpret_cast<intptr_t>(p_main_window_now()), reinterpret_cast<intptr_t>(text),
                      reinterpret_cast<intptr_t>(caption), style};
  return static_cast<int>(p_call_dll_wide("USER32", "MessageBoxA", 4, args));
}

void error_end_program(int code) { p_end_program(code); }

bool gui_thread() { return p_on_gui_thread(); }

void send_call(uint32_t code, p_call_request* request) {
  p_request_send(code, reinterpret_cast<LPARAM>(request));
}

}  // namespace

void p_install_error_link() {
  static const p_error_host host = {error_message_box, error_end_program, gui_thread, p_remove_main_subclass};
  p_set_error_host(&host);
}

void p_install_dll_link() {
  static const p_dll_host_hooks hooks = {gui_thread, p_suspend_program_thread, p_resume_program_thread,
                                         send_call};
  p_dll_set_host_hooks(&hooks);
}
