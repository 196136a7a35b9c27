// frame_renderer: stand-in bodies until the module is written.
#include "scene/frame_renderer.h"

#include "program/game_state.h"
#include "program/procedure.h"

p_variant* drawScene(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  redrawCode = 0;
  gl("Clear");
  gl("Show");
  return procedureResult(result, 0);
}

