// icon_buttons: the visible and the pick drawing of a button share its place and its hovered
// size, so what the player sees is what the mouse hits.
#include "scene/icon_buttons.h"

#include <GL/gl.h>

#include "program/game_state.h"
#include "program/procedure.h"

namespace {

// A button named by its slot grows by this factor on both sides while hovered, so an icon of size
// 0.085 is drawn and picked at 0.102.
constexpr double hoverGrowth = 1.2;
constexpr double shadowOffset = 0.007;  // right and down
constexpr double shadowAlpha = 0.1;     // times the button's alpha

}  // namespace

// A nonzero name is used as given; with name 0 the slot itself picks, so slot 7 answers as 7 +
// pick::iconBase.
int32_t iconPickName(int32_t slot, int32_t name) { return name != 0 ? name : slot + pick::iconBase; }

// Only slot-named buttons grow: a button with its own name stays at its size even under the mouse.
double iconGrowth(int32_t slot, int32_t name, int32_t hover) {
  return name == 0 && hover == slot + pick::iconBase ? hoverGrowth : 1.0;
}

p_variant* drawIconButton(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const int32_t slotNumber = p_param_long(1);
  const double x = p_param_double(2), y = p_param_double(3);
  const int32_t nameArgument = p_param_long(12);
  // The growth is applied before either branch, so the pick quad has the same grown size as the
  // picture.
  const double growth = iconGrowth(slotNumber, nameArgument, hoverName);
  const double width = p_param_double(4) * growth, height = p_param_double(5) * growth;
  const double red = p_param_double(6), green = p_param_double(7), blue = p_param_double(8);
  const double alpha = p_param_double(9);
  const int32_t visible = p_param_long(10), shadow = p_param_long(11);
  const int32_t name = iconPickName(slotNumber, nameArgument);

  gl("Push");
  glCall(glCallCache.glDisable, GL_LIGHTING);
  gl("Move", x, y, -1.0);
  if (visible != 0) {
    glCall(glCallCache.glDisable, GL_DEPTH_TEST);
    gl("Texture", static_cast<int32_t>(textures->at(slotNumber)), 1);
    // The shadow is the same texture in black at a tenth of the button's alpha, shifted right and
    // down, then the shift is undone so the picture lies at (x, y).
    if (shadow != 0) {
      gl("Move", shadowOffset, -shadowOffset, 0.0);
      gl("Color", 0.0, 0.0, 0.0, shadowAlpha * alpha);
      gl("Quad", width, height);
      gl("Move", -shadowOffset, shadowOffset, 0.0);
    }
    gl("Color", red, green, blue, alpha);
    gl("Quad", width, height);
  } else {
    // The name is cleared again, so that later drawing is not recorded under this button.
    gl("SetName", name);
    gl("Texture", -1, 1);
    gl("Quad", width, height);
    gl("SetName", 0);
  }
  glCall(glCallCache.glEnable, GL_LIGHTING);
  gl("Pop");
  return procedureResult(result, 0);
}
