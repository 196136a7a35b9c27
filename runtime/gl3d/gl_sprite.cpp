// gl_sprite: shape table, pivot, the draw, and the motion with its bounds rules.
#include "gl3d/gl_sprite.h"

#include <windows.h>

#include <GL/gl.h>

#include <cmath>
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

// Motion from step 9.2 on, with the clock already started.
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
  // The name is read at most to the member's size: a name that fills all 33 bytes without a
  // NUL stops there.
  char name[o::shape_size + 1];
  size_t n = 0;
  while (n < static_cast<size_t>(o::shape_size) && r[o::shape + n] != 0) {
    name[n] = static_cast<char>(r[o::shape + n]);
    ++n;
  }
  name[n] = 0;
  if (n) CharUpperBuffA(name, static_cast<DWORD>(n));
  const shape kind = find_shape(name);

  glPushAttrib(0xFFFFF);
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
  p_gl_state.texture = get_l(r, o::texture);
  p_gl_state.repeat = get_d(r, o::texture_repeat);
  p_gl_bind_texture(p_gl_state.texture);
  if (kind == shape::none)
    p_error(411, name);
  else
    draw_shape(kind, r);

  // Motion: the clock starts at the first draw.
  if (get_l(r, o::last_tick) == 0) put_l(r, o::last_tick, static_cast<int32_t>(p_tick_count()));
  move(r, p_tick_count());
  put_l(r, o::last_tick, static_cast<int32_t>(p_tick_count()));

  glPopMatrix();
  glPopAttrib();
}
