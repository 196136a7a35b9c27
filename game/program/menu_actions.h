// menu_actions: what a click does by pick name, apart from picking a card in a round: the menu
// cards (card count, players, start), the sound and music toggles, the credits pages, replay.
#pragma once
#include <cstdint>

// The number of cards a round starts with: `numCards` when it is above 2, else 16.
int32_t startCardCount();
// The change from the menu to a round: the closing sweep, newGame, the opening sweep.
void startRound();

// A click in the menu (`menuMode` 1) on the thing named `name` (> 0).
void menuClick(int32_t name);
// A click in a round (`roundMode` 1) on `name` (> 0): the replay button starts a new round.
void roundClick(int32_t name);

// Makes the next iteration rebuild the hover label for the unchanged hovered name.
void refreshLabel();
