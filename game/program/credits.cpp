// credits: the credits lines' texts, places, pick names and pages.
#include "program/credits.h"

#include "program/game_state.h"

// The same lines as the credits table of data/README.md (the asset check reads that table).
const CreditsLine creditsLines[5] = {
    {"\xA9 2026 Ostrevan", -0.35, pick::creditsTop, "https://www.ostrevan.example/zelmora/"},
    {"Music: James Lord Pierpont and Ostrevan (https://en.wikipedia.org/wiki/Jingle_Bells)", -0.37,
     pick::creditsMusic, "https://en.wikipedia.org/wiki/Jingle_Bells"},
    {"Music published under CC0 1.0 (https://creativecommons.org/publicdomain/zero/1.0/)", -0.39,
     pick::creditsLicence, "https://creativecommons.org/publicdomain/zero/1.0/"},
    {"Fonts: Craig Rozynski (http://www.craigrozynski.com)", -0.41, pick::creditsFont1,
     "http://www.craigrozynski.com"},
    {"and Pablo Impallari (http://www.impallari.com)", -0.43, pick::creditsFont2, "http://www.impallari.com"},
};

const char* creditsPage(int32_t name) {
  for (const CreditsLine& line : creditsLines)
    if (line.name == name) return line.page;
  return nullptr;
}
