// recorded_frames: what test programs of whole frames on the recording 3D layer share: the game
// state set up once per program as the start-up leaves it for the renderer, and the four
// floats an area hands OpenGL.
#pragma once
#include <array>
#include <cstdint>

#include "program/game_state.h"
#include "program/procedure.h"
#include "runtime.h"

namespace recorded_frames {

// An area of 16 bytes (made when it is none yet) holding the four numbers as floats.
inline void fillFloatArea(p_area_cell* area, double a, double b, double c, double d) {
  if (*area == 0) p_area_dim(area, 16);
  gameCall(setFloat4, p_variant_from_area(*area), a, b, c, d);
}

// The four floats at an address given as an integer value (as glLightfv and glMaterialfv take
// it).
inline std::array<float, 4> floatsAt(int32_t address) {
  const float* f = reinterpret_cast<const float*>(static_cast<intptr_t>(static_cast<uint32_t>(address)));
  return {f[0], f[1], f[2], f[3]};
}

// Once per program: errors silenced, 24-bit colour packing as the start-up sets it, the records
// declared, the game's arrays made (the particles' arrays without their records), the card
// material's specular (1, 1, 1, 1) and emission (0, 0, 0, 1).
inline void setUpGameState() {
  p_set_errorlevel(-1);
  p_set_truecolor(1);
  p_declare_structs(recordDeclarations, recordCount);
  createGameArrays();
  createSpriteArrays();
  fillFloatArea(&specularColor, 1, 1, 1, 1);
  fillFloatArea(&emissionColor, 0, 0, 0, 1);
}

}  // namespace recorded_frames
