// menu_actions: the menu's clicks by pick name (credits pages, toggles, card count, players,
// start) and the round's replay button.
#include "program/menu_actions.h"

#include "program/bound_calls.h"
#include "program/credits.h"
#include "program/game_state.h"
#include "program/main_loop.h"
#include "program/procedure.h"
#include "program/round_setup.h"
#include "program/sound.h"
#include "program/transitions.h"

namespace {

// The window steps aside for the page, and from then on a click is no longer one in the menu
// behind it. A page the shell cannot open leaves nothing to look at: the game comes back.
void openCreditsPage(int32_t name) {
  p_minimize_window();
  refreshWindowActive();
  if (p_shell_execute(p_string(creditsPage(name)), p_string(""), 0) <= 32) restoreWindow();
}

void nextPlayerCount() {
  numPlayer = numPlayer == 4 ? 1 : numPlayer + 1;
  cardAt(menuCard::players).motif = static_cast<uint16_t>(slot::start + numPlayer);
  refreshLabel();
}

// The card count cycles through the offered counts; a card showing a picture outside them
// (a count index from elsewhere) stays as it is.
void nextCardCount() {
  Card& card = cardAt(menuCard::cardCount);
  if (card.motif == slot::cardCountBase + menuCardCountEntries) {
    card.motif = slot::cardCountBase + 1;
    numCardsIndex = 1;
    numCards = cardCounts->at(1);
    refreshLabel();
  } else if (card.motif >= slot::cardCountBase + 1 &&
             card.motif < slot::cardCountBase + menuCardCountEntries) {
    numCardsIndex += 1;
    card.motif = static_cast<uint16_t>(slot::cardCountBase + numCardsIndex);
    numCards = cardCounts->at(numCardsIndex);
    refreshLabel();
  }
}

// The start card turns all four menu cards face down; the round starts when they are down.
void start() {
  if (cardAt(menuCard::cardSet).moveState != movement::atRest) return;
  for (int32_t i = 1; i <= menuCard::count; ++i) {
    cardAt(i).pickOrder = 0;
    cardAt(i).moveState = movement::turningDown;
  }
  callBound("sleepw", {100});
  soundEffect("uncover");
}

}  // namespace

int32_t startCardCount() { return numCards > 2 ? numCards : 16; }

void startRound() {
  gameCall(playTransition, transition::closing, transition::black, transition::withMusic);
  gameCall(newGame, startCardCount());
  gameCall(playTransition, transition::opening, transition::black, transition::withMusic);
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
  } else if (name == menuCard::players) {
    nextPlayerCount();
  } else if (name == menuCard::cardCount) {
    nextCardCount();
  } else if (name == menuCard::start) {
    start();
  }
  redrawCode = redraw::menuClick;
}

void roundClick(int32_t name) {
  if (name == pick::replay) gameCall(newGame, startCardCount());
}
