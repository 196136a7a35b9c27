// recorded_frames: what test programs of whole frames on the recording 3D layer share: the game
// state set up once per program as the start-up leaves it for the renderer, the table and the
// quiet frame each case starts from, menu or round, the window's shape, and the four floats an
// area hands OpenGL.
#pragma once
#include <array>
#include <cstdint>

#include "program/game_state.h"
#include "program/procedure.h"
#include "scene/card_bodies.h"
#include "runtime.h"
#include "running_game.h"  // beside this header, found without an include path

namespace recorded_frames {

// Names that tell a recorded call what it draws: texture slot s holds the name textureBase + s,
// decoration object n is the display list objectBase + n.
constexpr int32_t textureBase = 10000;
constexpr int32_t objectBase = 20000;

// The four floats at an address given as an integer value (as glLightfv and glMaterialfv take
// it).
inline std::array<float, 4> floatsAt(int32_t address) {
  const float* f = reinterpret_cast<const float*>(static_cast<intptr_t>(static_cast<uint32_t>(address)));
  return {f[0], f[1], f[2], f[3]};
}

// Errors silenced, and once per program the running game (support/running_game.h): the
// records, the arrays (the particles' arrays without their records), the card material's
// specular (1, 1, 1, 1) and emission (0, 0, 0, 1), 24-bit colour packing.
inline void setUpGameState() {
  p_set_errorlevel(-1);
  running_game::start();
}

// What each case starts from: the loop's and the round's state as the start-up leaves it
// (resetPlayState: zero records, every frame drawn, no particle wave, nothing hovered, no debug
// line or offsets, no transition, no status text, ...), card i numbered i, every texture slot and
// decoration object named as above, and no card body lists (each case's recorder numbers its
// lists from 1 again).
inline void freshTable() {
  resetPlayState();
  for (int32_t i = 0; i <= 200; ++i) cardAt(i).number = i;
  for (int32_t slot = 0; slot <= 300; ++slot) textures->at(slot) = textureBase + slot;
  for (int32_t n = 1; n <= 4; ++n) objectLists->at(n) = objectBase + n;
  deleteCardBodyLists();
}

// A frame with nothing of its own going on, after freshTable (which leaves every frame drawn, no
// particle wave, nothing hovered, no debug line or offsets, no transition, no status text): two
// players, the particles started from the first again, the table list still to be compiled.
inline void quietFrame() {
  numPlayer = 2;
  spriteNext = 0;
  tableList = 0;
}

// The menu (its four cards in play, player 2's turn as the menu leaves it) or a round of
// `cards` cards, none taken yet, player 1 to play.
inline void enterMenu() {
  roundMode = 0;
  menuMode = 1;
  cardsInPlay = 4;
  takenCards = 0;
  currentPlayer = 2;
}
inline void enterRound(int32_t cards) {
  roundMode = 1;
  menuMode = 0;
  cardsInPlay = cards;
  takenCards = 0;
  currentPlayer = 1;
}

// The window's shape: its aspect ratio, the screen's edges on the overlay plane, and the layout
// box's left and top edges there.
inline void setWindow(double aspect, double layoutLeftEdge, double layoutTopEdge) {
  aspectRatio = aspect;
  referenceAspect = 16.0 / 9.0;
  screenLeft = -0.5 * aspect;
  screenRight = 0.5 * aspect;
  screenTop = 0.5;
  screenBottom = -0.5;
  layoutLeft = layoutLeftEdge;
  layoutTop = layoutTopEdge;
}

}  // namespace recorded_frames
