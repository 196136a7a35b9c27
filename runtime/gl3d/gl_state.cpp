// gl_state: the layer's shared cells (the public window cell and the layer's own state), its
// static set-up and tear-down, and the runtime stop's end of OpenGL.
#include "gl3d/gl_state.h"

#include "gl3d/gl_context.h"
#include "gl3d/gl_host_calls.h"
#include "gl3d/gl_layer_state.h"
#include "gl3d/gl_vtgl.h"

HWND p_gl_window = nullptr;
p_gl_state_record p_gl_state;
uint8_t p_gl_posmode = 0;
p_variant p_gl_params[P_GL_PARAM_SLOTS];

namespace {
p_gl_extension g_no_extension = {"", nullptr};
}  // namespace

p_gl_extension* p_gl_extensions = &g_no_extension;
int32_t p_gl_extension_count = 0;

void p_gl_static_init() {
  p_gl_vtgl_static_init();
  for (p_variant& slot : p_gl_params) slot = p_variant();
}

void p_gl_static_exit() {
  p_gl_vtgl_static_exit();
  for (p_variant& slot : p_gl_params) slot = p_variant();
}

int p_stop_opengl() {
  p_gl_done(false);
  return 0;
}
