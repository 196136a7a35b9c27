// gl_sprite: shape table with each name resolved once, pivot, the draw with the state it keeps,
// and the motion with its bounds rules.
#include "gl3d/gl_sprite.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "core/ticks.h"
#include "gl3d/gl_context.h"
#include "gl3d/gl_primitives.h"
#include "gl3d/gl_layer_state.h"

namespace o = p_gl_sprite_offset;

namespace {

double get_d(const uint8_t* r, int off) {
  double v;
  std::memcpy(&v, r + off, sizeof v);
  return v;
}
void put_d(uint8_t* r, int off, double v) { std::memcpy(r + off, &v, sizeof v); }
int32_t get_l(const uint8_t* r, int off) {
  int32_t v;
  std::memcpy(&v, r + off, sizeof v);
  return v;
}
void put_l(uint8_t* r, int off, int32_t v) { std::memcpy(r + off, &v, sizeof v); }

enum class shape { cuboid, pyramid, quad, triangle, cylinder, tube, disk, partialdisk, sphere, list, none };

const struct {
  const char* name;
  shape kind;
} kShapes[] = {
    {"CUBOID", shape::cuboid},     {"PYRAMID", shape::pyramid},         {"QUAD", shape::quad},
    {"TRIANGLE", shape::triangle}, {"CYLINDER", shape::cylinder},       {"TUBE", shape::tube},
    {"DISK", shape::disk},         {"PARTIALDISK", shape::partialdisk}, {"SPHERE", shape::sphere},
    {"LIST", shape::list},
};

shape find_shape(const char* upper) {
  for (const auto& s : kShapes)
    if (std::strcmp(upper, s.name) == 0) return s.kind;
  return shape::none;
}

// A shape name resolved once: the name as the record holds it, its upper-cased form and its
// shape. The system's upper-casing depends only on the process's code page, so the same bytes
// always resolve alike; a draw looks its name up here instead of upper-casing it again.
struct resolved_name {
  char raw[o::shape_size + 1];
  char upper[o::shape_size + 1];
  size_t length;
  shape kind;
};

constexpr size_t kResolvedNames = 16;
resolved_name g_resolved[kResolvedNames];
size_t g_resolved_count = 0, g_resolved_next = 0;

// A copy: the error raised for an unknown name may run program code that resolves others.
resolved_name resolve_name(const uint8_t* r) {
  // The name is read at most to the member's size: a name that fills all 33 bytes without a
  // NUL stops there.
  char raw[o::shape_size + 1];
  size_t n = 0;
  while (n < static_cast<size_t>(o::shape_size) && r[o::shape + n] != 0) {
    raw[n] = static_cast<char>(r[o::shape + n]);
    ++n;
  }
  raw[n] = 0;
  for (size_t i = 0; i < g_resolved_count; ++i)
    if (g_resolved[i].length == n && std::memcmp(g_resolved[i].raw, raw, n) == 0) return g_resolved[i];
  // A new name takes a free place, or the oldest one's when all are taken.
  resolved_name& e = g_resolved[g_resolved_next];
  g_resolved_next = (g_resolved_next + 1) % kResolvedNames;
  if (g_resolved_count < kResolvedNames) ++g_resolved_count;
  std::memcpy(e.raw, raw, n + 1);
  std::memcpy(e.upper, raw, n + 1);
  if (n) CharUpperBuffA(e.upper, static_cast<DWORD>(n));
  e.length = n;
  e.kind = find_shape(e.upper);
  return e;
}

// Whether the first texture unit is the active one. A driver of OpenGL 1.1 without
// multitexturing has no other unit, and no such query to ask: asking would leave it an error of
// OpenGL's own for the program to find. What the driver offers is read once per context.
bool first_texture_unit_active() {
  static HGLRC known_for = nullptr;
  static bool units = false;
  if (known_for == nullptr || known_for != p_gl_state.rc) {
    known_for = p_gl_state.rc;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    int major = 0, minor = 0;
    if (version) std::sscanf(version, "%d.%d", &major, &minor);
    units = major > 1 || (major == 1 && minor >= 3) ||
            (extensions && std::strstr(extensions, "GL_ARB_multitexture") != nullptr);
  }
  if (!units) return true;
  GLint unit = GL_TEXTURE0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  return unit == GL_TEXTURE0;
}

// What drawing one of the nine built-in shapes changes besides the matrix: the current colour
// (and with it, under colour material, the material), normal and texture coordinates of the
// first texture unit, and the 2D texture switch and binding. The draw keeps just these instead of
// every attribute group. Read back as values, they cannot be replayed from a display list: a draw
// compiled into one keeps every group, and so does one made while another texture unit is
// active, whose binding is not on the unit whose coordinates the shapes set.
class kept_state {
 public:
  static bool applies() {
    GLint list = 0;
    glGetIntegerv(GL_LIST_INDEX, &list);
    return list == 0 && first_texture_unit_active();
  }
  void save() {
    glGetFloatv(GL_CURRENT_COLOR, colour_);
    glGetFloatv(GL_CURRENT_NORMAL, normal_);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texcoord_);
    textured_ = glIsEnabled(GL_TEXTURE_2D);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding_);
  }
  // texture: the name the draw bound (0: it switched texturing off).
  void restore(int32_t texture) const {
    glColor4fv(colour_);  // under colour material the material follows the colour back
    glNormal3fv(normal_);
    glTexCoord4fv(texcoord_);
    if (texture != 0 && static_cast<GLuint>(texture) != static_cast<GLuint>(binding_))
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(binding_));
    if ((texture != 0) != (textured_ != GL_FALSE)) {
      if (textured_)
        glEnable(GL_TEXTURE_2D);
      else
        glDisable(GL_TEXTURE_2D);
    }
  }

 private:
  GLfloat colour_[4] = {}, normal_[3] = {}, texcoord_[4] = {};
  GLboolean textured_ = GL_FALSE;
  GLint binding_ = 0;
};

// Every attribute group, for the draws that may change anything. Mesa's restore of every group
// misses two things the draw changes: a colour set with nothing drawn after it still waits in
// the driver and overwrites the restored one later, unless it is handed over before the restore
// (reading it back does that); and under colour material the material keeps the colour last
// drawn with, unless colour material is switched on anew, which takes the restored colour into
// it (as "Pop" does). Not while a list is compiled: the list would replay that switch whatever
// the state where it runs.
void save_every_group() { glPushAttrib(0xFFFFF); }
void restore_every_group() {
  GLfloat pending[4];
  glGetFloatv(GL_CURRENT_COLOR, pending);
  glPopAttrib();
  GLint list = 0;
  glGetIntegerv(GL_LIST_INDEX, &list);
  if (list == 0 && glIsEnabled(GL_COLOR_MATERIAL)) {
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_COLOR_MATERIAL);
  }
}

double pivot_of(shape s, const uint8_t* r) {
  switch (s) {
    case shape::disk:
    case shape::partialdisk:
      return get_d(r, o::size_y);
    case shape::sphere:
      return get_d(r, o::size_x);
    default:
      return get_d(r, o::size_y) / 2;
  }
}

void draw_shape(shape s, const uint8_t* r) {
  const double sx = get_d(r, o::size_x), sy = get_d(r, o::size_y);
  const double p3 = get_d(r, o::param3), p4 = get_d(r, o::param4), p5 = get_d(r, o::param5);
  const double rep = get_d(r, o::texture_repeat);
  const int32_t tex = get_l(r, o::texture);
  switch (s) {
    case shape::cuboid: p_gl_cuboid(sx, sy, p3, rep, tex); break;
    case shape::pyramid: p_gl_pyramid(sx, sy, p3, rep, tex); break;
    case shape::quad: p_gl_quad(sx, sy, rep, tex); break;
    case shape::triangle: p_gl_triangle(sx, sy, rep, tex); break;
    case shape::cylinder: p_gl_cylinder(sx, sy, p3, static_cast<int32_t>(p5)); break;
    case shape::tube: p_gl_tube(sx, sy, p3, static_cast<int32_t>(p5)); break;
    case shape::disk: p_gl_disk(sx, sy, static_cast<int32_t>(p5)); break;
    case shape::partialdisk: p_gl_partialdisk(sx, sy, static_cast<int32_t>(p5), p3, p4); break;
    case shape::sphere: p_gl_sphere(sx, static_cast<int32_t>(p4), static_cast<int32_t>(p5)); break;
    case shape::list: glCallList(static_cast<GLuint>(static_cast<int32_t>(p4))); break;
    case shape::none: break;
  }
}

// Bounds on one axis, upper bound first (the caller runs all upper bounds, then all lower).
void upper_bound(uint8_t* r, int mode, int pos, int speed, int max, int min) {
  const double v = get_d(r, pos);
  if (!(v > get_d(r, max))) return;
  switch (mode) {
    case 1:
      put_d(r, speed, -std::fabs(get_d(r, speed)));
      put_d(r, pos, get_d(r, max));
      break;
    case 2: put_d(r, pos, get_d(r, max)); break;
    case 3: put_d(r, pos, get_d(r, min)); break;
    default: break;
  }
}

void lower_bound(uint8_t* r, int mode, int pos, int speed, int max, int min) {
  const double v = get_d(r, pos);
  if (!(v < get_d(r, min))) return;
  switch (mode) {
    case 1:
      put_d(r, speed, std::fabs(get_d(r, speed)));
      put_d(r, pos, get_d(r, min));
      break;
    case 2: put_d(r, pos, get_d(r, min)); break;
    case 3: put_d(r, pos, get_d(r, max)); break;
    default: break;
  }
}

// The motion that ends a draw: position, bounds and angles advanced by the time since the
// record's last tick (its clock already started).
void move(uint8_t* r, uint32_t now) {
  const int32_t base = get_l(r, o::active);
  if (base != 0) {
    double f = 1.0;
    if (base > 0) {
      const int32_t elapsed = static_cast<int32_t>(now - static_cast<uint32_t>(get_l(r, o::last_tick)));
      f = static_cast<double>(elapsed) / base;
    }
    put_d(r, o::x, get_d(r, o::x) + get_d(r, o::speed_x) * f);
    put_d(r, o::y, get_d(r, o::y) + get_d(r, o::speed_y) * f);
    put_d(r, o::z, get_d(r, o::z) + get_d(r, o::speed_z) * f);
    const int mode = get_l(r, o::bounds_mode);
    upper_bound(r, mode, o::x, o::speed_x, o::max_x, o::min_x);
    upper_bound(r, mode, o::y, o::speed_y, o::max_y, o::min_y);
    upper_bound(r, mode, o::z, o::speed_z, o::max_z, o::min_z);
    lower_bound(r, mode, o::x, o::speed_x, o::max_x, o::min_x);
    lower_bound(r, mode, o::y, o::speed_y, o::max_y, o::min_y);
    lower_bound(r, mode, o::z, o::speed_z, o::max_z, o::min_z);
    const int angles[3][2] = {{o::angle_x, o::spin_x}, {o::angle_y, o::spin_y}, {o::angle_z, o::spin_z}};
    for (const auto& a : angles) {
      double v = get_d(r, a[0]) + get_d(r, a[1]) * f;
      if (v < 0)
        v += 360;
      else if (v > 360)
        v -= 360;
      put_d(r, a[0], v);
    }
  }
}

}  // namespace

void p_gl_sprite_advance(uint8_t* record, uint32_t now) {
  if (get_l(record, o::last_tick) == 0) put_l(record, o::last_tick, static_cast<int32_t>(now));
  move(record, now);
  put_l(record, o::last_tick, static_cast<int32_t>(now));
}

void p_gl_draw_sprite(uint8_t* r) {
  if (!r) return;
  const resolved_name name = resolve_name(r);
  const shape kind = name.kind;

  // A display list of the program's own may change anything, and so may the handling of the
  // error (the program's error procedure): those keep every attribute group.
  const bool every_group = kind == shape::list || kind == shape::none || !kept_state::applies();
  kept_state kept;
  if (every_group)
    save_every_group();
  else
    kept.save();
  glPushMatrix();
  glTranslated(get_d(r, o::x), get_d(r, o::y), get_d(r, o::z));
  const double pivot = pivot_of(kind, r);
  const bool standing = p_gl_posmode == 1;
  if (standing) glTranslated(0, pivot, 0);
  glRotated(get_d(r, o::angle_x), 1, 0, 0);
  glRotated(get_d(r, o::angle_y), 0, 1, 0);
  glRotated(get_d(r, o::angle_z), 0, 0, 1);
  if (standing) glTranslated(0, -pivot, 0);
  glColor4d(get_d(r, o::red), get_d(r, o::green), get_d(r, o::blue), get_d(r, o::alpha));
  const int32_t texture = get_l(r, o::texture);
  p_gl_state.texture = texture;
  p_gl_state.repeat = get_d(r, o::texture_repeat);
  p_gl_bind_texture(texture);
  if (kind == shape::none)
    p_error(411, name.upper);
  else
    draw_shape(kind, r);

  // Motion: the clock starts at the first draw.
  if (get_l(r, o::last_tick) == 0) put_l(r, o::last_tick, static_cast<int32_t>(p_tick_count()));
  move(r, p_tick_count());
  put_l(r, o::last_tick, static_cast<int32_t>(p_tick_count()));

  glPopMatrix();
  if (every_group)
    restore_every_group();
  else
    kept.restore(texture);
}
