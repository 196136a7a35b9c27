// gl_dispatch: the real 3D command behind the backend seam: the sub-command table and the
// dispatcher that reads it.
#pragma once

#include "core/values.h"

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
