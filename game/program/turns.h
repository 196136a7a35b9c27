// turns: the rules of a round (picking cards, pairs, mismatches, whose turn it is) and the card
// movements that turn cards over, turn them back and fly won pairs to a player's stack. The
// main loop runs the card pick after a click and the rest once per iteration.
#pragma once
#include <cstdint>

// A click on card k (the click pass's name): accepted only in a round, with no mismatch shown,
// no card moving, no pair waiting for its comparison, and card k neither picked nor taken.
void pickCard(int32_t k);

// Once per iteration, in this order: a click covers a shown mismatch and passes the turn; a
// second card at rest is compared; a pair goes to the player's stack; every moving card moves
// on by one step (a menu card that has turned face down after the start click starts the round).
void advanceTurns();

// Whether card movements may go on: no pair is being held face up (the 700 ms after a pair was
// won; compared by the signed difference of tick counts, so it works across the tick's wrap).
bool movementsFree();

// Ends the pair hold at once. A hold belongs to the round whose pair set it: a new round or the
// menu starts its movements without waiting for the hold of the round it replaces.
void endPairHold();
