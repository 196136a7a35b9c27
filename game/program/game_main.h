// game_main: the game's main program: start-up (error procedure, records, arrays, DLL bindings,
// settings, the full-screen window, sounds, scene, menu or round), the main loop, and the
// shutdown that writes the settings back and releases everything. The start-up is a sequence of
// phases that test programs and benchmarks run too, so its order is written down only here.
#pragma once

#include "runtime.h"

// The main program (no arguments of its own); never returns: ends the program with code 0.
// Installs the error procedure, then runs prepareGame (which asks for the first frame) and
// openGameWindow, runs loadSounds, setUpScene and showFirstScreen, the main loop and the
// shutdown.
p_variant* gameMain(p_variant* result, int count, ...);

// ---- The start-up's phases, in the order gameMain runs them.

// Everything before the window, in this order: declareRecords, the host's handshake (the GUI
// thread's queue, shared input, the arrow cursor, truecolor 1), createArrays,
// bindMouserFunctions, createParticleArrays, bindRemainingFunctions, createLightAreas,
// readStartSettings, resetPlayState.
void prepareGame();
// The five records declared (struct count 5).
void declareRecords();
// The arrays of the game state but the particles'.
void createArrays();
// ProSpeed.dll and mouser.dll loaded, mouser.dll's functions bound (in the order of
// dlls/binding_table.h), `mouserKeys` from getallkeysaddr.
void bindMouserFunctions();
// `spriteCount` 150, `sprites` and `spriteColors`.
void createParticleArrays();
// ProSpeed.dll's functions bound, then user32.dll's and kernel32.dll's, each DLL loaded first.
void bindRemainingFunctions();
// The light areas: `specularColor` (1, 1, 1, 1) and `emissionColor` (0, 0, 0, 1).
void createLightAreas();
// The screen's size, setStartValues, the stored settings, fillCardCounts, the settings checked
// against the counts; Rnd seeded from the clock, "Decimals" 2.
void readStartSettings();
// The start values that hold for the whole run and the settings' defaults: sound and music on,
// no card count, count index or player count chosen, version, motif count (cardFaceCount),
// particle shape, start directory, smooth mode, the music's full volume, profiling off.
void setStartValues();
// `cardCounts` entries 1..9 from offeredCardCounts, entry 10 0.
void fillCardCounts();
// The main loop's and the round's state as the start-up leaves it before the first screen:
// no mode (neither menu nor round), the first frame asked for (`redrawCode` redraw::start),
// debug line and offsets off, loop count, frame skip 1, window not in front, no round (no cards
// in play, picks, moves or pair hold, nothing hovered or clicked, no particle waves), the view
// at 0, music volume 0, no transition, no status text, the loop's own state (resetLoopState),
// no key down, and a new zero object in every element of `cards`, `players` and `objects`.
// Test programs start every case over with it.
void resetPlayState();

// The full-screen window: title "Zelmora", a popup at (0, 0) the size of the screen, icon "A",
// cleared black, WS_VISIBLE as its only style, the mouse cursor moved to its centre and hidden.
void openGameWindow();

// initScene; should it have set up no rendering context, the drawing state on its own, so that
// frames and pick passes still run.
void setUpScene();

// The menu, or a round at once with the parameter "skipmenu"; the opening transition; the
// game's arrow cursor shown; the profiling timer started.
void showFirstScreen();
