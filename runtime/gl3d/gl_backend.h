// gl_backend: the one entry through which the whole 3D layer is reached. The command, the
// by-name look-up and the by-name call each go through the installed backend; the product
// never installs one and runs on the real layer, a test installs a recording one.
#pragma once

#include "core/values.h"

struct p_gl_backend {
  // The 3D command (what p_gl_command_v does): sub-command name, argc values, result.
  p_variant* (*command)(p_variant* result, const p_string& name, int argc, const p_variant* const* values);
  // The address of a gl/glu/wgl function by name (what p_gl_resolve does).
  void* (*resolve)(const char* name);
  // Calls a function got from resolve with runtime values (what p_gl_call_v does).
  p_variant* (*call)(p_variant* result, void* function, int argc, const p_variant* const* values);
};

// Installs backend in place of the layer (kept by address; every member must be set). Null
// puts the real layer back.
void p_gl_set_backend(const p_gl_backend* backend);
// The backend in use, and the real one (a backend may hand calls on to it).
const p_gl_backend* p_gl_current_backend();
const p_gl_backend* p_gl_real_backend();
