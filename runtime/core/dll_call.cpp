// dll_call: the eight call thunks by address and by DLL and function name, the marshalling of
// calls to the GUI thread through the host's hook, the callers table and loading DLLs.
#include <windows.h>

#include <cstring>

#include "core/checkpoint.h"
#include "core/dll_call.h"
#include "core/errors.h"

namespace {

// All members start null, so until p_dll_set_host_hooks installs a host, on_gui_thread reports
// false, send_call is absent and every call runs in place on the calling thread.
p_dll_host_hooks g_hooks = {};

bool on_gui_thread() { return g_hooks.on_gui_thread && g_hooks.on_gui_thread(); }

// In place on this thread; on the GUI thread the program thread does not run meanwhile.
intptr_t call_in_place(uintptr_t f, int n, const intptr_t* args, bool cdecl_call) {
  // On the GUI thread the program thread is suspended for the length of the call and resumed
  // afterwards; on any other thread p_checkpoint runs first.
  bool gui = on_gui_thread();
  if (!gui) p_checkpoint();
  if (gui && g_hooks.suspend_program) g_hooks.suspend_program();
  intptr_t result = p_dll_invoke(f, n, args, cdecl_call);
  if (gui && g_hooks.resume_program) g_hooks.resume_program();
  return result;
}

// A null address returns -1 and calls nothing. The count is clamped to 0..32 and that many
// arguments are copied into a zero-filled local array, so a count of 40 reads and passes only the
// first 32.
intptr_t call_address(uintptr_t f, int n, const intptr_t* args, p_call_mode mode, bool cdecl_call) {
  if (f == 0) return -1;
  if (n < 0) n = 0;
  if (n > P_DLL_MAX_ARGS) n = P_DLL_MAX_ARGS;
  intptr_t slots[P_DLL_MAX_ARGS] = {};
  for (int i = 0; i < n; ++i) slots[i] = args[i];
  // The call runs in place in direct mode, when already on the GUI thread, or when no send_call
  // hook is installed.
  if (mode == p_call_mode::direct || on_gui_thread() || !g_hooks.send_call)
    return call_in_place(f, n, slots, cdecl_call);
  // The record points at the local slots; they stay alive because send_call returns only after the
  // GUI thread has served the record and written result.
  p_call_request* request = new p_call_request{f, n, slots, 0};
  g_hooks.send_call(cdecl_call ? P_REQ_CALL_CDECL : P_REQ_CALL_STDCALL, request);
  Sleep(0);
  intptr_t result = request->result;
  delete request;
  return result;
}

// The module named by dll: the loaded one whose name is the file part, else loaded now.
HMODULE find_module(const char* dll, bool* loaded_here) {
  // The part after the last slash or backslash is used for the loaded-module lookup, so
  // dir\sub\x.dll is looked up as x.dll, while a fresh load uses the whole path.
  const char* file = dll;
  for (const char* p = dll; *p; ++p)
    if (*p == '\\' || *p == '/') file = p + 1;
  *loaded_here = false;
  HMODULE module = GetModuleHandleA(file);
  if (module) return module;
  module = LoadLibraryA(dll);
  *loaded_here = module != nullptr;
  return module;
}

intptr_t call_by_name(const char* dll, const char* name, int n, const intptr_t* args, p_call_mode mode,
                      bool cdecl_call) {
  bool loaded_here = false;
  // Null names become empty texts. A DLL that is neither loaded nor loadable raises error 247 with
  // its name and gives -1.
  HMODULE module = find_module(dll ? dll : "", &loaded_here);
  if (!module) {
    p_error(247, dll);
    return -1;
  }
  FARPROC f = GetProcAddress(module, name ? name : "");
  if (!f) {
    // A module this call loaded is released again only in marshalled mode; in direct mode it stays
    // loaded.
    if (loaded_here && mode == p_call_mode::marshalled) FreeLibrary(module);
    p_error(248, name);
    return -1;
  }
  intptr_t result = call_address(reinterpret_cast<uintptr_t>(f), n, args, mode, cdecl_call);
  if (loaded_here && mode == p_call_mode::marshalled) FreeLibrary(module);
  return result;
}

// The program's 32-bit arguments, sign-extended (handles and -1 keep their meaning).
struct wide_args {
  // Each 32-bit argument is sign-extended, so -1 stays -1 on a 64-bit build. The count is clamped
  // to 0..32 and unused slots stay 0.
  intptr_t v[P_DLL_MAX_ARGS] = {};
  int n = 0;
  wide_args(int count, const int32_t* args) {
    n = count < 0 ? 0 : (count > P_DLL_MAX_ARGS ? P_DLL_MAX_ARGS : count);
    for (int i = 0; i < n; ++i) v[i] = args[i];
  }
};

// Only the low 32 bits of the result reach the program.
int32_t narrow(intptr_t r) { return static_cast<int32_t>(r); }

}  // namespace

// The hooks are copied; null restores the all-null default.
void p_dll_set_host_hooks(const p_dll_host_hooks* hooks) { g_hooks = hooks ? *hooks : p_dll_host_hooks{}; }

intptr_t p_call_proc_wide(uintptr_t f, int n, const intptr_t* args, p_call_mode mode, bool cdecl_call) {
  return call_address(f, n, args, mode, cdecl_call);
}

intptr_t p_call_dll_wide(const char* dll, const char* name, int n, const intptr_t* args, p_call_mode mode,
                         bool cdecl_call) {
  return call_by_name(dll, name, n, args, mode, cdecl_call);
}

// ---- The eight thunks of the program.
int32_t p_call_proc(uintptr_t f, int n, const int32_t* args) {
  wide_args w(n, args);
  return narrow(call_address(f, w.n, w.v, p_call_mode::marshalled, false));
}
int32_t p_call_proc_direct(uintptr_t f, int n, const int32_t* args) {
  wide_args w(n, args);
  return narrow(call_address(f, w.n, w.v, p_call_mode::direct, false));
}
int32_t p_call_proc_cdecl(uintptr_t f, int n, const int32_t* args) {
  wide_args w(n, args);
  return narrow(call_address(f, w.n, w.v, p_call_mode::marshalled, true));
}
int32_t p_call_proc_cdecl_direct(uintptr_t f, int n, const int32_t* args) {
  wide_args w(n, args);
  return narrow(call_address(f, w.n, w.v, p_call_mode::direct, true));
}
int32_t p_call_dll(const p_string& dll, const p_string& name, int n, const int32_t* args) {
  wide_args w(n, args);
  return narrow(call_by_name(dll.c_str(), name.c_str(), w.n, w.v, p_call_mode::marshalled, false));
}
int32_t p_call_dll_direct(const p_string& dll, const p_string& name, int n, const int32_t* args) {
  wide_args w(n, args);
  return narrow(call_by_name(dll.c_str(), name.c_str(), w.n, w.v, p_call_mode::direct, false));
}
int32_t p_call_dll_cdecl(const p_string& dll, const p_string& name, int n, const int32_t* args) {
  wide_args w(n, args);
  return narrow(call_by_name(dll.c_str(), name.c_str(), w.n, w.v, p_call_mode::marshalled, true));
}
int32_t p_call_dll_cdecl_direct(const p_string& dll, const p_string& name, int n, const int32_t* args) {
  wide_args w(n, args);
  return narrow(call_by_name(dll.c_str(), name.c_str(), w.n, w.v, p_call_mode::direct, true));
}

// ---- Callers table and callconv.
p_dll_callers_table p_dll_callers = {p_call_dll, p_call_dll_direct, p_call_proc, p_call_proc_direct};

// The game calls through p_dll_callers, so this swap changes the convention of every later call,
// keeping the same four slots in the same order.
void p_dll_set_callconv(bool cdecl_call) {
  if (cdecl_call)
    p_dll_callers = {p_call_dll_cdecl, p_call_dll_cdecl_direct, p_call_proc_cdecl, p_call_proc_cdecl_direct};
  else
    p_dll_callers = {p_call_dll, p_call_dll_direct, p_call_proc, p_call_proc_direct};
}

// ---- Loading and freeing on the GUI thread.
uintptr_t p_load_library(const p_string& path) {
  // The path text is passed by address, and LoadLibraryA runs as a marshalled call. The result is
  // its handle, or -1 when the KERNEL32 lookup fails.
  intptr_t arg = reinterpret_cast<intptr_t>(path.c_str());
  return static_cast<uintptr_t>(p_call_dll_wide("KERNEL32", "LoadLibraryA", 1, &arg));
}

void p_free_library(uintptr_t module) {
  intptr_t arg = static_cast<intptr_t>(module);
  p_call_dll_wide("KERNEL32", "FreeLibrary", 1, &arg);
}
