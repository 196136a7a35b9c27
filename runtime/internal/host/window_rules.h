// window_rules: the pure pieces of the main-window commands (style bits from the program's
// flags, 15-bit colours, the rectangle of a new main window), apart so that tests reach them.
#pragma once

#include <windows.h>
#include <cstdint>

#include "host/requests.h"

struct p_style_result {
  DWORD style;
  DWORD ex_style;
  bool no_menu, screen_copy, system_commands, key_mode, not_shown;
};
p_style_result p_style_from_flags(int32_t flags);
// A 15-bit colour (red bits 0-4, green 5-9, blue 10-14) as 0x00BBGGRR.
uint32_t p_colour_from_15bit(int32_t colour);
// The rectangle of a new main window: centred when width is 0.
p_window_rect p_window_rect_for(int32_t x, int32_t y, int32_t width, int32_t height, int32_t screen_w,
                                int32_t screen_h);
