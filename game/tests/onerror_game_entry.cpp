// onerror_game_entry: the program of zelmora_onerror.exe: the game's main program exactly as
// zelmora.exe runs it, after setting the system variable "onerror" (which the game never sets),
// so that a silenced failure of the real start-up calls whatever error procedure the game has
// installed by then. Given the word "silent" as its first parameter it also sets "ErrorLevel"
// to -1 first, so that errors too are silenced from the first step of the start-up on.
#include "program/game_main.h"
#include "program/procedure.h"

void p_program_main() {
  if (p_command_param_count() >= 1 && p_string_equal(p_command_param(1), p_string("silent")))
    p_set("ErrorLevel", value(-1));
  p_set("onerror", value(1));
  gameCall(gameMain);
}
