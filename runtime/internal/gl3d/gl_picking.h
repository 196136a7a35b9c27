// gl_picking: relating the scene to the window: projecting a point ("2d"), its distance from
// the mouse ("testmouse"), and the selection pass ("starttest" / "endtest") that yields the
// name of the nearest object drawn under the mouse.
#pragma once
#include <cstdint>

// Selection buffer: 512 words, at most 128 hit records of 4 words.
constexpr int P_GL_SELECT_WORDS = 512;
extern uint32_t p_gl_select_buffer[P_GL_SELECT_WORDS];

// Projects (x, y, z) to window coordinates. When out_x / out_y are not null, stores the window
// x and the window y counted from the top of the client area there. Returns the window depth.
double p_gl_project(double x, double y, double z, int32_t* out_x, int32_t* out_y);

// Pixels between the mouse (client coordinates of the main window) and the projected point.
int32_t p_gl_test_mouse(double x, double y, double z);

// Begins a pick pass around window point (x, y), y counted from the top of the client area,
// with a pick region width x height pixels. The projection matrix stays current.
void p_gl_start_test(int32_t x, int32_t y, int32_t width, int32_t height);

// Ends the pass: the name of the hit with the smallest minimum depth (the first of equal ones),
// -1 for no hit or an overflowing buffer. The projection matrix stays current.
int32_t p_gl_end_test();

// The nearest name among count hit records of 4 words (for tests of the rule alone).
int32_t p_gl_nearest_hit(const uint32_t* records, int32_t count);

// Where the mouse is, in client coordinates of the main window. The runtime start installs the
// host's source; until then (a test without the host) the cursor is taken relative to
// p_gl_window.
struct p_gl_point { int32_t x, y; };
using p_gl_mouse_fn = p_gl_point (*)();
void p_gl_set_mouse_source(p_gl_mouse_fn source);  // null restores the default
