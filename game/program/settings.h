// settings: the six values the game keeps in the current user's registry, under
// "SOFTWARE\Ostrevan\Zelmora" as decimal strings: notFirst, numCardsIndex, numCards,
// numPlayer, soundOn, musicOn.
#pragma once

// Reads the stored values into their globals (silently: a missing value reads as 0), only when
// notFirst reads as 1; leaves "ErrorLevel" at 0. A number beyond the 32-bit range reads as a
// value that no setting accepts (and a notFirst of that kind as not 1).
void readSettings();
// Values the game could not play with fall back to their defaults: a player count outside
// 1..4, a count index outside 1..8 and a card count the menu does not offer to 0 (the menu and
// the start rule then choose 1 player, index 5 and 16 cards), a sound or music switch other
// than 0 and 1 to 1 (on). An odd or too large count could hang the deal or never end a round.
// Needs `cardCounts` filled.
void validateSettings();
// Writes notFirst "1" and the five values.
void writeSettings();
