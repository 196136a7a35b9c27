// pick_pass: stand-in bodies until the module is written.
#include "scene/pick_pass.h"

#include "program/game_state.h"
#include "program/procedure.h"

p_variant* drawPickScene(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

p_variant* resetOrigin(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

