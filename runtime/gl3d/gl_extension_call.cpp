// gl_extension_call: with arguments, a frame is taken and filled from the parameter block (the
// slots above the count hold the integer 0 with an empty text) and the handler is called with
// the negated count; without arguments the handler's own entry records its frame-less entry.
#include "gl3d/gl_extension_call.h"

void p_gl_run_extension(p_variant* result, p_proc_fn handler, int argc) {
  p_variant scratch = p_variant_from_int(0);
  if (argc > 0) {
    p_enter_proc_args();
    for (int i = 1; i < P_FRAME_SLOTS; ++i) {
      if (i <= argc) {
        p_current_frame[i] = p_gl_params[i];
      } else {
        p_variant zero;
        zero.type = p_type_int;
        p_current_frame[i] = zero;
      }
    }
    p_param_count = argc;
    if (handler) {
      handler(&scratch, -argc);
    } else {
      p_leave_proc();  // nobody else gives the frame back
    }
  } else if (handler) {
    handler(&scratch, 0);
  }
  *result = scratch;
}
