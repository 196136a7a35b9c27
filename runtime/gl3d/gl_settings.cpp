// gl_settings: reads `ogldepth` and `oglw2h` from the system-variable cells.
#include "gl3d/gl_settings.h"

#include "core/sysvars.h"

int32_t p_gl_depth_setting() { return p_sysvars.ogldepth; }
double p_gl_w2h_setting() { return p_sysvars.oglw2h; }
