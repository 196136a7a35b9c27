// particles: stand-in bodies until the module is written.
#include "program/particles.h"

#include "program/game_state.h"
#include "program/procedure.h"

p_variant* createSprites(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

p_variant* resetSprites(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

p_variant* spawnSprite(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

p_variant* drawSprites(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

