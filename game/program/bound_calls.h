// bound_calls: calling the DLL functions the game bound by name at start (mouser.dll, the
// ProSpeed kit, SetCursorPos, Sleep as "SleepW") through the runtime's callers table, by the
// lower-cased key they were bound under. Each call runs on the GUI thread (core/dll_call.h).
#pragma once
#include <cstdint>
#include <initializer_list>

#include "runtime.h"

// Calls the function bound under key with 32-bit arguments and gives its 32-bit result. A key
// that was never bound raises run-time error 101 and calls nothing (result -1).
inline int32_t callBound(const char* key, std::initializer_list<int32_t> args = {}) {
  return p_dll_callers.call_proc(p_find_import(key), static_cast<int>(args.size()), args.begin());
}

// A text as a DLL function takes it: the address of its bytes, 0 for the empty text.
inline int32_t textArgument(const p_string& text) {
  return text.length > 0 ? p_addr32(text.buffer) : 0;
}
