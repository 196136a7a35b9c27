// gl_vtgl_pending: stand-in for the VTGL model module until it is built: no models exist, so
// every row that names a model reports error 412 and gives 0 or an empty text.
#include "core/errors.h"
#include "gl3d/gl_vtgl.h"

namespace {
int32_t no_model() {
  p_error(412, nullptr);
  return 0;
}
}  // namespace

int32_t p_gl_create_vtgl(const p_string&, const p_string&, int32_t, intptr_t, intptr_t, intptr_t,
                         intptr_t) {
  return no_model();
}
int32_t p_gl_load_vtgl_data(const char*) { return no_model(); }
int32_t p_gl_save_vtgl_data(int32_t, const char*) { return no_model(); }
int32_t p_gl_load_vtgl(const char*) { return no_model(); }
void p_gl_use_vtgl(int32_t) { no_model(); }
void p_gl_draw_vtgl(int32_t, int32_t) {}
int32_t p_gl_vtgl_count(int32_t) { return no_model(); }
p_string p_gl_vtgl_objtype(int32_t) {
  no_model();
  return p_string();
}
p_string p_gl_vtgl_type(int32_t) {
  no_model();
  return p_string();
}
void p_gl_vtgl_free_blocks() {}
void p_gl_vtgl_static_init() {}
void p_gl_vtgl_static_exit() {}
