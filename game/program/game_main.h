// game_main: the game's main program: start-up (error procedure, records, arrays, DLL bindings,
// settings, the full-screen window, sounds, scene, menu or round), the main loop, and the
// shutdown that writes the settings back and releases everything.
#pragma once

#include "runtime.h"

// The main program (no arguments of its own); never returns: ends the program with code 0.
p_variant* gameMain(p_variant* result, int count, ...);

// Pieces of the start-up that a test program without window and DLLs also runs.
// Declares the five records (struct count 5).
void declareRecords();
// Creates the arrays of the game state and gives the values that go with them.
void createArrays();
// The start values of step "window and settings defaults": sound and music on, version,
// motif count, frame skip, particle shape, start directory, smooth mode.
void setStartValues();
// `cardCounts` entries 1..10 from "4;6;8;12;16;24;30;36;64" (entry 10 gets 0).
void fillCardCounts();
