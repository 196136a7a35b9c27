// gl_context: setting OpenGL up on a window and shutting it down, and the per-frame operations
// every drawing pass uses: "clear", "show" and binding the current texture.
#pragma once
#include <windows.h>

#include <cstdint>

#include "gl3d/gl_host_calls.h"  // "show" (p_gl_show), which the host calls too

// Pixel format request of "init" (all other fields 0): 40 bytes, version 1, draw to window,
// support OpenGL, double buffer; RGBA, 16 colour bits, 16 depth bits, main plane.
PIXELFORMATDESCRIPTOR p_gl_pixel_format_request();

// Sets OpenGL up on window with the clear colour (red, green, blue), light 0 + lighting +
// colour material when lighting is true, and pixel_format (0: let the system choose).
// A context that is still set up (a second "init" without "done") is released first.
// Errors 247, 401 to 405; silenced, each step goes on with the next. Returns 0.
int32_t p_gl_init(HWND window, float red, float green, float blue, bool lighting,
                  int32_t pixel_format);

// Shuts OpenGL down (report: error 400 when it is not set up) and frees the models' data
// blocks. The libraries stay loaded; texture, repeat and position mode keep their values.
int32_t p_gl_done(bool report);

// Viewport over the client area, the perspective (outside a pick pass only), modelview current,
// every buffer cleared, identity. Returns the aspect ratio used.
double p_gl_clear();

// 0 turns 2D texturing off; any other name turns it on and binds that name.
void p_gl_bind_texture(int32_t texture);

// The client size of p_gl_window (a height of 0 counts as 1), and the aspect the projection uses:
// `oglw2h` when above 0, else width / height.
struct p_gl_client { int32_t width; int32_t height; int32_t bottom; };
p_gl_client p_gl_client_size();
double p_gl_aspect(const p_gl_client& client);
// Multiplies the current matrix by the layer's perspective: 45 degrees, aspect, 0.1, `ogldepth`.
void p_gl_apply_perspective(double aspect);

// Loads OPENGL32.DLL and GLU32.DLL into p_gl_state (gl_layer_state.h) when they are not loaded yet (by-name calls
// before "init" use this; "init" loads them itself). No error is raised here.
void p_gl_ensure_libraries();
