// gl_host_calls: what the runtime host asks of the 3D layer: the picture source "&oglbmp"
// reads the last rendered frame and shows it, and the runtime stop ends OpenGL. The host reads
// nothing else of the layer but the window cell (gl3d/gl_state.h).
#pragma once
#include <cstdint>
#include <vector>

// "show": swaps the buffers of the layer's device context: 1 on success, else 0.
int32_t p_gl_show();

// The frame "show" is about to show, read from OpenGL itself over the client area of
// p_gl_window (the back buffer; the front buffer of a single-buffered format): the pixels of a
// 32-bit bottom-up DIB (bytes B, G, R, unused; the bottom row first). The program's read buffer
// and pixel packing are left as they were. False, with nothing read, when the layer's context is
// not current on the calling thread.
struct p_gl_frame {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // width * height
};
bool p_gl_read_frame(p_gl_frame* frame);

// The runtime stop's first step: "done" without reporting (OpenGL shut down when it is set up,
// nothing otherwise). Returns 0.
int p_stop_opengl();
