// textured_box: stand-in bodies until the module is written.
#include "scene/textured_box.h"

#include "program/game_state.h"
#include "program/procedure.h"

p_variant* drawTexturedBox(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

