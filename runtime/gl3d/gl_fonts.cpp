// gl_fonts: the font's device context comes from "GetDC" of USER32 through the runtime's
// marshalled DLL call, so it is taken on the GUI thread; it is never released.
#include "gl3d/gl_fonts.h"

#include <GL/gl.h>

#include "core/dll_call.h"
#include "gl3d/gl_state.h"

namespace {

HDC window_dc() {
  const intptr_t arg = reinterpret_cast<intptr_t>(p_gl_window);
  return reinterpret_cast<HDC>(p_call_dll_wide("USER32", "GetDC", 1, &arg));
}

template <typename Build>
int32_t make_font_lists(HFONT font, Build build) {
  const GLuint base = glGenLists(256);
  HDC dc = window_dc();
  HGDIOBJ previous = SelectObject(dc, font);
  const BOOL ok = build(dc, base);
  SelectObject(dc, previous);
  return ok ? static_cast<int32_t>(base) : 0;
}

}  // namespace

int32_t p_gl_bitmap_font(HFONT font) {
  return make_font_lists(font, [](HDC dc, GLuint base) { return wglUseFontBitmapsA(dc, 0, 256, base); });
}

int32_t p_gl_outline_font(HFONT font, float extrusion) {
  return make_font_lists(font, [extrusion](HDC dc, GLuint base) {
    return wglUseFontOutlinesA(dc, 0, 256, base, 0.0f, extrusion, WGL_FONT_POLYGONS, nullptr);
  });
}
