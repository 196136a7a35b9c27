// card_lighting: setupLight, the card light of every frame.
#include "scene/card_lighting.h"

#include <GL/gl.h>

#include "program/game_state.h"
#include "program/procedure.h"
#include "program/round_setup.h"

namespace {

// An area of four floats: red, green and blue of a packed colour (each byte / 255), alpha 1.
void setPackedColour(p_area_cell area, int32_t packed) {
  const double k = 1.0 / 255.0;
  const uint32_t bits = static_cast<uint32_t>(packed);
  gameCall(setFloat4, p_variant_from_area(area), static_cast<double>(bits & 255u) * k,
           static_cast<double>((bits >> 8) & 255u) * k,
           static_cast<double>((bits >> 16) & 255u) * k, 1.0);
}

}  // namespace

int32_t floatAreaAddress(p_area_cell area) { return p_addr32(p_area_bytes(area)); }

p_variant* setupLight(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const int32_t light = GL_LIGHT0 + p_param_long(1);
  const int32_t ambient = p_param_long(2);
  const int32_t diffuse = p_param_long(3);
  const double x = p_param_double(4), y = p_param_double(5), z = p_param_double(6);

  // Three areas of 16 bytes for this call only.
  p_area_cell position = 0, diffuseArea = 0, ambientArea = 0;
  p_area_dim(&position, 16);
  p_area_dim(&diffuseArea, 16);
  p_area_dim(&ambientArea, 16);
  // w = 0: a directional light, whatever the model space is moved by.
  gameCall(setFloat4, p_variant_from_area(position), x, y, z, 0.0);
  setPackedColour(diffuseArea, diffuse);
  setPackedColour(ambientArea, ambient);

  glCall(glCallCache.glMaterialfv, GL_FRONT_AND_BACK, GL_EMISSION, floatAreaAddress(emissionColor));
  glCall(glCallCache.glLightfv, light, GL_AMBIENT, floatAreaAddress(ambientArea));
  glCall(glCallCache.glLightfv, light, GL_DIFFUSE, floatAreaAddress(diffuseArea));
  glCall(glCallCache.glLightfv, light, GL_POSITION, floatAreaAddress(position));
  glCall(glCallCache.glLightfv, light, GL_SPECULAR, floatAreaAddress(specularColor));
  glCall(glCallCache.glEnable, light);

  p_area_dispose(&position);
  p_area_dispose(&diffuseArea);
  p_area_dispose(&ambientArea);
  return procedureResult(result, 0);
}
