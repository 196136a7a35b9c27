/* Draws the decoration meshes through real OpenGL under Wine, with the calls of the game's object loader,
   the decoration placements and the card light, and writes a PPM picture. A developer's tool (wine_mesh_preview.sh).
   Arguments: zoom tilt turn mesh-folder out.ppm placements.txt, whose lines are "file.3arg Move x y z Rotate x y z
   ... Scale k" (tools/scene/decorations.py prints them). */
#include <windows.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <stdint.h>
static LRESULT CALLBACK wp(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }
/* A byte buffer d of n bytes and a read position p; each reader below returns what is at p and
   moves p past it. */
typedef struct { unsigned char *d; size_t p, n; } R;
static int32_t i32(R *r) { int32_t v; memcpy(&v, r->d + r->p, 4); r->p += 4; return v; }
/* Returns a pointer into the buffer itself, so the arrays below point into r.d and copy nothing. */
static void *blk(R *r, size_t n) { void *q = r->d + r->p; r->p += n; return q; }
/* Reads a 32-bit length, then that many bytes, and adds a terminating zero. */
static void name(R *r, char *out) { int32_t n = i32(r); memcpy(out, r->d + r->p, n); out[n] = 0; r->p += n; }
/* Continues the strtok started on the current placement line; a missing word reads as 0. */
static double next_number(void) { char *w = strtok(NULL, " \n"); return w ? atof(w) : 0; }
/* The 3D layer's commands of one placement line, after its file name, onto the current matrix. */
static void place(void) {
  /* Each word is a command followed by its numbers. Scale takes one number and uses it on all
     three axes; Move takes three; any other word rotates about X, then Y, then Z. For example,
     "Move 1 2 3 Scale 0.5" translates and then scales. */
  for (char *w; (w = strtok(NULL, " \n")) != NULL;) {
    double x = next_number();
    if (!strcmp(w, "Scale")) { glScaled(x, x, x); continue; }
    double y = next_number(), z = next_number();
    if (!strcmp(w, "Move")) glTranslated(x, y, z);
    else { glRotated(x, 1, 0, 0); glRotated(y, 0, 1, 0); glRotated(z, 0, 0, 1); }
  }
}
static void draw_mesh(const char *path) {
  FILE *f = fopen(path, "rb"); fseek(f, 0, SEEK_END); long n = ftell(f); fseek(f, 0, SEEK_SET);
  R r = {malloc(n), 0, n}; fread(r.d, 1, n, f); fclose(f);
  r.p = 10; int T = i32(&r), Q = i32(&r), G = i32(&r), M = i32(&r); r.p += 24;
  /* The first set has T positions and T normals of 3 doubles each (24 bytes); the second set has Q
     of each. Texture pairs take 16 bytes, and t1raw holds Q of them. */
  double *p1 = blk(&r, T * 24), *n1 = blk(&r, T * 24), *t1raw = blk(&r, Q * 16);
  double *p2 = blk(&r, Q * 24), *n2 = blk(&r, Q * 24), *t2 = blk(&r, Q * 16);
  /* There are M+1 material entries: ambient, diffuse and specular take 3 floats each, and the two
     arrays after them take 1 float each. */
  float *amb = blk(&r, (M + 1) * 12), *dif = blk(&r, (M + 1) * 12), *spe = blk(&r, (M + 1) * 12);
  float *dis = blk(&r, (M + 1) * 4), *shi = blk(&r, (M + 1) * 4);
  /* G+1 start indices per set; group g covers vertices st[g-1] up to st[g]. */
  int32_t *s1 = blk(&r, (G + 1) * 4), *s2 = blk(&r, (G + 1) * 4);
  int P = i32(&r); r.p += (size_t)P * 26137; r.p += (G + 1) * 4;
  char gname[128][64], mname[128][64];
  for (int g = 0; g <= G; g++) name(&r, gname[g]);
  for (int m = 0; m <= M; m++) name(&r, mname[m]);
  /* t1 has T+1 zeroed pairs, and only min(Q, T) pairs are copied in, so the first set's texture
     array covers its vertices whatever Q is. */
  double *t1 = calloc(T + 1, 16); memcpy(t1, t1raw, (Q < T ? Q : T) * 16);
  /* With colour material off, the glMaterialfv values below decide how each group is lit. */
  glDisable(GL_COLOR_MATERIAL);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY); glEnableClientState(GL_NORMAL_ARRAY); glEnableClientState(GL_VERTEX_ARRAY);
  /* Pass 1 draws the first set as triangles and pass 2 the second set as quads, each with its own
     three arrays. */
  for (int s = 1; s <= 2; s++) {
    glTexCoordPointer(2, GL_DOUBLE, 0, s == 1 ? t1 : t2);
    glNormalPointer(GL_DOUBLE, 0, s == 1 ? n1 : n2);
    glVertexPointer(3, GL_DOUBLE, 0, s == 1 ? p1 : p2);
    for (int g = 1; g <= G; g++) {
      int m = 0;
      /* A group takes the material whose name equals its own; a group with no match is skipped.
         Entry 0 is never chosen because k starts at 1. */
      for (int k = 1; k <= M; k++) if (!strcmp(mname[k], gname[g - 1])) { m = k; break; }
      if (!m) continue;
      /* Each colour's alpha comes from dis[m]. */
      float a[4] = {amb[3 * m], amb[3 * m + 1], amb[3 * m + 2], dis[m]}, d[4] = {dif[3 * m], dif[3 * m + 1], dif[3 * m + 2], dis[m]},
            sp[4] = {spe[3 * m], spe[3 * m + 1], spe[3 * m + 2], dis[m]};
      glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, a); glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, d);
      glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, sp); glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shi[m]);
      int32_t *st = s == 1 ? s1 : s2;
      /* For st = {0, 6, 12}, group 1 draws 6 vertices from index 0 and group 2 draws 6 from index
         6. */
      glDrawArrays(s == 1 ? GL_TRIANGLES : GL_QUADS, st[g - 1], st[g] - st[g - 1]);
    }
  }
  glDisableClientState(GL_VERTEX_ARRAY); glDisableClientState(GL_NORMAL_ARRAY); glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}
int main(int argc, char **argv) {
  /* Missing arguments default to zoom -1, tilt -20 and turn 0. */
  double zoom = argc > 1 ? atof(argv[1]) : -1, tilt = argc > 2 ? atof(argv[2]) : -20, turn = argc > 3 ? atof(argv[3]) : 0;
  WNDCLASSA wc = {0}; wc.lpfnWndProc = wp; wc.hInstance = GetModuleHandle(NULL); wc.lpszClassName = "t"; wc.style = CS_OWNDC;
  RegisterClassA(&wc);
  int W = 960, H = 540;
  HWND hw = CreateWindowA("t", "t", WS_POPUP | WS_VISIBLE, 0, 0, W, H, 0, 0, wc.hInstance, 0);
  HDC dc = GetDC(hw);
  PIXELFORMATDESCRIPTOR pfd;
  memset(&pfd, 0, sizeof pfd);
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 24;
  pfd.cDepthBits = 24;
  SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
  wglMakeCurrent(dc, wglCreateContext(dc));
  glViewport(0, 0, W, H); glClearColor(0.35f, 0.1f, 0.12f, 1); glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION); glLoadIdentity(); gluPerspective(45, (double)W / H, 0.1, 100);
  glMatrixMode(GL_MODELVIEW); glLoadIdentity();
  /* Moves the camera back by 0.2 plus zoom, tilts about X and then turns about Z. */
  glTranslated(0, 0, -0.2); glTranslated(0, 0, zoom); glRotated(tilt, 1, 0, 0); glRotated(turn, 0, 0, 1);
  glTranslated(-8.0 / 9 + 0.63, 0.5 - 0.32, 0);
  glEnable(GL_LIGHTING); glEnable(GL_DEPTH_TEST); glEnable(GL_CULL_FACE);
  /* A w of 0 in pos makes LIGHT2 a directional light. */
  float amb[4] = {96 / 255.f, 96 / 255.f, 96 / 255.f, 1}, one[4] = {1, 1, 1, 1}, pos[4] = {0, -0.5f, 0.5f, 0}, black[4] = {0, 0, 0, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
  glLightfv(GL_LIGHT2, GL_AMBIENT, amb); glLightfv(GL_LIGHT2, GL_DIFFUSE, one); glLightfv(GL_LIGHT2, GL_POSITION, pos);
  glLightfv(GL_LIGHT2, GL_SPECULAR, one); glEnable(GL_LIGHT2);
  const char *dir = argc > 4 ? argv[4] : "data\\objects\\";
  char path[256], line[1024];
  FILE *placements = fopen(argc > 6 ? argv[6] : "placements.txt", "r");
  /* strtok takes the file name here, and place() then continues on the same line for its commands. */
  while (placements && fgets(line, sizeof line, placements)) {
    char *file = strtok(line, " \n");
    if (!file) continue;
    snprintf(path, sizeof path, "%s%s", dir, file);
    /* The push and pop keep each placement's transforms from adding up over later lines. */
    glPushMatrix(); place(); draw_mesh(path); glPopMatrix();
  }
  if (placements) fclose(placements);
  glFinish();
  /* Sized for the fixed 960x540 that W and H hold. */
  static unsigned char px[960 * 540 * 3];
  glReadBuffer(GL_BACK); glPixelStorei(GL_PACK_ALIGNMENT, 1); glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, px);
  FILE *o = fopen(argc > 5 ? argv[5] : "mesh.ppm", "wb"); fprintf(o, "P6 %d %d 255\n", W, H);
  /* glReadPixels returns the bottom row first, and PPM stores the top row first, so rows are
     written from H-1 down to 0. */
  for (int y = H - 1; y >= 0; y--) fwrite(px + y * W * 3, 1, W * 3, o);
  fclose(o);
  return 0;
}
