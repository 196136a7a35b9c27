// card_bodies: stand-in bodies until the module is written.
#include "scene/card_bodies.h"

#include "program/game_state.h"
#include "program/procedure.h"

p_variant* drawCardBody(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

