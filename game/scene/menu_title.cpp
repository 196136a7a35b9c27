// menu_title: title, menu icons and close button.
#include "scene/menu_title.h"

#include "program/game_state.h"
#include "program/procedure.h"
#include "scene/icon_buttons.h"
#include "scene/text_drawing.h"

namespace {

constexpr const char* title = "Christmas Zelmora";
constexpr int32_t titleSize = 88;
constexpr int32_t whiteText = 1, faintShadowText = 3;

constexpr double iconY = -0.13, iconSize = 0.085, dimmedAlpha = 0.2;
constexpr double closeInset = 0.075, closeSize = 0.05;

}  // namespace

// Name 0 gives each button its slot-based pick name, so a hovered icon grows alike in both passes.
void drawButton(ButtonPass pass, int slot, double x, double y, double size, double alpha) {
  const int32_t visible = pass == ButtonPass::visible ? 1 : 0;
  // Only the eye sees the shadow and the alpha; the pick quad is plain (colour has no effect).
  gameCall(drawIconButton, slot, x, y, size, size, 1.0, 1.0, 1.0, visible ? alpha : 1.0, visible,
           visible, 0);
}

void drawMenuTitle() {
  // A faint copy is drawn 0.005 left of and below the white title, which is printed over it.
  gameCall(printText, title, -0.305, 0.245, faintShadowText, fontTitle, titleSize);
  gameCall(printText, title, -0.3, 0.25, whiteText, fontTitle, titleSize);
}

void drawMenuIcons(ButtonPass pass) {
  // A switched-off music or sound icon keeps its place and pick quad; only the visible picture
  // fades to 0.2.
  drawButton(pass, slot::menuMusic, -0.1, iconY, iconSize, musicOn != 0 ? 1.0 : dimmedAlpha);
  drawButton(pass, slot::menuSound, 0.0, iconY, iconSize, soundOn != 0 ? 1.0 : dimmedAlpha);
  drawButton(pass, slot::menuSettings, 0.1, iconY, iconSize, 1.0);
}

void drawCloseButton(ButtonPass pass) {
  // The centre sits 0.075 in from the screen's right and top edges, wherever those lie on the
  // current window.
  drawButton(pass, slot::menuClose, screenRight - closeInset, screenTop - closeInset, closeSize,
             1.0);
}
