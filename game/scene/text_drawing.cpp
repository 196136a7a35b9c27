// text_drawing: every text of the scene goes through printText: the glyph lists of a font base
// made by "OutlineFont", untextured, over everything drawn before (no depth test).
#include "scene/text_drawing.h"

#include <GL/gl.h>

#include "program/game_state.h"
#include "program/procedure.h"

namespace {

const TextColour textColours[] = {
    {0.0, 0.0, 0.0, 1.0},   // 0 black
    {1.0, 1.0, 1.0, 1.0},   // 1 white
    {0.0, 0.38, 1.0, 1.0},  // 2 blue
    {0.0, 0.0, 0.0, 0.03},  // 3 faint black (the title's shadow)
    {0.0, 0.0, 0.0, 0.2},   // 4 half-faint black
    {1.0, 1.0, 1.0, 0.2},   // 5 half-faint white
};

}  // namespace

const TextColour* textColour(int32_t code) {
  return code >= 0 && code <= 5 ? &textColours[code] : nullptr;
}

p_variant* printText(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const p_string text = p_param_string(1);
  const double x = p_param_double(2);
  const double y = p_param_double(3);
  const TextColour* colour = textColour(p_param_long(4));
  const int32_t font = p_param_long(5);
  const double size = p_param_double(6);

  gl("Push");
  glCall(glCallCache.glDisable, GL_DEPTH_TEST);
  if (colour != nullptr) gl("Color", colour->red, colour->green, colour->blue, colour->alpha);
  gl("Texture", -1, 1);  // no picture is loaded under -1: the glyphs come out untextured
  gl("Push");
  gl("Move", x, y, -1.0);
  gl("Scale", 0.002 * size);
  gl("Print", font, p_replace_all(text, p_string("~"), p_string()));
  gl("Pop");
  gl("Pop");
  return procedureResult(result, 0);
}
