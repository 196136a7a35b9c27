// gl_host_calls: what the runtime host asks of the 3D layer: the picture source "&oglbmp"
// shows the last rendered frame before it copies the OpenGL window, and the runtime stop ends
// OpenGL. The host reads nothing else of the layer but the window cell (gl3d/gl_state.h).
#pragma once
#include <cstdint>

// "show": swaps the buffers of the layer's device context: 1 on success, else 0.
int32_t p_gl_show();

// The runtime stop's first step: "done" without reporting (OpenGL shut down when it is set up,
// nothing otherwise). Returns 0.
int p_stop_opengl();
