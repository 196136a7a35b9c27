// recorded_frames: what test programs of whole frames on the recording 3D layer share: the game
// state set up once per program as the start-up leaves it for the renderer, and the four
// floats an area hands OpenGL.
#pragma once
#include <array>
#include <cstdint>

#include "program/game_state.h"
#include "program/procedure.h"
#include "runtime.h"
#include "running_game.h"  // beside this header, found without an include path

namespace recorded_frames {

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

}  // namespace recorded_frames
