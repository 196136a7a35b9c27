// errors: numbered run-time errors and warnings with their German texts, the errorlevel
// policy, the log file, and the one hook through which the host shows boxes and ends the program.
#pragma once
#include <cstdint>

#include "core/values.h"

// Process exit codes: 1 when start-up fails (the host reports it), 2 after a fatal run-time
// error or a warning the user cancelled.
constexpr int P_EXIT_STARTUP_FAILURE = 1;
constexpr int P_EXIT_RUNTIME_ERROR = 2;

// Kinds of the last failure, as p_last_error_kind reports them.
constexpr int P_ERROR_KIND_NONE = 0;
constexpr int P_ERROR_KIND_WARNING = 1;
constexpr int P_ERROR_KIND_ERROR = 2;

// ---------------------------------------------------------------------------------------------
// Raising. detail may be null. The message is the table's text followed by the detail.
void p_error(int number, const char* detail);
void p_warning(int number, const char* detail);

// The table's text for a number (bytes of code page 1252), "" for a number not in the table.
const char* p_error_text(int number);

// Read-and-clear of the last failure's kind and number.
int p_last_error_kind();
int p_last_error_code();
// The detail text of the last failure ("" when it had none); the program's error procedure
// reads it directly.
p_string& p_error_detail();

// Appends line + "\r\n" to the log file (when one is set and it opens).
void p_log_line(p_string line);

// ---------------------------------------------------------------------------------------------
// System variables of this module (Set writes them through these).
// errorlevel: -1 silences errors and warnings, 0 or below warnings; 2 makes warnings fatal.
// 0 in the program image; the runtime start sets 1. -2 switches fast mode on instead (when it
// is off), and the current level given again switches fast mode off (when it is on).
void p_set_errorlevel(int level);
int p_errorlevel();
// onerror: 0 or 1; with it set, a silenced failure calls the program's error procedure.
void p_set_onerror(int on);
int p_onerror();
// logfile: path of the log file, "" for none.
void p_set_logfile(const p_string& path);
const p_string& p_logfile();

// The program's error procedure: gets the address of a fresh result value, takes no frame.
using p_onerror_proc_fn = p_variant* (*)(p_variant* result);
void p_set_onerror_proc(p_onerror_proc_fn proc);

// ---------------------------------------------------------------------------------------------
// Fast mode belongs to the system variables; p_set_errorlevel switches it through this hook.
// Until the system-variable module installs its own, a cell of this module stands in.
struct p_fastmode_hooks {
  int (*get)();          // 1 when fast mode is on
  void (*set)(int on);   // Set("fastmode", on)
};
void p_set_fastmode_hooks(const p_fastmode_hooks* hooks);  // null restores the stand-in
int p_fastmode();                                            // through the hook

// Command-line parameter 0 (the program's full path), used in the log line. The default reads
// GetModuleFileNameA; the parameter module may install its own. It must never raise an error.
using p_program_path_fn = p_string (*)();
void p_set_program_path_source(p_program_path_fn source);  // null restores the default
p_string p_program_path();

// ---------------------------------------------------------------------------------------------
// What follows a failure that is not silent needs the host. The host fills this in at start;
// the default shows no box (it writes the message to stderr), answers OK, and ends the process
// with ExitProcess. Any member may be null: the default's behaviour is used for it.
struct p_error_host {
  // Message box owned by the main window (none while there is none), through the DLL-call
  // layer ("USER32", "MessageBoxA"). style 16: stop icon, OK; 49: exclamation, OK/Cancel.
  // Returns the button chosen (1 OK, 2 Cancel).
  int (*message_box)(const char* text, const char* caption, int style);
  // Ends the program with the exit code (p_end_program). A test hook may return; the raiser
  // then goes on.
  void (*end_program)(int code);
  // True on the GUI thread.
  bool (*is_gui_thread)();
  // Removes the runtime's subclass procedure from the main window (GUI thread only).
  void (*remove_main_subclass)();
};
void p_set_error_host(const p_error_host* host);  // copied; null restores the default
// The fixed text of every error box, and the caption of the box after Cancel.
extern const char* const P_ERROR_BOX_TEXT;        // "Zeilennummer nicht verfügbar."
extern const char* const P_ERROR_CANCEL_CAPTION;  // "Programm abgebrochen!"
