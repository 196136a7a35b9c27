// gl_functions: the real by-name path behind the backend seam: looking a gl/glu/wgl function up
// in its library and calling it with runtime values.
#pragma once

#include "core/values.h"

// The real look-up and call behind p_gl_resolve and p_gl_call_v (gl_backend.h).
void* p_gl_look_up(const char* name);
p_variant* p_gl_call_values(p_variant* result, void* function, int argc, const p_variant* const* values);

// The dispatcher's path for names outside its table that start with "glu", "gl" or "wgl"
// (prefixes compared with case). Returns false for any other name. For such a name: looks it
// up, raises error 248 with the unchanged name when the library lacks it (result 0), else calls
// it with the values and stores the integer result.
bool p_gl_call_by_name(p_variant* result, const char* name, int argc, const p_variant* const* values);
