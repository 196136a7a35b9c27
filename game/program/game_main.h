// game_main: the game's main program: start-up, the main loop, shutdown.
#pragma once

#include "runtime.h"

// The main program (no arguments of its own); never returns: ends the program.
p_variant* gameMain(p_variant* result, int count, ...);
