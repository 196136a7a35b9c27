// profiling_timer: stand-in bodies until the module is written.
#include "program/profiling_timer.h"

#include "program/game_state.h"
#include "program/procedure.h"

p_variant* initTimer(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

p_variant* profileMark(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

