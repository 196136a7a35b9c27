// transition_overlay: stand-in bodies until the module is written.
#include "scene/transition_overlay.h"

#include "program/game_state.h"
#include "program/procedure.h"

p_variant* drawTransition(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

