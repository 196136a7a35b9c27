// pictures: bitmaps from image files (PNG through the runtime's decoder, every other format
// through OLE picture loading), from the screen, a window, OpenGL or the clipboard, from the
// program's resources; resized, cut and new bitmaps; icons; enhanced metafiles from WMF and EMF.
// Every result is a GDI handle as a 32-bit integer that the program owns (0: no picture); the
// program frees it with p_delete_handle. All of it runs on the program thread.
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/values.h"

// ---- The kinds of Create (the argument checks are Create's). ----------------------------
// source -1: a file (".png" through the PNG decoder, any other through OLE); 0: a special name
// ("&membmp", "&scrbmp", "&dskbmp", "&oglbmp", "&clpbmp") or a bitmap resource of the program;
// any other: a module handle whose bitmap resource `name` is loaded. 0: warning 228 with the name.
int32_t p_pic_create(int32_t source, const p_string& name);
// Loaded as p_pic_create (without its warning) and resized to width x height; keep > 0 keeps
// the aspect inside that box. The loaded bitmap is deleted. 0: warning 228 with the name.
int32_t p_pic_create_sized(int32_t source, const p_string& name, int32_t width, int32_t height, int32_t keep);
// A copy of the whole bitmap (whole true) or of its part at (x, y) of width x height.
int32_t p_pic_copy(int32_t bitmap, bool whole, int32_t x, int32_t y, int32_t width, int32_t height);
// A new bitmap compatible with the screen, filled with the colour (0x00BBGGRR).
int32_t p_pic_new(int32_t width, int32_t height, int32_t colour);
// An icon resource of the program (from_file false) or icon number `index` of a file.
// 0: warning 224 with the name.
int32_t p_icon_create(const p_string& name, bool from_file, int32_t index);
// An enhanced metafile from a ".wmf" or ".emf" file. 0: error 298 with the file name.
int32_t p_metafile_create(const p_string& file);

// ---- The loaders. ---------------------------------------------------------------------
// OLE picture loading, drawn upright on `picbackcol` into a bitmap compatible with the screen
// of width x height (both 0: the picture's own size in pixels). 0 when the file cannot be read
// (warning 228) or does not decode.
HBITMAP p_picture_load_ole(const char* file, int32_t width, int32_t height);
// PNG: a top-down 24-bit DIB section, each pixel composited over white. 0 when the file cannot
// be read (warning 228) or does not decode.
HBITMAP p_picture_load_png(const char* file);
// The special sources and the program's bitmap resources; 0 when there is none.
HBITMAP p_picture_special(const p_string& name);
// ".wmf" (error 300 when it cannot be opened) or ".emf"; 0 for any other name or a file that
// does not convert.
HENHMETAFILE p_metafile_load(const char* file);

// ---- Pure pieces, exposed for tests. ------------------------------------------------------
// One channel of a PNG pixel composited over white (alpha 0 gives 255).
inline uint8_t p_png_over_white(uint32_t channel, uint32_t alpha) {
  if (alpha == 0) return 255;
  return static_cast<uint8_t>((channel * alpha + 255 * (256 - alpha) + 1) >> 8);
}
// Bytes of one row of the 24-bit result: 3 * width + (width mod 4), a multiple of 4.
inline int32_t p_png_row_bytes(int32_t width) { return 3 * width + width % 4; }
// The size "hsizedpic" gives a loaded picture of width x height inside box_w x box_h; keep > 0
// keeps the aspect (the computed side rounded, halves away from zero).
SIZE p_pic_fit_size(int32_t width, int32_t height, int32_t box_w, int32_t box_h, int32_t keep);
