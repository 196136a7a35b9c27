// text_output: console-style text in the main window: printing at the text position (with wrap,
// padding to `strwidth` and scrolling), and the typed line input that echoes through it.
// Everything here runs on the GUI thread.
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/values.h"

// Prints text at the text position of the main window (made 640 x 480 when none exists) on the
// window and its back buffer, in the text font and colours. Line feeds and carriage returns are
// dropped. pad 1: blanks in front up to `strwidth`. wrap 1: what does not fit the line goes on
// the next one (at least one character per line). mode 0: one blank follows the text; mode 2:
// a line break follows; mode 1: neither. The last line scrolls the window up one line.
void p_window_print(p_string text, int32_t mode, int32_t wrap, int32_t pad);

// The 16 colours of the text output (index 0..15) as 0x00BBGGRR.
COLORREF p_text_colour(int32_t index);

// Typed line input: starts at the text position (the main window then echoes typed characters,
// Backspace removes, Return ends it with a line break); the line typed so far.
void p_line_input_begin();
bool p_line_input_on();
const p_string& p_line_input_text();
// The main window's WM_CHAR while line input is on (a typed character, lParam not 0).
void p_line_input_char(HWND window, WPARAM character);
