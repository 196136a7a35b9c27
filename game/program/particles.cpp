// particles: 150 oglsprite records that the 3D command's "draw" draws and moves one step per
// draw; spawned by the frame renderer when a round is over, retired below y = -0.5.
#include "program/particles.h"

#include <GL/gl.h>

#include <cstring>

#include "program/game_state.h"
#include "program/procedure.h"

namespace {

constexpr double retireBelowY = -0.5;
constexpr int32_t timeBasePerDraw = -1;  // "draw" moves the particle one step per draw

bool validSprite(int32_t i) { return sprites != nullptr && i >= 1 && i <= spriteCount && i < sprites->size(1); }

}  // namespace

p_variant* createSprites(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  for (int32_t i = 1; validSprite(i); ++i) {
    p_area_cell& cell = sprites->at(i);
    p_area_dispose(&cell);  // an object made before is not leaked
    cell = p_register_object(new p_object<recordSprite>());
    OglSprite& s = spriteAt(i);
    const char* shape = spriteShape == 2 ? "disk" : "quad";
    std::strncpy(s.shape, shape, sizeof s.shape - 1);
    if (spriteShape == 2) s.param5 = 10;  // the disk's slices
    s.texture = -1;
    s.textureRepeat = 1.0;
    s.alpha = 1.0;
  }
  return procedureResult(result, 0);
}

p_variant* resetSprites(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  for (int32_t i = 1; validSprite(i); ++i) {
    spriteAt(i).y = -1.0;
    spriteAt(i).active = 0;
  }
  return procedureResult(result, 0);
}

p_variant* spawnSprite(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const int32_t i = p_param_long(1);
  const double x = p_param_double(2), y = p_param_double(3), z = p_param_double(4);
  // Only the particles that exist: any other index changes nothing and draws no number.
  if (!validSprite(i)) return procedureResult(result, 0);
  OglSprite& s = spriteAt(i);
  const int32_t row = p_rnd(5) + 1;
  s.x = x;
  s.y = y;
  s.z = z;
  s.fallSpeed = -(p_rnd(10) + 10) * 0.0005 * frameSkip;
  s.red = spriteColors->at(row, 1);
  s.green = spriteColors->at(row, 2);
  s.blue = spriteColors->at(row, 3);
  s.spinX = 10 - p_rnd(21);
  s.spinY = 10 - p_rnd(21);
  s.spinZ = 10 - p_rnd(21);
  if (spriteShape == 1) {
    s.sizeX = (p_rnd(20) + 20) * 0.001;
    s.sizeY = (p_rnd(20) + 20) * 0.001;
  } else if (spriteShape == 2) {
    s.sizeY = (p_rnd(5) + 10) * 0.001;  // the disk's outer radius
  }
  s.active = timeBasePerDraw;
  return procedureResult(result, 0);
}

p_variant* drawSprites(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  glCall(glCallCache.glDisable, GL_DEPTH_TEST);
  glCall(glCallCache.glDisable, GL_CULL_FACE);
  gl("move", 0, 0, -1);
  int32_t drawn = 0;
  for (int32_t i = 1; validSprite(i); ++i) {
    OglSprite& s = spriteAt(i);
    if (s.y < retireBelowY) s.active = 0;
    if (s.active == 0) continue;
    gl("draw", p_addr32(recordBytes(sprites, i)));
    ++drawn;
  }
  gl("move", 0, 0, 1);
  return procedureResult(result, drawn);
}
