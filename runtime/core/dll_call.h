// dll_call: DLL functions bound and called by name: the name map, the eight call thunks
// (marshalled or in place, callee or caller cleans), and the hook through which calls reach the GUI thread.
#pragma once
#include <cstdint>

#include "core/values.h"

// ---------------------------------------------------------------------------------------------
// The call record that a marshalled call hands to the GUI thread (served as req_call_stdcall /
// req_call_cdecl). The function address, the arguments and the result are full width inside the
// runtime; the program's 32-bit arguments are sign-extended into it.
struct p_call_request {
  uintptr_t function;
  int32_t count;            // 0 to 32
  const intptr_t* args;     // first argument first
  intptr_t result;          // written by the GUI thread
};
constexpr int P_DLL_MAX_ARGS = 32;
constexpr uint32_t P_REQ_CALL_STDCALL = 0xA00B;
constexpr uint32_t P_REQ_CALL_CDECL = 0xA10B;

// Calls f with the count arguments on this thread (the thunk: a switch over the count through
// typed function pointers; stdcall or cdecl on i686, the one convention on x86_64). Used by the
// GUI thread's request server and by the in-place callers. f must not be 0; count 0..32.
intptr_t p_dll_invoke(uintptr_t f, int count, const intptr_t* args, bool cdecl_call);

// ---------------------------------------------------------------------------------------------
// The host fills this in at start. Without it every call runs in place on the calling thread.
struct p_dll_host_hooks {
  bool (*on_gui_thread)();
  void (*suspend_program)();  // around an in-place call on the GUI thread
  void (*resume_program)();
  // From any other thread: hand the record to the GUI thread (code P_REQ_CALL_*), return when
  // it has been served.
  void (*send_call)(uint32_t code, p_call_request* request);
};
void p_dll_set_host_hooks(const p_dll_host_hooks* hooks);  // copied; null: calls run in place

// ---------------------------------------------------------------------------------------------
// Binding by name. Keys are lower-cased when bound; an empty alias binds under the name.
// Missing export: error 248 with the name, result 0.
uintptr_t p_import_function(uintptr_t module, const p_string& name, const p_string& alias);
// Binds a function of the calling program under alias (lower-cased, as above) in place of a DLL
// export, so that p_find_import and the callers table reach it like a bound one (a test binds
// stand-ins for "getbutton", "sleepw", ... this way). The function takes int32_t arguments and
// uses the convention the callers table calls with (callee cleans, WINAPI, unless `callconv`
// chose the other). A null function binds nothing and gives 0. Returns the address.
uintptr_t p_import_address(const p_string& alias, const void* function);
// Bound address of key (not lower-cased); unknown: error 101 with the key, result 0.
uintptr_t p_find_import(const char* key);
// Export of an already loaded module; none: error 248 with the name, result 0.
uintptr_t p_proc_address(const p_string& dll, const p_string& name);
// Load / free a DLL on the GUI thread (LoadLibraryA / FreeLibrary through p_call_dll). The
// handle is full width: keep it in a 32-bit cell only through p_addr32.
uintptr_t p_load_library(const p_string& path);
void p_free_library(uintptr_t module);

// ---------------------------------------------------------------------------------------------
// The thunks. Results are the function's 32-bit result; -1 for a null address, a DLL that does
// not load (error 247) or a function that is missing (error 248).
//   marshalled: from another thread a request to the GUI thread; on the GUI thread in place
//   with the program thread suspended.   direct: in place on the calling thread.
int32_t p_call_proc(uintptr_t f, int n, const int32_t* args);
int32_t p_call_proc_direct(uintptr_t f, int n, const int32_t* args);
int32_t p_call_proc_cdecl(uintptr_t f, int n, const int32_t* args);
int32_t p_call_proc_cdecl_direct(uintptr_t f, int n, const int32_t* args);
int32_t p_call_dll(const p_string& dll, const p_string& name, int n, const int32_t* args);
int32_t p_call_dll_direct(const p_string& dll, const p_string& name, int n, const int32_t* args);
int32_t p_call_dll_cdecl(const p_string& dll, const p_string& name, int n, const int32_t* args);
int32_t p_call_dll_cdecl_direct(const p_string& dll, const p_string& name, int n, const int32_t* args);

// The same for the runtime's own calls, with full-width arguments and result (handles, texts
// and buffers anywhere in memory). dll and name are C texts.
enum class p_call_mode { marshalled, direct };
intptr_t p_call_dll_wide(const char* dll, const char* name, int n, const intptr_t* args,
                         p_call_mode mode = p_call_mode::marshalled, bool cdecl_call = false);
intptr_t p_call_proc_wide(uintptr_t f, int n, const intptr_t* args,
                          p_call_mode mode = p_call_mode::marshalled, bool cdecl_call = false);

// ---------------------------------------------------------------------------------------------
// The callers table that `callconv` switches: the game calls through `call_proc`.
struct p_dll_callers_table {
  int32_t (*call_dll)(const p_string&, const p_string&, int, const int32_t*);
  int32_t (*call_dll_direct)(const p_string&, const p_string&, int, const int32_t*);
  int32_t (*call_proc)(uintptr_t, int, const int32_t*);
  int32_t (*call_proc_direct)(uintptr_t, int, const int32_t*);
};
extern p_dll_callers_table p_dll_callers;
// Set("callconv", v): cdecl true puts in the caller-cleans four, false the callee-cleans four.
void p_dll_set_callconv(bool cdecl_call);
