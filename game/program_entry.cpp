// program_entry: the program the host runs on its program thread is the game's main program.
#include "program/game_main.h"
#include "program/procedure.h"

void p_program_main() { gameCall(gameMain); }
