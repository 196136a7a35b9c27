// scene_init: stand-in bodies until the module is written.
#include "program/scene_init.h"

#include "program/game_state.h"
#include "program/procedure.h"

p_variant* initScene(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

