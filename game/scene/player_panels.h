// player_panels: in a round, one panel per player along the left edge of the screen, tinted in
// the player's colour, with the player's pair count beside it and a crown on every leader.
#pragma once
#include <cstdint>

// Recomputes the leaders (`maxPairs`, `leaderCount`, `player.leader`) and draws the panels,
// counts and crowns in the frame's base space. Run in every round frame, before the round-end
// display, which lines the winners up from the same marks.
void drawPlayerPanels();

// Marks every player 1..`numPlayer` who holds the largest pair count, ties included, when that
// count is at least 1; sets `maxPairs` and `leaderCount`.
void markLeaders();

// Players with records: `numPlayer` held within the four records the game keeps.
int32_t playersWithRecords();

// The crown's gold tint.
constexpr double crownRed = 0.91, crownGreen = 0.77, crownBlue = 0.28;
