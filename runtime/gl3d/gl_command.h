// gl_command: the one 3D command. Its first argument names a sub-command (compared without
// regard to case, in table order, first match), the others are values.
#pragma once
#include <cstdint>

#include "core/values.h"

// result receives the return value; name is the sub-command; argc values follow (pointers to
// p_variant, owned by the caller). At most 31 values are taken: more are cut. Returns result.
// Both go through the installed backend (gl_backend.h), the real layer unless a test put
// another in its place.
p_variant* p_gl_command(p_variant* result, const p_string* name, int argc, ...);
p_variant* p_gl_command_v(p_variant* result, const p_string& name, int argc,
                          const p_variant* const* values);

// Convenience for C++ callers: p_gl("Move", a, b, c) with p_variant arguments.
template <typename... V>
p_variant p_gl(const char* name, const V&... values) {
  const p_string n(name);
  const p_variant* args[sizeof...(V) + 1] = {&values..., nullptr};
  p_variant result;
  p_gl_command_v(&result, n, static_cast<int>(sizeof...(V)), args);
  return result;
}
