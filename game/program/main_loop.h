// main_loop: the game's fixed 15 ms step: input from mouser.dll, the view, Escape, Enter and
// Space, hover and clicks through the pick pass, the turn logic and card movements, the music's
// fading and looping, a frame when one is asked for, and the pacing with frame skipping.
#pragma once
#include <cstdint>

#include "runtime.h"

// Runs iterations until one ends with `quitGame` at 1.
void runMainLoop();
// One iteration of the loop.
void mainLoopIteration();

// The loop's own state (all 0 at start; `windowActive` is in game_state.h).
extern int32_t wheelDelta;        // last result of getwheel()
extern int32_t inputActive;       // a watched key or button down, or the wheel moved, in front
extern int32_t mouseClick;        // 1 in the iteration the left button went down (no drag)
extern int32_t mouseDrag;         // 1 while the right button or button 3 is held
extern int32_t mouseMoved;        // the mouse moved since the previous iteration
extern int32_t lastMouseX, lastMouseY;
extern int32_t dragStartX, dragStartY;
extern double dragStartTilt, dragStartTurn;
extern int32_t prevHoverName;     // hoverName before the last pick pass (negative: refresh)
extern int32_t cursorShape;       // 1 arrow, 2 hand
extern int32_t musicCheckCount;   // iterations since the last look whether the music stopped
extern int32_t frameStart, frameTime;
extern int32_t fpsCount, fpsStart;
extern int32_t mouserKeys;        // address of mouser.dll's key-state array
// The loop's own state above back to 0, all but `mouserKeys` (the binding's).
void resetLoopState();

// The game's window as the loop sees it: whether the main window is the foreground window (not
// while minimised), the mouse position in its client area (outside it, the last position
// inside), whether it is minimised, whether another program's window is in front, and bringing
// the minimised window back in front. The game uses the runtime's; a test without a window
// installs its own. Null puts the runtime's back.
struct LoopWindowSource {
  int32_t (*mainWindowInFront)();
  int32_t (*mouseX)();
  int32_t (*mouseY)();
  int32_t (*minimised)();
  int32_t (*otherWindowInFront)();
  void (*restore)();
};
void setLoopWindowSource(const LoopWindowSource* source);
// `windowActive` from the window source now, not at the next 20th iteration: for the game's own
// changes of its window (minimised, restored).
void refreshWindowActive();
// The minimised window back in front, and `windowActive` with it.
void restoreWindow();
