// scene_probe: the scene's drawing procedures on the real host, under Wine, Xvfb and Mesa.
// A test program runs its gtest cases on the program thread with the main window open and the
// game's drawing state set up (initDrawingState()); a case fills the game state, calls a
// procedure, and reads the back buffer before "Show": pixels, selection (pick) results and
// feedback geometry, and the matrix and attribute stacks that each call must leave as it found.
//
//   int main(int argc, char** argv) { return probe::runOnHost(argc, argv); }
//   class CardProbe : public probe::SceneProbe {};
//   TEST_F(CardProbe, ...) { probe::beginFrame(); probe::callKeepingStacks(drawCard, 1, 0); ... }
#pragma once
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "program/game_state.h"
#include "program/procedure.h"

namespace probe {

// ---------------------------------------------------------------------------------------------
// The host. Runs the program's tests on the program thread: handshake, the main window
// ("Zelmora", a popup with a client area of width x height), errors silenced (errorlevel -1,
// each call checks that none was raised), the running game (support/running_game.h), and
// initDrawingState(). Returns the tests' result (or the host's exit code when that failed).
int runOnHost(int argc, char** argv, int width = 640, int height = 360);
int windowWidth();
int windowHeight();

// ---------------------------------------------------------------------------------------------
// Game state. Back to a known state before each case: the start values and the loop's and the
// round's state as the start-up leaves them (setStartValues, resetPlayState: fresh card, player
// and object records, nothing hovered, music on at 250, no transition, ...), then card i
// numbered i, players 1..4 numbered in their colours (playerLooks), `cardBodyLists` emptied
// (lists deleted), every texture slot 0, a round (`roundMode` 1) of 16 cards for two players,
// player 1 current, card scale 0.02, `aspectRatio` and the screen and layout edges of the
// window, no fonts, "decimals" 4. Model-view matrix selected.
void resetGameState();

// A fixture whose SetUp calls resetGameState() and beginFrame().
class SceneProbe : public ::testing::Test {
 protected:
  void SetUp() override;
};

// ---------------------------------------------------------------------------------------------
// Fixture textures and fonts (made once per program run and reused).
struct Rgba {
  int r, g, b, a;
};
// A 2 x 2 texture, nearest filtering, by its quadrants as they show when it is mapped upright
// (texture coordinate s to the right, t up): its OpenGL name.
int32_t quadrantTexture(Rgba bottomLeft, Rgba bottomRight, Rgba topLeft, Rgba topRight);
// A 2 x 2 texture of one colour.
int32_t solidTexture(Rgba colour);
// Puts a texture name into a slot of `textures`.
void setSlot(int32_t slot, int32_t texture);

// A font base of 256 glyph lists whose glyphs are filled boxes, so text extents are exact: a
// glyph with a picture (codes 33..255) is the box from (0, 0) to (boxWidth, boxHeight) in em
// units with the normal (0, 0, 1) of an outline glyph; every glyph (blanks too) then moves the
// origin on by `advance`.
struct BoxFont {
  int32_t base;
  double advance, boxWidth, boxHeight;
};
const BoxFont& boxFont();
// The glyph lists of a font file of data/fonts (added to the system font table while they are
// made) through "OutlineFont": the real font base, 0 when making them failed.
int32_t outlineFontFromData(const char* file, const char* face);

// ---------------------------------------------------------------------------------------------
// Frames and stacks.

// "Clear" (viewport, projection, buffers, identity) with the model-view matrix selected.
void beginFrame();
// The frame's base space: beginFrame() and "Origin"(0, 0, -0.2).
void beginOverlayFrame();

struct GlStacks {
  GLint modelviewDepth, projectionDepth, attribDepth, matrixMode;
  GLfloat modelview[16];
};
GlStacks glStacks();

// Calls a game procedure and expects: the model-view matrix and the stack depths as before
// (matrix within 1e-5, undone transforms round), no OpenGL error and no run-time error.
template <class... A>
void callKeepingStacks(p_proc_fn procedure, const A&... args);
// The same checks without comparing the matrix (for a procedure that moves on by design).
template <class... A>
void callChecked(p_proc_fn procedure, const A&... args);

// ---------------------------------------------------------------------------------------------
// Geometry of the view that "Clear" sets: 45 degrees vertically, the window's aspect ratio.
const double tanHalfView = std::tan(22.5 * 3.14159265358979323846 / 180.0);
// Half the visible height of the overlay plane, 1.2 units in front of the eye.
const double overlayHalfHeight = 1.2 * tanHalfView;

struct WindowPoint {
  double x, y;  // window pixels, y counted from the top
};
// The window point of an eye-space point (z < 0).
WindowPoint eyeToWindow(double x, double y, double z);
// The window point of an overlay point (overlay units, the plane at depth -1 of the base space).
WindowPoint overlayToWindow(double x, double y);

// ---------------------------------------------------------------------------------------------
// The back buffer.
Rgba backPixel(const WindowPoint& p);
// The colour a lit flat quad shows for colour c (the start-up's light 0 and ambient with a
// quad normal of length 0.5: 0.7 x c), and an unlit one (c itself), as 0..255.
Rgba litQuad(double r, double g, double b, double a = 1.0);
Rgba unlit(double r, double g, double b, double a = 1.0);
// Expects a pixel within tolerance of a colour (alpha not compared).
void expectColour(const WindowPoint& p, Rgba want, int tolerance = 3);
std::string describe(Rgba c);

// The whole back buffer, as read at one moment.
struct Snapshot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // rows from the bottom
  Rgba at(const WindowPoint& p) const;
};
Snapshot readBackBuffer();
void expectColour(const Snapshot& frame, const WindowPoint& p, Rgba want, int tolerance = 3);

// While it lives, every 3D sub-command still goes to the real layer, but is counted by name,
// and each "Show" first reads the back buffer into a snapshot (procedures that show their own
// frame, such as the loading screen, are probed through these).
class LayerWatch {
 public:
  LayerWatch();
  ~LayerWatch();
  LayerWatch(const LayerWatch&) = delete;
  LayerWatch& operator=(const LayerWatch&) = delete;
  // Calls of a sub-command (compared without regard to case).
  int count(const std::string& name) const;
  const std::vector<Snapshot>& shown() const { return shown_; }
  // The texts of the "Print" calls, in order.
  const std::vector<std::string>& printed() const { return printed_; }

  // The watching backend's sub-command entry: records, then hands the call to the real layer.
  static p_variant* command(p_variant* result, const p_string& name, int argc, const p_variant* const* values);

 private:
  std::vector<std::string> names_;  // lower case, in order
  std::vector<Snapshot> shown_;
  std::vector<std::string> printed_;
};

// ---------------------------------------------------------------------------------------------
// Selection. "StartTest" at the window point, the model-view matrix selected and set to the
// identity, draw(), "EndTest": the name of the nearest hit, -1 for none.
int32_t pickAt(const WindowPoint& p, const std::function<void()>& draw);
// The same at an overlay point, draw() in the frame's base space ("Origin"(0, 0, -0.2)).
int32_t pickOverlay(double x, double y, const std::function<void()>& draw);

// Feedback: the polygons draw() sends down the pipeline (after culling and clipping), their
// vertices in window coordinates (x, y from the bottom, depth z 0..1).
struct FeedbackVertex {
  double x, y, z;
};
using FeedbackPolygon = std::vector<FeedbackVertex>;
std::vector<FeedbackPolygon> feedback(const std::function<void()>& draw);
// The smallest window rectangle holding every vertex.
struct Bounds {
  double left, right, bottom, top;
};
Bounds boundsOf(const std::vector<FeedbackPolygon>& polygons);

// ---------------------------------------------------------------------------------------------
// Template bodies.
void expectStacksKept(const GlStacks& before, const GlStacks& after, bool compareMatrix);
void expectNoErrors();

template <class... A>
void callKeepingStacks(p_proc_fn procedure, const A&... args) {
  const GlStacks before = glStacks();
  gameCall(procedure, args...);
  expectStacksKept(before, glStacks(), true);
  expectNoErrors();
}

template <class... A>
void callChecked(p_proc_fn procedure, const A&... args) {
  const GlStacks before = glStacks();
  gameCall(procedure, args...);
  expectStacksKept(before, glStacks(), false);
  expectNoErrors();
}

}  // namespace probe
