// gl_extension_call: stand-in until procedure frames exist in the core: the handler gets a
// scratch result and the negated count, and its result is returned.
#include "gl3d/gl_extension_call.h"

void p_gl_run_extension(p_variant* result, p_gl_extension_proc handler, int argc) {
  p_variant scratch;
  if (handler) handler(&scratch, -argc);
  *result = scratch;
}
