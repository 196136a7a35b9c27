// gl_byname: calling any OpenGL, GLU or WGL function by its name with runtime values, and the
// two operations generated code uses with its per-name address cells. The public operations
// go through the installed backend (gl_backend.h).
#pragma once
#include <cstdint>

#include "core/values.h"

// The address of the GLU ("glu..."), OpenGL or WGL ("gl...", "wgl...") function of that name,
// or null when the library does not export it (no error). Any other name: error 248 with the
// name, null. Loads the two libraries when "init" has not yet done so.
void* p_gl_resolve(const p_string& name);
void* p_gl_resolve(const char* name);

// Calls function with the values converted to machine words: a floating value (type 2) as a
// 32-bit float, a text value (type 3) as the address of its bytes, any other value as its
// integer. At most 32 values are passed (more are cut). result := the function's 32-bit
// return value as an integer value; a null function is not called and gives 0. The functions
// that return an address (glGetString, gluNewQuadric, wglGetProcAddress, ...) give it through
// the checked 32-bit conversion: one above 2 GB raises error 240 and gives 0.
p_variant* p_gl_call(p_variant* result, void* function, int argc, ...);  // argc p_variant* values
p_variant* p_gl_call_v(p_variant* result, void* function, int argc, const p_variant* const* values);

// C++ callers: p_gl_invoke(fn, a, b, c) with p_variant arguments, giving the result value.
template <typename... V>
p_variant p_gl_invoke(void* function, const V&... values) {
  const p_variant* args[sizeof...(V) + 1] = {&values..., nullptr};
  p_variant result;
  p_gl_call_v(&result, function, static_cast<int>(sizeof...(V)), args);
  return result;
}
