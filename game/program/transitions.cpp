// transitions: a panel transition drawn frame by frame while its progress climbs past 1; the
// frame renderer draws the overlay for `transitionArgs` and `transitionProgress`.
#include "program/transitions.h"

#include "program/game_state.h"
#include "program/procedure.h"
#include "scene/frame_renderer.h"

p_variant* playTransition(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  transitionArgs = {p_param_long(1), p_param_long(2), p_param_long(3)};
  transitionProgress = 0.01;
  transitionRunning = 1;
  // 20 frames in smooth mode (0.06 .. 1.01), else 10 (0.11 .. 1.01).
  const double step = smoothMode == 1 ? 0.05 : 0.1;
  while (transitionProgress < 1.0) {
    transitionProgress += step;
    gameCall(drawScene, 0);
    redrawCode = redraw::transitionStep;
  }
  transitionRunning = 0;
  return procedureResult(result, 0);
}
