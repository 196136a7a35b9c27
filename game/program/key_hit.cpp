// key_hit: a key hit from the key arrays the main loop keeps (`keyNow`, `keyPrev`).
#include "program/key_hit.h"

#include "program/game_state.h"
#include "program/procedure.h"

p_variant* keyHit(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const int32_t k = p_param_long(1);
  const bool known = keyNow != nullptr && keyPrev != nullptr && k >= 0 && k < keyNow->size(1) && k < keyPrev->size(1);
  const bool hit = known && keyNow->at(k) != 0 && keyPrev->at(k) != 0 && windowActive != 0;
  return procedureResult(result, hit ? 1 : 0);
}
