// card_drawing: a card at its place on the table, for the eye or under its pick name, and the
// shadow it casts. Card measures are in table units, multiplied by `cardScale`; the table's y
// axis runs against the frame's.
#include "scene/card_drawing.h"

#include <GL/gl.h>

#include "program/game_state.h"
#include "program/procedure.h"
#include "scene/card_bodies.h"

namespace {

constexpr double cardSide = 12.0;
constexpr double cardHalf = 6.0;
constexpr double cardThickness = 0.5;
constexpr double hoverLift = 1.0;
constexpr double shadowBaseSide = 13.25;
constexpr double hoverShadowLift = 300.0;  // times cardScale, for the shadow of a hovered card

bool hovered(int32_t number, const Card& card) {
  return cardHovered(number, card.moveState, card.pickOrder, hoverName, menuMode);
}

}  // namespace

bool cardHovered(int32_t number, int32_t moveState, int32_t pickOrder, int32_t hover,
                 int32_t menu) {
  return moveState == movement::atRest && hover == number && (pickOrder == 0 || menu != 0);
}

double shadowHeight(double z, bool isHovered, double s) {
  return isHovered ? z + hoverShadowLift * s : z;
}

CardShadow cardShadow(double h, double s) {
  CardShadow shadow{0, 0.0, 0.0, 0.0, 0.0};
  // A blur step per card shadow, 1.5 table units apart: the first whose threshold the height
  // passes.
  for (int32_t i = 1; i <= cardShadowCount; ++i) {
    if (h > 14.99 - 1.5 * i) {
      shadow.slot = slot::cardShadowBase + cardShadowCount + 1 - i;
      break;
    }
  }
  const double shift = (h + 1) * s * shadowBaseSide * h * s * 0.2;
  shadow.shiftX = shift - 0.1 * s;
  shadow.shiftY = shift + 0.1 * s;
  shadow.alpha = 0.5 / ((h + 0.5) * 0.1 + 1);
  shadow.side = (h * 1.5 * s + 1) * shadowBaseSide * s;
  return shadow;
}

ShadowTurn shadowTurn(double angleX, double angleY, double angleZ) {
  if (angleY > 179.9) return {angleX, 0.0, -angleZ};
  return {angleX, angleY, angleZ};
}

p_variant* drawCard(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const int32_t number = p_param_long(1);
  const int32_t pick = p_param_long(2);
  const Card card = cardAt(number);
  const double s = cardScale;
  const double width = cardSide * s, half = cardHalf * s, thickness = cardThickness * s;
  const double lift = hovered(number, card) ? hoverLift * s : 0.0;
  const double x = card.x * s, y = -card.y * s, z = card.z * s + thickness / 2 + lift;

  gl("Move", x, y, z);
  gl("Rotate", card.angleX, card.angleY, card.angleZ);
  if (pick != 0) {
    gl("SetName", number);
    gameCall(drawCardBody, number, width, thickness, half, int32_t{card.motif}, 1, 1.0);
    gl("SetName", 0);
  } else {
    gameCall(drawCardBody, number, width, thickness, half, int32_t{card.motif}, currentPlayer, 1.0);
  }
  // Back in reverse order rather than through the matrix stack.
  gl("Rotate", 0.0, 0.0, -card.angleZ);
  gl("Rotate", 0.0, -card.angleY, 0.0);
  gl("Rotate", -card.angleX, 0.0, 0.0);
  gl("Move", -x, -y, -z);
  return procedureResult(result, 0);
}

p_variant* drawCardShadow(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const int32_t number = p_param_long(1);
  const Card card = cardAt(number);
  const double s = cardScale;
  const double h = shadowHeight(card.z, hovered(number, card), s);
  const CardShadow shadow = cardShadow(h, s);
  const ShadowTurn turn = shadowTurn(card.angleX, card.angleY, card.angleZ);

  // Selected outside the bracket: the shadow texture stays selected afterwards.
  if (shadow.slot != 0) gl("Texture", static_cast<int32_t>(textures->at(shadow.slot)), 1);
  gl("Push");
  glCall(glCallCache.glDisable, GL_CULL_FACE);  // the turned square may show its back
  gl("Move", card.x * s, -card.y * s, 0.0);
  gl("Move", shadow.shiftX, shadow.shiftY, 0.0);
  gl("Color", 0.0, 0.0, 0.0, shadow.alpha);
  gl("Rotate", turn.x, turn.y, turn.z);
  gl("Quad", shadow.side, shadow.side);
  gl("Pop");
  return procedureResult(result, 0);
}
