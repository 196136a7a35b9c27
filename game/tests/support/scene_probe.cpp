// scene_probe: the host program, the game state of a case, fixtures, and the read-back helpers.
#include "support/scene_probe.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <vector>

#include "program/game_main.h"
#include "program/round_setup.h"
#include "program/scene_init.h"
#include "scene/card_bodies.h"
#include "support/running_game.h"

namespace probe {

namespace {

// Stays 1 unless program() ran the tests, so a host that returns 0 without ever running them still
// makes runOnHost report failure.
int hostResult = 1;
// The size asked for when the window is placed; the client size read back after placement is what
// every pixel conversion below uses.
int requestedWidth = 640, requestedHeight = 360;
int clientWidth = 0, clientHeight = 0;

constexpr int32_t popupStyle = 64;  // the main window's style flags: a popup, no frame

// Runs inside the host, on its program thread: the window is titled, styled and placed before its
// client rectangle is read, and the game state and drawing state exist before any test runs. The
// tests' result goes back through p_end_program.
void program() {
  p_program_handshake();
  p_window_title(p_string("Zelmora"));
  p_window_style(popupStyle);
  p_window_place(0, 0, requestedWidth, requestedHeight);
  RECT client = {};
  // Read after p_window_place, so clientWidth and clientHeight are the drawable size the window
  // really got, which can differ from the requested one.
  GetClientRect(p_main_window_handle(), &client);
  clientWidth = client.right;
  clientHeight = client.bottom;
  p_set_errorlevel(-1);  // every call checks that no run-time error was raised
  running_game::start();
  initDrawingState();
  hostResult = RUN_ALL_TESTS();
  p_end_program(hostResult);
}

// Clamps to [0, 1], then scales to 0..255 and rounds; for example 0.7 * 0.5 = 0.35 gives 89.25,
// which becomes 89.
int channel(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// A 2x2 RGBA texture from four texels given row by row from t = 0. Nearest filtering shows each
// texel as a whole quadrant, and clamping keeps edge samples from wrapping to the opposite texel.
int32_t makeTexture(const Rgba* texels) {
  unsigned char bytes[16];
  for (int i = 0; i < 4; ++i) {
    bytes[4 * i] = static_cast<unsigned char>(texels[i].r);
    bytes[4 * i + 1] = static_cast<unsigned char>(texels[i].g);
    bytes[4 * i + 2] = static_cast<unsigned char>(texels[i].b);
    bytes[4 * i + 3] = static_cast<unsigned char>(texels[i].a);
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  // The texture attribute push and pop put the caller's texture binding back after this texture is
  // set up.
  glPushAttrib(GL_TEXTURE_BIT);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glPopAttrib();
  return static_cast<int32_t>(name);
}

using RgbaKey = std::vector<int>;

}  // namespace

// Google Test reads its own flags before the host starts. A nonzero code from the host is returned
// as it stands; otherwise the tests' result is returned.
int runOnHost(int argc, char** argv, int width, int height) {
  ::testing::InitGoogleTest(&argc, argv);
  requestedWidth = width;
  requestedHeight = height;
  const int code = p_host_run(program);
  return code == 0 ? hostResult : code;
}

int windowWidth() { return clientWidth; }
int windowHeight() { return clientHeight; }

// ---------------------------------------------------------------------------------------------

void resetGameState() {
  setStartValues();
  resetPlayState();
  for (int32_t i = 0; i <= 200; ++i) cardAt(i).number = i;
  for (int32_t p = 1; p <= 4; ++p) {
    Player& player = playerAt(p);
    player.number = static_cast<uint16_t>(p);
    player.red = playerLooks[p - 1].red;
    player.green = playerLooks[p - 1].green;
    player.blue = playerLooks[p - 1].blue;
  }
  deleteCardBodyLists();
  for (int32_t slot = 0; slot <= 300; ++slot) textures->at(slot) = 0;

  roundMode = 1;
  currentPlayer = 1;
  numPlayer = 2;
  cardsInPlay = 16;
  cardScale = 0.02;
  // Derived from the real client size, so the layout matches the window that is drawn into.
  aspectRatio = static_cast<double>(clientWidth) / clientHeight;
  referenceAspect = 16.0 / 9.0;
  setScreenLayout();
  fontText = 0;
  fontTitle = 0;
  p_set_decimals(4);

  glMatrixMode(GL_MODELVIEW);
  gl("Color", 1.0, 1.0, 1.0, 1.0);
  gl("Texture", 0, 1);
  // Any OpenGL or run-time error raised by the reset fails the case here and is cleared, so it is
  // not blamed on the case's own code.
  expectNoErrors();
}

// Each case starts from the reset game state and a cleared frame with an identity model-view
// matrix.
void SceneProbe::SetUp() {
  resetGameState();
  beginFrame();
}

// ---------------------------------------------------------------------------------------------

int32_t solidTexture(Rgba c) { return quadrantTexture(c, c, c, c); }

// Keyed by all 16 channel values, so the same four colours reuse one texture name across cases;
// solidTexture(c) keys four copies of c. Textures made here are kept for the whole program.
int32_t quadrantTexture(Rgba bottomLeft, Rgba bottomRight, Rgba topLeft, Rgba topRight) {
  static std::map<RgbaKey, int32_t> made;
  const Rgba texels[4] = {bottomLeft, bottomRight, topLeft, topRight};  // rows from t = 0
  RgbaKey key;
  for (const Rgba& t : texels) key.insert(key.end(), {t.r, t.g, t.b, t.a});
  auto found = made.find(key);
  if (found != made.end()) return found->second;
  return made[key] = makeTexture(texels);
}

void setSlot(int32_t slot, int32_t texture) { textures->at(slot) = texture; }

// Built on first use; base 0 marks it as not built yet. Each of the 256 lists draws one box and
// then translates by the advance, so calling lists one after another lays out a line. Codes up to
// 32 draw nothing but still advance.
const BoxFont& boxFont() {
  static BoxFont font{0, 1.0, 0.6, 0.8};
  if (font.base != 0) return font;
  font.base = static_cast<int32_t>(glGenLists(256));
  for (int code = 0; code < 256; ++code) {
    glNewList(static_cast<GLuint>(font.base + code), GL_COMPILE);
    if (code > 32) {
      glNormal3f(0, 0, 1);
      glBegin(GL_QUADS);
      glVertex3d(0, 0, 0);
      glVertex3d(font.boxWidth, 0, 0);
      glVertex3d(font.boxWidth, font.boxHeight, 0);
      glVertex3d(0, font.boxHeight, 0);
      glEnd();
    }
    glTranslated(font.advance, 0, 0);
    glEndList();
  }
  return font;
}

// The data path is turned into backslashes for the Windows font API. Returns 0 when the font file
// cannot be added or the font cannot be made.
int32_t outlineFontFromData(const char* file, const char* face) {
  std::string path = std::string(ZELMORA_DATA_DIR) + "/fonts/" + file;
  std::replace(path.begin(), path.end(), '/', '\\');
  if (AddFontResourceA(path.c_str()) == 0) return 0;
  // A negative height asks GDI for a character height of 64 logical units rather than a cell
  // height.
  HFONT font = CreateFontA(-64, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                           CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, face);
  int32_t base = 0;
  if (font != nullptr) {
    base = gl("OutlineFont", static_cast<int32_t>(reinterpret_cast<intptr_t>(font)), 0.0).int_value;
    // The GDI font and the font resource are released as soon as the outline font's base has been
    // returned.
    DeleteObject(font);
  }
  RemoveFontResourceA(path.c_str());
  return base;
}

// ---------------------------------------------------------------------------------------------

void beginFrame() {
  // Clears the frame and starts the model-view matrix at identity, so a case's drawing does not
  // depend on the previous case.
  gl("Clear");
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Mesa restores the material that colour material tracks neither on "Pop" (glPopAttrib) nor
  // on a "Color" that repeats the current colour: a case starts with the two in step (switching
  // colour material on takes the current colour into the material).
  if (glIsEnabled(GL_COLOR_MATERIAL)) {
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_COLOR_MATERIAL);
  }
}

void beginOverlayFrame() {
  beginFrame();
  // The same origin that pickOverlay sets, so drawn overlays and picked overlays line up.
  gl("Origin", 0, 0, -0.2);
}

// A snapshot of the stack depths, the matrix mode and the model-view matrix, taken before and
// after drawing code for expectStacksKept.
GlStacks glStacks() {
  GlStacks s{};
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelviewDepth);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projectionDepth);
  glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &s.attribDepth);
  glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
  glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
  return s;
}

void expectStacksKept(const GlStacks& before, const GlStacks& after, bool compareMatrix) {
  EXPECT_EQ(after.modelviewDepth, before.modelviewDepth) << "model-view stack depth";
  EXPECT_EQ(after.projectionDepth, before.projectionDepth) << "projection stack depth";
  EXPECT_EQ(after.attribDepth, before.attribDepth) << "attribute stack depth";
  EXPECT_EQ(after.matrixMode, before.matrixMode) << "matrix mode";
  if (!compareMatrix) return;
  // The 1e-5 tolerance allows for float round-off in matrices that were pushed and popped.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(after.modelview[i], before.modelview[i], 1e-5) << "model-view [" << i << "]";
}

// Reports the first OpenGL error, then drains any further pending errors, and clears the run-time
// error detail, so the next check starts empty.
void expectNoErrors() {
  GLenum error = glGetError();
  EXPECT_EQ(error, static_cast<GLenum>(GL_NO_ERROR)) << "OpenGL error 0x" << std::hex << error;
  while (error != GL_NO_ERROR) error = glGetError();
  const int code = p_last_error_code();
  EXPECT_EQ(code, 0) << "run-time error " << code << " " << p_error_detail().c_str();
  p_error_detail().assign_cstr("");
}

// ---------------------------------------------------------------------------------------------

WindowPoint eyeToWindow(double x, double y, double z) {
  const double aspect = static_cast<double>(clientWidth) / clientHeight;
  const double ndcX = x / (-z * tanHalfView * aspect);
  const double ndcY = y / (-z * tanHalfView);
  return {(ndcX + 1) * 0.5 * clientWidth, (1 - ndcY) * 0.5 * clientHeight};
}

// The overlay plane is taken at eye depth -1.2.
WindowPoint overlayToWindow(double x, double y) { return eyeToWindow(x, y, -1.2); }

// OpenGL rows count from the bottom, so window y = 0 reads row clientHeight - 1. glFinish makes
// sure drawing is complete before the read.
Rgba backPixel(const WindowPoint& p) {
  const int x = static_cast<int>(std::floor(p.x));
  const int y = clientHeight - 1 - static_cast<int>(std::floor(p.y));
  unsigned char px[4] = {0, 0, 0, 0};
  glFinish();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  return {px[0], px[1], px[2], px[3]};
}

// The expected colour of a lit quad, with colour channels scaled by 0.7 and alpha left unscaled; r
// = 1 gives lround(178.5) = 179.
Rgba litQuad(double r, double g, double b, double a) {
  return {channel(0.7 * r), channel(0.7 * g), channel(0.7 * b), channel(a)};
}

Rgba unlit(double r, double g, double b, double a) { return {channel(r), channel(g), channel(b), channel(a)}; }

std::string describe(Rgba c) {
  std::ostringstream s;
  s << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  return s.str();
}

// Only red, green and blue are compared; alpha is ignored.
void expectColour(const WindowPoint& p, Rgba want, int tolerance) {
  const Rgba got = backPixel(p);
  const bool matches = std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                    std::abs(got.b - want.b) <= tolerance;
  EXPECT_TRUE(matches) << "pixel at (" << p.x << ", " << p.y << ") is " << describe(got) << ", want "
                    << describe(want);
}

Rgba Snapshot::at(const WindowPoint& p) const {
  const int x = static_cast<int>(std::floor(p.x));
  const int y = height - 1 - static_cast<int>(std::floor(p.y));
  // Points outside the frame give -1 in every channel.
  if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1, -1};
  const unsigned char* px = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {px[0], px[1], px[2], px[3]};
}

// The whole client area, tightly packed, bottom row first, the same layout Snapshot::at reads.
Snapshot readBackBuffer() {
  Snapshot frame;
  frame.width = clientWidth;
  frame.height = clientHeight;
  frame.rgba.resize(static_cast<size_t>(clientWidth) * clientHeight * 4);
  glFinish();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, clientWidth, clientHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
  return frame;
}

void expectColour(const Snapshot& frame, const WindowPoint& p, Rgba want, int tolerance) {
  const Rgba got = frame.at(p);
  const bool matches = std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                       std::abs(got.b - want.b) <= tolerance;
  EXPECT_TRUE(matches) << "shown pixel at (" << p.x << ", " << p.y << ") is " << describe(got) << ", want "
                       << describe(want);
}

namespace {
// The one active LayerWatch. Commands pass through LayerWatch::command only while it is set;
// resolving and calling functions always go to the real backend.
LayerWatch* watching = nullptr;
const p_gl_backend* watchedBackend() {
  static const p_gl_backend backend = {
      [](p_variant* result, const p_string& name, int argc, const p_variant* const* values) {
        return watching != nullptr ? LayerWatch::command(result, name, argc, values)
                                   : p_gl_real_backend()->command(result, name, argc, values);
      },
      [](const char* name) { return p_gl_real_backend()->resolve(name); },
      [](p_variant* result, void* function, int argc, const p_variant* const* values) {
        return p_gl_real_backend()->call(result, function, argc, values);
      }};
  return &backend;
}
}  // namespace

// Only one watch can be active at a time, since watching is a single pointer. The destructor
// clears it and hands p_gl_set_backend nullptr again.
LayerWatch::LayerWatch() {
  watching = this;
  p_gl_set_backend(watchedBackend());
}

LayerWatch::~LayerWatch() {
  watching = nullptr;
  p_gl_set_backend(nullptr);
}

// Names are stored in lower case, so this count does not depend on case.
int LayerWatch::count(const std::string& name) const {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return static_cast<int>(std::count(names_.begin(), names_.end(), lower));
}

p_variant* LayerWatch::command(p_variant* result, const p_string& name, int argc, const p_variant* const* values) {
  std::string lower(name.c_str());
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  watching->names_.push_back(lower);
  // The back buffer is read before the real "show" runs, so the snapshot holds the frame that is
  // about to be shown.
  if (lower == "show") watching->shown_.push_back(readBackBuffer());
  // Keeps the text of the second argument of each print command.
  if (lower == "print" && argc >= 2) watching->printed_.emplace_back(values[1]->text.buffer, values[1]->text.length);
  return p_gl_real_backend()->command(result, name, argc, values);
}

// ---------------------------------------------------------------------------------------------

int32_t pickAt(const WindowPoint& p, const std::function<void()>& draw) {
  // Window coordinates are rounded to whole pixels; the picked name is whatever EndTest returns
  // after draw runs.
  gl("StartTest", static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y)));
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  draw();
  const int32_t name = gl("EndTest").int_value;
  glMatrixMode(GL_MODELVIEW);
  return name;
}

int32_t pickOverlay(double x, double y, const std::function<void()>& draw) {
  return pickAt(overlayToWindow(x, y), [&] {
    gl("Origin", 0, 0, -0.2);
    draw();
  });
}

// Runs draw in feedback mode and keeps only the polygons, each vertex as window x, y and depth. If
// the buffer overflows, glRenderMode returns a negative count and the result is empty.
std::vector<FeedbackPolygon> feedback(const std::function<void()>& draw) {
  std::vector<GLfloat> buffer(1 << 16);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint used = glRenderMode(GL_RENDER);
  std::vector<FeedbackPolygon> polygons;
  for (GLint i = 0; i < used;) {
    const auto token = static_cast<GLint>(buffer[i++]);
    switch (token) {
      case GL_POLYGON_TOKEN: {
        const auto n = static_cast<GLint>(buffer[i++]);
        FeedbackPolygon polygon;
        for (GLint v = 0; v < n; ++v, i += 3) polygon.push_back({buffer[i], buffer[i + 1], buffer[i + 2]});
        polygons.push_back(polygon);
        break;
      }
      // Every other token is skipped by its payload size: one value for pass-through, one 3D
      // vertex (3 floats) for points and pixel tokens, two vertices for lines. An unknown token
      // ends parsing.
      case GL_PASS_THROUGH_TOKEN: i += 1; break;
      case GL_POINT_TOKEN: case GL_BITMAP_TOKEN: case GL_DRAW_PIXEL_TOKEN: case GL_COPY_PIXEL_TOKEN: i += 3; break;
      case GL_LINE_TOKEN: case GL_LINE_RESET_TOKEN: i += 6; break;
      default: i = used; break;
    }
  }
  return polygons;
}

Bounds boundsOf(const std::vector<FeedbackPolygon>& polygons) {
  // Starts with extremes that any vertex replaces; with no polygons, left stays above right.
  Bounds b{1e300, -1e300, 1e300, -1e300};
  for (const FeedbackPolygon& polygon : polygons) {
    for (const FeedbackVertex& v : polygon) {
      b.left = std::min(b.left, v.x);
      b.right = std::max(b.right, v.x);
      b.bottom = std::min(b.bottom, v.y);
      b.top = std::max(b.top, v.y);
    }
  }
  return b;
}

}  // namespace probe
