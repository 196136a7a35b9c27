// transitions: stand-in bodies until the module is written.
#include "program/transitions.h"

#include "program/game_state.h"
#include "program/procedure.h"

p_variant* playTransition(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

