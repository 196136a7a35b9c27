// menu_credits: the credits lines' texts and places, and their drawing.
#include "scene/menu_credits.h"

#include "program/game_state.h"
#include "program/procedure.h"
#include "scene/text_drawing.h"

// The same lines as the credits table of data/README.md (the asset check reads that table).
const CreditsLine creditsLines[5] = {
    {"\xA9 2026 Ostrevan", -0.35, pick::creditsTop},
    {"Music: James Lord Pierpont and Ostrevan (https://en.wikipedia.org/wiki/Jingle_Bells)",
     -0.37, pick::creditsMusic},
    {"Music published under CC0 1.0 (https://creativecommons.org/publicdomain/zero/1.0/)",
     -0.39, pick::creditsLicence},
    {"Fonts: Craig Rozynski (http://www.craigrozynski.com)", -0.41, pick::creditsFont1},
    {"and Pablo Impallari (http://www.impallari.com)", -0.43, pick::creditsFont2},
};

double creditsLeft() { return -0.45 * aspectRatio; }

void drawMenuCredits() {
  for (const CreditsLine& line : creditsLines)
    gameCall(printText, line.text, creditsLeft(), line.y, 1, fontText, creditsTextSize);
}
