// link_rects: stand-in bodies until the module is written.
#include "scene/link_rects.h"

#include "program/game_state.h"
#include "program/procedure.h"

p_variant* drawLinkPick(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

