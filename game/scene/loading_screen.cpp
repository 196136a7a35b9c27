// loading_screen: drawn by the start-up outside the frame renderer: it clears, sets its own
// origin and shows. The quads lie in one plane 1.2 units in front of the eye, each later one
// over the earlier ones, lit as the start-up leaves OpenGL.
#include "scene/loading_screen.h"

#include "program/game_state.h"
#include "program/procedure.h"
#include "scene/pick_pass.h"
#include "scene/text_drawing.h"

namespace {

constexpr double green[] = {0.12, 0.32, 0.25};  // the menu's background
// The bar: 0.4 x 0.05 inside a white border 0.003 wide, its inside 0.044 high.
constexpr double frameWidth = 0.406, frameHeight = 0.05;
constexpr double insideWidth = 0.4, insideHeight = 0.044;

}  // namespace

int32_t loadingBlanks(double base, int32_t length) {
  const double blanks = base - 0.7 * length;
  return blanks > 0 ? static_cast<int32_t>(blanks) : 0;
}

p_string loadingLine(double base, const p_string& text) {
  return p_string_concat(p_spaces(loadingBlanks(base, text.length)), text);
}

LoadingFill loadingFill(double progress) {
  LoadingFill fill{};
  fill.percent = progress > 100 ? 100.0 : progress;
  fill.width = 0.004 * fill.percent;
  fill.centreX = -0.2 + 0.002 * fill.percent;
  return fill;
}

p_variant* drawLoading(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const LoadingFill fill = loadingFill(p_param_double(1));
  p_string caption = p_param_string(2);

  gl("Clear");
  gameCall(resetOrigin);
  gl("Push");
  gl("Move", 0.0, 0.0, -1.0);
  gl("Color", green[0], green[1], green[2], 1.0);
  gl("Quad", aspectRatio, 1);
  gl("Color", 1.0, 1.0, 1.0, 1.0);
  gl("Move", 0.0, 0.0, 0.0);
  gl("Quad", frameWidth, frameHeight);
  gl("Color", green[0], green[1], green[2], 1.0);
  gl("Quad", insideWidth, insideHeight);
  gl("Color", 0.7, 0.1, 0.1, 1.0);
  gl("Move", fill.centreX, 0.0, 0.0);
  gl("Quad", fill.width, insideHeight);
  gl("Pop");

  p_set_decimals(0);
  caption = p_replace_all(caption, p_string("_"), p_string("-"));
  if (fontText > 0) {
    const p_string percent = value(fill.percent).text;
    gameCall(printText, "Lade...", -0.045, 0.045, 1, fontText, 14.0);
    gameCall(printText, loadingLine(3, percent), -0.031, -0.014, 1, fontText, 14.0);
    gameCall(printText, loadingLine(40, caption), -0.29, -0.07, 1, fontText, 10.0);
  }
  gl("Show");
  return procedureResult(result, 0);
}
