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

// glDepthRange(0, 0). The function takes two doubles, and a function called by name gets its
// floating arguments as 32-bit floats: four zero floats are the two zero doubles on the 32-bit
// build's stack (16 bytes, which the function removes itself), and on the 64-bit build the
// first two of them arrive in the two registers it reads, as zero doubles (each float is
// loaded with the rest of its register cleared).
void depthRangeAtTheNearPlane() { glCall(glCallCache.glDepthRange, 0.0, 0.0, 0.0, 0.0); }

void pickCreditsLinks() {
  for (const CreditsLine& line : creditsLines)
    gameCall(drawLinkPick, line.text, creditsLeft(), line.y, line.name, fontText,
             creditsTextSize);
}

// The buttons and credits lines of the overlay, each where and as large as the frame draws it.
// The frame draws them over the cards with the depth test off, so wherever one shows, it is
// what the mouse is on, however near a card comes. "EndTest" names the hit of least depth and,
// of equal ones, the first recorded. Under the depth range 0..0 every overlay quad hits at depth
// 0, which no card undercuts (a card reaches 0 at most where the near plane cuts it), and drawn
// before the cards its hit comes first, so it wins that tie too. Where no overlay quad lies,
// nothing is recorded for it and the cards decide among themselves as before.
void pickOverlay() {
  gl("Push");  // its "Pop" brings the depth range back
  depthRangeAtTheNearPlane();
  if (roundMode == 1 && roundIsOver()) drawRoundEndButtons(ButtonPass::pick);
  if (menuMode == 1) {
    drawMenuIcons(ButtonPass::pick);
    pickCreditsLinks();
  }
  drawCloseButton(ButtonPass::pick);
  gl("Pop");
}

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

}  // namespace

p_variant* drawPickScene(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  glCall(glCallCache.glClear, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT |
                                  GL_ACCUM_BUFFER_BIT);
  glCall(glCallCache.glMatrixMode, GL_MODELVIEW);  // "StartTest" leaves the projection selected
  glCall(glCallCache.glLoadIdentity);
  gameCall(resetOrigin);

  // The order is the order of the hit records, which decides ties of equal depth.
  pickOverlay();
  pickCards();
  return procedureResult(result, 0);
}

p_variant* resetOrigin(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  gl("Origin", 0, 0, -0.2);
  return procedureResult(result, 0);
}
