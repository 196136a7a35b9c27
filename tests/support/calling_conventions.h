// calling_conventions: markers for test functions that a DLL call reaches, so that the i686
// build gives them the convention the call expects (x86_64 has only one), and the 32 arguments.
#pragma once
#include <cstdint>

#if defined(__i386__)
#define CALLEE_CLEANS __attribute__((stdcall))
#define CALLER_CLEANS __attribute__((cdecl))
#else
#define CALLEE_CLEANS
#define CALLER_CLEANS
#endif

// The parameter list of a target with 32 int32_t arguments (a0 to a31), and those names in order.
#define P32 int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7, \
  int32_t a8, int32_t a9, int32_t a10, int32_t a11, int32_t a12, int32_t a13, int32_t a14, int32_t a15,      \
  int32_t a16, int32_t a17, int32_t a18, int32_t a19, int32_t a20, int32_t a21, int32_t a22, int32_t a23,    \
  int32_t a24, int32_t a25, int32_t a26, int32_t a27, int32_t a28, int32_t a29, int32_t a30, int32_t a31
#define A32 a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20, \
  a21, a22, a23, a24, a25, a26, a27, a28, a29, a30, a31
