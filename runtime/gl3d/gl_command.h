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

// The real command: the table below, the by-name path, the extension table, error 263.
p_variant* p_gl_dispatch(p_variant* result, const p_string& name, int argc,
                         const p_variant* const* values);

// Row flags of the sub-command table.
constexpr unsigned P_GL_ROW_SETUP = 1;  // S: requires "init" (error 400 otherwise)
constexpr unsigned P_GL_ROW_COPY = 2;   // K: copies the arguments into p_gl_params

// The table, for tests and documentation: name of row n (1..51) and its flags; null past the end.
const char* p_gl_row_name(int row);
unsigned p_gl_row_flags(int row);
// The row a name selects (1..51), 0 for none.
int p_gl_find_row(const char* name);

// Convenience for C++ callers: p_gl("Move", a, b, c) with p_variant arguments.
template <typename... V>
p_variant p_gl(const char* name, const V&... values) {
  const p_string n(name);
  const p_variant* args[sizeof...(V) + 1] = {&values..., nullptr};
  p_variant result;
  p_gl_command_v(&result, n, static_cast<int>(sizeof...(V)), args);
  return result;
}
