// gl_backend: the public entries of the 3D layer, each one indirect call into the installed
// backend; the real backend is the sub-command table and the by-name path.
#include "gl3d/gl_backend.h"

#include <cstdarg>

#include "gl3d/gl_byname.h"
#include "gl3d/gl_command.h"
#include "gl3d/gl_dispatch.h"
#include "gl3d/gl_functions.h"
#include "gl3d/gl_layer_state.h"
#include "gl3d/gl_thunk.h"

namespace {

constexpr p_gl_backend kReal = {p_gl_dispatch, p_gl_look_up, p_gl_call_values};
// Constant-initialised: valid before any static constructor runs.
const p_gl_backend* g_backend = &kReal;

// The values of a variadic entry (argc pointers to p_variant), at most `most`, into values.
int take_values(int argc, int most, va_list ap, const p_variant** values) {
  if (argc < 0) argc = 0;
  if (argc > most) argc = most;
  for (int i = 0; i < argc; ++i) values[i] = va_arg(ap, const p_variant*);
  return argc;
}

}  // namespace

void p_gl_set_backend(const p_gl_backend* backend) { g_backend = backend ? backend : &kReal; }
const p_gl_backend* p_gl_current_backend() { return g_backend; }
const p_gl_backend* p_gl_real_backend() { return &kReal; }

p_variant* p_gl_command_v(p_variant* result, const p_string& name, int argc,
                          const p_variant* const* values) {
  return g_backend->command(result, name, argc, values);
}

p_variant* p_gl_command(p_variant* result, const p_string* name, int argc, ...) {
  const p_variant* values[P_GL_MAX_ARGS] = {};
  va_list ap;
  va_start(ap, argc);
  argc = take_values(argc, P_GL_MAX_ARGS, ap, values);
  va_end(ap);
  return g_backend->command(result, *name, argc, values);
}

void* p_gl_resolve(const char* name) { return g_backend->resolve(name ? name : ""); }
void* p_gl_resolve(const p_string& name) { return g_backend->resolve(name.c_str()); }

p_variant* p_gl_call_v(p_variant* result, void* function, int argc, const p_variant* const* values) {
  return g_backend->call(result, function, argc, values);
}

p_variant* p_gl_call(p_variant* result, void* function, int argc, ...) {
  const p_variant* values[P_GL_THUNK_MAX_ARGS] = {};
  va_list ap;
  va_start(ap, argc);
  argc = take_values(argc, P_GL_THUNK_MAX_ARGS, ap, values);
  va_end(ap);
  return g_backend->call(result, function, argc, values);
}
