// input_thread: reading the real keyboard and mouse: a thread of the DLL with low-level
// keyboard and mouse hooks feeding key_state, stopped safely when the DLL is unloaded.
#pragma once
#include <windows.h>

namespace zelmora_mouser {

// Starts the thread and returns once its hooks are in place; false if that failed.
// module is this DLL (the hooks' owner).
bool input_thread_start(HMODULE module);

// Stops the thread from DLL_PROCESS_DETACH (the loader lock is held): the thread removes its
// hooks and parks in a wait that never returns into this DLL's code, then it is terminated.
// It never runs DLL code again, so the DLL may be unmapped right after.
void input_thread_stop_for_unload();

bool input_thread_running();

}  // namespace zelmora_mouser
