// transition_overlay: one flat quad 0.7 units in front of the eye, wider and higher than the
// view, blended over the frame at the transition's alpha.
#include "scene/transition_overlay.h"

#include "program/game_state.h"
#include "program/procedure.h"

OverlayColour transitionColour(int32_t code) {
  if (code == transition::menuGreen) return {0.12, 0.32, 0.25};
  return {0.0, 0.0, 0.0};
}

double transitionAlpha(int32_t phase, double progress) {
  return phase == transition::opening ? 1 - progress : progress;
}

double transitionVolume(int32_t phase, double progress, int32_t volumeMax) {
  const double volume = phase == transition::opening ? volumeMax * progress : (1 - progress) * volumeMax;
  return volume > 0 ? volume : 0.0;  // the last fade-out step overshoots below 0
}

p_string transitionVolumeCommand(double volume) {
  return p_string_concat(p_string("setaudio MP3 Volume to "),
                         p_format_double(volume, 0, p_get_numwidth()));
}

p_variant* drawTransition(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const OverlayColour colour = transitionColour(transitionArgs.colour);
  p_set("decimals", value(0));
  gl("Push");
  gl("Texture", -1, 1);  // no picture is loaded under -1: a flat quad
  gl("Color", colour.red, colour.green, colour.blue,
     transitionAlpha(transitionArgs.phase, transitionProgress));
  if (musicOn != 0 && transitionArgs.music != 0) {
    p_mci_send(transitionVolumeCommand(
        transitionVolume(transitionArgs.phase, transitionProgress, musicVolumeMax)));
  }
  gl("Move", 0.0, 0.0, -0.5);
  gl("Quad", aspectRatio, 1);
  gl("Color", 1.0, 1.0, 1.0, 1.0);
  gl("Pop");
  p_set("decimals", value(2));
  return procedureResult(result, 0);
}
