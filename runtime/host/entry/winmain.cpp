// winmain: the executable's entry point. It keeps nothing of its own: the host runs the program's
// main procedure p_program_main, which the program defines.
#include <windows.h>

#include "host/host.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return p_host_run(p_program_main); }
