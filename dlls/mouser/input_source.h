// input_source: where mouser.dll's input comes from: the real keyboard and mouse (hook thread)
// or, when ZELMORA_MOUSER_SCRIPT names a file, a script replayed one game step at a time.
#pragma once
#include <windows.h>

namespace zelmora_mouser {

class key_state;

// DllMain's calls: remember the module at attach; at detach stop what runs.
void input_source_attach(HMODULE module);
void input_source_detach(bool process_ends);

// Chooses and starts the source on the first call into the DLL; the state if it stands,
// else null (no low memory for the cells).
key_state* input_started();

// One game step (the game calls GetWheel once per loop iteration while its window is in front or
// minimised with no other window in front, and reads the key array right after): the script runs
// its next step, or the real input's entries move on by one step (key_state::step). Gives the
// wheel turned since the last step.
int input_step();

bool input_is_scripted();

}  // namespace zelmora_mouser
