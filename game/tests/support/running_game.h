// running_game: a running game for test programs, made by the game's own start-up phases
// (program/game_main.h) that need neither the host, nor a DLL, nor the registry. Test programs
// start from it and add what they stand in for (fake DLL functions, a window of their own).
//
//   static void SetUpTestSuite() { running_game::start(); }
#pragma once

#include "program/game_main.h"
#include "program/game_state.h"

namespace running_game {

// Once per program (later calls do nothing): the records declared, every array made (the
// particles' too), the light areas, the start values and the card counts, the loop's and the
// round's state as the start-up leaves it (resetPlayState: a zero object in every element of
// `cards`, `players` and `objects`, ...); and 24-bit colour packing, as the host's handshake sets
// it on the program thread.
inline void start();

// ---------------------------------------------------------------------------------------------

inline void start() {
  static bool started = false;
  if (started) return;
  started = true;
  declareRecords();
  p_set_truecolor(1);
  createArrays();
  createParticleArrays();
  createLightAreas();
  setStartValues();
  fillCardCounts();
  resetPlayState();
}

}  // namespace running_game
