// player_panels: panels, pair counts and crowns of the players, and who leads.
#include "scene/player_panels.h"

#include <string>

#include "program/game_state.h"
#include "program/procedure.h"
#include "scene/icon_buttons.h"
#include "scene/renderer_state.h"
#include "scene/text_drawing.h"

namespace {

constexpr int32_t maxPlayers = 4;
constexpr double placeStep = 0.15;  // players 1..4 keep their places whatever `numPlayer` is
constexpr double panelSize = 0.1, crownSize = 0.035;
constexpr int32_t pairsTextSize = 24;

void drawPanel(int32_t i) {
  const Player& player = playerAt(i);
  gameCall(drawIconButton, slot::player, screenLeft + 0.072, screenTop - 0.1 - placeStep * i,
           panelSize, panelSize, player.red, player.green, player.blue, 1.0, 1, 1, 0);
  // Digits only: no sign, blank or leading zero.
  const std::string pairs = std::to_string(player.pairs);
  gameCall(printText, pairs.c_str(), screenLeft + 0.13, screenTop - 0.13 - placeStep * i, 1,
           fontText, pairsTextSize);
}

void drawCrown(int32_t i) {
  gameCall(drawIconButton, slot::crown, screenLeft + 0.065, screenTop - 0.048 - placeStep * i,
           crownSize, crownSize, crownRed, crownGreen, crownBlue, 1.0, 1, 0, 0);
}

}  // namespace

int32_t playersWithRecords() { return numPlayer < maxPlayers ? numPlayer : maxPlayers; }

void markLeaders() {
  const int32_t n = playersWithRecords();
  maxPairs = 0;
  leaderCount = 0;
  for (int32_t i = 1; i <= n; ++i)
    if (playerAt(i).pairs > maxPairs) maxPairs = playerAt(i).pairs;
  for (int32_t i = 1; i <= n; ++i) {
    const bool leads = maxPairs > 0 && playerAt(i).pairs == maxPairs;
    playerAt(i).leader = leads ? 1 : 0;
    if (leads) ++leaderCount;
  }
}

void drawPlayerPanels() {
  // Every player is counted before the first panel, so all crowns of a frame compare with the
  // same largest count.
  markLeaders();
  for (int32_t i = 1; i <= playersWithRecords(); ++i) {
    drawPanel(i);
    if (playerAt(i).leader != 0) drawCrown(i);
  }
}
