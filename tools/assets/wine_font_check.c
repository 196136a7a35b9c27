/* Renders every glyph 33..255 of a font through wglUseFontOutlinesA under Wine and lists the empty ones.
   Build and run with wine_font_check.sh; a developer's tool, not part of the game or of ctest. */
#include <windows.h>
#include <GL/gl.h>
#include <stdio.h>
#include <string.h>

static LRESULT CALLBACK window_proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

int main(int argc, char **argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: wine_font_check.exe FONTFILE FACENAME\n");
    return 2;
  }
  /* A 1024x512 canvas holds 16 columns by 8 rows of 64-pixel cells. Each page uses 112 cells, 7
     rows, so page 0 draws codes 33..144 and page 1 draws 145..255. */
  enum { W = 1024, H = 512, CELL = 64 };
  WNDCLASSA wc = {0};
  wc.lpfnWndProc = window_proc;
  wc.hInstance = GetModuleHandle(NULL);
  wc.lpszClassName = "fontcheck";
  wc.style = CS_OWNDC;
  RegisterClassA(&wc);
  HWND window = CreateWindowA("fontcheck", "fontcheck", WS_POPUP | WS_VISIBLE, 0, 0, W, H, 0, 0, wc.hInstance, 0);
  HDC dc = GetDC(window);
  PIXELFORMATDESCRIPTOR pfd;
  memset(&pfd, 0, sizeof pfd);
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 24;
  SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
  wglMakeCurrent(dc, wglCreateContext(dc));
  /* The file is added for this process, so CreateFontA can find the face by the name given in
     argv[2]. */
  AddFontResourceA(argv[1]);
  HFONT font = CreateFontA(48, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, argv[2]);
  SelectObject(dc, font);
  char face[64] = {0};
  /* Reads the face actually selected, which is printed at the end so that a substituted font can
     be spotted. */
  GetTextFaceA(dc, sizeof face, face);
  GLuint base = glGenLists(256);
  /* Builds lists base+0 through base+255, one per code, so glCallList(base + code) draws that
     code's glyph. */
  if (!wglUseFontOutlinesA(dc, 0, 256, base, 0.0f, 0.0f, WGL_FONT_POLYGONS, NULL)) {
    printf("wglUseFontOutlinesA failed\n");
    return 1;
  }
  /* Holds W*H*3 = 1,572,864 bytes, which is why it is static rather than on the stack. */
  static unsigned char pixels[W * H * 3];
  int empty = 0;
  glViewport(0, 0, W, H);
  glClearColor(0, 0, 0, 1);
  for (int page = 0; page < 2; page++) {
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, W, 0, H, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    for (int k = 0; k < 112 && 33 + page * 112 + k <= 255; k++) {
      glPushMatrix();
      /* Cell k sits at column k%16 and row k/16 counted from the top; y is flipped because
         OpenGL's origin is at the bottom left. */
      glTranslatef((k % 16) * CELL + 6, H - (k / 16 + 1) * CELL + 14, 0);
      glScalef(52, 52, 1);
      glCallList(base + 33 + page * 112 + k);
      glPopMatrix();
    }
    /* glFinish makes sure all drawing is done before the back buffer is read. */
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    for (int k = 0; k < 112 && 33 + page * 112 + k <= 255; k++) {
      /* For k = 17 this gives column 1 and row 1, so x0 = 64 and y0 = 512 - 128 = 384. */
      int code = 33 + page * 112 + k, x0 = (k % 16) * CELL, y0 = H - (k / 16 + 1) * CELL, lit = 0;
      /* Counts pixels whose red byte is above 128; a cell with fewer than 3 such pixels counts as
         an empty glyph. */
      for (int y = y0; y < y0 + CELL; y++)
        for (int x = x0; x < x0 + CELL; x++) lit += pixels[(y * W + x) * 3] > 128;
      /* codes that code page 1252 leaves undefined, and the soft hyphen, have no glyph */
      if (lit < 3 && code != 0x7F && code != 0x81 && code != 0x8D && code != 0x8F && code != 0x90 && code != 0x9D &&
          code != 0xA0 && code != 0xAD) {
        printf("%d ", code);
        empty++;
      }
    }
  }
  printf("\n%s (selected face '%s'): %d empty glyphs\n", argv[2], face, empty);
  /* The exit status is 1 when any glyph is empty, so a script can test the result. */
  return empty ? 1 : 0;
}
