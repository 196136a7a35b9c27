// loading_screen: stand-in bodies until the module is written.
#include "scene/loading_screen.h"

#include "program/game_state.h"
#include "program/procedure.h"

p_variant* drawLoading(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  gl("Clear");
  gl("Show");
  return procedureResult(result, 0);
}

