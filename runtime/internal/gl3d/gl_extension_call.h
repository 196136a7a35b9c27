// gl_extension_call: running an entry of the program's extension table of the 3D command as an
// extension procedure, with the call's arguments taken from the parameter block.
#pragma once
#include "gl3d/gl_layer_state.h"

// Runs handler (may be null) with argc arguments from p_gl_params slots 1..argc; result gets
// the procedure's return value (the integer 0 for a null handler).
void p_gl_run_extension(p_variant* result, p_proc_fn handler, int argc);
