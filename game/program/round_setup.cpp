// round_setup: stand-in bodies of the set-up procedures until the module is written;
// setFloat4 is complete.
#include "program/round_setup.h"

#include <cstring>

#include "program/game_state.h"
#include "program/procedure.h"

p_variant* resetPlayers(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

p_variant* newGame(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

p_variant* setupMenu(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

p_variant* dealPairs(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  return procedureResult(result, 0);
}

p_variant* setFloat4(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  char* area = reinterpret_cast<char*>(p_param_area(1));
  for (int i = 0; i < 4; ++i) {
    const int32_t bits = p_float_bits(p_param_double(2 + i));
    std::memcpy(area + 4 * i, &bits, sizeof bits);
  }
  return procedureResult(result, 0);
}
