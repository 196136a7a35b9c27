// sysvars: the runtime's system variables and Set(name, value), which changes one by name
// (case-insensitive, in table order) and returns its previous value.
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/values.h"

// ---------------------------------------------------------------------------------------------
// Set. result receives the old value (and is returned); name is compared without regard to
// case; n argument values follow (at most 31 are kept, only the first is used). A name that is
// no system variable raises run-time error 262 with the name in upper case; when that returns,
// the result is the empty text.
p_variant* Set(p_variant* result, const p_string* name, int n, ...);
// The same with the arguments in an array (args[0] is the first argument).
p_variant* p_set_by_name(p_variant* result, const p_string& name, int n, const p_variant* const* args);
// For C++ callers: Set(name, value) with one argument, returning the old value.
p_variant p_set(const char* name, const p_variant& value);

// Set's argument block: slot 1 the first argument; keeps the last call's arguments.
p_variant* p_set_args();

// The system-variable names in the order Set tests them: the name at index (from 0), null past
// the last one.
const char* p_sysvar_name(int index);

// ---------------------------------------------------------------------------------------------
// Cells of this module that other modules read (the host, the 3D layer, files, colours).
// decimals, numwidth, errorlevel, onerror and logfile belong to their own modules (numtext,
// errors); regex to strbuiltins; randseed to random.
struct p_sysvar_cells {
  int32_t winproc;        // 0; the subclass window procedure sets 1 at every message
  int32_t fastmode;       // 0
  LONG messagemode;       // 1; exchanged atomically (read it with p_get_messagemode)
  int32_t pdc;            // 0
  int32_t sqlwidth, sqlcolwidth, sqldbc;  // 0; read by nothing
  int32_t truecolor;      // 0 (the game sets 1 at start); colour packing
  LONG autopaint;         // 2; exchanged atomically (read it with p_get_autopaint)
  int32_t dbmemowidth, debugmode;  // 0; read by nothing
  int32_t strwidth;       // 0; width texts are padded to in the main window
  int32_t filemode;       // 2; access of files opened by number (0 read, 1 write, else both)
  int32_t printres;       // 10
  int32_t charset;        // stored code 1 (the program sees -1); font creation
  int32_t ogldepth;       // 100; far plane of the 3D layer
  double oglw2h;          // -1.0; aspect ratio of the 3D layer (<= 0: from the client area)
  int32_t callconv_cdecl; // 0 stdcall, 1 cdecl (DLL callers)
  int32_t picbackcol;     // 0xFFFFFF; background of loaded pictures
  int32_t orientation;    // 0; font creation
  int32_t subclassmode;   // 0
};
extern p_sysvar_cells p_sysvars;
// The two cells that the GUI thread reads while the program thread may exchange them.
int32_t p_get_messagemode();
int32_t p_get_autopaint();
// autopaint := value (interlocked); returns the old value.
int32_t p_exchange_autopaint(int32_t value);

// Text cells: the two parts of sqldel, sqlnull, sqlfile ("" at start) and listdel ("|").
p_string& p_sqldel();
p_string& p_sqldel_rest();
p_string& p_sqlnull();
p_string& p_sqlfile();
p_string& p_listdel();

// Every cell back to its start value (the runtime start's defaults; for tests).
void p_sysvars_reset();

// ---------------------------------------------------------------------------------------------
// Direct setters.
void p_set_truecolor(int32_t value);
// Set("fastmode", v): stores v; when it differs from the old value, a non-zero v posts
// req_fast_enter, zero posts req_fast_pump_end and then req_fast_leave. Returns the old value.
// The error module's p_set_errorlevel reaches it through its fast-mode hooks, which this
// module installs (p_sysvars_install_hooks).
int32_t p_set_fastmode(int32_t value);
int32_t p_get_fastmode();

// Operation codes that fast mode posts to the GUI thread (message 0x8001, null record).
constexpr uint32_t P_REQ_FAST_ENTER = 0xA015;
constexpr uint32_t P_REQ_FAST_LEAVE = 0xA016;
constexpr uint32_t P_REQ_FAST_PUMP_END = 0xA018;

// What setting a variable does outside the core; the host fills this in at start. Null
// members (the default) do nothing.
struct p_sysvar_hooks {
  // PostThreadMessageA(GUI thread, 0x8001, code, 0).
  void (*post_gui_request)(uint32_t code);
  // pdc set to 0: drawing goes back to the main window's device context.
  void (*pdc_reset)();
};
void p_set_sysvar_hooks(const p_sysvar_hooks* hooks);  // copied; null clears

// Installs this module's fast-mode hooks into the error module (a step of the runtime start;
// until then the error module's stand-in cell answers).
void p_sysvars_install_hooks();
