// gl_primitives: vertex tables of the flat shapes and the transform sequences of the curved ones.
#include "gl3d/gl_primitives.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <initializer_list>

#include "gl3d/gl_layer_state.h"

namespace {

// Bottom and top of a flat shape of height h in the current position mode.
struct extent {
  double b, t;
};
extent vertical(double h) { return p_gl_posmode == 1 ? extent{0.0, h} : extent{-h / 2, h / 2}; }

// One corner: texture coordinate (when textured) then vertex.
void corner(bool textured, float s, float t, double x, double y, double z) {
  if (textured) glTexCoord2f(s, t);
  glVertex3d(x, y, z);
}

GLUquadric* quadric() { return p_gl_state.quadric; }

// In selection mode this driver (Mesa 22.3 under Wine 8.0) keeps about 130 bytes of every quad
// given between glBegin and glEnd for as long as the context lives, while the same corners from
// a vertex array, or from a list compiled before, cost it nothing. A quad executed for
// selection (not compiled into a list, no buffer bound for the arrays) therefore comes from an
// array; it is recorded as the same four corners, so it gives the same hits at the same depths.
bool quad_from_array() {
  GLint mode = GL_RENDER, list = 0, buffer = 0;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  if (mode != GL_SELECT) return false;
  glGetIntegerv(GL_LIST_INDEX, &list);
  if (list != 0) return false;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
  return buffer == 0;
}

// The corners alone, counter-clockwise from the lower left, as the glBegin form gives them (and
// as the floats that glVertex3d hands the driver); every other array the program may have
// switched on is off meanwhile.
void quad_corners_from_array(double left, double right, double bottom, double top) {
  const GLfloat l = static_cast<GLfloat>(left), r = static_cast<GLfloat>(right);
  const GLfloat b = static_cast<GLfloat>(bottom), t = static_cast<GLfloat>(top);
  const GLfloat corners[12] = {l, b, 0, r, b, 0, r, t, 0, l, t, 0};
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  for (GLenum array : {GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_INDEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_EDGE_FLAG_ARRAY})
    glDisableClientState(array);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, corners);
  glDrawArrays(GL_QUADS, 0, 4);
  glPopClientAttrib();
}

}  // namespace

void p_gl_triangle(double w, double h, double r, int32_t texture) {
  const extent e = vertical(h);
  const bool tx = texture != 0;
  const float R = static_cast<float>(r);
  glBegin(GL_TRIANGLES);
  glNormal3d(0, 0, 0.5);
  corner(tx, R / 2, R, 0, e.t, 0);
  corner(tx, 0, 0, -w / 2, e.b, 0);
  corner(tx, R, 0, w / 2, e.b, 0);
  glEnd();
}

void p_gl_quad(double w, double h, double r, int32_t texture) {
  const extent e = vertical(h);
  const bool tx = texture != 0;
  const float R = static_cast<float>(r);
  if (quad_from_array()) {
    // The current normal and texture coordinate end as the glBegin form leaves them.
    glNormal3d(0, 0, 0.5);
    if (tx) glTexCoord2f(0, R);
    quad_corners_from_array(-w / 2, w / 2, e.b, e.t);
    return;
  }
  glBegin(GL_QUADS);
  glNormal3d(0, 0, 0.5);
  corner(tx, 0, 0, -w / 2, e.b, 0);
  corner(tx, R, 0, w / 2, e.b, 0);
  corner(tx, R, R, w / 2, e.t, 0);
  corner(tx, 0, R, -w / 2, e.t, 0);
  glEnd();
}

void p_gl_pyramid(double w, double h, double d, double r, int32_t texture) {
  const extent e = vertical(h);
  const bool tx = texture != 0;
  const float R = static_cast<float>(r);
  const double x = w / 2, z = d / 2, b = e.b;
  struct side {
    double nx, ny, nz, x1, z1, x2, z2;
  };
  const side sides[4] = {
      {0, 0.3, 0.5, -x, z, x, z},    // front
      {0.5, 0.3, 0, x, z, x, -z},    // right
      {0, 0.3, -0.5, x, -z, -x, -z}, // back
      {-0.5, 0.3, 0, -x, -z, -x, z}, // left
  };
  glBegin(GL_TRIANGLES);
  for (const side& s : sides) {
    glNormal3d(s.nx, s.ny, s.nz);
    corner(tx, R / 2, R, 0, e.t, 0);
    corner(tx, 0, 0, s.x1, b, s.z1);
    corner(tx, R, 0, s.x2, b, s.z2);
  }
  glEnd();
  glBegin(GL_QUADS);
  glNormal3d(0, -0.5, 0);
  corner(tx, 0, 0, x, b, z);
  corner(tx, R, 0, -x, b, z);
  corner(tx, R, R, -x, b, -z);
  corner(tx, 0, R, x, b, -z);
  glEnd();
}

void p_gl_cuboid(double w, double h, double d, double r, int32_t texture) {
  const extent e = vertical(h);
  const double xp = w / 2, xm = -w / 2, zp = d / 2, zm = -d / 2, b = e.b, t = e.t;
  glBegin(GL_QUADS);
  if (texture == 0) {
    glNormal3f(0, 0.5f, 0);  // top
    glVertex3d(xp, t, zm); glVertex3d(xm, t, zm); glVertex3d(xm, t, zp); glVertex3d(xp, t, zp);
    glNormal3f(0, -0.5f, 0);  // bottom
    glVertex3d(xp, b, zp); glVertex3d(xm, b, zp); glVertex3d(xm, b, zm); glVertex3d(xp, b, zm);
    glNormal3f(0, 0, 0.5f);  // front
    glVertex3d(xp, t, zp); glVertex3d(xm, t, zp); glVertex3d(xm, b, zp); glVertex3d(xp, b, zp);
    glNormal3f(0, 0, -0.5f);  // back
    glVertex3d(xp, b, zm); glVertex3d(xm, b, zm); glVertex3d(xm, t, zm); glVertex3d(xp, t, zm);
    glNormal3f(-0.5f, 0, 0);  // left
    glVertex3d(xm, t, zp); glVertex3d(xm, t, zm); glVertex3d(xm, b, zm); glVertex3d(xm, b, zp);
    glNormal3f(0.5f, 0, 0);  // right
    glVertex3d(xp, t, zm); glVertex3d(xp, t, zp); glVertex3d(xp, b, zp); glVertex3d(xp, b, zm);
  } else {
    const float R = static_cast<float>(r);
    glNormal3f(0, 0, 0.5f);  // front
    corner(true, 0, 0, xm, b, zp); corner(true, R, 0, xp, b, zp);
    corner(true, R, R, xp, t, zp); corner(true, 0, R, xm, t, zp);
    glNormal3f(0, 0, -0.5f);  // back
    corner(true, R, 0, xm, b, zm); corner(true, R, R, xm, t, zm);
    corner(true, 0, R, xp, t, zm); corner(true, 0, 0, xp, b, zm);
    glNormal3f(0, 0.5f, 0);  // top
    corner(true, 0, R, xm, t, zm); corner(true, 0, 0, xm, t, zp);
    corner(true, R, 0, xp, t, zp); corner(true, R, R, xp, t, zm);
    glNormal3f(0, -0.5f, 0);  // bottom
    corner(true, R, R, xm, b, zm); corner(true, 0, R, xp, b, zm);
    corner(true, 0, 0, xp, b, zp); corner(true, R, 0, xm, b, zp);
    glNormal3f(0.5f, 0, 0);  // right
    corner(true, R, 0, xp, b, zm); corner(true, R, R, xp, t, zm);
    corner(true, 0, R, xp, t, zp); corner(true, 0, 0, xp, b, zp);
    glNormal3f(-0.5f, 0, 0);  // left
    corner(true, 0, 0, xm, b, zm); corner(true, R, 0, xm, b, zp);
    corner(true, R, R, xm, t, zp); corner(true, 0, R, xm, t, zm);
  }
  glEnd();
}

void p_gl_cylinder(double r1, double r2, double h, int32_t slices) {
  GLUquadric* q = quadric();
  if (!q) return;
  const bool centred = p_gl_posmode != 1;
  glRotated(-90, 1, 0, 0);
  if (centred) glTranslated(0, 0, -h / 2);
  gluCylinder(q, r1, r2, h, slices, 1);
  glTranslated(0, 0, h);
  gluDisk(q, 0, r2, slices, 1);
  glTranslated(0, 0, -h);
  glRotated(180, 1, 0, 0);
  glRotated(180, 0, 0, 1);
  gluDisk(q, 0, r1, slices, 1);
  glRotated(180, 0, 0, -1);
  if (centred) glTranslated(0, 0, -h / 2);
  glRotated(-90, 1, 0, 0);
}

void p_gl_tube(double r1, double r2, double h, int32_t slices) {
  GLUquadric* q = quadric();
  if (!q) return;
  const bool centred = p_gl_posmode != 1;
  glRotated(-90, 1, 0, 0);
  if (centred) glTranslated(0, 0, -h / 2);
  gluCylinder(q, r1, r2, h, slices, 1);
  if (centred) glTranslated(0, 0, h / 2);
  glRotated(90, 1, 0, 0);
}

void p_gl_disk(double inner, double outer, int32_t slices) {
  GLUquadric* q = quadric();
  if (!q) return;
  const bool standing = p_gl_posmode == 1;
  if (standing) glTranslated(0, outer, 0);
  gluDisk(q, inner, outer, slices, 1);
  if (standing) glTranslated(0, -outer, 0);
}

void p_gl_partialdisk(double inner, double outer, int32_t slices, double start, double sweep) {
  GLUquadric* q = quadric();
  if (!q) return;
  const bool standing = p_gl_posmode == 1;
  if (standing) glTranslated(0, outer, 0);
  gluPartialDisk(q, inner, outer, slices, 1, start, sweep);
  if (standing) glTranslated(0, -outer, 0);
}

void p_gl_sphere(double radius, int32_t slices, int32_t stacks) {
  GLUquadric* q = quadric();
  if (!q) return;
  const bool standing = p_gl_posmode == 1;
  if (standing) glTranslated(0, radius, 0);
  glRotated(-90, 1, 0, 0);
  gluSphere(q, radius, slices, stacks);
  glRotated(90, 1, 0, 0);
  if (standing) glTranslated(0, -radius, 0);
}

void p_gl_blendmode(int32_t mode) {
  switch (mode) {
    case 0:
      glDisable(GL_BLEND);
      glEnable(GL_DEPTH_TEST);
      break;
    case 1:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glEnable(GL_DEPTH_TEST);
      break;
    case 2:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      glDisable(GL_DEPTH_TEST);
      break;
    default:
      break;
  }
}

void p_gl_fog(int32_t mode, float a, float b) {
  switch (mode) {
    case 0:
      glDisable(GL_FOG);
      return;
    case 1:
      glFogi(GL_FOG_MODE, GL_EXP);
      glFogf(GL_FOG_DENSITY, a);
      break;
    case 2:
      glFogi(GL_FOG_MODE, GL_EXP2);
      glFogf(GL_FOG_DENSITY, a);
      break;
    default:
      glFogi(GL_FOG_MODE, GL_LINEAR);
      glFogf(GL_FOG_START, a);
      glFogf(GL_FOG_END, b);
      break;
  }
  glEnable(GL_FOG);
}
