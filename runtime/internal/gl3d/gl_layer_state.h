// gl_layer_state: what the parts of the 3D command layer share behind the public window cell
// (gl3d/gl_state.h): the device and rendering contexts, the libraries, the quadric, the current
// texture, the position mode, the parameter block, the extension table, and the layer's static
// set-up and tear-down.
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/frames.h"
#include "core/values.h"
#include "gl3d/gl_state.h"

struct GLUquadric;  // GLU's quadric object (GL/glu.h)

struct p_gl_state_record {
  HDC dc = nullptr;             // device context of p_gl_window, taken by "init"
  HGLRC rc = nullptr;           // the rendering context
  HMODULE opengl32 = nullptr;   // OPENGL32.DLL and GLU32.DLL, loaded by "init" (or on first
  HMODULE glu32 = nullptr;      // use of a by-name call); never freed
  GLUquadric* quadric = nullptr;  // the curved primitives' quadric
  double repeat = 0.0;          // texture repeat factor of the flat primitives
  int32_t texture = 0;          // current texture name (0 = none)
};

extern p_gl_state_record p_gl_state;
// 1: primitives stand on the plane y = 0; 0: they are centred on the origin.
extern uint8_t p_gl_posmode;

// The parameter block: slot n holds argument n of the latest copying call that had at least n
// arguments. Slot 0 is never used. Slots are overwritten, never cleared.
constexpr int P_GL_PARAM_SLOTS = 32;
constexpr int P_GL_MAX_ARGS = P_GL_PARAM_SLOTS - 1;
extern p_variant p_gl_params[P_GL_PARAM_SLOTS];

// The program's extension table of the 3D command: names tried (without regard to case) after
// the built-in table, before error 263. A handler is a program procedure (core/frames.h); it
// finds its arguments in a frame of its own (count passed negated, as to an extension procedure).
struct p_gl_extension {
  const char* name;
  p_proc_fn handler;  // may be null
};
extern p_gl_extension* p_gl_extensions;
extern int32_t p_gl_extension_count;

// Module set-up and tear-down: empty parameter block (and the model table, see gl_vtgl.h).
void p_gl_static_init();
void p_gl_static_exit();
