// errors: raising numbered errors and warnings, the errorlevel policy, the log file, and the
// host hook (message box, program end) with its stand-in default.
#include "core/errors.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

// --- module state ---------------------------------------------------------------------------

volatile LONG error_kind = P_ERROR_KIND_NONE;
// Kind and code of the last raise are written with interlocked exchanges; each p_last_error_* call
// clears the value it reads.
volatile LONG error_code = 0;
int errorlevel = 0;  // the runtime start sets 1
int onerror = 0;
p_onerror_proc_fn onerror_proc = nullptr;

// An empty path means no log: raise skips building the line and p_log_line returns at once.
p_string& logfile_cell() {
  static p_string path;
  return path;
}

// --- fast mode stand-in ------------------------------------------------------------------------

int fastmode_cell = 0;
// This fast-mode flag is used until hooks are installed; set stores only 0 or 1.
int standin_fastmode_get() { return fastmode_cell; }
void standin_fastmode_set(int on) { fastmode_cell = on ? 1 : 0; }
constexpr p_fastmode_hooks kStandinFastmode = {standin_fastmode_get, standin_fastmode_set};
p_fastmode_hooks fastmode = kStandinFastmode;

// --- program path ------------------------------------------------------------------------------

p_string module_file_name() {
  std::vector<char> path(MAX_PATH);
  // When the name does not fit, the call returns the buffer size, so the buffer doubles from
  // MAX_PATH until the name fits or reaches 32768, where the cut name is returned. A result of 0
  // gives an empty text.
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return p_string();
    if (n < path.size()) return p_string(path.data(), static_cast<int32_t>(n));
    if (path.size() >= 32768) return p_string(path.data(), static_cast<int32_t>(n));
    path.resize(path.size() * 2);
  }
}

p_program_path_fn program_path_source = module_file_name;

// --- host hook -----------------------------------------------------------------------------

int default_message_box(const char* text, const char* caption, int style) {
  // Without a host, the box is written to stderr as caption, style number and text, and counts as
  // OK, so a warning never cancels.
  std::fprintf(stderr, "%s [%d] %s\n", caption ? caption : "", style, text ? text : "");
  std::fflush(stderr);
  return IDOK;
}

void default_end_program(int code) {
  std::fflush(nullptr);
  ExitProcess(static_cast<UINT>(code));
}

bool default_is_gui_thread() { return false; }
void default_remove_main_subclass() {}

const p_error_host kDefaultHost = {default_message_box, default_end_program, default_is_gui_thread,
                                   default_remove_main_subclass};
p_error_host host = kDefaultHost;

// --- raising ---------------------------------------------------------------------------------

void call_onerror_proc() {
  // onerror is cleared while the handler runs, so an error inside the handler cannot re-enter it.
  // The result variant is destroyed before onerror is set back to 1.
  if (!onerror || !onerror_proc) return;
  onerror = 0;
  {
    p_variant result;
    onerror_proc(&result);
  }
  onerror = 1;
}

void raise(int kind, const char* word, int number, const char* detail) {
  // Kind and code are recorded before any policy check, so even a silent raise leaves them for the
  // readers.
  InterlockedExchange(&error_kind, kind);
  InterlockedExchange(&error_code, number);

  p_string message(p_error_text(number));
  if (detail) {
    message.append_cstr(detail);
    p_error_detail().assign_cstr(detail);
  } else {
    p_error_detail().assign_cstr("");
  }

  if (!logfile_cell().empty()) {
    // The log line reads word, program path, " (?) :" and then the message.
    p_string line(word);
    line.append(p_program_path());
    line.append_cstr(" (?) :");
    line.append(message);
    p_log_line(line);
  }

  // Errors are silent only at errorlevel -1, and warnings at 0 or below. At errorlevel 0 a warning
  // only reaches the handler, while an error still shows its box and ends the program.
  const bool silent = kind == P_ERROR_KIND_ERROR ? errorlevel == -1 : errorlevel <= 0;
  if (silent) {
    call_onerror_proc();
    return;
  }

  if (host.is_gui_thread()) host.remove_main_subclass();
  // Errors, and warnings at errorlevel 2, show a stop box and end the program. The return matters
  // only if the host's end_program comes back.
  if (kind == P_ERROR_KIND_ERROR || errorlevel == 2) {
    host.message_box(P_ERROR_BOX_TEXT, message.c_str(), MB_ICONHAND | MB_OK);
    host.end_program(P_EXIT_RUNTIME_ERROR);
    return;
  }
  // Other warnings offer OK or Cancel: OK continues, while Cancel shows the cancel box and ends
  // the program.
  if (host.message_box(P_ERROR_BOX_TEXT, message.c_str(), MB_ICONEXCLAMATION | MB_OKCANCEL) == IDCANCEL) {
    host.message_box(P_ERROR_BOX_TEXT, P_ERROR_CANCEL_CAPTION, MB_ICONHAND | MB_OK);
    host.end_program(P_EXIT_RUNTIME_ERROR);
  }
}

}  // namespace

// --- raising and reading ---------------------------------------------------------------------

void p_error(int number, const char* detail) { raise(P_ERROR_KIND_ERROR, "ERROR:\t", number, detail); }

void p_warning(int number, const char* detail) { raise(P_ERROR_KIND_WARNING, "WARN:\t", number, detail); }

int p_last_error_kind() {
  const int kind = error_kind;
  error_kind = 0;
  return kind;
}

int p_last_error_code() {
  const int code = error_code;
  error_code = 0;
  return code;
}

p_string& p_error_detail() {
  static p_string detail;
  return detail;
}

// line is taken by value, so appending CR LF leaves the caller's text unchanged. The file is
// opened unshared for each line, created if absent, and written at its end.
void p_log_line(p_string line) {
  const p_string& path = logfile_cell();
  if (path.empty()) return;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  SetFilePointer(file, 0, nullptr, FILE_END);
  line.append_cstr("\r\n");
  DWORD written = 0;
  WriteFile(file, line.buffer, static_cast<DWORD>(line.length), &written, nullptr);
  CloseHandle(file);
}

// --- system variables -----------------------------------------------------------------------

void p_set_errorlevel(int level) {
  // -2 switches fast mode on without changing errorlevel; while fast mode is on, setting the
  // current level again switches it off. For example, at level 1, set -2 turns it on, set 1 turns
  // it off, and set 0 then stores 0.
  if (level == -2 && !p_fastmode()) {
    fastmode.set(1);
  } else if (level == errorlevel && p_fastmode()) {
    fastmode.set(0);
  } else {
    errorlevel = level;
  }
}

int p_errorlevel() { return errorlevel; }

void p_set_onerror(int on) { onerror = on; }
int p_onerror() { return onerror; }

void p_set_logfile(const p_string& path) { logfile_cell().assign(path); }
const p_string& p_logfile() { return logfile_cell(); }

void p_set_onerror_proc(p_onerror_proc_fn proc) { onerror_proc = proc; }

// --- hooks ------------------------------------------------------------------------------------

void p_set_fastmode_hooks(const p_fastmode_hooks* hooks) {
  fastmode = hooks && hooks->get && hooks->set ? *hooks : kStandinFastmode;
}

int p_fastmode() { return fastmode.get(); }

void p_set_program_path_source(p_program_path_fn source) {
  program_path_source = source ? source : module_file_name;
}

p_string p_program_path() { return program_path_source(); }

void p_set_error_host(const p_error_host* hooks) {
  // Each call starts from the defaults, so a hook left null gets its default rather than an
  // earlier host's hook.
  host = kDefaultHost;
  if (!hooks) return;
  if (hooks->message_box) host.message_box = hooks->message_box;
  if (hooks->end_program) host.end_program = hooks->end_program;
  if (hooks->is_gui_thread) host.is_gui_thread = hooks->is_gui_thread;
  if (hooks->remove_main_subclass) host.remove_main_subclass = hooks->remove_main_subclass;
}
