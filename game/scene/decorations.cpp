// decorations: one table row per decoration, read by one drawing routine.
#include "scene/decorations.h"

#include <GL/gl.h>

#include "program/game_state.h"
#include "program/procedure.h"
#include "scene/textured_box.h"

namespace {

struct Vec3 {
  double x, y, z;
};

struct Decoration {
  Vec3 place;
  double frameTurn;        // turn of the whole frame about z after the move (0: none)
  double shadowAngle;      // about z
  Vec3 shadowOffset;       // below the table plane
  int32_t shadowSlot;
  double shadowWidth, shadowHeight;
  double lift;             // move up from the table before the object (0: none)
  Vec3 turn;               // the object's "Rotate"
  Vec3 secondTurn;         // a second "Rotate" when it is not zero
  int32_t objectList;      // entry of `objectLists`; 0: the textured box
  bool followsDebugKeys;   // shadow angle + debugScale, offset + (debugX, debugY)
};

constexpr Vec3 none{0, 0, 0};
constexpr double objectScale = 0.2;
constexpr double boxWidth = 0.4, boxHeight = 0.4, boxDepth = 0.09;

// Arch, rectangle, semicircle, fir and box, in drawing order. The fir's shadow angle is
// debugScale - 180, so the table holds -180 and the row follows the debug keys.
const Decoration decorations[] = {
    {{-0.1, 0.2, 0}, 0, 22, {0.023, 0.076, -0.005}, slot::shadowArc, 0.269, 0.269, 0.044,
     {180, 0, -22}, none, 1, false},
    {{0.12, 0.25, 0}, 0, 45, {0.018, 0.068, -0.004}, slot::shadowRect, 0.255, 0.255, 0.02,
     {90, 0, 0}, {0, 45, 0}, 4, false},
    {{0.32, 0.25, 0}, 0, -12, {0, 0.052, -0.003}, slot::shadowSemicircle, 0.117, 0.234, 0.02,
     {180, 0, 12}, none, 2, false},
    {{-0.38, -0.55, 0.02}, -115, -180, {0.02, -0.11, -0.025}, slot::shadowFir, 0.5, 1.0, 0,
     {180, 180, 0}, none, 3, true},
    {{0.95, -0.1, 0}, 0, -25, {0.043, 0.287, -0.0025}, slot::shadowRect, 0.534, 1.068,
     boxDepth / 2, {0, 0, -25}, none, 0, false},
};

bool isZero(const Vec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

void drawShadow(const Decoration& d) {
  double angle = d.shadowAngle;
  Vec3 offset = d.shadowOffset;
  if (d.followsDebugKeys) {
    angle += debugScale;
    offset.x += debugX;
    offset.y += debugY;
  }
  gl("Push");
  gl("Rotate", 0, 0, angle);
  gl("Move", offset.x, offset.y, offset.z);
  gl("Texture", textures->at(d.shadowSlot), 1);
  gl("Quad", d.shadowWidth, d.shadowHeight);
  gl("Pop");
}

void drawDecoration(const Decoration& d) {
  gl("Push");
  glCall(glCallCache.glEnable, GL_DEPTH_TEST);
  gl("Move", d.place.x, d.place.y, d.place.z);
  if (d.frameTurn != 0) gl("Rotate", 0, 0, d.frameTurn);
  // The shadow is drawn in the current colour, light and blending: opaque white, and the
  // image's alpha lets the table show through.
  drawShadow(d);
  if (d.lift != 0) gl("Move", 0, 0, d.lift);
  gl("Rotate", d.turn.x, d.turn.y, d.turn.z);
  if (!isZero(d.secondTurn)) gl("Rotate", d.secondTurn.x, d.secondTurn.y, d.secondTurn.z);
  if (d.objectList != 0) {
    gl("Scale", objectScale);
    gl("Drawlist", objectLists->at(d.objectList));
  } else {
    gameCall(drawTexturedBox, boxWidth, boxHeight, boxDepth);
  }
  gl("Pop");
}

}  // namespace

void drawDecorations() {
  for (const Decoration& d : decorations) drawDecoration(d);
}
