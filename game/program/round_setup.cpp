// round_setup: the game state put into a known shape: fresh players, a dealt round on its grid,
// the four menu cards; and four-float vectors for OpenGL.
#include "program/round_setup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "program/game_state.h"
#include "program/particles.h"
#include "program/procedure.h"
#include "program/sound.h"
#include "program/turns.h"
#include "scene/card_bodies.h"

namespace {

constexpr double gridStep = 14.5;  // table units between two grid places

// Card counts whose grid is shifted or scaled apart from the rule.
struct GridShift {
  int32_t cards;
  double columnShift, rowShift;
  double scale;  // 0: the scale of the rule
};
const GridShift gridShifts[] = {
    {4, 1.0, 1.0, 0.0},    {6, 0.5, 1.0, 0.0},    {8, 0.0, 1.0, 0.0},      {12, 0.0, 0.5, 0.0},
    {24, -0.5, 0.5, 0.009}, {30, -0.5, 0.25, 0.008}, {36, -0.5, -0.1, 0.0075},
};

}  // namespace

void clearRoundState() {
  clickName = 0;
  movingCards = 0;
  secondPick = 0;
  firstPick = 0;
  // A mismatch shown or a pair waiting when the round was left must not act in the next one.
  mismatchShown = 0;
  comparePending = 0;
  // A won pair's hold ends with its round: what comes next moves at once.
  endPairHold();
  viewZoom = 0.0;
  viewY = 0.0;
  viewX = 0.0;
  viewTurn = 0.0;
  viewSpin = 0.0;
  viewTilt = 0.0;
  takenCards = 0.0;
}

// Players 1..4: blue, red, green, yellow, with their stacks down the left edge.
const PlayerLook playerLooks[4] = {
    {0.0, 0.38, 1.0, -0.3, -0.07},
    {0.85, 0.0, 0.28, -0.27, 0.08},
    {0.06, 0.75, 0.06, -0.23, 0.23},
    {0.96, 0.82, 0.33, -0.19, 0.38},
};

p_variant* resetPlayers(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  fillRecords(players, recordPlayer);
  for (int32_t i = 0; i <= 4; ++i) {
    Player& player = playerAt(i);
    player.number = static_cast<uint16_t>(i);
    player.pairs = 0;
  }
  for (int32_t i = 1; i <= 4; ++i) {
    const PlayerLook& look = playerLooks[i - 1];
    Player& player = playerAt(i);
    player.red = look.red;
    player.green = look.green;
    player.blue = look.blue;
    player.stackX = look.stackX;
    player.stackY = look.stackY;
  }
  return procedureResult(result, 0);
}

p_variant* newGame(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const int32_t n = p_param_long(1);

  hoverName = 0;
  spriteWaves = 1;
  menuMode = 0;
  roundMode = 1;
  // A round started before the menu was ever shown ("skipmenu" on a first start) has no player
  // count yet; the menu would have made it 1, and the draw below needs at least one player.
  if (numPlayer < 1) numPlayer = 1;
  currentPlayer = p_rnd(numPlayer - 1) + 1;
  clearRoundState();

  cardsInPlay = n;
  fillRecords(cards, recordCard);
  viewTilt = -20.0;
  viewTiltTarget = -20.0;
  viewTurnTarget = 0.0;
  viewZoom = -1.0;
  viewZoomTarget = -1.0;
  gameCall(resetPlayers);

  gridRows = p_double_to_int(std::sqrt(static_cast<double>(n)) + 0.5);
  gridColumns = gridRows > 0 ? p_double_to_int(static_cast<double>(n) / gridRows + 0.999) : 0;
  if (n == 8) {
    gridRows = 2;
    gridColumns = 4;
  } else if (n == 24) {
    gridRows = 4;
    gridColumns = 6;
  }
  cardScale = 0.0117 / (referenceAspect / aspectRatio);

  double columnShift = 0.0;
  double rowShift = std::max(gridColumns - gridRows, 0);
  for (const GridShift& shift : gridShifts) {
    if (shift.cards != n) continue;
    columnShift = shift.columnShift;
    rowShift = shift.rowShift;
    if (shift.scale != 0.0) cardScale = shift.scale;
  }

  for (int32_t i = 1; i <= n; ++i) {
    const int32_t column = (i - 1) % gridColumns;
    const int32_t row = (i - 1) / gridColumns;
    const double homeX = (column + columnShift) * gridStep;
    const double homeY = (row + rowShift) * gridStep;
    Card& card = cardAt(i);
    card.number = i;
    card.x = homeX + (p_rnd(100) - 50) * 0.01;
    card.y = homeY + (p_rnd(100) - 50) * 0.01;
    const double jitter = (p_rnd(100) - 50) * 0.04;
    card.angleZ = jitter;
    card.baseAngleX = 0.0;
    card.baseAngleY = 0.0;
    card.baseAngleZ = jitter;
    card.homeX = homeX;
    card.homeY = homeY;
  }

  deleteCardBodyLists();  // the next frame builds the bodies at the new card size
  gameCall(dealPairs);
  gameCall(resetSprites);
  redrawCode = redraw::roundSetUp;
  gameCall(playMusic, "winteryloop");
  return procedureResult(result, 0);
}

p_variant* setupMenu(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  menuMode = 1;
  roundMode = 0;
  cardScale = 0.012 / (referenceAspect / aspectRatio);
  currentPlayer = 2;
  if (numPlayer == 0) numPlayer = 1;
  if (numCardsIndex == 0) numCardsIndex = 5;
  clearRoundState();
  gameCall(resetPlayers);

  cardsInPlay = menuCard::count;
  viewTilt = -20.0;
  viewZoom = -1.0;
  fillRecords(cards, recordCard);
  for (int32_t i = 1; i <= menuCard::count; ++i) {
    Card& card = cardAt(i);
    card.number = i;
    card.x = 16.0 * (i - 1);
    card.y = 16.0;
    card.pickOrder = 1;
    card.moveState = movement::turningUp;  // the four menu cards start turning face up at once
  }
  cardAt(menuCard::cardSet).motif = 5;  // the card set shows one of its motifs
  cardAt(menuCard::cardCount).motif = static_cast<uint16_t>(slot::cardCountBase + numCardsIndex);
  cardAt(menuCard::players).motif = static_cast<uint16_t>(slot::start + numPlayer);
  cardAt(menuCard::start).motif = static_cast<uint16_t>(slot::start);
  redrawCode = redraw::menuSetUp;
  deleteCardBodyLists();  // the next frame builds the bodies at the new card size
  gameCall(playMusic, "jinglebells");
  return procedureResult(result, 0);
}

p_variant* dealPairs(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  // One motif per pair and two cards without a motif per pair: a table with more pairs than
  // that deals only as many as it can (the rest keep motif 0) instead of searching for ever.
  int32_t freeCards = 0;
  for (int32_t i = 1; i <= cardsInPlay; ++i) freeCards += cardAt(i).motif == 0 ? 1 : 0;
  const int32_t pairs =
      std::min({p_double_to_int(cardsInPlay * 0.5), motifCount, freeCards / 2});
  for (int32_t pair = 1; pair <= pairs; ++pair) {
    int32_t motif = 0;
    bool used = true;
    while (used) {
      motif = p_rnd(motifCount) + 1;
      used = false;
      for (int32_t i = 1; i <= cardsInPlay && !used; ++i) used = cardAt(i).motif == motif;
    }
    for (int32_t dealt = 0; dealt < 2;) {
      Card& card = cardAt(p_rnd(cardsInPlay) + 1);
      if (card.motif == 0) {
        card.motif = static_cast<uint16_t>(motif);
        ++dealt;
      }
    }
  }
  return procedureResult(result, 0);
}

p_variant* setFloat4(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  char* area = reinterpret_cast<char*>(p_param_area(1));
  for (int i = 0; i < 4; ++i) {
    const int32_t bits = p_float_bits(p_param_double(2 + i));
    std::memcpy(area + 4 * i, &bits, sizeof bits);
  }
  return procedureResult(result, 0);
}
