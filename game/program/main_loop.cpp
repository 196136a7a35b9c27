// main_loop: one 15 ms step of the game, in a fixed order: input, view, keys, hover and click
// picks, turns and card movements, music, frame, pacing. Tick counts are compared by their
// unsigned difference, so the loop runs on across the 49.7-day wrap of the tick count.
#include "program/main_loop.h"

#include <windows.h>

#include <cmath>
#include <string>

#include "program/bound_calls.h"
#include "program/game_state.h"
#include "program/key_hit.h"
#include "program/menu_actions.h"
#include "program/procedure.h"
#include "program/profiling_timer.h"
#include "program/round_setup.h"
#include "program/sound.h"
#include "program/transitions.h"
#include "program/turns.h"
#include "scene/frame_renderer.h"
#include "scene/pick_pass.h"

// Zero until the start-up sets them: resetLoopState (through resetPlayState) the loop's own
// state, the binding of mouser.dll's functions `mouserKeys`.
int32_t wheelDelta, inputActive, mouseClick, mouseDrag, mouseMoved;
int32_t lastMouseX, lastMouseY, dragStartX, dragStartY;
double dragStartTilt, dragStartTurn;
int32_t prevHoverName, cursorShape, musicCheckCount;
int32_t frameStart, frameTime, fpsCount, fpsStart;
int32_t mouserKeys;

void resetLoopState() {
  wheelDelta = inputActive = mouseClick = mouseDrag = mouseMoved = 0;
  lastMouseX = lastMouseY = dragStartX = dragStartY = 0;
  dragStartTilt = dragStartTurn = 0.0;
  prevHoverName = cursorShape = musicCheckCount = 0;
  frameStart = frameTime = fpsCount = fpsStart = 0;
}

namespace {

// Virtual-key codes the loop watches.
enum Key : int32_t {
  keyLeftButton = 1, keyRightButton = 2, keyEnter = 13, keyEscape = 27, keySpace = 32,
  keyLeft = 37, keyUp = 38, keyRight = 39, keyDown = 40,
  keyA = 65, keyD = 68, keyO = 79, keyP = 80, keyS = 83, keyW = 87,
  keyPlus = 107, keyMinus = 109, keyF1 = 112, keyMainPlus = 187, keyMainMinus = 189,
};

struct WatchedKey {
  int32_t code;
  bool refreshPrev;  // keyPrev follows it, so keyHit can see it go down
};
const WatchedKey watchedKeys[] = {
    {keyLeftButton, true}, {keyRightButton, true}, {keyEnter, true}, {keyEscape, true},
    {keySpace, true},      {keyLeft, false},       {keyRight, false}, {keyUp, false},
    {keyDown, false},      {keyA, true},           {keyD, true},      {keyS, true},
    {keyW, true},          {keyO, true},           {keyP, true},      {keyPlus, false},
    {keyMinus, false},     {keyF1, true},
};
// Keys that make the iteration count as input (a frame is drawn).
const int32_t inputKeys[] = {keyF1, keyLeftButton, keyRightButton, keySpace, keyEnter,
                             keyEscape, keyUp, keyDown, keyMinus, keyPlus};

// Debug offsets: the first of these keys that is down acts, in this order.
struct DebugKey {
  int32_t code;
  double* value;
  double step;
};
const DebugKey debugKeys[] = {{keyW, &debugY, 0.001}, {keyS, &debugY, -0.001}, {keyA, &debugX, -0.001},
                              {keyD, &debugX, 0.001}, {keyO, &debugScale, -0.2}, {keyP, &debugScale, 0.2}};

// The runtime's view of the window. A minimised window is not in front, even where the system
// leaves it the foreground window (Wine's X driver does when there is no window manager).
int32_t runtimeWindowInFront() {
  const HWND window = p_main_window_handle();
  return window != nullptr && GetForegroundWindow() == window && p_window_minimized() == 0 ? 1 : 0;
}
const LoopWindowSource runtimeWindow = {runtimeWindowInFront, p_mouse_x, p_mouse_y,
                                        p_window_minimized, p_other_window_in_front, p_restore_window};
const LoopWindowSource* windowSource = &runtimeWindow;

int32_t mouseX() { return windowSource->mouseX(); }
int32_t mouseY() { return windowSource->mouseY(); }

bool down(int32_t key) { return keyNow->at(key) != 0; }
bool hit(int32_t key) { return gameCall(keyHit, key).int_value != 0; }

// mouser.dll's entry for a key: above 0 is down.
bool mouserDown(int32_t key) {
  const int32_t* keys = static_cast<const int32_t*>(p_addr_from32(mouserKeys));
  return keys != nullptr && keys[key] > 0;
}

// The previous state of the watched keys, then their state now.
void readKeys() {
  for (const WatchedKey& key : watchedKeys)
    if (key.refreshPrev) keyPrev->at(key.code) = std::abs(1 - keyNow->at(key.code));
  for (const WatchedKey& key : watchedKeys) keyNow->at(key.code) = mouserDown(key.code) ? 1 : 0;
  keyNow->at(keyPlus) = mouserDown(keyPlus) || mouserDown(keyMainPlus) ? 1 : 0;
  keyNow->at(keyMinus) = mouserDown(keyMinus) || mouserDown(keyMainMinus) ? 1 : 0;
}

// Eases value towards target by factor while they differ by more than 0.001 (asking for a
// frame with code).
void ease(double& value, double target, double factor, int32_t code) {
  if (std::fabs(target - value) > 0.001) {
    redrawCode = code;
    value += (target - value) * factor;
  }
}

double clamp(double value, double low, double high) { return value > high ? high : value < low ? low : value; }

// A minimised window that no other window has replaced in front can still fill the screen:
// without a window manager, Wine's X driver leaves it there and hands clicks on it to no window.
bool minimisedOnScreen() { return windowSource->minimised() == 1 && windowSource->otherWindowInFront() == 0; }

// A click on such a window brings the game back, as a click on its task bar button would. The
// press must begin while the window is away: the one that minimised it may still be held.
// mouser.dll hands presses over one step at a time, a step being one "getwheel" call: the loop
// makes one in this state too, or the click would never reach the key array.
void restoreOnClick() {
  const bool pressed = down(keyLeftButton) && keyPrev->at(keyLeftButton) != 0;
  if (pressed && minimisedOnScreen()) restoreWindow();
}

// Debug keys, buttons, drag and the view's turn, tilt and zoom.
void steerView() {
  for (const DebugKey& key : debugKeys) {
    if (down(key.code)) {
      *key.value += key.step;
      break;
    }
  }
  if (hit(keyF1)) debugLine = 1 - debugLine;

  if (down(keyRightButton) || callBound("getbutton", {3}) != 0) {
    mouseDrag = 1;
    mouseClick = 0;
  } else if (hit(keyLeftButton)) {
    mouseDrag = 0;
    mouseClick = 1;
  } else {
    mouseDrag = 0;
    mouseClick = 0;
  }
  if (mouseDrag == 0) {
    dragStartX = mouseX();
    dragStartY = mouseY();
    dragStartTilt = viewTilt;
    dragStartTurn = viewTurn;
  }
  const int32_t x = mouseX();
  const int32_t y = mouseY();
  mouseMoved = x != lastMouseX || y != lastMouseY ? 1 : 0;
  lastMouseX = x;
  lastMouseY = y;

  if (down(keyRight)) viewTurnTarget -= 2.0;
  if (down(keyLeft)) viewTurnTarget += 2.0;
  if (mouseDrag == 1) {
    viewTurnTarget = dragStartTurn - (dragStartX - mouseX()) * 0.1;
    viewTiltTarget = dragStartTilt - (dragStartY - mouseY()) * 0.1;
  }
  if (down(keyUp)) viewTiltTarget += 2.0;
  if (down(keyDown)) viewTiltTarget -= 2.0;
  viewTiltTarget = clamp(viewTiltTarget, -70.0, 0.0);
  ease(viewTilt, viewTiltTarget, 0.15, redraw::tilt);
  ease(viewTurn, viewTurnTarget, 0.15, redraw::turn);

  if (down(keyMinus) || wheelDelta < 0) viewZoomTarget -= 0.2;
  if (down(keyPlus) || wheelDelta > 0) viewZoomTarget += 0.2;
  viewZoomTarget = clamp(viewZoomTarget, -2.0, -0.4);
  ease(viewZoom, viewZoomTarget, 0.1, redraw::zoom);

  if (inputActive == 1 || mouseDrag == 1) redrawCode = redraw::input;
}

// Escape or the close button leaves a round or the game; Enter or Space start a round.
void handleKeys() {
  const bool leave = hit(keyEscape) || clickName == pick::close;
  if (leave && roundMode == 1) {
    gameCall(playTransition, transition::closing, transition::menuGreen, transition::withMusic);
    gameCall(setupMenu);
    gameCall(playTransition, transition::opening, transition::menuGreen, transition::withMusic);
  } else if (leave && menuMode == 1) {
    quitGame = 1;
  } else if ((hit(keyEnter) || hit(keySpace)) && menuMode == 1) {
    startRound();
  }
}

// The pick pass at the mouse: the name drawn nearest under it, -1 over nothing.
int32_t pickUnderMouse() {
  gl("StartTest", mouseX(), mouseY());
  gameCall(drawPickScene);
  return gl("EndTest").int_value;
}

p_string onOff(int32_t on) { return p_string(on == 1 ? "off" : "on"); }

// The menu's label for what the mouse is over; a name without a label keeps the current one.
p_string hoverLabel(int32_t name) {
  switch (name) {
    case menuCard::cardSet: return p_string("      Card Set");
    case menuCard::cardCount:
      return p_string(("      " + std::to_string(cardCounts->at(numCardsIndex)) + " Cards").c_str());
    case menuCard::players: return p_string(("       " + std::to_string(numPlayer) + " Player").c_str());
    case menuCard::start: return p_string("    Start Game");
    case pick::close: return p_string("    Exit Game");
    case pick::music: return p_string_concat(p_string("     Music "), onOff(musicOn));
    case pick::sound: return p_string_concat(p_string("     Sound "), onOff(soundOn));
    case pick::settings: return p_string("No Settings yet");
    default: return name < 1 ? p_string() : statusText;
  }
}

// The hover pick (every 20th iteration, every 4th while the mouse moves) and what a change of
// the hovered name shows.
void hover() {
  if (loopCount % 20 == 0 || (mouseMoved == 1 && loopCount % 4 == 0)) {
    const int32_t name = pickUnderMouse();
    prevHoverName = hoverName;
    hoverName = name;
  }
  if (hoverName == prevHoverName) return;
  prevHoverName = hoverName;
  if (hoverName > 0 && cursorShape != 2) {
    p_set_cursor_resource(p_program_instance(), p_string("HAND"));
    cursorShape = 2;
  } else if (hoverName <= 0 && cursorShape != 1) {
    p_set_cursor_resource(p_program_instance(), p_string("ARROW"));
    cursorShape = 1;
  }
  statusText = hoverLabel(hoverName);
  redrawCode = redraw::hoverChange;
}

// A click runs a pick pass of its own and acts on what it names.
void click() {
  if (mouseClick != 1) return;
  clickName = pickUnderMouse();
  if (clickName <= 0) return;
  if (menuMode == 1) menuClick(clickName);
  if (roundMode == 1) {
    roundClick(clickName);
    pickCard(clickName);
  }
}

void setMusicVolume() { mciCommand(("setaudio MP3 Volume to " + std::to_string(musicVolume)).c_str()); }

// The music fades towards its state and starts again when it has ended.
void music() {
  if (musicOn == 1 && musicVolume < musicVolumeMax) {
    musicVolume += 2;
    setMusicVolume();
  }
  if (musicOn == 0 && musicVolume > 0) {
    musicVolume = musicVolume > 2 ? musicVolume - 2 : 0;
    setMusicVolume();
  }
  if (++musicCheckCount >= 60) {
    musicCheckCount = 0;
    if (p_string_equal(mciCommand("status MP3 mode"), p_string("stopped"))) {
      mciCommand("seek MP3 to 0");
      mciCommand("play MP3");
    }
  }
}

uint32_t ticksSince(int32_t mark) { return p_tick_count() - static_cast<uint32_t>(mark); }

// Pacing: sleep the rest of the 15 ms, or draw less often after a long iteration.
void pace() {
  frameTime = static_cast<int32_t>(ticksSince(frameStart));
  frameSkip = 1;
  if (frameTime < 15) {
    callBound("sleepw", {15 - frameTime});
  } else if (frameTime > 15) {
    frameSkip = frameTime / 15 + 1;
  }
  if (frameSkip > 20) frameSkip = 20;
}

}  // namespace

void setLoopWindowSource(const LoopWindowSource* source) {
  windowSource = source != nullptr ? source : &runtimeWindow;
}

void refreshWindowActive() { windowActive = windowSource->mainWindowInFront(); }

void restoreWindow() {
  windowSource->restore();
  refreshWindowActive();
}

void mainLoopIteration() {
  frameStart = static_cast<int32_t>(p_tick_count());
  if (loopCount % 20 == 0) refreshWindowActive();
  if (windowActive == 1) {
    wheelDelta = callBound("getwheel");
  } else if (minimisedOnScreen()) {
    callBound("getwheel");  // a step of mouser.dll's input, for restoreOnClick
  }
  readKeys();
  bool anyDown = wheelDelta != 0;
  for (int32_t key : inputKeys) anyDown = anyDown || down(key);
  inputActive = anyDown && windowActive == 1 ? 1 : 0;

  if (windowActive == 0) {
    mouseClick = 0;
    restoreOnClick();
  } else {
    steerView();
    handleKeys();
  }
  hover();
  click();
  advanceTurns();
  music();

  ++loopCount;
  if (redrawCode != redraw::none && loopCount % frameSkip == 0) gameCall(drawScene, 0);
  gameCall(profileMark, "last");
  pace();
  gameCall(profileMark, "");
  ++fpsCount;
  if (ticksSince(fpsStart) > 1000) {
    fpsStart = static_cast<int32_t>(p_tick_count());
    fps = fpsCount;
    fpsCount = 0;
  }
  gameCall(initTimer);
  gameCall(profileMark, "loop start");
}

void runMainLoop() {
  while (quitGame == 0) mainLoopIteration();
}
