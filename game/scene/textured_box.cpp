// textured_box: each face is counter-clockwise seen from outside, its picture stretched once
// across it, its normal the outward axis times the half extent along it (not a unit vector:
// nothing rescales normals, so that length enters the lighting as it is).
#include "scene/textured_box.h"

#include <GL/gl.h>

#include "program/game_state.h"
#include "program/procedure.h"

const BoxFace boxFaces[6] = {
    {slot::boxSide1, 0, -1, 0, {{+1, -1, -1, 1, 0}, {+1, -1, +1, 1, 1}, {-1, -1, +1, 0, 1}, {-1, -1, -1, 0, 0}}},
    {slot::boxSide1, 0, +1, 0, {{+1, +1, -1, 0, 0}, {-1, +1, -1, 1, 0}, {-1, +1, +1, 1, 1}, {+1, +1, +1, 0, 1}}},
    {slot::boxSide2, +1, 0, 0, {{+1, -1, -1, 0, 0}, {+1, +1, -1, 1, 0}, {+1, +1, +1, 1, 1}, {+1, -1, +1, 0, 1}}},
    {slot::boxTop, 0, 0, +1, {{+1, -1, +1, 1, 0}, {+1, +1, +1, 1, 1}, {-1, +1, +1, 0, 1}, {-1, -1, +1, 0, 0}}},
    {slot::boxSide2, -1, 0, 0, {{-1, -1, +1, 1, 1}, {-1, +1, +1, 0, 1}, {-1, +1, -1, 0, 0}, {-1, -1, -1, 1, 0}}},
    {0, 0, 0, -1, {{+1, +1, -1, 0, 1}, {+1, -1, -1, 0, 0}, {-1, -1, -1, 1, 0}, {-1, +1, -1, 1, 1}}},
};

p_variant* drawTexturedBox(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const double w = p_param_double(1) * 0.5, h = p_param_double(2) * 0.5, d = p_param_double(3) * 0.5;
  static const int order[6] = {0, 1, 2, 0, 2, 3};

  gl("push");
  for (const BoxFace& face : boxFaces) {
    gl("Texture", static_cast<int32_t>(textures->at(face.slot)), 1);
    glCall(glCallCache.glBegin, GL_TRIANGLES);
    // Every argument of the f-functions as a floating value, so each goes as a float.
    glCall(glCallCache.glNormal3f, face.normalX * w, face.normalY * h, face.normalZ * d);
    for (int corner : order) {
      const BoxCorner& c = face.corners[corner];
      glCall(glCallCache.glTexCoord2f, static_cast<double>(c.s), static_cast<double>(c.t));
      glCall(glCallCache.glVertex3f, c.x * w, c.y * h, c.z * d);
    }
    glCall(glCallCache.glEnd);
  }
  gl("Texture", 0, 1);
  gl("pop");
  return procedureResult(result, 0);
}
