// card_drawing: stand-in bodies until the module is written.
#include "scene/card_drawing.h"

#include "program/game_state.h"
#include "program/procedure.h"

p_variant* drawCard(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

p_variant* drawCardShadow(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

