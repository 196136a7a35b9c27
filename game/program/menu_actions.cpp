// menu_actions: the menu's clicks by pick name (credits pages, toggles, card count, players,
// start) and the round's replay button.
#include "program/menu_actions.h"

#include "program/bound_calls.h"
#include "program/game_state.h"
#include "program/main_loop.h"
#include "program/procedure.h"
#include "program/round_setup.h"
#include "program/sound.h"
#include "program/transitions.h"

namespace {

// The pages the credits lines open.
struct CreditsLink {
  int32_t name;
  const char* page;
};
const CreditsLink creditsLinks[] = {
    {pick::creditsTop, "https://www.ostrevan.example/zelmora/"},
    {pick::creditsMusic, "https://en.wikipedia.org/wiki/Jingle_Bells"},
    {pick::creditsLicence, "https://creativecommons.org/publicdomain/zero/1.0/"},
    {pick::creditsFont1, "http://www.craigrozynski.com"},
    {pick::creditsFont2, "http://www.impallari.com"},
};

constexpr int32_t menuCardSet = 1, menuCardCount = 2, menuPlayers = 3, menuStart = 4;
constexpr int32_t countEntries = 8;  // cardCounts entries the menu offers (1..8)

// The window steps aside for the page, and from then on a click is no longer one in the menu
// behind it. A page the shell cannot open leaves nothing to look at: the game comes back.
void openCreditsPage(int32_t name) {
  p_minimize_window();
  refreshWindowActive();
  if (p_shell_execute(p_string(creditsPage(name)), p_string(""), 0) <= 32) {
    p_restore_window();
    refreshWindowActive();
  }
}

void nextPlayerCount() {
  numPlayer = numPlayer == 4 ? 1 : numPlayer + 1;
  cardAt(menuPlayers).motif = static_cast<uint16_t>(slot::start + numPlayer);
  refreshLabel();
}

// The card count cycles through the offered counts; a card showing a picture outside them
// (a count index from elsewhere) stays as it is.
void nextCardCount() {
  Card& card = cardAt(menuCardCount);
  if (card.motif == slot::cardCountBase + countEntries) {
    card.motif = slot::cardCountBase + 1;
    numCardsIndex = 1;
    numCards = cardCounts->at(1);
    refreshLabel();
  } else if (card.motif >= slot::cardCountBase + 1 && card.motif < slot::cardCountBase + countEntries) {
    numCardsIndex += 1;
    card.motif = static_cast<uint16_t>(slot::cardCountBase + numCardsIndex);
    numCards = cardCounts->at(numCardsIndex);
    refreshLabel();
  }
}

// The start card turns all four menu cards face down; the round starts when they are down.
void start() {
  if (cardAt(menuCardSet).moveState != 0) return;
  for (int32_t i = 1; i <= 4; ++i) {
    cardAt(i).pickOrder = 0;
    cardAt(i).moveState = 3;
  }
  callBound("sleepw", {100});
  soundEffect("uncover");
}

}  // namespace

int32_t startCardCount() { return numCards > 2 ? numCards : 16; }

void startRound() {
  gameCall(playTransition, 2, 0, 1);
  gameCall(newGame, startCardCount());
  gameCall(playTransition, 1, 0, 1);
}

const char* creditsPage(int32_t name) {
  for (const CreditsLink& link : creditsLinks)
    if (link.name == name) return link.page;
  return nullptr;
}

void refreshLabel() { prevHoverName = p_rnd(99) - 200; }

void menuClick(int32_t name) {
  // The sound toggle gives its click only when it switches the sound on.
  if ((soundOn == 1 && name != pick::sound) || (soundOn == 0 && name == pick::sound))
    gameCall(playSound, "click");
  if (creditsPage(name) != nullptr) {
    openCreditsPage(name);
  } else if (name == pick::settings) {
    // no settings panel yet
  } else if (name == pick::sound) {
    soundOn = 1 - soundOn;
    refreshLabel();
  } else if (name == pick::music) {
    musicOn = 1 - musicOn;  // the main loop fades the music in or out
    refreshLabel();
  } else if (name == menuPlayers) {
    nextPlayerCount();
  } else if (name == menuCardCount) {
    nextCardCount();
  } else if (name == menuStart) {
    start();
  }
  redrawCode = 8;
}

void roundClick(int32_t name) {
  if (name == pick::replay) gameCall(newGame, startCardCount());
}
