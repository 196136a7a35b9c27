// pick_pass: drawPickScene and resetOrigin.
#include "scene/pick_pass.h"

#include <GL/gl.h>

#include "program/game_state.h"
#include "program/procedure.h"
#include "scene/card_drawing.h"
#include "scene/frame_renderer.h"
#include "scene/link_rects.h"
#include "scene/menu_credits.h"
#include "scene/menu_title.h"
#include "scene/round_end.h"

namespace {

// Every card in index order under its number, in the frame's card space.
void pickCards() {
  gl("Push");
  if (menuMode == 1) {
    applyMenuLeadIn();
  } else {
    applyCamera();
    applyRoundCardOffset();  // the frame draws the table in between, which moves nothing
  }
  for (int32_t i = 1; i <= cardsInPlay; ++i) gameCall(drawCard, cardAt(i).number, 1);
  gl("Pop");
}

void pickCreditsLinks() {
  for (const CreditsLine& line : creditsLines)
    gameCall(drawLinkPick, line.text, creditsLeft(), line.y, line.name, fontText,
             creditsTextSize);
}

}  // namespace

p_variant* drawPickScene(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  glCall(glCallCache.glClear, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT |
                                  GL_ACCUM_BUFFER_BIT);
  glCall(glCallCache.glMatrixMode, GL_MODELVIEW);  // "StartTest" leaves the projection selected
  glCall(glCallCache.glLoadIdentity);
  gameCall(resetOrigin);

  // The order is the order of the hit records, which decides ties of equal depth.
  pickCards();
  if (roundMode == 1 && roundIsOver()) {
    gl("Push");
    drawRoundEndButtons(ButtonPass::pick);
    gl("Pop");
  }
  if (menuMode == 1) {
    drawMenuIcons(ButtonPass::pick);
    pickCreditsLinks();
  }
  drawCloseButton(ButtonPass::pick);
  return procedureResult(result, 0);
}

p_variant* resetOrigin(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  gl("Origin", 0, 0, -0.2);
  return procedureResult(result, 0);
}
