// The sub-command table and dispatching: names without regard to case, the set-up check, the
// parameter block, the by-name path for gl/glu/wgl names, and names that match nothing.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdarg>
#include <string>
#include <vector>

#include "core/address32.h"
#include "core/frames.h"
#include "core/values.h"
#include "gl3d/gl3d.h"
#include "gl3d/gl_dispatch.h"
#include "gl3d/gl_layer_state.h"
#include "support/gl_program_thread.h"

namespace {

// The rows in their fixed order, each with its marks: S requires "init" (error 400 before it),
// K copies the arguments into the parameter block.
constexpr unsigned S = P_GL_ROW_SETUP, K = P_GL_ROW_COPY;
// Each entry pairs a row's lower-case name with the marks expected of it. Row numbers start at 1,
// so row r is kRows[r - 1].
const struct {
  const char* name;
  unsigned flags;
} kRows[] = {
    {"clear", S},              {"show", S},               {"move", S | K},           {"origin", S | K},
    {"rotate", S | K},         {"texture", S | K},        {"color", S | K},          {"scale", S | K},
    {"drawlist", S | K},       {"drawvtgl", S | K},       {"draw", S | K},           {"cuboid", S | K},
    {"sphere", S | K},         {"pyramid", S | K},        {"cylinder", S | K},       {"tube", S | K},
    {"disk", S | K},           {"partialdisk", S | K},    {"triangle", S | K},       {"quad", S | K},
    {"push", S},               {"pop", S},                {"usevtgl", S | K},        {"print", S | K},
    {"2d", S | K},             {"testmouse", S | K},      {"setname", S | K},        {"starttest", S | K},
    {"endtest", S},            {"startlist", S},          {"endlist", S},            {"posmode", S | K},
    {"bitmapfont", S | K},     {"outlinefont", S | K},    {"locate", S | K},         {"loadtexturebmp", S | K},
    {"gettexturebmp", S | K},  {"loadvtgldata", K},       {"loadvtgl", K},           {"blendmode", S | K},
    {"fog", S | K},            {"vtglcount", K},          {"vtglobjtype", K},        {"vtgltype", K},
    {"createvtgl", K},         {"savevtgldata", K},       {"deletetexture", S | K},  {"deletelist", S | K},
    {"errorstring", K},        {"init", K},               {"done", S},
};
// The count comes from the array itself, so a row added here changes it; the table test still
// insists on 51.
constexpr int kRowCount = static_cast<int>(sizeof kRows / sizeof kRows[0]);

TEST(Table, FiftyOneRowsInOrderWithTheirMarks) {
  ASSERT_EQ(kRowCount, 51);
  for (int r = 1; r <= kRowCount; ++r) {
    const auto& row = kRows[r - 1];
    EXPECT_STREQ(p_gl_row_name(r), row.name) << "row " << r;
    // Each mark is masked out of p_gl_row_flags before comparing, so any other bits the flags may
    // carry do not fail the test.
    EXPECT_EQ(p_gl_row_flags(r) & P_GL_ROW_SETUP, row.flags & S) << row.name;
    EXPECT_EQ(p_gl_row_flags(r) & P_GL_ROW_COPY, row.flags & K) << row.name;
  }
  // Row 52 is one past the last row and must give a null name rather than a neighbouring entry.
  EXPECT_EQ(p_gl_row_name(52), nullptr);
}

// The name of the row a name selects; "" for none.
std::string row_selected_by(const char* name) {
  // p_gl_find_row gives 0 for no match, which is why 0 maps to "" here.
  const int row = p_gl_find_row(name);
  return row ? p_gl_row_name(row) : "";
}

// Only whole names match: "drawx" and "dra" select nothing even though "draw" is a row, so there
// is no prefix matching; the empty name selects nothing.
TEST(Table, NamesMatchWholeAndWithoutCase) {
  const struct {
    const char* name;
    const char* row;
  } cases[] = {{"Move", "move"},         {"MOVE", "move"},         {"move", "move"},
               {"drawList", "drawlist"}, {"Drawlist", "drawlist"}, {"draw", "draw"},
               {"drawx", ""},            {"dra", ""},              {"StartTest", "starttest"},
               {"2D", "2d"},             {"", ""},                 {"LoadTextureBMP", "loadtexturebmp"}};
  for (const auto& c : cases) EXPECT_EQ(row_selected_by(c.name), c.row) << c.name;
  // Every row by its name in upper case and in mixed case; one byte more, one byte less, or
  // one letter replaced by a byte above 127 names another row or none.
  for (const auto& row : kRows) {
    const std::string name = row.name;
    std::string upper = name, mixed = name;
    for (size_t i = 0; i < name.size(); ++i) {
      // toupper gets the byte as unsigned char, since a negative char would be outside its range.
      // Only odd positions go into mixed, e.g. "move" becomes "mOvE".
      upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
      if (i % 2) mixed[i] = upper[i];
    }
    EXPECT_EQ(row_selected_by(upper.c_str()), name) << upper;
    EXPECT_EQ(row_selected_by(mixed.c_str()), name) << mixed;
    // The three variants are the name plus "s", the name minus its last byte, and the name with
    // its first byte replaced by 0xC0. A variant may itself be another row's exact name, so a hit
    // is allowed only when it equals the variant.
    for (const std::string& other : {name + "s", name.substr(0, name.size() - 1), "\xC0" + name.substr(1)}) {
      const std::string found = row_selected_by(other.c_str());
      EXPECT_TRUE(found.empty() || found == other) << other;
    }
  }
  EXPECT_EQ(row_selected_by("loadtexturebmpx"), "");  // longer than every row name
}

// A 160 by 120 window. The matrix OpenGL returns is column-major, so m[12], m[13] and m[14] hold
// the translation.
class Dispatch : public GlFixture {
 protected:
  Dispatch() : GlFixture(160, 120) {}
  static void modelview(GLdouble m[16]) { glGetDoublev(GL_MODELVIEW_MATRIX, m); }
};

// The second "Origin" passes only two values, yet z stays -7. The parameter block keeps slot 3
// from the earlier call, and "Origin" sets the translation outright rather than adding to it.
TEST_F(Dispatch, MoveWithTwoArgumentsTakesSlotThreeFromAnEarlierCall) {
  p_gl("Origin", vf(0), vf(0), vf(-7));
  p_gl("Origin", vf(1), vf(2));
  GLdouble m[16];
  modelview(m);
  EXPECT_DOUBLE_EQ(m[12], 1);
  EXPECT_DOUBLE_EQ(m[13], 2);
  EXPECT_DOUBLE_EQ(m[14], -7);
  // Slots are numbered from 1, so p_gl_params[3] is the third argument.
  EXPECT_DOUBLE_EQ(p_gl_params[3].float_value, -7);
}

// "Color" has no result of its own; such rows give the integer 1.
TEST_F(Dispatch, RowsWithoutResultGiveIntegerOne) {
  const p_variant r = p_gl("Color", vf(1), vf(0), vf(0), vf(1));
  EXPECT_EQ(r.type, p_type_int);
  EXPECT_EQ(r.int_value, 1);
  GLfloat c[4];
  glGetFloatv(GL_CURRENT_COLOR, c);
  EXPECT_FLOAT_EQ(c[0], 1);
  EXPECT_FLOAT_EQ(c[1], 0);
}

TEST_F(Dispatch, RotateTurnsAboutXThenYThenZ) {
  p_gl("Origin", vf(0), vf(0), vf(0));
  p_gl("Rotate", vf(90), vf(0), vf(0));
  GLdouble m[16];
  modelview(m);
  EXPECT_NEAR(m[6], 1, 1e-9);  // y axis turned onto z
  // The second check relies on "Origin" also clearing the earlier turn. With the x turn of 90
  // still applied, the z turn would carry the x axis onto z and m[1] would be 0.
  p_gl("Origin", vf(0), vf(0), vf(0));
  p_gl("Rotate", vf(0), vf(0), vf(90));
  modelview(m);
  EXPECT_NEAR(m[1], 1, 1e-9);  // x axis turned onto y
}

// "Pop" restores more than the matrix: fog switched on after "Push" is off again after "pop".
// "Scale" with one value scales both x (m[0]) and z (m[10]) by it.
TEST_F(Dispatch, ScalePushPop) {
  p_gl("Origin", vf(0), vf(0), vf(0));
  p_gl("Push");
  p_gl("Scale", vf(3));
  glEnable(GL_FOG);
  GLdouble m[16];
  modelview(m);
  EXPECT_DOUBLE_EQ(m[0], 3);
  EXPECT_DOUBLE_EQ(m[10], 3);
  p_gl("pop");
  modelview(m);
  EXPECT_DOUBLE_EQ(m[0], 1);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
}

// A non-zero texture number enables 2D texturing and binds that texture; the second value lands in
// the layer's repeat. Number 0 switches texturing off.
TEST_F(Dispatch, TextureSetsLayerStateAndBinds) {
  GLuint t = 0;
  glGenTextures(1, &t);
  p_gl("Texture", vi(static_cast<int32_t>(t)), vf(2));
  EXPECT_EQ(p_gl_state.texture, static_cast<int32_t>(t));
  EXPECT_DOUBLE_EQ(p_gl_state.repeat, 2);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, static_cast<GLint>(t));
  p_gl("Texture", vi(0), vf(1));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

// Without an argument "StartList" picks a fresh list number above 0; with one it uses that number
// and gives it back.
TEST_F(Dispatch, StartListWithAndWithoutArgument) {
  const p_variant fresh = p_gl("StartList");
  EXPECT_GT(fresh.int_value, 0);
  p_gl("Move", vf(5), vf(0), vf(0));
  p_gl("EndList");
  EXPECT_TRUE(glIsList(static_cast<GLuint>(fresh.int_value)));
  const p_variant named = p_gl("startlist", vi(4321));
  EXPECT_EQ(named.int_value, 4321);
  p_gl("endlist");
  EXPECT_TRUE(glIsList(4321));
  // Compile only: the translation was recorded, not executed.
  GLdouble m[16];
  modelview(m);
  EXPECT_DOUBLE_EQ(m[12], 0);
  p_gl("DrawList", vi(fresh.int_value));
  modelview(m);
  EXPECT_DOUBLE_EQ(m[12], 5);
  // "DeleteList" frees the list, so it is no longer a list afterwards.
  p_gl("DeleteList", vi(fresh.int_value));
  EXPECT_FALSE(glIsList(static_cast<GLuint>(fresh.int_value)));
}

// The result may be the very value passed as the argument: the list is the argument's number.
TEST_F(Dispatch, StartListIntoTheValueItWasGiven) {
  p_variant list = vi(4322);
  const p_string name("StartList");
  // The same p_variant is passed as both result and argument, so the row must read the list number
  // before it writes its result.
  p_gl_command(&list, &name, 1, &list);
  p_gl("EndList");
  EXPECT_EQ(list.type, p_type_int);
  EXPECT_EQ(list.int_value, 4322);
  EXPECT_TRUE(glIsList(4322));
  // List 1 must not exist: the number was not read from a result already overwritten with the
  // usual integer 1.
  EXPECT_FALSE(glIsList(1));
}

// Each glyph list moves x by its step, so "A", "B", 0xE4, "A" add 1 + 10 + 100 + 1 = 112. Byte
// 0xE4 must count as 228 above the base, not as a negative offset.
TEST_F(Dispatch, PrintCallsOneListPerByte) {
  const GLuint base = glGenLists(256);
  const struct {
    unsigned char code;
    double step;
  } glyphs[] = {{'A', 1}, {'B', 10}, {0xE4, 100}};
  for (const auto& g : glyphs) {
    glNewList(base + g.code, GL_COMPILE);
    glTranslated(g.step, 0, 0);
    glEndList();
  }
  p_gl("Origin", vf(0), vf(0), vf(0));
  // The literal is split because "\xE4A" would be read as one longer hex escape.
  p_gl("Print", vi(static_cast<int32_t>(base)), vs("AB\xE4" "A"));
  GLdouble m[16];
  modelview(m);
  EXPECT_DOUBLE_EQ(m[12], 112);
  GLint list_base = -1;
  glGetIntegerv(GL_LIST_BASE, &list_base);
  EXPECT_EQ(list_base, 0);  // the list attribute group was restored
}

// An argument above 0 gives p_gl_posmode 0, while 0 and anything below (here -3) give 1. The "Fog"
// arguments used here select linear fog from 2 to 9 and switch fog on.
TEST_F(Dispatch, PosModeBlendModeFog) {
  p_gl("PosMode", vi(1));
  EXPECT_EQ(p_gl_posmode, 0);
  p_gl("PosMode", vi(0));
  EXPECT_EQ(p_gl_posmode, 1);
  p_gl("PosMode", vi(-3));
  EXPECT_EQ(p_gl_posmode, 1);
  p_gl("Fog", vi(5), vf(2), vf(9));
  GLint mode = 0;
  glGetIntegerv(GL_FOG_MODE, &mode);
  EXPECT_EQ(mode, GL_LINEAR);
  GLfloat start = 0, end = 0;
  glGetFloatv(GL_FOG_START, &start);
  glGetFloatv(GL_FOG_END, &end);
  EXPECT_FLOAT_EQ(start, 2);
  EXPECT_FLOAT_EQ(end, 9);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
}

TEST_F(Dispatch, LocateSetsTheRasterPosition) {
  gl_test_unit_view();
  p_gl("Locate", vf(0), vf(0.5));
  GLfloat pos[4];
  glGetFloatv(GL_CURRENT_RASTER_POSITION, pos);
  EXPECT_FLOAT_EQ(pos[0], 50);
  EXPECT_FLOAT_EQ(pos[1], 75);
}

// A name from glGenTextures only counts as a texture once it has been bound, hence the bind and
// unbind before the first check.
TEST_F(Dispatch, DeleteTexture) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_TRUE(glIsTexture(t));
  p_gl("DeleteTexture", vi(static_cast<int32_t>(t)));
  EXPECT_FALSE(glIsTexture(t));
}

// By-name calls give an integer result; glIsEnabled's GL_TRUE arrives as 1.
TEST_F(Dispatch, ByNameCallsWithIntegersFloatsAndTexts) {
  p_gl("glDisable", vi(GL_CULL_FACE));
  const p_variant r = p_gl("glEnable", vi(GL_CULL_FACE));
  EXPECT_EQ(r.type, p_type_int);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_EQ(p_gl("glIsEnabled", vi(GL_CULL_FACE)).int_value, 1);

  p_gl("glClearColor", vf(0.25), vf(0.5), vf(0.75), vf(1));
  GLfloat c[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
  EXPECT_FLOAT_EQ(c[0], 0.25f);
  EXPECT_FLOAT_EQ(c[1], 0.5f);
  EXPECT_FLOAT_EQ(c[2], 0.75f);

  // glBitmap: floats in positions 3 to 6, two of them on the stack on x86_64.
  gl_test_unit_view();
  glRasterPos2d(0, 0);
  // The arguments are width 0, height 0, origin (0, 0) and move (7, 3), so the raster position
  // moves from (50, 50) to (57, 53).
  p_gl("glBitmap", vi(0), vi(0), vf(0), vf(0), vf(7), vf(3), vi(0));
  GLfloat pos[4];
  glGetFloatv(GL_CURRENT_RASTER_POSITION, pos);
  EXPECT_FLOAT_EQ(pos[0], 57);
  EXPECT_FLOAT_EQ(pos[1], 53);

  // A text argument arrives as the address of its bytes.
  const GLuint base = glGenLists(256);
  // The list for byte 'x' moves x by 2; three bytes through glCallLists give 6.
  glNewList(base + 'x', GL_COMPILE);
  glTranslated(2, 0, 0);
  glEndList();
  glListBase(base);
  p_gl("glCallLists", vi(3), vi(GL_UNSIGNED_BYTE), vs("xxx"));
  // The list base is put back to 0 so later tests see the default.
  glListBase(0);
  GLdouble m[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, m);
  EXPECT_DOUBLE_EQ(m[12], 6);
  EXPECT_EQ(gl_test_last_error().code, 0);
}

// An address result goes into the integer whole or not at all: where the library's string lies
// above 2 GB (the 64-bit build) it raises 240 and gives 0, never a cut-down address.
TEST_F(Dispatch, AddressResultsFitTheIntegerOrRaise240) {
  const p_variant r = p_gl("glGetString", vi(GL_VERSION));
  const GlTestError e = gl_test_last_error();
  const void* real = glGetString(GL_VERSION);
  ASSERT_NE(real, nullptr);
  // p_addr_fits32 picks the branch, so the test holds for either build.
  if (p_addr_fits32(real)) {
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(p_addr_from32(r.int_value), real);
  } else {
    EXPECT_EQ(e.code, 240);
    EXPECT_EQ(r.int_value, 0);
  }
  // Number results are never taken for addresses.
  EXPECT_EQ(p_gl("glGetError").int_value, 0);
  EXPECT_EQ(gl_test_last_error().code, 0);
}

// The error detail keeps the name exactly as it was written.
TEST_F(Dispatch, MissingGlFunctionRaises248WithTheNameUnchanged) {
  const p_variant r = p_gl("glNoSuchFunctionZ", vi(1));
  const GlTestError e = gl_test_last_error();
  EXPECT_EQ(e.code, 248);
  EXPECT_EQ(e.detail, "glNoSuchFunctionZ");
  EXPECT_EQ(r.type, p_type_int);
  EXPECT_EQ(r.int_value, 0);
}

// Neither "GLENABLE" nor "GluX" takes the by-name path, so it is not taken for names whose prefix
// is not "gl"/"glu"/"wgl" in exactly that case. Such names, like "drawx", fall through to error
// 263 with the name in upper case.
TEST_F(Dispatch, UnknownNamesRaise263UpperCased) {
  const struct {
    const char* name;
    const char* detail;
  } cases[] = {{"GLENABLE", "GLENABLE"}, {"frobnicate", "FROBNICATE"}, {"GluX", "GLUX"}, {"drawx", "DRAWX"}};
  for (const auto& c : cases) {
    const p_variant r = p_gl(c.name, vi(1));
    const GlTestError e = gl_test_last_error();
    EXPECT_EQ(e.code, 263) << c.name;
    EXPECT_EQ(e.detail, c.detail);
    EXPECT_EQ(r.int_value, 0);
  }
}

// Of 40 values only the first 31 are copied, into slots 1 to 31; slot 0 is never written and stays
// of no type. "color" carries the copy mark, so its arguments reach the block.
TEST_F(Dispatch, AtMost31ArgumentsAreTaken) {
  std::vector<p_variant> values;
  for (int i = 1; i <= 40; ++i) values.push_back(p_variant_from_int(i));
  std::vector<const p_variant*> ptrs;
  for (auto& v : values) ptrs.push_back(&v);
  p_variant result;
  p_gl_command_v(&result, p_string("color"), 40, ptrs.data());
  EXPECT_EQ(p_gl_params[31].int_value, 31);
  EXPECT_EQ(p_gl_params[1].int_value, 1);
  EXPECT_EQ(p_gl_params[0].type, p_type_none);
  // The variadic form takes the same cut.
  p_variant a = vi(9);
  const p_string scale("Scale");
  p_gl_command(&result, &scale, 1, &a);
  EXPECT_EQ(p_gl_params[1].int_value, 9);
}

// Rows without the set-up mark run before "Init". "ErrorString" gives text for a known OpenGL
// error code and empty text for an unknown one, without raising. Marked rows raise 400.
TEST(DispatchWithoutSetup, RowsThatNeedNoSetupWorkAndOthersRaise400) {
  gl_test_silence_errors();
  ASSERT_EQ(p_gl_window, nullptr);
  const p_variant s = p_gl("ErrorString", vi(GL_INVALID_ENUM));
  EXPECT_EQ(s.type, p_type_string);
  EXPECT_GT(s.text.length, 0);
  EXPECT_EQ(gl_test_last_error().code, 0);
  EXPECT_EQ(p_gl("errorstring", vi(0x7777)).text.length, 0);
  p_gl("Move", vf(1), vf(1), vf(1));
  EXPECT_EQ(gl_test_last_error().code, 400);
  p_gl("Clear");
  EXPECT_EQ(gl_test_last_error().code, 400);
}

// The procedure enters a frame from the variadic arguments, reads parameters by 1-based number and
// leaves through p_proc_exit. With 4 and 2 it gives 4 * 10 + 2 + 0 = 42.
p_variant* extension_proc(p_variant* result, int count, ...) {
  va_list ap;
  va_start(ap, count);
  p_proc_enter_va(count, ap);
  va_end(ap);
  p_return_int(p_param_long(1) * 10 + p_param_long(2) + static_cast<int32_t>(p_param_string(3).length));
  return p_proc_exit(result, true);
}

TEST(Extensions, NamesOutsideTheTableReachTheProgramsProcedures) {
  gl_test_silence_errors();
  // Extension names are matched without regard to case. An entry with no procedure gives 0 and
  // raises nothing, and an unchanged p_frame_depth shows that entering and leaving stay balanced.
  // With the count set to 0 the table is ignored and the name raises 263.
  p_gl_extension table[] = {{"Answer", extension_proc}, {"Nothing", nullptr}};
  p_gl_extensions = table;
  p_gl_extension_count = 2;
  const int32_t depth = p_frame_depth;
  const p_variant r = p_gl("ANSWER", vi(4), vi(2));
  EXPECT_EQ(r.int_value, 42);  // slot 3 reads as the integer 0 with an empty text
  EXPECT_EQ(p_frame_depth, depth);
  EXPECT_EQ(p_gl("nothing", vi(1)).int_value, 0);
  EXPECT_EQ(p_frame_depth, depth);
  EXPECT_EQ(gl_test_last_error().code, 0);
  p_gl_extension_count = 0;
  p_gl("Answer", vi(4), vi(2));
  EXPECT_EQ(gl_test_last_error().code, 263);
}

// The prefixes must match in case. A missing export under a correct prefix gives null silently,
// while "GlEnable" raises 248 with the name unchanged.
TEST(Resolve, PrefixesAndMissingNames) {
  gl_test_silence_errors();
  EXPECT_NE(p_gl_resolve(p_string("glEnable")), nullptr);
  EXPECT_NE(p_gl_resolve(p_string("gluNewQuadric")), nullptr);
  EXPECT_NE(p_gl_resolve(p_string("wglGetCurrentContext")), nullptr);
  EXPECT_EQ(p_gl_resolve(p_string("glNoSuchThing")), nullptr);
  EXPECT_EQ(gl_test_last_error().code, 0);  // no error for a missing export
  EXPECT_EQ(p_gl_resolve(p_string("GlEnable")), nullptr);
  const GlTestError e = gl_test_last_error();
  EXPECT_EQ(e.code, 248);
  EXPECT_EQ(e.detail, "GlEnable");
  // The generated-code path: resolve once into a cell, then call through it.
  void* cell = p_gl_resolve("glIsEnabled");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(p_gl_invoke(cell, vi(GL_FOG)).type, p_type_int);
  p_variant result = vi(5);
  // With a null second argument and a count of 0, the call still writes the integer 0 over the 5
  // left in result.
  p_gl_call(&result, nullptr, 0);
  EXPECT_EQ(result.type, p_type_int);
  EXPECT_EQ(result.int_value, 0);
}

}  // namespace
