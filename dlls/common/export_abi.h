// export_abi: how the stand-in DLLs' exports take and give values: 32-bit arguments, results
// widened to the register, addresses that must fit a 32-bit cell, and the compile-time checks.
#pragma once
#include <windows.h>

#include <cstdint>
#include <type_traits>

#include "binding_table.h"

// Every export: C name, undecorated (the link uses --kill-at), callee cleans the stack on i686.
#define ZDLL_EXPORT extern "C" __declspec(dllexport)

namespace zelmora_dlls {

// The caller hands every argument over as one 32-bit value: only the low half of a 64-bit
// register is read, so a caller that passes sign- or zero-extended values gets the same result.
using dll_arg = int32_t;
// Results are 32-bit numbers, sign-extended to the register width: whether the caller reads
// 32 or 64 bits, it gets the same number.
using dll_result = intptr_t;

// An argument that is an address (a text, a cell to fill). A 32-bit cell always names memory
// below 4 GB, never a sign-extended one.
inline void* addr_from_arg(dll_arg value) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(value)));
}

// An argument that is a window or other system handle: handles are sign-extended between 32 and
// 64 bits.
inline void* handle_from_arg(dll_arg value) {
  return reinterpret_cast<void*>(static_cast<intptr_t>(value));
}

// A result that is an address. Callers keep it in a signed 32-bit cell, so only blocks below
// 2 GB (low_alloc) may be handed out; anything else gives 0.
inline dll_result result_from_addr(const void* p) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  return a <= 0x7FFFFFFFu ? static_cast<dll_result>(a) : 0;
}

// A float travels as the bit pattern of a 32-bit float, in arguments and results alike.
inline float float_from_arg(dll_arg value) {
  float f;
  static_assert(sizeof f == sizeof value, "float bits");
  __builtin_memcpy(&f, &value, sizeof f);
  return f;
}
inline dll_result result_from_float(float f) {
  int32_t bits;
  __builtin_memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Arity of an export, deduced only for a function with the system's calling convention that
// returns dll_result and takes dll_arg values: on i686 a cdecl export does not match, and the
// check below does not compile.
template <typename... A>
constexpr int stdcall_arity(dll_result(WINAPI*)(A...)) {
  static_assert((std::is_same_v<A, dll_arg> && ...), "every argument is a dll_arg");
  return sizeof...(A);
}

}  // namespace zelmora_dlls

// Checks that export `name` of `dll` is stdcall and takes as many 32-bit arguments as the
// binding table says.
#define ZDLL_CHECK_EXPORT(dll, name)                                          \
  static_assert(::zelmora_dlls::stdcall_arity(&name) ==                       \
                    ::zelmora_dlls::binding_arg_count(dll, #name),            \
                #name ": argument count differs from the binding table")
