// gl_thunk: calls an OpenGL, GLU or WGL entry point whose signature is known only at run time.
// Arguments are machine words; a flagged word is a 32-bit float and reaches the callee as one.
#pragma once
#include <cstdint>

// Most arguments one call passes (the argument array of the by-name paths has 32 slots).
constexpr int P_GL_THUNK_MAX_ARGS = 32;

// Calls fn with count arguments taken from words[0..count-1], first argument first.
// Bit i of float_mask marks words[i] as a float: its low 32 bits are the float's bit pattern.
// Every other word is passed as an integer or address (zero-extended on the 64-bit build).
// The entry points use the standard Windows calling convention (stdcall on i686: the callee
// removes its arguments). count outside 0..32 is cut into that range. Returns the whole integer
// return register (an address stays whole); a function returning a floating value yields
// nothing useful.
uintptr_t p_gl_thunk_call(void* fn, int count, const uintptr_t* words, uint32_t float_mask);

// The bit pattern of a float as an argument word.
uintptr_t p_gl_thunk_float_word(float value);
