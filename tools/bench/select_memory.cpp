// select_memory: the driver's own memory growth in selection passes, without the runtime. A
// bare Win32 program (a full-screen window, a WGL context) runs selection passes as the game's
// 3D layer makes them (glSelectBuffer, glRenderMode(GL_SELECT), glInitNames, glPushName,
// gluPickMatrix for a 1 x 1 region and the perspective, the shapes under their names,
// glRenderMode(GL_RENDER)) and prints, for each kind of pass, the growth of the process's
// resident memory (VmRSS) per pass and per primitive drawn in it. The shapes are the game's: a
// quad as the 3D layer's "Quad" draws it (normal, texture coordinates, four vertices between
// glBegin and glEnd), a card body as a display list of six such quads, either over the pick
// point or beside it (so that clipping removes it); and passes that each follow a frame drawn and
// shown (200 quads between glBegin and glEnd, as the game's shadows, panels and buttons), a
// quarter as many.
//   bench_select_memory.exe [PASSES]   passes per kind (default 3000)
#include <windows.h>

#include <psapi.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "bare_gl_window.h"

namespace {

// The process's resident memory in KiB. Wine fills the working set from the Unix process's own
// status (its VmRSS); a file under Z:\proc\self would be opened by the Wine server and show
// the server's.
long residentKib() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
  return static_cast<long>(counters.WorkingSetSize / 1024);
}

GLuint g_select[512];
int g_width = 0, g_height = 0;

// The quad of the 3D layer's "Quad": centred, in the plane z = 0, textured coordinates.
void quad(double w, double h) {
  glBegin(GL_QUADS);
  glNormal3d(0, 0, 0.5);
  glTexCoord2f(0, 0);
  glVertex3d(-w / 2, -h / 2, 0);
  glTexCoord2f(1, 0);
  glVertex3d(w / 2, -h / 2, 0);
  glTexCoord2f(1, 1);
  glVertex3d(w / 2, h / 2, 0);
  glTexCoord2f(0, 1);
  glVertex3d(-w / 2, h / 2, 0);
  glEnd();
}

// A card body like the game's: four edges and two faces of a slab, as six quads.
void cardBody(double side, double thickness) {
  const double half = side / 2;
  glPushMatrix();
  glTranslated(half, 0, 0);
  glRotated(90, 0, 1, 0);
  quad(thickness, side);
  glPopMatrix();
  glPushMatrix();
  glTranslated(-half, 0, 0);
  glRotated(-90, 0, 1, 0);
  quad(thickness, side);
  glPopMatrix();
  glPushMatrix();
  glTranslated(0, half, 0);
  glRotated(-90, 1, 0, 0);
  quad(side, thickness);
  glPopMatrix();
  glPushMatrix();
  glTranslated(0, -half, 0);
  glRotated(90, 1, 0, 0);
  quad(side, thickness);
  glPopMatrix();
  glPushMatrix();
  glTranslated(0, 0, -thickness / 2);
  glRotated(180, 0, 1, 0);
  quad(side, side);
  glPopMatrix();
  glPushMatrix();
  glTranslated(0, 0, thickness / 2);
  quad(side, side);
  glPopMatrix();
}

GLuint g_cardList = 0;
GLuint g_quadList = 0;

// The same quad from client vertex arrays (OpenGL 1.1's glDrawArrays).
void arrayQuad(double w, double h) {
  const GLfloat v[] = {static_cast<GLfloat>(-w / 2), static_cast<GLfloat>(-h / 2), 0, static_cast<GLfloat>(w / 2),
                       static_cast<GLfloat>(-h / 2), 0, static_cast<GLfloat>(w / 2), static_cast<GLfloat>(h / 2), 0,
                       static_cast<GLfloat>(-w / 2), static_cast<GLfloat>(h / 2), 0};
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, v);
  glDrawArrays(GL_QUADS, 0, 4);
  glPopClientAttrib();
}

// The quad compiled into a list of its own, called and deleted again.
void listedOnce(double w, double h) {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  quad(w, h);
  glEndList();
  glCallList(list);
  glDeleteLists(list, 1);
}

// 36 quads between one glBegin and glEnd.
void manyQuadsInOneBegin() {
  glBegin(GL_QUADS);
  for (int i = 0; i < 36; ++i) {
    const double x = -0.3 + 0.02 * i;
    glNormal3d(0, 0, 0.5);
    glTexCoord2f(0, 0);
    glVertex3d(x - 0.05, -0.05, 0);
    glTexCoord2f(1, 0);
    glVertex3d(x + 0.05, -0.05, 0);
    glTexCoord2f(1, 1);
    glVertex3d(x + 0.05, 0.05, 0);
    glTexCoord2f(0, 1);
    glVertex3d(x - 0.05, 0.05, 0);
  }
  glEnd();
}

// One selection pass at the middle of the window around draw(); the hits it gave.
int selectionPass(const std::function<void()>& draw) {
  GLint view[4] = {};
  glGetIntegerv(GL_VIEWPORT, view);
  glSelectBuffer(512, g_select);
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(0);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluPickMatrix(g_width / 2.0, view[3] - g_height / 2.0, 1, 1, view);
  gluPerspective(45.0, static_cast<double>(g_width) / g_height, 0.1, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslated(0, 0, -2);
  draw();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  return glRenderMode(GL_RENDER);
}

struct Kind {
  const char* what;
  int primitives;  // per pass
  std::function<void()> draw;
  bool frames = false;  // a frame of 200 quads between glBegin and glEnd drawn and shown before each pass
};

HDC g_dc = nullptr;

// A frame as the game draws its shadows, panels and buttons: 200 quads between glBegin and glEnd.
void immediateFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(g_width) / g_height, 0.1, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslated(0, 0, -2);
  for (int i = 0; i < 200; ++i) {
    glPushMatrix();
    glTranslated(-0.6 + 0.006 * i, -0.3 + 0.003 * i, 0);
    quad(0.05, 0.05);
    glPopMatrix();
  }
  SwapBuffers(g_dc);
}

// `count` things under their names, each over the pick point (x = 0) or beside it.
std::function<void()> named(int count, bool over, const std::function<void()>& thing) {
  return [count, over, thing] {
    for (int i = 0; i < count; ++i) {
      glLoadName(static_cast<GLuint>(i + 1));
      glPushMatrix();
      glTranslated(over ? 0.0 : -0.6 + 0.01 * (i % 40), over ? 0.0 : 0.3, -0.001 * i);
      thing();
      glPopMatrix();
    }
    glLoadName(0);
  };
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  const int passes = std::atoi(commandLine) > 0 ? std::atoi(commandLine) : 3000;
  g_width = GetSystemMetrics(SM_CXSCREEN);
  g_height = GetSystemMetrics(SM_CYSCREEN);
  HDC dc = bench_bare::openGlWindow(instance, "BenchSelect", "Select");
  if (dc == nullptr) return 1;
  g_dc = dc;
  glViewport(0, 0, g_width, g_height);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  g_cardList = glGenLists(1);
  glNewList(g_cardList, GL_COMPILE);
  cardBody(0.12, 0.005);
  glEndList();
  const auto listCard = [] { glCallList(g_cardList); };
  const auto flat = [] { quad(0.1, 0.1); };
  g_quadList = glGenLists(1);
  glNewList(g_quadList, GL_COMPILE);
  flat();
  glEndList();

  const Kind kinds[] = {
      {"nothing drawn", 0, [] {}},
      {"nothing drawn, each after a frame", 0, [] {}, true},
      {"36 quads over the point", 36, named(36, true, flat)},
      {"36 quads beside it", 36, named(36, false, flat)},
      {"216 quads over the point", 216, named(216, true, flat)},
      {"216 quads beside it", 216, named(216, false, flat)},
      {"36 card lists (6 quads) over the point", 216, named(36, true, listCard)},
      {"36 card lists (6 quads) beside it", 216, named(36, false, listCard)},
      {"36 quads in one glBegin/glEnd", 36, manyQuadsInOneBegin},
      {"36 quads from vertex arrays", 36, named(36, true, [] { arrayQuad(0.1, 0.1); })},
      {"36 quads, each a list made once", 36, named(36, true, [] { glCallList(g_quadList); })},
      {"36 quads, each a list made in the pass", 36, named(36, true, [] { listedOnce(0.1, 0.1); })},
      {"each after a frame: 1 quad, glBegin/glEnd", 1, named(1, true, flat), true},
      {"each after a frame: 1 quad, vertex array", 1, named(1, true, [] { arrayQuad(0.1, 0.1); }), true},
      {"each after a frame: 36 card lists", 216, named(36, true, listCard), true},
      {"6 card lists over the point", 36, named(6, true, listCard)},
      {"1 card list over the point", 6, named(1, true, listCard)},
      {"1 card list beside it", 6, named(1, false, listCard)},
  };
  std::printf("Selection passes under Wine and Mesa without the runtime (%dx%d, %d passes a kind after 300 "
              "to warm up): growth of resident memory (VmRSS)\n",
              g_width, g_height, passes);
  for (const Kind& k : kinds) {
    int hits = 0;
    const int runs = k.frames ? passes / 4 : passes;
    for (int i = 0; i < 300; ++i) {
      if (k.frames) immediateFrame();
      hits = selectionPass(k.draw);
    }
    const long before = residentKib();
    for (int i = 0; i < runs; ++i) {
      if (k.frames) immediateFrame();
      selectionPass(k.draw);
    }
    const long after = residentKib();
    const double perPass = (after - before) * 1024.0 / runs;
    std::printf("  %-42s %4d primitives, %3d hits: %6ld -> %6ld KiB, %7.1f bytes a pass", k.what, k.primitives,
                hits, before, after, perPass);
    if (k.primitives > 0) std::printf(", %5.1f a primitive", perPass / k.primitives);
    std::printf("\n");
    std::fflush(stdout);
  }
  bench_bare::closeGlWindow(dc);
  return 0;
}
