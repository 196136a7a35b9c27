// link_rects: a line's pick rectangle. In text units (one em of the outline font) it sits
// 0.25 per byte right of the start and 0.5 above the baseline, 0.342 x 16/9 per byte wide and
// 0.12 x size high.
#include "scene/link_rects.h"

#include "program/game_state.h"
#include "program/procedure.h"

LinkRect linkRect(int32_t length, double x, double y, double size, double layoutAspect) {
  LinkRect r{};
  r.centreX = x + length * 0.5 * size * 0.001;
  r.centreY = y + size * 0.001;
  r.width = length * layoutAspect * 0.342;
  r.height = size * 0.12;
  r.scale = size * 0.002;
  return r;
}

p_variant* drawLinkPick(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const p_string text = p_param_string(1);
  const int32_t name = p_param_long(4);
  // The printed line is as wide on every window (text units are overlay units), so its
  // rectangle is too: the one measured for the 16:9 layout, which covers every credits line
  // from its first letter to its last. (Measured for the window instead, it left the first
  // letters of the long lines out on narrower windows.)
  const LinkRect r = linkRect(text.length, p_param_double(2), p_param_double(3), p_param_double(6),
                              referenceAspect);

  gl("Texture", -1, 1);  // before the bracket: stays selected afterwards
  gl("Push");
  gl("SetName", name);
  gl("Move", r.centreX, r.centreY, -1.0);
  gl("Scale", r.scale);
  gl("Quad", r.width, r.height);
  gl("SetName", -1);
  gl("Pop");
  return procedureResult(result, 0);
}
