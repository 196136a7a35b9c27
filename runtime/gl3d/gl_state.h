// gl_state: the one cell of the 3D layer that a program reads: the window OpenGL runs on. The
// rest of the layer's shared state (its state record, position mode, parameter block and
// extension table) stays inside the layer.
#pragma once
#include <windows.h>

// The window the context was created on ("Init"); 0 means OpenGL is not set up.
extern HWND p_gl_window;
