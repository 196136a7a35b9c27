// renderer_state: what the frame renderer keeps from one frame to the next, and what one stage
// of a frame leaves for a later stage of the same frame. Program thread only.
#pragma once
#include <cstdint>

// Leaders of the current round frame (player panels), read by the round-end display.
extern int32_t maxPairs;     // largest pair count among the players; 0 while nobody has a pair
extern int32_t leaderCount;  // players marked as leaders in this frame

// The table's display list: 0 until the first round frame builds it, then kept for good.
extern int32_t tableList;

// Particles of the round's end: the sprite started last (never reset, so the next round goes
// on where this one stopped) and how many sprites the last frame drew.
extern int32_t spriteNext;
extern int32_t spritesDrawn;

// Frames drawn since start (every call of drawScene counts).
extern int32_t framesDrawn;
