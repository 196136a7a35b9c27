// dll_thunk: calling a function address with 0 to 32 integer arguments, written in C++: a switch
// over the count through typed function pointers, in the callee-cleans or caller-cleans form.
#include <cstddef>
#include <utility>

#include "core/dll_call.h"

namespace {

// One parameter type per argument index.
template <size_t>
using arg_t = intptr_t;

#if defined(__i386__)
// On i686 the two forms differ. With stdcall the callee removes its own arguments from the stack,
// so the count must equal the function's parameter count; with cdecl the caller removes them.
#define P_CALLEE_CLEANS __attribute__((stdcall))
#define P_CALLER_CLEANS __attribute__((cdecl))
#else
// x86_64 has one calling convention: both forms are the same call.
#define P_CALLEE_CLEANS
#define P_CALLER_CLEANS
#endif

// arg_t<I> maps every index to intptr_t, so the sequence 0..N-1 builds a pointer type with N
// intptr_t parameters and passes a[0] to a[N-1], reading exactly N entries.
template <size_t... I>
intptr_t call_callee_cleans(uintptr_t f, const intptr_t* a, std::index_sequence<I...>) {
  using fn = intptr_t(P_CALLEE_CLEANS*)(arg_t<I>...);
  return reinterpret_cast<fn>(f)(a[I]...);
}

template <size_t... I>
intptr_t call_caller_cleans(uintptr_t f, const intptr_t* a, std::index_sequence<I...>) {
  using fn = intptr_t(P_CALLER_CLEANS*)(arg_t<I>...);
  return reinterpret_cast<fn>(f)(a[I]...);
}

// Picks the caller-cleans or callee-cleans pointer type for the same N arguments.
template <size_t N>
intptr_t call_n(uintptr_t f, const intptr_t* a, bool cdecl_call) {
  return cdecl_call ? call_caller_cleans(f, a, std::make_index_sequence<N>())
                    : call_callee_cleans(f, a, std::make_index_sequence<N>());
}

}  // namespace

intptr_t p_dll_invoke(uintptr_t f, int count, const intptr_t* args, bool cdecl_call) {
  const intptr_t* a = args;
  // Each case fixes its count at compile time, because the parameter list of the call must be
  // known when compiled. A count outside 0..32 returns -1 and calls nothing.
  switch (count) {
    // With count 0, args is never read.
    case 0: return call_n<0>(f, a, cdecl_call);
    case 1: return call_n<1>(f, a, cdecl_call);
    case 2: return call_n<2>(f, a, cdecl_call);
    case 3: return call_n<3>(f, a, cdecl_call);
    case 4: return call_n<4>(f, a, cdecl_call);
    case 5: return call_n<5>(f, a, cdecl_call);
    case 6: return call_n<6>(f, a, cdecl_call);
    case 7: return call_n<7>(f, a, cdecl_call);
    case 8: return call_n<8>(f, a, cdecl_call);
    case 9: return call_n<9>(f, a, cdecl_call);
    case 10: return call_n<10>(f, a, cdecl_call);
    case 11: return call_n<11>(f, a, cdecl_call);
    case 12: return call_n<12>(f, a, cdecl_call);
    case 13: return call_n<13>(f, a, cdecl_call);
    case 14: return call_n<14>(f, a, cdecl_call);
    case 15: return call_n<15>(f, a, cdecl_call);
    case 16: return call_n<16>(f, a, cdecl_call);
    case 17: return call_n<17>(f, a, cdecl_call);
    case 18: return call_n<18>(f, a, cdecl_call);
    case 19: return call_n<19>(f, a, cdecl_call);
    case 20: return call_n<20>(f, a, cdecl_call);
    case 21: return call_n<21>(f, a, cdecl_call);
    case 22: return call_n<22>(f, a, cdecl_call);
    case 23: return call_n<23>(f, a, cdecl_call);
    case 24: return call_n<24>(f, a, cdecl_call);
    case 25: return call_n<25>(f, a, cdecl_call);
    case 26: return call_n<26>(f, a, cdecl_call);
    case 27: return call_n<27>(f, a, cdecl_call);
    case 28: return call_n<28>(f, a, cdecl_call);
    case 29: return call_n<29>(f, a, cdecl_call);
    case 30: return call_n<30>(f, a, cdecl_call);
    case 31: return call_n<31>(f, a, cdecl_call);
    case 32: return call_n<32>(f, a, cdecl_call);
    default: return -1;  // the record allows 32 at most
  }
}
