// host.h: what the runtime host offers a program: the start-up entry and the seam for the
// program's main procedure, the two threads, the ends and the main window's commands. The
// request protocol between the threads stays inside the host.
#pragma once

#include <windows.h>
#include <cstdint>

// ---------------------------------------------------------------------------------------
// The seam: how a program (the game, or a test program) runs on the host.
// ---------------------------------------------------------------------------------------

// A program's main procedure. It runs on the program thread, after the runtime start, while the
// first thread (the GUI thread) runs the message loop. It ends the program with p_end_program;
// a procedure that simply returns ends it with code 0.
using p_program_proc = void (*)();

// The whole life of the process on the calling thread, which becomes the GUI thread: runtime
// start, the program thread on `program`, the message loop, runtime stop. Returns the exit
// code (the code given to p_end_program). A test program calls it from its own main().
int p_host_run(p_program_proc program);

// The game's main procedure. The host's WinMain (target zelmora_host_winmain, linked into the
// executable) runs p_host_run(p_program_main); the program defines this function.
void p_program_main();

// The start handshake the program's main procedure performs first: post a null message to the
// GUI thread until its queue exists, attach the program thread's input to the GUI thread's,
// arrow cursor, `truecolor` := 1.
void p_program_handshake();

// ---------------------------------------------------------------------------------------
// Ends.
// ---------------------------------------------------------------------------------------

// The program's own end, from either thread. On the program thread it does not return (the
// message loop ends, the runtime stops, the process exit code is `code`); on the GUI thread it
// posts the quit, stops the program thread and returns.
void p_end_program(int code);

// ---------------------------------------------------------------------------------------
// Threads and handles (valid after the runtime start; 0 before).
// ---------------------------------------------------------------------------------------
HINSTANCE p_program_instance();
DWORD p_gui_thread_id();
DWORD p_program_thread_id();
bool p_on_gui_thread();
HWND p_command_window();  // the hidden window of class "CW"

// The main window (class "FENSTER") once it exists, else 0, and its own device context
// (class style CS_OWNDC; valid as long as the window).
HWND p_main_window_handle();
HDC p_window_dc_handle();

#include "host/window_commands.h"
#include "host/create.h"
