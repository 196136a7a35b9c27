// Whole frames on the real host, read back at "Show": per mode (menu, round, finished round,
// transition) the colours and places that the frame fixes (the menu's green with its two
// ornaments, the table, the menu icons and the close button, the player panels with their
// counts and the leaders' crowns, the winners' row and its two buttons, the transition overlay),
// and the matrix and attribute stacks as drawScene and drawPickScene found them.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "program/game_state.h"
#include "program/procedure.h"
#include "scene/frame_renderer.h"
#include "scene/pick_pass.h"
#include "scene/renderer_state.h"
#include "support/frame_scenes.h"
#include "support/scene_probe.h"

namespace {

using probe::Rgba;
using probe::Snapshot;
using probe::WindowPoint;
namespace colour = scenes::colour;

const Rgba menuGreen = probe::unlit(0.12, 0.32, 0.25);
const Rgba gold = probe::unlit(0.91, 0.77, 0.28);
const Rgba whiteText{255, 255, 255, 255};  // lit white glyphs facing the light saturate

WindowPoint at(double x, double y) { return probe::overlayToWindow(x, y); }

Rgba playerColour(int32_t i) {
  const Player& p = playerAt(i);
  return probe::unlit(p.red, p.green, p.blue);
}

bool looksLike(Rgba a, Rgba b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

class FrameProbe : public probe::SceneProbe {
 protected:
  static void SetUpTestSuite() { scenes::prepareHost(); }

  void SetUp() override {
    SceneProbe::SetUp();
    scenes::useFixtureTextures();
    const probe::BoxFont& font = probe::boxFont();
    fontText = fontTitle = font.base;
    // Sound and music on, no debug line, no status text, every frame drawn: the reset's own.
    scenes::stopParticles();
  }

  // The three players of a round: 12, 1 and 12 pairs (a tie of two-digit counts).
  static void roundOfThree() {
    scenes::dealRound(16, 3);
    playerAt(1).pairs = 12;
    playerAt(2).pairs = 1;
    playerAt(3).pairs = 12;
  }

  // Panel, pair count and crown places of player i (overlay units).
  static double panelY(int32_t i) { return screenTop - 0.1 - 0.15 * i; }
  static double crownY(int32_t i) { return screenTop - 0.048 - 0.15 * i; }
};

// ---------------------------------------------------------------------------------------------
// The menu.

TEST_F(FrameProbe, TheMenuLiesOnDarkGreenWithTheOrnamentUprightBottomRightAndTurnedTopLeft) {
  scenes::showMenu(2);
  const Snapshot frame = scenes::drawFrame();
  // Where nothing else is drawn: the green quad, unlit.
  probe::expectColour(frame, at(screenRight - 0.03, 0.15), menuGreen);
  probe::expectColour(frame, at(screenLeft + 0.03, -0.15), menuGreen);
  // 0.6 x 0.6 squares 0.25 in from the corners; the upper one turned by 180 degrees. A point
  // in each quadrant, clear of the credits below and of the menu cards to the right.
  const double d = 0.15, in = 0.06;
  const double rx = screenRight - 0.25, ry = screenBottom + 0.25;
  const Rgba* q = colour::ornament;
  probe::expectColour(frame, at(rx - d, ry - in), q[0]);
  probe::expectColour(frame, at(rx + d, ry - in), q[1]);
  probe::expectColour(frame, at(rx - d, ry + d), q[2]);
  probe::expectColour(frame, at(rx + d, ry + d), q[3]);
  const double lx = screenLeft + 0.25, ly = screenTop - 0.25;
  probe::expectColour(frame, at(lx - d, ly - d), q[3]);
  probe::expectColour(frame, at(lx + in, ly - d), q[2]);
  probe::expectColour(frame, at(lx - d, ly + d), q[1]);
  probe::expectColour(frame, at(lx + in, ly + d), q[0]);
  // Just outside the lower ornament: green again.
  probe::expectColour(frame, at(rx - 0.32, ry), menuGreen);
}

TEST_F(FrameProbe, TheMenuShowsItsIconsTheCloseButtonTheTitleTheCreditsAndTheHoverLabel) {
  scenes::showMenu(2);
  soundOn = 0;  // a switched-off icon: a fifth of its opacity over its faint shadow
  statusText.assign_cstr("    Start Game");
  const Snapshot frame = scenes::drawFrame();
  probe::expectColour(frame, at(-0.1, -0.13), colour::music);
  probe::expectColour(frame, at(0.1, -0.13), colour::settings);
  const Rgba shadowed = scenes::blend({0, 0, 0, 255}, 0.02, menuGreen);
  probe::expectColour(frame, at(0.0, -0.13), scenes::blend(colour::sound, 0.2, shadowed));
  probe::expectColour(frame, at(screenRight - 0.075, screenTop - 0.075), colour::close);

  // The box font's glyphs are boxes 0.6 wide and 0.8 high per em (0.002 x size).
  auto glyphCentre = [](double x, double y, double size, int index) {
    const double em = 0.002 * size;
    return at(x + (index + 0.3) * em, y + 0.4 * em);
  };
  probe::expectColour(frame, glyphCentre(-0.3, 0.25, 88, 0), whiteText);  // title, over its shadow
  probe::expectColour(frame, glyphCentre(-0.45 * aspectRatio, -0.35, 8, 0), whiteText);  // credits
  probe::expectColour(frame, glyphCentre(-0.45 * aspectRatio, -0.43, 8, 0), whiteText);
  probe::expectColour(frame, glyphCentre(-0.14, -0.065, 16, 4), whiteText);  // "S" after 4 blanks
}

TEST_F(FrameProbe, TheMenuIgnoresTheCameraAndNeverShowsTheTable) {
  scenes::showMenu(2);
  const Snapshot before = scenes::drawFrame();
  viewZoom = -0.4;
  viewTilt = -70;
  viewTurn = 45;
  const Snapshot after = scenes::drawFrame();
  ASSERT_EQ(before.rgba.size(), after.rgba.size());
  EXPECT_TRUE(before.rgba == after.rgba) << "the camera moved something in the menu";
  // The table's colours appear nowhere.
  const Rgba table = scenes::blend(colour::radial, 128 / 255.0, colour::pattern);
  int tablePixels = 0;
  for (int y = 0; y < before.height; y += 2)
    for (int x = 0; x < before.width; x += 2)
      if (looksLike(before.at({x + 0.5, y + 0.5}), table, 2)) ++tablePixels;
  EXPECT_EQ(tablePixels, 0);
}

// ---------------------------------------------------------------------------------------------
// A round.

TEST_F(FrameProbe, ARoundShowsTheTablePanelsCountsAndACrownOnEveryLeader) {
  roundOfThree();
  const Snapshot frame = scenes::drawFrame();
  // The table where no card or decoration lies: the pattern under the half transparent light.
  probe::expectColour(frame, scenes::tableToWindow(0.34 * aspectRatio, -0.4),
                      scenes::blend(colour::radial, 128 / 255.0, colour::pattern));
  for (int32_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(testing::Message() << "player " << i);
    const double panelX = screenLeft + 0.072;
    // The panel in the player's colour (below the crown's reach).
    probe::expectColour(frame, at(panelX, panelY(i) - 0.02), playerColour(i));
    // The crown straddles the panel's top edge: just below its centre it lies over the panel.
    const bool leads = i != 2;
    probe::expectColour(frame, at(screenLeft + 0.065, crownY(i) - 0.01),
                        leads ? gold : playerColour(i));
    // The count's glyphs start 0.13 in from the edge, 0.03 below the panel's centre: "12", "1".
    const double em = 0.002 * 24;
    const double baseY = screenTop - 0.13 - 0.15 * i;
    probe::expectColour(frame, at(screenLeft + 0.13 + 0.3 * em, baseY + 0.4 * em), whiteText);
    const Rgba second = frame.at(at(screenLeft + 0.13 + 1.3 * em, baseY + 0.4 * em));
    EXPECT_EQ(looksLike(second, whiteText), i != 2) << probe::describe(second);
  }
  // No fourth panel, no menu icons; the close button stays.
  EXPECT_FALSE(looksLike(frame.at(at(screenLeft + 0.072, panelY(4) - 0.02)), playerColour(4), 20));
  EXPECT_FALSE(looksLike(frame.at(at(-0.1, -0.13)), colour::music, 20));
  probe::expectColour(frame, at(screenRight - 0.075, screenTop - 0.075), colour::close);
  EXPECT_EQ(leaderCount, 2);
  EXPECT_EQ(maxPairs, 12);
}

TEST_F(FrameProbe, WhileNobodyHasAPairNoCrownIsDrawn) {
  scenes::dealRound(16, 4);
  const Snapshot frame = scenes::drawFrame();
  for (int32_t i = 1; i <= 4; ++i) {
    probe::expectColour(frame, at(screenLeft + 0.065, crownY(i) - 0.01), playerColour(i));
    EXPECT_FALSE(looksLike(frame.at(at(screenLeft + 0.065, crownY(i) + 0.005)), gold, 20)) << i;
  }
  EXPECT_EQ(leaderCount, 0);
}

TEST_F(FrameProbe, TheDebugLineStandsAtTheBottomRightInEveryMode) {
  debugLine = 1;
  fps = 66;
  const double em = 0.002 * 12;
  for (int mode = 0; mode < 2; ++mode) {
    if (mode == 0) scenes::showMenu(1); else scenes::dealRound(16, 1);
    const Snapshot frame = scenes::drawFrame();
    probe::expectColour(frame, at(screenRight - 0.7 + 0.3 * em, screenBottom + 0.02 + 0.4 * em),
                        whiteText);
  }
}

// ---------------------------------------------------------------------------------------------
// A finished round.

TEST_F(FrameProbe, AFinishedRoundShowsTheWinnersInARowWithCrownsAndItsTwoButtons) {
  scenes::dealRound(16, 3);
  scenes::finishRound({1, 3, 1, 3, 2, 1, 3, 2});  // players 1 and 3 tie on 3 pairs
  spriteWaves = 1;
  spriteNext = 0;
  redrawCode = 9;
  const Snapshot frame = scenes::drawFrame();
  // Two winners: their 0.2 panels at -0.15 and 0.15, in player order, crowns above.
  probe::expectColour(frame, at(-0.15, -0.02), playerColour(1));
  probe::expectColour(frame, at(0.15, -0.02), playerColour(3));
  probe::expectColour(frame, at(-0.15 - 0.0145, 0.105), gold);
  probe::expectColour(frame, at(0.15 - 0.0145, 0.105), gold);
  EXPECT_FALSE(looksLike(frame.at(at(0.0, -0.02)), playerColour(2), 20));
  probe::expectColour(frame, at(-0.05, -0.2), colour::close);
  probe::expectColour(frame, at(0.05, -0.2), colour::replay);
  // The panels on the left stay, and a first particle is on its way.
  probe::expectColour(frame, at(screenLeft + 0.065, crownY(3) - 0.01), gold);
  EXPECT_EQ(spritesDrawn, 1);
  EXPECT_EQ(redrawCode, redraw::particlesFalling);

  // The menu button grows by a fifth under the mouse, with the close button that shares its
  // name; the new-deal button does not.
  const WindowPoint ring = at(-0.05 + 0.033, -0.2);
  const WindowPoint closeRing = at(screenRight - 0.075 + 0.0275, screenTop - 0.075);
  EXPECT_FALSE(looksLike(scenes::drawFrame().at(ring), colour::close, 20));
  hoverName = pick::close;
  const Snapshot hovered = scenes::drawFrame();
  probe::expectColour(hovered, ring, colour::close);
  probe::expectColour(hovered, closeRing, colour::close);
  EXPECT_FALSE(looksLike(hovered.at(at(0.05 + 0.033, -0.2)), colour::replay, 20));
}

TEST_F(FrameProbe, WithNoParticleLeftTheFinishedRoundStopsAskingForFrames) {
  scenes::dealRound(4, 1);
  scenes::finishRound({1});
  scenes::stopParticles();
  redrawCode = 9;
  scenes::drawFrame();
  EXPECT_EQ(spritesDrawn, 0);
  EXPECT_EQ(redrawCode, 0);
}

// ---------------------------------------------------------------------------------------------
// The transition overlay.

TEST_F(FrameProbe, ATransitionCoversTheWholeFrameAtItsProgress) {
  scenes::showMenu(2);
  musicOn = 0;
  transitionRunning = 1;
  // Fading in to the menu's green: at the end it covers everything, icons and buttons too. The
  // quad is lit like any other (light 0 and the ambient on its half-length normal: 0.7 x green).
  transitionArgs = {2, 2, 1};
  transitionProgress = 1.01;
  Snapshot frame = scenes::drawFrame();
  for (const WindowPoint& p : {at(0, 0), at(-0.1, -0.13), at(screenRight - 0.075, screenTop - 0.075),
                               at(screenLeft + 0.01, screenTop - 0.01), at(screenRight - 0.01, screenBottom + 0.01)})
    probe::expectColour(frame, p, probe::litQuad(0.12, 0.32, 0.25));
  // Fading out of black: at progress 0.51 the black lies at alpha 0.49 over the frame.
  transitionArgs = {1, 0, 0};
  transitionProgress = 0.51;
  frame = scenes::drawFrame();
  probe::expectColour(frame, at(screenRight - 0.03, 0.15), scenes::blend({0, 0, 0, 255}, 0.49, menuGreen));
  probe::expectColour(frame, at(0.1, -0.13), scenes::blend({0, 0, 0, 255}, 0.49, colour::settings));
}

// ---------------------------------------------------------------------------------------------
// Stacks.

struct Mode {
  const char* name;
  std::function<void()> enter;
};

const std::vector<Mode>& modes() {
  static const std::vector<Mode> all = {
      {"menu", [] { scenes::showMenu(2); }},
      {"round", [] { scenes::dealRound(36, 4); hoverName = 5; debugLine = 1; }},
      {"finished round", [] {
         scenes::dealRound(16, 2);
         scenes::finishRound({1, 2});
         spriteWaves = 1;
         hoverName = pick::replay;
       }},
      {"transition", [] {
         scenes::showMenu(2);
         transitionRunning = 1;
         transitionArgs = {2, 0, 0};
         transitionProgress = 0.5;
       }},
  };
  return all;
}

TEST_F(FrameProbe, DrawSceneLeavesTheStacksAsItFoundThemAndTheBaseSpaceSelected) {
  for (const Mode& mode : modes()) {
    SCOPED_TRACE(mode.name);
    mode.enter();
    glMatrixMode(GL_PROJECTION);  // as the pick pass leaves it: the frame selects the model-view
    const probe::GlStacks before = probe::glStacks();
    scenes::drawFrame();
    const probe::GlStacks after = probe::glStacks();
    EXPECT_EQ(after.modelviewDepth, before.modelviewDepth);
    EXPECT_EQ(after.projectionDepth, before.projectionDepth);
    EXPECT_EQ(after.attribDepth, before.attribDepth);
    EXPECT_EQ(after.matrixMode, GL_MODELVIEW);
    const GLfloat base[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -0.2f, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(after.modelview[i], base[i], 1e-6) << i;
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    probe::expectNoErrors();
  }
}

TEST_F(FrameProbe, DrawPickSceneLeavesTheStacksAsItFoundThem) {
  for (const Mode& mode : modes()) {
    SCOPED_TRACE(mode.name);
    mode.enter();
    probe::GlStacks before{}, after{};
    probe::pickAt(at(0, 0), [&] {
      glMatrixMode(GL_PROJECTION);  // as "StartTest" leaves it
      before = probe::glStacks();
      gameCall(drawPickScene);
      after = probe::glStacks();
    });
    EXPECT_EQ(after.modelviewDepth, before.modelviewDepth);
    EXPECT_EQ(after.projectionDepth, before.projectionDepth);
    EXPECT_EQ(after.attribDepth, before.attribDepth);
    EXPECT_EQ(after.matrixMode, GL_MODELVIEW);
    const GLfloat base[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -0.2f, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(after.modelview[i], base[i], 1e-6) << i;
    probe::expectNoErrors();
  }
}

}  // namespace

// --window=WxH picks another client size (640 x 360 without it).
int main(int argc, char** argv) {
  int width = 640, height = 360;
  for (int i = 1; i < argc; ++i) std::sscanf(argv[i], "--window=%dx%d", &width, &height);
  return probe::runOnHost(argc, argv, width, height);
}
