// textured_box: a box centred on the origin, a picture on each of five faces, sent one vertex
// at a time through OpenGL functions called by name (no display list).
#pragma once
#include <cstdint>

#include "runtime.h"

// drawTexturedBox(width, height, depth): along x, y and z. The +z face shows "top.png", the y
// faces "side1.png", the x faces "side2.png"; the -z face is untextured. Leaves texturing in
// the 3D layer switched off (texture 0). Result 0.
p_variant* drawTexturedBox(p_variant* result, int count, ...);

// One face: its texture slot (0: none), its outward axis and its four corners, each a sign per
// axis (times the half extents) and texture coordinates; drawn as (c0, c1, c2), (c0, c2, c3).
struct BoxCorner {
  int8_t x, y, z;
  int8_t s, t;
};
struct BoxFace {
  int32_t slot;
  int8_t normalX, normalY, normalZ;
  BoxCorner corners[4];
};
// The six faces in drawing order.
extern const BoxFace boxFaces[6];
