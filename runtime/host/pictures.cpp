// pictures: the picture kinds of Create: a bitmap from a file, a special source or a resource,
// resized, cut and new bitmaps, icons and enhanced metafiles.
#include "host/pictures.h"

#include <shellapi.h>

#include <cmath>
#include <cstring>

#include "core/errors.h"
#include "host/host_state.h"

namespace {

// Handles cross to the program as int32_t: handle_value narrows the pointer value through intptr_t
// and handle_of widens it back the same way, so a null handle is 0 in both directions.
template <typename H>
int32_t handle_value(H handle) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(handle)); }
template <typename H>
H handle_of(int32_t value) { return reinterpret_cast<H>(static_cast<intptr_t>(value)); }

bool is_png_name(const p_string& name) {
  return name.length >= 4 && lstrcmpiA(name.c_str() + name.length - 4, ".png") == 0;
}

// Source -1 names a file: PNG by its extension, anything else through OLE at the picture's own
// size (0, 0). Source 0 is a special name or one of the program's bitmap resources. Any other
// value is taken as a module instance whose bitmap resource is loaded. The result is null when
// nothing loads.
HBITMAP load(int32_t source, const p_string& name) {
  if (source == -1)
    return is_png_name(name) ? p_picture_load_png(name.c_str()) : p_picture_load_ole(name.c_str(), 0, 0);
  if (source == 0) return p_picture_special(name);
  return static_cast<HBITMAP>(LoadImageA(handle_of<HINSTANCE>(source), name.c_str(), IMAGE_BITMAP, 0, 0, 0));
}

// The bitmap is made compatible with the screen, not with the new memory context (whose own bitmap
// is monochrome), and it is not selected into it. It may be null while the context is not, and the
// caller deletes the context.
HDC screen_memory_dc(HBITMAP* bitmap, int32_t width, int32_t height) {
  HDC screen = GetDC(nullptr);
  *bitmap = CreateCompatibleBitmap(screen, width, height);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  return dc;
}

}  // namespace

// Scales by the larger of the two ratios so the result fits inside the box. Example: 400 x 200
// into 100 x 100 gives fx 4 and fy 2, so 100 x 50. Equal ratios take the second branch.
SIZE p_pic_fit_size(int32_t width, int32_t height, int32_t box_w, int32_t box_h, int32_t keep) {
  // Without a box on both sides there is no aspect to keep (and nothing to divide by).
  if (keep <= 0 || box_w <= 0 || box_h <= 0 || width <= 0 || height <= 0) return SIZE{box_w, box_h};
  double fx = static_cast<double>(width) / box_w;
  double fy = static_cast<double>(height) / box_h;
  if (fx > fy) return SIZE{box_w, static_cast<LONG>(std::lround(height / fx))};
  return SIZE{static_cast<LONG>(std::lround(width / fy)), box_h};
}

int32_t p_pic_create(int32_t source, const p_string& name) {
  HBITMAP bitmap = load(source, name);
  if (!bitmap) p_warning(228, name.c_str());
  return handle_value(bitmap);
}

// LR_COPYDELETEORG deletes the loaded original when the copy succeeds, and a failed copy deletes
// it here, so only the sized bitmap survives. A box side of 0 reaches CopyImage as 0, which keeps
// that side of the original.
int32_t p_pic_create_sized(int32_t source, const p_string& name, int32_t width, int32_t height, int32_t keep) {
  HBITMAP sized = nullptr;
  if (HBITMAP loaded = load(source, name)) {
    BITMAP info = {};
    GetObjectA(loaded, sizeof info, &info);
    SIZE size = p_pic_fit_size(info.bmWidth, info.bmHeight, width, height, keep);
    sized = static_cast<HBITMAP>(CopyImage(loaded, IMAGE_BITMAP, size.cx, size.cy, LR_COPYDELETEORG));
    if (!sized) DeleteObject(loaded);
  }
  if (!sized) p_warning(228, name.c_str());
  return handle_value(sized);
}

// whole copies the bitmap at its own size; otherwise the rectangle at x, y of the given size is
// blitted into a new screen-compatible bitmap.
int32_t p_pic_copy(int32_t bitmap, bool whole, int32_t x, int32_t y, int32_t width, int32_t height) {
  HBITMAP from = handle_of<HBITMAP>(bitmap);
  if (whole) return handle_value(CopyImage(from, IMAGE_BITMAP, 0, 0, 0));
  HBITMAP part = nullptr;
  HDC target = screen_memory_dc(&part, width, height);
  if (part) {
    HDC source = CreateCompatibleDC(target);
    HGDIOBJ old_source = SelectObject(source, from);
    HGDIOBJ old_target = SelectObject(target, part);
    BitBlt(target, 0, 0, width, height, source, x, y, SRCCOPY);
    // Both bitmaps are selected out before the contexts are deleted, so each returns to the caller
    // unattached.
    SelectObject(target, old_target);
    SelectObject(source, old_source);
    DeleteDC(source);
  }
  DeleteDC(target);
  return handle_value(part);
}

// colour is a COLORREF; the bitmap is filled by PATCOPY with a solid brush, which is deselected
// before it is deleted.
int32_t p_pic_new(int32_t width, int32_t height, int32_t colour) {
  HBITMAP bitmap = nullptr;
  HDC dc = screen_memory_dc(&bitmap, width, height);
  if (bitmap) {
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(colour));
    HGDIOBJ old = SelectObject(dc, bitmap);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    PatBlt(dc, 0, 0, width, height, PATCOPY);
    SelectObject(dc, old_brush);
    SelectObject(dc, old);
    DeleteObject(brush);
  }
  DeleteDC(dc);
  return handle_value(bitmap);
}

// A resource icon comes from the program's own instance by name, and index is used only for a
// file. Either way a null result gives warning 224 and 0.
int32_t p_icon_create(const p_string& name, bool from_file, int32_t index) {
  HICON icon = nullptr;
  if (!from_file) {
    icon = LoadIconA(g_host.instance, name.c_str());
  } else {
    icon = ExtractIconA(g_host.instance, name.c_str(), static_cast<UINT>(index));
    // 1 is the answer for a file that is no program, library or icon file: no icon.
    if (reinterpret_cast<intptr_t>(icon) == 1) icon = nullptr;
  }
  if (!icon) p_warning(224, name.c_str());
  return handle_value(icon);
}

int32_t p_metafile_create(const p_string& file) {
  HENHMETAFILE metafile = p_metafile_load(file.c_str());
  if (!metafile) p_error(298, file.c_str());
  return handle_value(metafile);
}
