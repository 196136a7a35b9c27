// frame_renderer: drawScene, the order of a frame's stages and the state between them.
#include "scene/frame_renderer.h"

#include <GL/gl.h>

#include "program/game_state.h"
#include "program/procedure.h"
#include "program/profiling_timer.h"
#include "scene/card_pass.h"
#include "scene/decorations.h"
#include "scene/menu_credits.h"
#include "scene/menu_title.h"
#include "scene/player_panels.h"
#include "scene/renderer_state.h"
#include "scene/round_end.h"
#include "scene/status_lines.h"
#include "scene/transition_overlay.h"

namespace {

// Places given in the 16:9 layout box keep their place on other windows when divided by this.
double layoutShrink() { return referenceAspect / aspectRatio; }

// The frame's base space: identity moved 0.2 away from the eye; the overlay plane lies one
// unit further.
void resetToBaseSpace() {
  glCall(glCallCache.glMatrixMode, GL_MODELVIEW);  // the pick pass leaves the projection selected
  glCall(glCallCache.glLoadIdentity);
  gl("Origin", 0, 0, -0.2);
}

void drawOrnament(double x, double y, double turn) {
  gl("Push");
  gl("Texture", textures->at(slot::deco), 1);
  gl("Move", x, y, 0);
  gl("Rotate", 0, 0, turn);
  gl("Quad", 0.6, 0.6);
  gl("Pop");
}

// Dark green over the whole window with an ornament in the lower right and (turned) in the
// upper left corner; the depth test is off, so everything later lies over it.
void drawMenuBackground() {
  gl("Push");
  gl("Move", 0, 0, -1);
  glCall(glCallCache.glDisable, GL_LIGHTING);
  gl("Texture", -1, 1);  // no picture under -1: an untextured quad
  gl("Color", 0.12, 0.32, 0.25, 1);
  gl("Quad", aspectRatio, 1);
  gl("Color", 1, 1, 1, 1);
  drawOrnament(screenRight - 0.25, screenBottom + 0.25, 0);
  drawOrnament(screenLeft + 0.25, screenTop - 0.25, 180);
  glCall(glCallCache.glEnable, GL_LIGHTING);
  gl("Pop");
}

// The table: a 4 x 4 square of the pattern (six repeats) under a 10 x 10 radial light, as one
// display list compiled at its first use.
void buildTableList() {
  tableList = gl("StartList").int_value;
  gl("Push");
  glCall(glCallCache.glDisable, GL_DEPTH_TEST);
  glCall(glCallCache.glDisable, GL_LIGHTING);
  gl("Color", 1, 1, 1, 1);
  gl("Texture", textures->at(slot::pattern), 6);
  gl("Quad", 4, 4);
  gl("Texture", textures->at(slot::radial), 1);
  gl("Quad", 10, 10);
  gl("Texture", -1, 0);
  glCall(glCallCache.glEnable, GL_LIGHTING);
  gl("Pop");
  gl("EndList");
}

// Menu lead-in or camera, the table and the card offset of a round, the cards and the
// decorations; everything it switches ends with its "Pop".
void drawSceneBlock() {
  gl("Push");
  if (menuMode != 0) {
    applyMenuLeadIn();
  } else {
    applyCamera();
  }
  if (roundMode != 0) {
    if (tableList == 0) buildTableList();
    gl("DrawList", tableList);
    applyRoundCardOffset();
  }
  drawCardPass();
  if (roundMode != 0) drawDecorations();
  gl("Pop");
  gameCall(profileMark, "after cards");
}

// The stages on the overlay plane, in the base space; each restores what it switches.
void drawOverlayStages() {
  if (roundMode != 0) {
    drawPlayerPanels();
  } else if (menuMode != 0) {
    drawMenuCredits();
    drawMenuTitle();
    drawStatusLine();
    drawMenuIcons(ButtonPass::visible);
  }
  drawCloseButton(ButtonPass::visible);
  if (debugLine != 0) drawDebugLine();
  if (roundIsOver()) drawRoundEnd();
}

}  // namespace

void applyMenuLeadIn() {
  gl("Move", 0, 0, -1);
  gl("Rotate", -20, 0, 0);
  gl("Move", layoutLeft + 0.6 / layoutShrink(), layoutTop - 0.25 / layoutShrink(), 0);
}

void applyCamera() {
  gl("Move", viewX, viewY, viewZoom);
  gl("Rotate", viewTilt, viewSpin, viewTurn);
}

void applyRoundCardOffset() {
  gl("Move", layoutLeft + 0.63 / layoutShrink(), layoutTop - 0.32 / layoutShrink(), 0);
}

p_variant* drawScene(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  redrawCode = redraw::none;  // used up by this frame; a stage may ask again
  ++framesDrawn;
  gameCall(profileMark, "start drawscene");
  glCall(glCallCache.glClear, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  resetToBaseSpace();
  gl("Color", 1, 1, 1, 1);
  glCall(glCallCache.glDisable, GL_DEPTH_TEST);  // off between the blocks of the frame

  if (menuMode != 0) drawMenuBackground();
  drawSceneBlock();
  gl("Push");
  drawOverlayStages();
  gl("Pop");
  if (transitionRunning != 0) gameCall(drawTransition);
  gl("Show");
  return procedureResult(result, 0);
}
