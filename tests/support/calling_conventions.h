// calling_conventions: markers for test functions that a DLL call reaches, so that the i686
// build gives them the convention the call expects (x86_64 has only one).
#pragma once

#if defined(__i386__)
#define CALLEE_CLEANS __attribute__((stdcall))
#define CALLER_CLEANS __attribute__((cdecl))
#else
#define CALLEE_CLEANS
#define CALLER_CLEANS
#endif
