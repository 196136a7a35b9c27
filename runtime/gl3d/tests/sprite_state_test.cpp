// "draw" leaves OpenGL as it found it: every attribute a draw can change (and the neighbours a
// careless save would miss) read back before and after a draw of each of the ten shapes and of
// an unknown name, from two starting states, with and without a texture of the record's own;
// and a draw compiled into a display list, and one made while the second texture unit is active.
#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gl3d/gl3d.h"
#include "gl3d/gl_layer_state.h"
#include "gl3d/gl_sprite.h"
#include "support/gl_program_thread.h"
#include "support/sprite_record.h"

namespace o = p_gl_sprite_offset;

namespace {

// One attribute as OpenGL reports it, by name.
struct attribute {
  std::string name;
  std::vector<double> values;
};
using gl_snapshot = std::vector<attribute>;

gl_snapshot read_state() {
  gl_snapshot s;
  auto get = [&s](const char* name, GLenum e, int n) {
    std::vector<double> v(16, -12345.0);
    glGetDoublev(e, v.data());
    v.resize(static_cast<size_t>(n));
    s.push_back({name, v});
  };
  auto enabled = [&s](const char* name, GLenum e) { s.push_back({name, {glIsEnabled(e) ? 1.0 : 0.0}}); };
  auto material = [&s](const char* name, GLenum face, GLenum e, int n) {
    GLfloat v[4] = {-1, -1, -1, -1};
    glGetMaterialfv(face, e, v);
    s.push_back({name, std::vector<double>(v, v + n)});
  };
  get("current colour", GL_CURRENT_COLOR, 4);
  get("current normal", GL_CURRENT_NORMAL, 3);
  get("current texture coordinates", GL_CURRENT_TEXTURE_COORDS, 4);
  get("current raster position", GL_CURRENT_RASTER_POSITION, 4);
  get("current raster colour", GL_CURRENT_RASTER_COLOR, 4);
  get("matrix mode", GL_MATRIX_MODE, 1);
  get("model-view matrix", GL_MODELVIEW_MATRIX, 16);
  get("model-view stack depth", GL_MODELVIEW_STACK_DEPTH, 1);
  get("projection matrix", GL_PROJECTION_MATRIX, 16);
  get("projection stack depth", GL_PROJECTION_STACK_DEPTH, 1);
  get("texture matrix", GL_TEXTURE_MATRIX, 16);
  get("attribute stack depth", GL_ATTRIB_STACK_DEPTH, 1);
  enabled("texture 1D", GL_TEXTURE_1D);
  enabled("texture 2D", GL_TEXTURE_2D);
  get("texture binding 2D", GL_TEXTURE_BINDING_2D, 1);
  get("texture binding 1D", GL_TEXTURE_BINDING_1D, 1);
  get("active texture unit", GL_ACTIVE_TEXTURE, 1);
  GLint env = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
  s.push_back({"texture environment mode", {static_cast<double>(env)}});
  enabled("blend", GL_BLEND);
  get("blend source", GL_BLEND_SRC, 1);
  get("blend destination", GL_BLEND_DST, 1);
  enabled("lighting", GL_LIGHTING);
  enabled("light 0", GL_LIGHT0);
  enabled("colour material", GL_COLOR_MATERIAL);
  get("colour material face", GL_COLOR_MATERIAL_FACE, 1);
  get("colour material parameter", GL_COLOR_MATERIAL_PARAMETER, 1);
  material("front ambient", GL_FRONT, GL_AMBIENT, 4);
  material("front diffuse", GL_FRONT, GL_DIFFUSE, 4);
  material("front specular", GL_FRONT, GL_SPECULAR, 4);
  material("front emission", GL_FRONT, GL_EMISSION, 4);
  material("front shininess", GL_FRONT, GL_SHININESS, 1);
  material("back ambient", GL_BACK, GL_AMBIENT, 4);
  material("back diffuse", GL_BACK, GL_DIFFUSE, 4);
  get("light model ambient", GL_LIGHT_MODEL_AMBIENT, 4);
  enabled("depth test", GL_DEPTH_TEST);
  get("depth function", GL_DEPTH_FUNC, 1);
  get("depth write mask", GL_DEPTH_WRITEMASK, 1);
  enabled("cull face", GL_CULL_FACE);
  get("cull face mode", GL_CULL_FACE_MODE, 1);
  get("front face", GL_FRONT_FACE, 1);
  get("shade model", GL_SHADE_MODEL, 1);
  get("polygon mode", GL_POLYGON_MODE, 2);
  enabled("fog", GL_FOG);
  enabled("alpha test", GL_ALPHA_TEST);
  enabled("normalize", GL_NORMALIZE);
  enabled("texture generation s", GL_TEXTURE_GEN_S);
  enabled("scissor test", GL_SCISSOR_TEST);
  enabled("polygon offset fill", GL_POLYGON_OFFSET_FILL);
  get("list base", GL_LIST_BASE, 1);
  return s;
}

// The attributes that differ, one line each ("" when none do).
std::string differences(const gl_snapshot& before, const gl_snapshot& after) {
  std::ostringstream out;
  for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (before[i].values == after[i].values) continue;
    out << "  " << before[i].name << ":";
    for (double v : before[i].values) out << ' ' << v;
    out << "  ->";
    for (double v : after[i].values) out << ' ' << v;
    out << '\n';
  }
  return out.str();
}

class SpriteState : public GlFixture {
 protected:
  SpriteState() : GlFixture(160, 120, false) {}
  void SetUp() override {
    GlFixture::SetUp();
    gl_test_init(gui_.window(), true);  // light 0, lighting and colour material on, as the game
    ASSERT_EQ(gl_test_last_error().code, 0);
    glGenTextures(3, textures_);
    const uint8_t texel[4] = {200, 100, 50, 255};
    for (GLuint t : textures_) {
      glBindTexture(GL_TEXTURE_2D, t);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // A display list for the "LIST" shape that changes whatever it likes.
    list_ = glGenLists(1);
    glNewList(list_, GL_COMPILE);
    glColor3f(0.3f, 0.9f, 0.1f);
    glNormal3f(1, 0, 0);
    glTexCoord2f(0.5f, 0.5f);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    glEnable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, textures_[2]);
    glShadeModel(GL_FLAT);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 7);
    glRotatef(45, 0, 0, 1);
    glBegin(GL_TRIANGLES);
    glVertex3f(0, 0, 0);
    glVertex3f(0.5f, 0, 0);
    glVertex3f(0, 0.5f, 0);
    glEnd();
    glEndList();
  }
  void TearDown() override {
    glDeleteLists(list_, 1);
    glDeleteTextures(3, textures_);
    GlFixture::TearDown();
  }

  // Two starting states far from each other and from what a sprite sets. The material starts in
  // step with the colour, as after "Color" or "Pop" (switching colour material on takes the
  // current colour into it).
  void start_lit_and_textured() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0.1, 0.2, -3);
    glRotated(30, 0, 1, 0);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textures_[0]);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
    glNormal3f(0.6f, 0, 0.8f);
    glTexCoord4f(0.25f, 0.5f, 0.75f, 2);
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_COLOR_MATERIAL);
  }
  void start_unlit_and_plain() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0, 0, -2);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textures_[0]);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glColor4f(1, 1, 1, 1);
    glNormal3f(0, 0, 1);
    glTexCoord4f(0, 0, 0, 1);
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_COLOR_MATERIAL);
  }

  // A record that draws something of each shape, in a colour and at angles of its own.
  void fill(sprite_record& r, const char* shape, int32_t texture) {
    r.name(shape);
    r.d(o::x, 0.1);
    r.d(o::y, -0.1);
    r.d(o::angle_x, 10);
    r.d(o::angle_y, 20);
    r.d(o::angle_z, 30);
    r.d(o::red, 0.7);
    r.d(o::green, 0.1);
    r.d(o::blue, 0.2);
    r.d(o::alpha, 0.9);
    r.l(o::texture, texture);
    r.d(o::texture_repeat, 2);
    r.d(o::size_x, 0.3);
    r.d(o::size_y, 0.4);
    r.d(o::param3, std::strcmp(shape, "PartialDisk") == 0 ? 30 : 0.5);
    r.d(o::param4, std::strcmp(shape, "List") == 0 ? static_cast<double>(list_) : 8);
    r.d(o::param5, 8);
    r.l(o::active, -1);
    r.d(o::speed_y, -0.01);
    r.d(o::spin_z, 5);
  }

  GLuint textures_[3] = {};
  GLuint list_ = 0;
};

TEST_F(SpriteState, EveryShapeLeavesTheStateItFound) {
  const char* shapes[] = {"Cuboid", "Pyramid",     "quad",   "Triangle", "Cylinder", "Tube",
                          "Disk",   "PartialDisk", "Sphere", "List",     "blob"};
  const struct {
    const char* name;
    std::function<void()> start;
  } starts[] = {
      {"lit and textured", [this] { start_lit_and_textured(); }},
      {"unlit and plain", [this] { start_unlit_and_plain(); }},
  };
  for (const auto& start : starts) {
    for (const char* shape : shapes) {
      for (const int32_t texture : {0, static_cast<int32_t>(textures_[1]), -1}) {
        start.start();
        sprite_record r;
        fill(r, shape, texture);
        while (glGetError() != GL_NO_ERROR) {
        }
        const gl_snapshot before = read_state();
        p_gl("draw", vi(r.address()));
        const gl_snapshot after = read_state();
        EXPECT_EQ(differences(before, after), "")
            << shape << " with texture " << texture << ", starting " << start.name;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << shape;
        EXPECT_EQ(gl_test_last_error().code, std::strcmp(shape, "blob") == 0 ? 411 : 0) << shape;
        EXPECT_EQ(p_gl_state.texture, texture) << shape;  // the layer's own state keeps the record's
      }
    }
  }
}

// The snapshot without the material that colour material makes follow the colour.
gl_snapshot without_tracked_material(gl_snapshot s) {
  gl_snapshot out;
  for (attribute& a : s)
    if (a.name != "front ambient" && a.name != "front diffuse" && a.name != "back ambient" &&
        a.name != "back diffuse")
      out.push_back(std::move(a));
  return out;
}

// A draw compiled into a display list leaves the state alone when the list runs, whatever the
// state was while it was compiled. Except for the material under colour material: the driver's
// restore leaves the colour last drawn with in it, and a list cannot take the restored colour
// back into it (it would switch colour material on wherever it runs).
TEST_F(SpriteState, ADrawCompiledIntoAListLeavesTheStateWhereTheListRuns) {
  sprite_record r;
  fill(r, "Quad", static_cast<int32_t>(textures_[1]));
  start_unlit_and_plain();
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  p_gl("draw", vi(r.address()));
  glEndList();
  start_lit_and_textured();
  const gl_snapshot before = read_state();
  glCallList(list);
  EXPECT_EQ(differences(without_tracked_material(before), without_tracked_material(read_state())), "");
  glDeleteLists(list, 1);
}

// The shapes set the coordinates of the first texture unit; a draw made while another unit is
// active leaves both units as it found them.
TEST_F(SpriteState, ADrawOnTheSecondTextureUnitLeavesBothUnits) {
  const auto active_texture = reinterpret_cast<PFNGLACTIVETEXTUREPROC>(
      reinterpret_cast<void (*)()>(wglGetProcAddress("glActiveTexture")));
  ASSERT_NE(active_texture, nullptr);
  sprite_record r;
  fill(r, "Quad", static_cast<int32_t>(textures_[1]));
  start_lit_and_textured();
  active_texture(GL_TEXTURE1);
  glDisable(GL_TEXTURE_2D);
  glTexCoord4f(0.1f, 0.2f, 0.3f, 0.4f);  // the coordinates of unit 0
  const gl_snapshot unit1_before = read_state();
  active_texture(GL_TEXTURE0);
  const gl_snapshot unit0_before = read_state();
  active_texture(GL_TEXTURE1);
  p_gl("draw", vi(r.address()));
  EXPECT_EQ(differences(unit1_before, read_state()), "");
  active_texture(GL_TEXTURE0);
  EXPECT_EQ(differences(unit0_before, read_state()), "");
}

}  // namespace
