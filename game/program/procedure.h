// procedure: how a game procedure is written and called, and how the game hands numbers and
// texts to the 3D command and to OpenGL functions called by name.
//
// A game procedure follows the runtime's procedure protocol (core/frames.h): it takes a result
// value, an argument count and that many argument values, reads its arguments from its frame
// with p_param_*, and gives its result through the result value:
//
//   p_variant* newGame(p_variant* result, int count, ...) {
//     GAME_PROCEDURE_ENTER(count);
//     const int32_t n = p_param_long(1);
//     ...
//     return procedureResult(result, 0);
//   }
//
// and is called with gameCall(newGame, 16).
#pragma once
#include <cstdarg>
#include <cstdint>
#include <type_traits>

#include "runtime.h"

// Enters the procedure's frame with its arguments (count < 0: they stand in the frame already).
#define GAME_PROCEDURE_ENTER(count)          \
  va_list game_procedure_args_;              \
  va_start(game_procedure_args_, count);     \
  p_proc_enter_va(count, game_procedure_args_); \
  va_end(game_procedure_args_)

// Leaves the frame and gives v as the procedure's result.
inline p_variant* procedureResult(p_variant* result, int32_t v) {
  p_return_int(v);
  return p_proc_exit(result, true);
}

// ---------------------------------------------------------------------------------------------
// Runtime values from C++ values: integers as integer values, floating numbers as floating
// values (what an OpenGL float parameter needs), texts as text values.
template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
p_variant value(T v) {
  return p_variant_from_int(static_cast<int32_t>(v));
}
template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
p_variant value(T v) {
  return p_variant_from_float(static_cast<double>(v));
}
inline p_variant value(const char* text) { return p_variant_from_cstr(text); }
inline p_variant value(const p_string& text) { return p_variant_from_text(text); }
inline const p_variant& value(const p_variant& v) { return v; }

// Calls a game procedure with C++ values as its arguments; gives its result.
template <class... A>
p_variant gameCall(p_proc_fn procedure, const A&... args) {
  return p_call(procedure, value(args)...);
}

// One sub-command of the 3D command: gl("Move", x, y, z).
template <class... A>
p_variant gl(const char* subcommand, const A&... args) {
  return p_gl(subcommand, value(args)...);
}

// ---------------------------------------------------------------------------------------------
// OpenGL functions called by name. Each name has one cell for its address, shared by every
// call site of the game and the scene, resolved at its first use.
struct GlFunction {
  const char* name;
  void* address;
};

struct GlCallCache {
  GlFunction glBegin{"glBegin", nullptr};
  GlFunction glBindTexture{"glBindTexture", nullptr};
  GlFunction glBlendFunc{"glBlendFunc", nullptr};
  GlFunction glClear{"glClear", nullptr};
  GlFunction glDepthRange{"glDepthRange", nullptr};
  GlFunction glDisable{"glDisable", nullptr};
  GlFunction glDisableClientState{"glDisableClientState", nullptr};
  GlFunction glDrawArrays{"glDrawArrays", nullptr};
  GlFunction glEnable{"glEnable", nullptr};
  GlFunction glEnableClientState{"glEnableClientState", nullptr};
  GlFunction glEnd{"glEnd", nullptr};
  GlFunction glGenTextures{"glGenTextures", nullptr};
  GlFunction glGetIntegerv{"glGetIntegerv", nullptr};
  GlFunction glHint{"glHint", nullptr};
  GlFunction glLightfv{"glLightfv", nullptr};
  GlFunction glLoadIdentity{"glLoadIdentity", nullptr};
  GlFunction glMaterialf{"glMaterialf", nullptr};
  GlFunction glMaterialfv{"glMaterialfv", nullptr};
  GlFunction glMatrixMode{"glMatrixMode", nullptr};
  GlFunction glNormal3f{"glNormal3f", nullptr};
  GlFunction glNormalPointer{"glNormalPointer", nullptr};
  GlFunction glPixelStorei{"glPixelStorei", nullptr};
  GlFunction glTexCoord2f{"glTexCoord2f", nullptr};
  GlFunction glTexCoordPointer{"glTexCoordPointer", nullptr};
  GlFunction glTexEnvi{"glTexEnvi", nullptr};
  GlFunction glTexParameteri{"glTexParameteri", nullptr};
  GlFunction glVertex3f{"glVertex3f", nullptr};
  GlFunction glVertexPointer{"glVertexPointer", nullptr};
  GlFunction gluBuild2DMipmaps{"gluBuild2DMipmaps", nullptr};
};
extern GlCallCache glCallCache;

// Calls the function of that cell with the values (resolving it first when the cell is 0).
template <class... A>
p_variant glCall(GlFunction& function, const A&... args) {
  if (function.address == nullptr) function.address = p_gl_resolve(function.name);
  return p_gl_invoke(function.address, value(args)...);
}
