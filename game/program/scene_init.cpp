// scene_init: stand-in for initScene until the module is written; the drawing state is complete.
#include "program/scene_init.h"

#include <GL/gl.h>

#include "program/game_state.h"
#include "program/procedure.h"

void initDrawingState() {
  const int32_t window = static_cast<int32_t>(reinterpret_cast<intptr_t>(p_main_window_handle()));
  gl("Init", window, 0, 0, 0, 1);
  gl("PosMode", 1);
  glCall(glCallCache.glEnable, GL_CULL_FACE);
  if (antiAlias == 1) {
    glCall(glCallCache.glHint, GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glCall(glCallCache.glBlendFunc, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  gl("BlendMode", 1);
}

p_variant* initScene(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}
