// round_end: particle starts, winners' row and the two buttons of a finished round.
#include "scene/round_end.h"

#include <GL/gl.h>

#include "program/game_state.h"
#include "program/particles.h"
#include "program/procedure.h"
#include "scene/icon_buttons.h"
#include "scene/player_panels.h"
#include "scene/renderer_state.h"

namespace {

constexpr int32_t startPlaces = 201;  // evenly spaced starts from the right edge to the left
constexpr double winnerStep = 0.3, winnerSize = 0.2, crownSize = 0.07;

// Starts `spriteWaves` x `frameSkip` sprites, so the particles appear at the same rate per
// main-loop step however many steps a frame stands for. Past the end of the pool the numbering
// restarts at a tenth of it and one wave is used up.
void startParticles() {
  const int32_t starts = spriteWaves * frameSkip;
  for (int32_t k = 0; k < starts; ++k) {
    ++spriteNext;
    if (spriteNext > spriteCount) {
      spriteNext = static_cast<int32_t>(spriteCount * 0.1 * spriteWaves);
      --spriteWaves;
    }
    const int32_t r = p_rnd(startPlaces);
    gameCall(spawnSprite, spriteNext, (1 - 0.01 * r) * 0.5 * aspectRatio, 0.5, 0.0);
  }
}

// The leaders' panels side by side, centred, in player order, each with its crown.
void drawWinnersRow() {
  gl("Push");
  gl("Move", -(leaderCount - 1) * 0.15, 0, 0);
  int32_t k = 0;
  for (int32_t i = 1; i <= playersWithRecords(); ++i) {
    const Player& player = playerAt(i);
    if (player.leader == 0) continue;
    gameCall(drawIconButton, slot::player, winnerStep * k, 0.0, winnerSize, winnerSize,
             player.red, player.green, player.blue, 1.0, 1, 1, 0);
    gameCall(drawIconButton, slot::crown, winnerStep * k - 0.0145, 0.105, crownSize, crownSize,
             crownRed, crownGreen, crownBlue, 1.0, 1, 0, 0);
    ++k;
  }
  gl("Pop");
}

}  // namespace

bool roundIsOver() { return takenCards == static_cast<double>(cardsInPlay); }

void drawRoundEndButtons(ButtonPass pass) {
  constexpr double y = -0.2, size = 0.06;
  drawButton(pass, slot::menuClose, -0.05, y, size, 1.0);
  drawButton(pass, slot::replay, 0.05, y, size, 1.0);
}

void drawRoundEnd() {
  startParticles();
  glCall(glCallCache.glDisable, GL_LIGHTING);
  spritesDrawn = gameCall(drawSprites).int_value;  // leaves depth test and culling off
  drawWinnersRow();
  drawRoundEndButtons(ButtonPass::visible);
  glCall(glCallCache.glEnable, GL_LIGHTING);
  if (spriteWaves > 0 || spritesDrawn > 0) redrawCode = redraw::particlesFalling;
}
