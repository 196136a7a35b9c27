// icon_buttons: stand-in bodies until the module is written.
#include "scene/icon_buttons.h"

#include "program/game_state.h"
#include "program/procedure.h"

p_variant* drawIconButton(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

