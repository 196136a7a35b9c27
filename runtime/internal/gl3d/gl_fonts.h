// gl_fonts: 256 display lists of glyphs for the character codes 0 to 255 of a font, as bitmaps
// ("bitmapfont") or as filled outline polygons ("outlinefont").
#pragma once
#include <windows.h>

#include <cstdint>

// Both return the first of 256 new list names, or 0 when the glyphs could not be made (the
// names are not deleted then). The window's device context is fetched on the GUI thread.
int32_t p_gl_bitmap_font(HFONT font);
int32_t p_gl_outline_font(HFONT font, float extrusion);
