// game_main: the start-up's phases in their fixed order, the main loop, and the shutdown. DLLs
// are loaded and bound in the order of the binding table (dlls/binding_table.h), the one list of
// what the game binds; a missing DLL or export raises run-time error 248 at its first binding
// and ends the program after the error box.
#include "program/game_main.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "binding_table.h"
#include "program/bound_calls.h"
#include "program/error_procedure.h"
#include "program/game_state.h"
#include "program/main_loop.h"
#include "program/menu_actions.h"
#include "program/procedure.h"
#include "program/profiling_timer.h"
#include "program/round_setup.h"
#include "program/scene_init.h"
#include "program/settings.h"
#include "program/sound.h"
#include "program/transitions.h"

namespace {

// The DLLs the game loads, in the order it frees them.
struct LoadedDll {
  const char* file;
  uintptr_t module;
};
LoadedDll loadedDlls[] = {{"ProSpeed.dll", 0}, {"mouser.dll", 0}, {"user32.dll", 0}, {"kernel32.dll", 0}};

int32_t screenWidth = 0, screenHeight = 0;

LoadedDll& dll(const char* file) {
  for (LoadedDll& loaded : loadedDlls)
    if (std::strcmp(loaded.file, file) == 0) return loaded;
  return loadedDlls[0];  // every file the table names is in the list
}

void loadDll(const char* file) { dll(file).module = p_load_library(p_string(file)); }

// Binds every row of the binding table that belongs to file, in table order.
void bindDll(const char* file) {
  for (const zelmora_dlls::dll_binding& row : zelmora_dlls::dll_bindings)
    if (std::strcmp(row.dll, file) == 0)
      p_import_function(dll(file).module, p_string(row.export_name), p_string(row.alias));
}

bool skipMenu() {
  return p_command_param_count() >= 1 && p_string_equal(p_command_param(1), p_string("skipmenu"));
}

void shutDown() {
  writeSettings();
  gameCall(playTransition, transition::closing, transition::black, transition::withMusic);
  gl("Done");
  disposeRecords(cards);
  disposeRecords(objects);
  disposeRecords(players);
  mciCommand("CLOSE MP3");
  for (int32_t handle : {soundClick, soundUncover, soundCover, soundStack})
    if (handle != 0) callBound("dsoundunload", {handle});
  callBound("dsounddeinit");
  for (LoadedDll& loaded : loadedDlls) {
    p_free_library(loaded.module);
    loaded.module = 0;
  }
  p_end_program(0);
}

}  // namespace

void declareRecords() { p_declare_structs(recordDeclarations, recordCount); }

void createArrays() { createGameArrays(); }

void bindMouserFunctions() {
  loadDll("ProSpeed.dll");
  loadDll("mouser.dll");
  bindDll("mouser.dll");
  mouserKeys = callBound("getallkeysaddr");
}

void createParticleArrays() {
  spriteCount = 150;
  createSpriteArrays();
}

void bindRemainingFunctions() {
  bindDll("ProSpeed.dll");
  loadDll("user32.dll");
  bindDll("user32.dll");
  loadDll("kernel32.dll");
  bindDll("kernel32.dll");
}

void createLightAreas() {
  p_area_dim(&specularColor, 16);
  p_area_dim(&emissionColor, 16);
  gameCall(setFloat4, p_variant_from_area(specularColor), 1.0, 1.0, 1.0, 1.0);
  gameCall(setFloat4, p_variant_from_area(emissionColor), 0.0, 0.0, 0.0, 1.0);
}

void setStartValues() {
  soundOn = 1;
  musicOn = 1;
  numCards = 0;
  numCardsIndex = 0;
  numPlayer = 0;
  versionText = p_string("0.9.1");
  motifCount = cardFaceCount;
  antiAlias = 0;
  spriteShape = 1;
  startDir = p_string_concat_cstr(p_drive_dir(p_string("@")), "\\");
  smoothMode = 1;
  musicVolumeMax = 250;
  profiling = 0;
}

void fillCardCounts() {
  static_assert(offeredCardCountEntries < 10, "cardCounts holds the counts in entries 1..9, 0 in entry 10");
  for (int32_t i = 1; i <= 10; ++i)
    cardCounts->at(i) = i <= offeredCardCountEntries ? offeredCardCounts[i - 1] : 0;
}

void readStartSettings() {
  screenWidth = p_screen_width();
  screenHeight = p_screen_height();
  setStartValues();
  readSettings();
  fillCardCounts();
  validateSettings();
  p_randomize();
  p_set("Decimals", value(2));
}

void resetPlayState() {
  quitGame = menuMode = roundMode = settingsOpen = 0;
  redrawCode = redraw::start;  // the first frame
  debugLine = 0;
  debugX = debugY = 0.0;
  debugScale = 1.0;
  loopCount = 0;
  frameSkip = 1;
  windowActive = 0;
  fps = 0.0;

  clearRoundState();
  moveHoldUntil = 0;  // the hold never began
  cardsInPlay = 0;
  cardScale = 0.0;
  gridRows = gridColumns = 0;
  currentPlayer = 0;
  hoverName = spriteWaves = 0;
  viewZoomTarget = viewTiltTarget = viewTurnTarget = 0.0;

  musicVolume = 0;
  transitionRunning = 0;
  transitionProgress = 0.0;
  transitionArgs = TransitionArgs{};
  statusText = p_string();

  resetLoopState();
  for (int32_t key = 0; key <= 200; ++key) keyNow->at(key) = keyPrev->at(key) = 0;
  fillRecords(cards, recordCard);
  fillRecords(players, recordPlayer);
  fillRecords(objects, recordObject);
}

void prepareGame() {
  declareRecords();
  p_program_handshake();  // the GUI thread's queue, shared input, arrow cursor, truecolor 1
  createArrays();
  bindMouserFunctions();
  createParticleArrays();
  bindRemainingFunctions();
  createLightAreas();
  readStartSettings();
  resetPlayState();
}

void openGameWindow() {
  p_window_title(p_string("Zelmora"));
  p_window_style(0x50);  // no menu, popup
  p_window_place(0, 0, screenWidth, screenHeight);
  p_window_icon(p_string("A"));
  p_cls_color(0);
  p_set_window_long_style(p_main_window_handle(), WS_VISIBLE, 0);
  callBound("setcursorpos", {p_double_to_int(screenWidth * 0.5), p_double_to_int(screenHeight * 0.5)});
  ShowCursor(FALSE);
}

void setUpScene() {
  gameCall(initScene);
  // Frames and pick passes need the rendering context that the scene initialisation sets up;
  // should it have set up none, the drawing state is set up here so the game still runs.
  if (p_gl_window == nullptr) initDrawingState();
}

void showFirstScreen() {
  if (skipMenu()) {
    gameCall(newGame, startCardCount());
  } else {
    gameCall(setupMenu);
  }
  gameCall(playTransition, transition::opening, transition::black, transition::withoutMusic);
  if (smoothMode == 1) {
    p_set_cursor_resource(p_program_instance(), p_string("ARROW"));
    cursorShape = 1;
  }
  ShowCursor(TRUE);
  gameCall(initTimer);
}

p_variant* gameMain(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  installErrorProcedure();  // before any step that can fail
  prepareGame();
  openGameWindow();
  gameCall(loadSounds);
  setUpScene();
  showFirstScreen();
  runMainLoop();
  shutDown();
  return procedureResult(result, 0);
}
