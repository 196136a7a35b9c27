// gl_settings: reads `ogldepth` and `oglw2h`. Until the system-variable module publishes its
// cells, this module keeps stand-in cells with the start values.
#include "gl3d/gl_settings.h"

namespace {
int32_t g_depth = 100;
double g_w2h = -1.0;
}  // namespace

int32_t p_gl_depth_setting() { return g_depth; }
double p_gl_w2h_setting() { return g_w2h; }
void p_gl_settings_stand_in(int32_t depth, double w2h) {
  g_depth = depth;
  g_w2h = w2h;
}
