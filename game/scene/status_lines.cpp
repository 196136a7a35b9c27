// status_lines: hover label and debug line.
#include "scene/status_lines.h"

#include "program/game_state.h"
#include "program/procedure.h"
#include "scene/text_drawing.h"

namespace {

constexpr int32_t whiteText = 1;
constexpr int32_t statusSize = 16, debugSize = 12;
constexpr const char* versionTag = "VTRCC2.0A";

// The runtime's fixed-point text of a number (`decimals` digits after the point).
p_string numberText(double v) {
  p_string text;
  text.assign_double(v);
  return text;
}

}  // namespace

p_string debugLineText() {
  p_string text("x: ");
  text.append(numberText(debugX));
  text.append_cstr(" / y:  ");
  text.append(numberText(debugY));
  text.append_cstr(" / scale: ");
  text.append(numberText(debugScale));
  text.append_cstr(" / ");
  text.append_cstr(versionTag);
  text.append_cstr(" / fps: ");
  text.append(numberText(fps));
  return text;
}

void drawStatusLine() {
  // The labels begin with blanks, which move their visible text right of x = -0.14.
  gameCall(printText, statusText, -0.14, -0.065, whiteText, fontText, statusSize);
}

void drawDebugLine() {
  gameCall(printText, debugLineText(), screenRight - 0.7, screenBottom + 0.02, whiteText,
           fontText, debugSize);
}
