// gl_command: the sub-command table and dispatching: set-up check, copying the arguments into
// the parameter block, the by-name path for gl/glu/wgl names and the extension table.
#include "gl3d/gl_dispatch.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>

#include "core/address32.h"
#include "core/checkpoint.h"
#include "core/errors.h"
#include "core/strbuiltins.h"
#include "gl3d/gl_context.h"
#include "gl3d/gl_extension_call.h"
#include "gl3d/gl_fonts.h"
#include "gl3d/gl_functions.h"
#include "gl3d/gl_layer_state.h"
#include "gl3d/gl_picking.h"
#include "gl3d/gl_primitives.h"
#include "gl3d/gl_sprite.h"
#include "gl3d/gl_texture_bmp.h"
#include "gl3d/gl_vtgl.h"

namespace {

// The arguments of one call as the operations see them. first_int is the first argument's
// integer form, taken before the result is written (the caller may pass one value as both).
struct call {
  p_variant& result;
  int argc;
  const p_variant* const* values;
  int32_t first_int;
};

using operation = void (*)(call& c);

struct row {
  const char* name;
  unsigned flags;
  operation run;
};

constexpr unsigned S = P_GL_ROW_SETUP;
constexpr unsigned K = P_GL_ROW_COPY;

// Reading a slot of the parameter block in one of its forms.
int32_t I(int slot) { return p_gl_params[slot].int_value; }
double N(int slot) { return p_gl_params[slot].float_value; }
float F(int slot) { return static_cast<float>(p_gl_params[slot].float_value); }
const p_string& T(int slot) { return p_gl_params[slot].text; }

void set_int(call& c, int32_t v) { p_variant_set_int(c.result, v); }
void set_float(call& c, double v) { p_variant_set_float(c.result, v); }

// A handle kept in an integer: handles are sign-extended, as the system does.
template <typename H>
H handle(int slot) {
  return reinterpret_cast<H>(static_cast<intptr_t>(I(slot)));
}

// The "2d" write-back: only into an integer variable given in this call (type 1, a ref).
int32_t* int_variable(const call& c, int slot) {
  if (c.argc < slot) return nullptr;
  const p_variant& v = p_gl_params[slot];
  if (v.type != p_type_int || v.ref == 0) return nullptr;
  return reinterpret_cast<int32_t*>(v.ref);
}

void op_clear(call& c) { set_float(c, p_gl_clear()); }
void op_show(call& c) { set_int(c, p_gl_show()); }
void op_move(call&) { glTranslated(N(1), N(2), N(3)); }
void op_origin(call&) {
  glLoadIdentity();
  glTranslated(N(1), N(2), N(3));
}
void op_rotate(call&) {
  glRotated(N(1), 1, 0, 0);
  glRotated(N(2), 0, 1, 0);
  glRotated(N(3), 0, 0, 1);
}
void op_texture(call&) {
  p_gl_state.texture = I(1);
  p_gl_state.repeat = N(2);
  p_gl_bind_texture(p_gl_state.texture);
}
void op_color(call&) { glColor4d(N(1), N(2), N(3), N(4)); }
void op_scale(call&) { glScaled(N(1), N(1), N(1)); }
void op_drawlist(call&) { glCallList(static_cast<GLuint>(I(1))); }
void op_drawvtgl(call&) { p_gl_draw_vtgl(I(1), I(2)); }
void op_draw(call&) { p_gl_draw_sprite(static_cast<uint8_t*>(p_addr_from32(I(1)))); }
void op_cuboid(call&) { p_gl_cuboid(N(1), N(2), N(3), p_gl_state.repeat, p_gl_state.texture); }
void op_sphere(call&) { p_gl_sphere(N(1), I(2), I(3)); }
void op_pyramid(call&) { p_gl_pyramid(N(1), N(2), N(3), p_gl_state.repeat, p_gl_state.texture); }
void op_cylinder(call&) { p_gl_cylinder(N(1), N(2), N(3), I(4)); }
void op_tube(call&) { p_gl_tube(N(1), N(2), N(3), I(4)); }
void op_disk(call&) { p_gl_disk(N(1), N(2), I(3)); }
void op_partialdisk(call&) { p_gl_partialdisk(N(1), N(2), I(3), N(4), N(5)); }
void op_triangle(call&) { p_gl_triangle(N(1), N(2), p_gl_state.repeat, p_gl_state.texture); }
void op_quad(call&) { p_gl_quad(N(1), N(2), p_gl_state.repeat, p_gl_state.texture); }
void op_push(call&) {
  glPushAttrib(0xFFFFF);
  glPushMatrix();
}
void op_pop(call&) {
  glPopAttrib();
  // The material follows the restored colour while colour material is on. Mesa's glPopAttrib
  // restores the colour but leaves the material at the last colour drawn with, and a display
  // list that sets the same colour again does not bring it back: switching colour material on
  // anew takes the current colour into the material.
  if (glIsEnabled(GL_COLOR_MATERIAL)) {
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_COLOR_MATERIAL);
  }
  glPopMatrix();
}
void op_usevtgl(call&) { p_gl_use_vtgl(I(1)); }
void op_print(call&) {
  const p_string& text = T(2);
  glPushAttrib(GL_LIST_BIT);
  glListBase(static_cast<GLuint>(I(1)));
  glCallLists(text.length, GL_UNSIGNED_BYTE, text.buffer);
  glPopAttrib();
}
void op_2d(call& c) {
  set_float(c, p_gl_project(N(1), N(2), N(3), int_variable(c, 4), int_variable(c, 5)));
}
void op_testmouse(call& c) { set_int(c, p_gl_test_mouse(N(1), N(2), N(3))); }
void op_setname(call&) { glLoadName(static_cast<GLuint>(I(1))); }
void op_starttest(call& c) {
  p_gl_start_test(I(1), I(2), c.argc < 3 ? 1 : I(3), c.argc < 4 ? 1 : I(4));
}
void op_endtest(call& c) { set_int(c, p_gl_end_test()); }
void op_startlist(call& c) {
  const GLuint list = c.argc > 0 ? static_cast<GLuint>(c.first_int) : glGenLists(1);
  glNewList(list, GL_COMPILE);
  set_int(c, static_cast<int32_t>(list));
}
void op_endlist(call&) { glEndList(); }
void op_posmode(call&) { p_gl_posmode = I(1) <= 0 ? 1 : 0; }
void op_bitmapfont(call& c) { set_int(c, p_gl_bitmap_font(handle<HFONT>(1))); }
void op_outlinefont(call& c) { set_int(c, p_gl_outline_font(handle<HFONT>(1), F(2))); }
void op_locate(call&) { glRasterPos2d(N(1), N(2)); }
void op_loadtexturebmp(call& c) { set_int(c, p_gl_load_texture_bmp(T(1).c_str(), I(2))); }
void op_gettexturebmp(call& c) {
  set_int(c, p_gl_get_texture_bmp(handle<HBITMAP>(1), p_gl_state.dc, I(2)));
}
void op_loadvtgldata(call& c) { set_int(c, p_gl_load_vtgl_data(T(1).c_str())); }
void op_loadvtgl(call& c) { set_int(c, p_gl_load_vtgl(T(1).c_str())); }
void op_blendmode(call&) { p_gl_blendmode(I(1)); }
void op_fog(call&) { p_gl_fog(I(1), F(2), F(3)); }
void op_vtglcount(call& c) { set_int(c, p_gl_vtgl_count(I(1))); }
void op_vtglobjtype(call& c) { p_variant_set_text(c.result, p_gl_vtgl_objtype(I(1))); }
void op_vtgltype(call& c) { p_variant_set_text(c.result, p_gl_vtgl_type(I(1))); }
void op_createvtgl(call& c) {
  // The blocks come as 32-bit cells (addresses below 4 GB, never sign-extended).
  auto block = [](int slot) { return reinterpret_cast<intptr_t>(p_addr_from32(I(slot))); };
  set_int(c, p_gl_create_vtgl(T(1), T(2), I(3), block(4), block(5), block(6), block(7)));
}
void op_savevtgldata(call& c) { set_int(c, p_gl_save_vtgl_data(I(1), T(2).c_str())); }
void op_deletetexture(call&) {
  const GLuint t = static_cast<GLuint>(I(1));
  glDeleteTextures(1, &t);
}
void op_deletelist(call&) { glDeleteLists(static_cast<GLuint>(I(1)), 1); }
void op_errorstring(call& c) {
  const GLubyte* s = gluErrorString(static_cast<GLenum>(I(1)));
  p_variant_set_text(c.result, p_string(s ? reinterpret_cast<const char*>(s) : ""));
}
void op_init(call& c) {
  p_gl_init(handle<HWND>(1), F(2), F(3), F(4), I(5) != 0, c.argc < 6 ? 0 : I(6));
}
void op_done(call&) { p_gl_done(true); }

const row kRows[] = {
    {"clear", S, op_clear},                 // 1
    {"show", S, op_show},                   // 2
    {"move", S | K, op_move},               // 3
    {"origin", S | K, op_origin},           // 4
    {"rotate", S | K, op_rotate},           // 5
    {"texture", S | K, op_texture},         // 6
    {"color", S | K, op_color},             // 7
    {"scale", S | K, op_scale},             // 8
    {"drawlist", S | K, op_drawlist},       // 9
    {"drawvtgl", S | K, op_drawvtgl},       // 10
    {"draw", S | K, op_draw},               // 11
    {"cuboid", S | K, op_cuboid},           // 12
    {"sphere", S | K, op_sphere},           // 13
    {"pyramid", S | K, op_pyramid},         // 14
    {"cylinder", S | K, op_cylinder},       // 15
    {"tube", S | K, op_tube},               // 16
    {"disk", S | K, op_disk},               // 17
    {"partialdisk", S | K, op_partialdisk}, // 18
    {"triangle", S | K, op_triangle},       // 19
    {"quad", S | K, op_quad},               // 20
    {"push", S, op_push},                   // 21
    {"pop", S, op_pop},                     // 22
    {"usevtgl", S | K, op_usevtgl},         // 23
    {"print", S | K, op_print},             // 24
    {"2d", S | K, op_2d},                   // 25
    {"testmouse", S | K, op_testmouse},     // 26
    {"setname", S | K, op_setname},         // 27
    {"starttest", S | K, op_starttest},     // 28
    {"endtest", S, op_endtest},             // 29
    {"startlist", S, op_startlist},         // 30
    {"endlist", S, op_endlist},             // 31
    {"posmode", S | K, op_posmode},         // 32
    {"bitmapfont", S | K, op_bitmapfont},   // 33
    {"outlinefont", S | K, op_outlinefont}, // 34
    {"locate", S | K, op_locate},           // 35
    {"loadtexturebmp", S | K, op_loadtexturebmp},  // 36
    {"gettexturebmp", S | K, op_gettexturebmp},    // 37
    {"loadvtgldata", K, op_loadvtgldata},   // 38
    {"loadvtgl", K, op_loadvtgl},           // 39
    {"blendmode", S | K, op_blendmode},     // 40
    {"fog", S | K, op_fog},                 // 41
    {"vtglcount", K, op_vtglcount},         // 42
    {"vtglobjtype", K, op_vtglobjtype},     // 43
    {"vtgltype", K, op_vtgltype},           // 44
    {"createvtgl", K, op_createvtgl},       // 45
    {"savevtgldata", K, op_savevtgldata},   // 46
    {"deletetexture", S | K, op_deletetexture},  // 47
    {"deletelist", S | K, op_deletelist},   // 48
    {"errorstring", K, op_errorstring},     // 49
    {"init", K, op_init},                   // 50
    {"done", S, op_done},                   // 51
};
constexpr int kRowCount = static_cast<int>(sizeof kRows / sizeof kRows[0]);

void copy_arguments(int argc, const p_variant* const* values) {
  for (int i = 0; i < argc; ++i) p_gl_params[i + 1] = *values[i];
}

}  // namespace

const char* p_gl_row_name(int row) { return row >= 1 && row <= kRowCount ? kRows[row - 1].name : nullptr; }
unsigned p_gl_row_flags(int row) { return row >= 1 && row <= kRowCount ? kRows[row - 1].flags : 0; }

namespace {

// The rows by name, for a look-up at every call that costs one pass over the name: the name
// folded to lower case is hashed into a table of 128 cells (each a row number, 0 for none),
// built once. Row names are lower-case ASCII, and no other byte folds to one of their bytes
// without regard to case, so folding A-Z alone finds exactly the row a case-blind compare does.
constexpr size_t kLongestRowName = 14;  // "loadtexturebmp"
constexpr uint32_t kIndexCells = 128;

uint32_t name_hash(const char* folded, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<uint8_t>(folded[i])) * 16777619u;
  return h;
}

struct row_index {
  uint8_t cells[kIndexCells] = {};
  row_index() {
    for (int r = 1; r <= kRowCount; ++r) {
      const char* name = kRows[r - 1].name;
      uint32_t i = name_hash(name, std::strlen(name)) % kIndexCells;
      while (cells[i]) i = (i + 1) % kIndexCells;
      cells[i] = static_cast<uint8_t>(r);
    }
  }
};

}  // namespace

int p_gl_find_row(const char* name) {
  static const row_index index;
  char folded[kLongestRowName];
  size_t n = 0;
  for (; name[n]; ++n) {
    if (n == kLongestRowName) return 0;  // longer than every row name
    const char c = name[n];
    folded[n] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  for (uint32_t i = name_hash(folded, n) % kIndexCells; index.cells[i]; i = (i + 1) % kIndexCells) {
    const char* row_name = kRows[index.cells[i] - 1].name;
    if (std::strlen(row_name) == n && std::memcmp(row_name, folded, n) == 0) return index.cells[i];
  }
  return 0;
}

p_variant* p_gl_dispatch(p_variant* result, const p_string& name, int argc,
                         const p_variant* const* values) {
  p_checkpoint();
  if (argc < 0) argc = 0;
  if (argc > P_GL_MAX_ARGS) argc = P_GL_MAX_ARGS;  // more are cut: the block has 31 slots
  const char* text = name.c_str();  // up to the first zero byte
  const int r = p_gl_find_row(text);
  if (r) {
    const row& entry = kRows[r - 1];
    if ((entry.flags & P_GL_ROW_SETUP) && !p_gl_window) p_error(400, nullptr);
    if (entry.flags & P_GL_ROW_COPY) copy_arguments(argc, values);
    call c{*result, argc, values, argc > 0 ? values[0]->int_value : 0};
    p_variant_set_int(*result, 1);
    entry.run(c);
    return result;
  }
  if (p_gl_call_by_name(result, text, argc, values)) return result;

  copy_arguments(argc, values);
  for (int i = 0; i < p_gl_extension_count; ++i) {
    if (_stricmp(text, p_gl_extensions[i].name) == 0) {
      p_gl_run_extension(result, p_gl_extensions[i].handler, argc);
      return result;
    }
  }
  p_error(263, p_upper(p_string(text)).c_str());
  p_variant_set_int(*result, 0);
  return result;
}
