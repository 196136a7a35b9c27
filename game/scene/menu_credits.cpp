// menu_credits: the credits lines' left edge and their drawing.
#include "scene/menu_credits.h"

#include "program/game_state.h"
#include "program/procedure.h"
#include "scene/text_drawing.h"

double creditsLeft() { return -0.45 * aspectRatio; }

void drawMenuCredits() {
  for (const CreditsLine& line : creditsLines)
    gameCall(printText, line.text, creditsLeft(), line.y, 1, fontText, creditsTextSize);
}
