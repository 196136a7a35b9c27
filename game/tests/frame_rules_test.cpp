// The frame renderer's rules against the recording 3D layer (no window): the card light's
// values, the table list built once, the redraw request, the leaders, the fir's shadow keys,
// the round end's particle schedule and the debug line.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "program/game_state.h"
#include "program/procedure.h"
#include "program/round_setup.h"
#include "scene/card_bodies.h"
#include "scene/card_lighting.h"
#include "scene/frame_renderer.h"
#include "scene/renderer_state.h"
#include "scene/status_lines.h"
#include "support/recorded_frames.h"
#include "support/recording_gl.h"

namespace {

using Floats = std::array<float, 4>;

using recorded_frames::enterMenu;
using recorded_frames::enterRound;
using recorded_frames::textureBase;

using recorded_frames::floatsAt;

// Fixture for the frame renderer's rules: every test begins in a 16-card round on a fresh table,
// and the recording layer collects the 3D calls of whatever the test draws, so each check reads
// calls, not pixels.
class FrameRules : public ::testing::Test {
 protected:
  // Game state is built once for the suite; the per-test resets happen in SetUp, so a test that
  // changes globals hands the next one a table rebuilt by freshTable and enterRound.
  static void SetUpTestSuite() { recorded_frames::setUpGameState(); }

  void SetUp() override {
    // Order matters: table and window first, then the quiet frame and a 16-card round. Numbers
    // turned into text get four decimals, and the record is cleared last so that calls made while
    // setting up are never counted.
    recorded_frames::freshTable();
    recorded_frames::setWindow(16.0 / 9.0, -0.5 * 16.0 / 9.0, 0.5);
    recorded_frames::quietFrame();
    enterRound(16);
    p_set_decimals(4);
    rec.clear();
  }


  // Every test draws through this one call, drawScene with 0 passed through gameCall.
  static void drawFrame() { gameCall(drawScene, 0); }

  // The "Texture" calls that selected the texture of a slot.
  int texturesOf(int32_t slot) const {
    int n = 0;
    // Matches on textureBase + slot, so only calls that bind the texture of that slot are counted.
    for (const recorded_call& c : rec.find("Texture"))
      if (c.int_arg(0) == textureBase + slot) ++n;
    return n;
  }
  // Index of the first call of that name with that first integer argument, -1 for none.
  int indexOf(const std::string& name, int32_t first) const {
    // Linear scan that stops at the first match, so a later call with the same name and argument
    // is never seen; -1 lets callers use ASSERT_GE or compare indices.
    const auto& calls = rec.calls();
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].name == name && calls[i].int_arg(0) == first) return static_cast<int>(i);
    return -1;
  }

  // Cleared in SetUp and again by tests right before the draw they inspect.
  recording_gl rec;
};

// ---------------------------------------------------------------------------------------------

struct LightCase {
  // Colours packed by p_rgb; only the three low bytes are expected to count.
  int32_t ambient, diffuse;
  double x, y, z;
  // The four floats each glLightfv call should pass for ambient and diffuse, alpha included.
  Floats wantAmbient, wantDiffuse;
};

TEST_F(FrameRules, TheLightTakesItsColoursFromPackedBytesWithAlphaOne) {
  // Each byte times 1/255 (a double), stored as the nearest float.
  const float grey = static_cast<float>(96 * (1.0 / 255.0));
  const float half = static_cast<float>(128 * (1.0 / 255.0));
  // The second case sets bits above the blue byte in both colours; diffuse (255, 128, 0) must
  // still give 1, 128/255 ≈ 0.502 and 0.
  const LightCase cases[] = {
      {p_rgb(96, 96, 96), p_rgb(255, 255, 255), 0, -0.5, 0.5, {grey, grey, grey, 1}, {1, 1, 1, 1}},
      // Bits above the blue byte are ignored.
      {p_rgb(96, 96, 96) | 0x7F000000, p_rgb(255, 128, 0) | 0x01000000, 1, 2, 3,
       {grey, grey, grey, 1}, {1, half, 0, 1}},
  };
  for (const LightCase& c : cases) {
    // The scripted handlers read the four floats behind the third argument during the call and
    // answer 0. The last glMaterialfv call decides what emission holds.
    std::vector<std::pair<int32_t, Floats>> lightValues;  // parameter, floats at call time
    Floats emission{};
    rec.script("glLightfv", [&](p_variant& result, int, const p_variant* const* v) {
      lightValues.push_back({v[1]->int_value, floatsAt(v[2]->int_value)});
      p_variant_set_int(result, 0);
    });
    rec.script("glMaterialfv", [&](p_variant& result, int, const p_variant* const* v) {
      emission = floatsAt(v[2]->int_value);
      p_variant_set_int(result, 0);
    });
    rec.clear();
    // Light index 2, then the ambient and diffuse colours, then the position. Expected order of
    // the light calls: ambient, diffuse, position, specular.
    gameCall(setupLight, 2, c.ambient, c.diffuse, c.x, c.y, c.z);

    ASSERT_EQ(rec.count("glMaterialfv"), 1);
    EXPECT_EQ(rec.find("glMaterialfv")[0].int_arg(1), GL_EMISSION);
    EXPECT_EQ(emission, (Floats{0, 0, 0, 1}));
    // A fourth component of 0 makes OpenGL treat the position as a direction.
    const Floats position{static_cast<float>(c.x), static_cast<float>(c.y),
                          static_cast<float>(c.z), 0};
    ASSERT_EQ(lightValues.size(), 4u);
    EXPECT_EQ(lightValues[0], std::make_pair(static_cast<int32_t>(GL_AMBIENT), c.wantAmbient));
    EXPECT_EQ(lightValues[1], std::make_pair(static_cast<int32_t>(GL_DIFFUSE), c.wantDiffuse));
    EXPECT_EQ(lightValues[2], std::make_pair(static_cast<int32_t>(GL_POSITION), position));
    EXPECT_EQ(lightValues[3], std::make_pair(static_cast<int32_t>(GL_SPECULAR), (Floats{1, 1, 1, 1})));
    for (const recorded_call& call : rec.find("glLightfv")) EXPECT_EQ(call.int_arg(0), GL_LIGHT2);
    ASSERT_EQ(rec.count("glEnable"), 1);
    EXPECT_EQ(rec.find("glEnable")[0].int_arg(0), GL_LIGHT2);
  }
}

TEST_F(FrameRules, EveryFrameLightsTheCardsWithLightTwoAloneAndASharpWhiteHighlight) {
  // Mode 0 draws a menu frame, mode 1 a round with no cards, so lighting must not depend on there
  // being cards.
  for (int mode = 0; mode < 2; ++mode) {
    if (mode == 0) enterMenu(); else enterRound(0);
    rec.clear();
    drawFrame();
    const int light = indexOf("glEnable", GL_LIGHT2);
    const int specular = indexOf("glMaterialfv", GL_FRONT_AND_BACK);
    ASSERT_GE(light, 0);
    const std::vector<recorded_call> shininess = rec.find("glMaterialf");
    ASSERT_EQ(shininess.size(), 1u);
    EXPECT_EQ(shininess[0].int_arg(1), GL_SHININESS);
    // A float parameter: the value must reach OpenGL as a floating value.
    EXPECT_EQ(shininess[0].args[2].kind, recorded_value::floating);
    // 128 is the top of OpenGL's shininess range, the tightest highlight.
    EXPECT_EQ(shininess[0].num_arg(2), 128.0);
    const int lightZeroOff = indexOf("glDisable", GL_LIGHT0);
    // Light 0 is switched off only after light 2 is on.
    EXPECT_GT(lightZeroOff, light);
    EXPECT_GE(specular, 0);
    // Light 2's direction is given in the card space of the frame, once per frame.
    EXPECT_EQ(rec.count("glLightfv"), 4);
  }
}

// ---------------------------------------------------------------------------------------------

TEST_F(FrameRules, AFrameStartsInTheBaseSpaceWithTheDepthTestOffAndEndsWithShow) {
  for (int mode = 0; mode < 2; ++mode) {
    if (mode == 0) enterMenu(); else enterRound(16);
    rec.clear();
    drawFrame();
    const std::vector<std::string> lines = rec.lines();
    ASSERT_GE(lines.size(), 7u);
    const std::vector<std::string> start(lines.begin(), lines.begin() + 6);
    // In standard OpenGL, 16640 is the colour and depth clear bits, 5888 GL_MODELVIEW and 2929
    // GL_DEPTH_TEST.
    EXPECT_EQ(start, (std::vector<std::string>{"glClear(16640)", "glMatrixMode(5888)",
                                               "glLoadIdentity()", "Origin(0, 0, -0.2)",
                                               "Color(1, 1, 1, 1)", "glDisable(2929)"}));
    EXPECT_EQ(lines.back(), "Show()");
    EXPECT_EQ(rec.count("Show"), 1);
    // Balanced Push and Pop leave the stack as the frame found it.
    EXPECT_EQ(rec.count("Push"), rec.count("Pop"));
  }
}

TEST_F(FrameRules, TheRedrawRequestIsUsedUpByTheFrameAndRenewedWhileParticlesAreStarting) {
  struct Case {
    const char* what;
    bool roundOver;
    int32_t waves;
    int32_t wantRedraw;
  };
  const Case cases[] = {
      {"a menu frame", false, 1, redraw::none},
      {"a round frame", false, 1, redraw::none},
      {"a finished round with a wave to start", true, 1, redraw::particlesFalling},
      {"a finished round with nothing left to start or draw", true, 0, redraw::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case's text picks the mode; every other case starts a 16-card round.
    if (std::string(c.what) == "a menu frame") enterMenu(); else enterRound(16);
    if (c.roundOver) takenCards = 16;
    spriteWaves = c.waves;
    // Set before each draw: the frame uses up the request and renews it only when the round is
    // over and a wave is still waiting to start.
    redrawCode = redraw::hoverChange;
    drawFrame();
    EXPECT_EQ(redrawCode, c.wantRedraw);
  }
}

TEST_F(FrameRules, TheTableListIsCompiledByTheFirstRoundFrameAndReplayedForGood) {
  // Reset so that this test sees the list being built; a menu frame must leave it at 0 and never
  // bind the pattern.
  tableList = 0;
  enterMenu();
  drawFrame();
  EXPECT_EQ(tableList, 0);
  EXPECT_EQ(texturesOf(slot::pattern), 0);

  enterRound(16);
  rec.clear();
  drawFrame();
  const int32_t list = tableList;
  ASSERT_NE(list, 0);
  // Built once: the pattern repeated six times under the radial light, then drawn.
  ASSERT_EQ(texturesOf(slot::pattern), 1);
  EXPECT_EQ(rec.calls()[indexOf("Texture", textureBase + slot::pattern)].num_arg(1), 6.0);
  EXPECT_EQ(texturesOf(slot::radial), 1);
  // The frame that builds the list draws the table with it right away.
  EXPECT_GT(indexOf("DrawList", list), indexOf("Texture", textureBase + slot::radial));

  // Frames 0 and 2 are rounds and frame 1 a menu. The list id stays the same and the pattern is
  // never bound again; the list is replayed only while roundMode is nonzero.
  for (int frame = 0; frame < 3; ++frame) {
    if (frame == 1) enterMenu(); else enterRound(16);
    rec.clear();
    drawFrame();
    EXPECT_EQ(tableList, list);
    EXPECT_EQ(texturesOf(slot::pattern), 0);
    EXPECT_EQ(indexOf("DrawList", list) >= 0, roundMode != 0);
  }
}

// ---------------------------------------------------------------------------------------------

struct LeaderCase {
  int32_t players;
  std::array<uint16_t, 4> pairs;
  // The frame must not touch players above numPlayer, so the preset 9 survives for them.
  std::array<uint16_t, 4> wantLeader;  // players above `numPlayer` keep 9
  int32_t wantCount, wantMax;
};

TEST_F(FrameRules, EveryRoundFrameMarksThePlayersWithTheMostPairsTiesIncluded) {
  // Case 3 traced: three players with 3, 1 and 3 pairs give a maximum of 3 shared by players 1 and
  // 3, so the count is 2; player 4 keeps 9.
  const LeaderCase cases[] = {
      {2, {0, 0, 0, 0}, {0, 0, 9, 9}, 0, 0},     // no pair yet: nobody leads
      {4, {0, 1, 0, 0}, {0, 1, 0, 0}, 1, 1},     // the first pair
      {3, {3, 1, 3, 0}, {1, 0, 1, 9}, 2, 3},     // a tie
      {1, {5, 7, 0, 0}, {1, 9, 9, 9}, 1, 5},     // one player; records above stay
      {4, {2, 2, 2, 2}, {1, 1, 1, 1}, 4, 2},
      {4, {12, 0, 11, 0}, {1, 0, 0, 0}, 1, 12},
  };
  for (const LeaderCase& c : cases) {
    numPlayer = c.players;
    for (int32_t i = 1; i <= 4; ++i) {
      playerAt(i).pairs = c.pairs[i - 1];
      // Preset to 9 so that a mark the frame leaves alone stays visible.
      playerAt(i).leader = 9;
    }
    drawFrame();
    for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(playerAt(i).leader, c.wantLeader[i - 1]) << i;
    EXPECT_EQ(leaderCount, c.wantCount);
    EXPECT_EQ(maxPairs, c.wantMax);
  }
  // The menu leaves the last round frame's marks alone.
  enterMenu();
  playerAt(2).pairs = 99;
  drawFrame();
  EXPECT_EQ(leaderCount, 1);
  EXPECT_EQ(playerAt(1).leader, 1);
  EXPECT_EQ(playerAt(2).leader, 0);
}

// ---------------------------------------------------------------------------------------------

TEST_F(FrameRules, DecorationsStandInRoundsOnlyAndTheFirsShadowFollowsTheDebugKeys) {
  const int32_t shadowSlots[] = {slot::shadowArc, slot::shadowRect, slot::shadowSemicircle,
                                 slot::shadowFir};
  enterMenu();
  drawFrame();
  for (int32_t s : shadowSlots) EXPECT_EQ(texturesOf(s), 0) << s;

  struct Keys {
    double x, y, scale;
  };
  // Default keys first, then moved and turned values, so the shadow's transform has to follow
  // them.
  for (const Keys& k : {Keys{0, 0, 1.0}, Keys{0.01, -0.003, 1.4}}) {
    enterRound(16);
    debugX = k.x;
    debugY = k.y;
    debugScale = k.scale;
    rec.clear();
    drawFrame();
    EXPECT_EQ(texturesOf(slot::shadowArc), 1);
    EXPECT_EQ(texturesOf(slot::shadowSemicircle), 1);
    EXPECT_EQ(texturesOf(slot::shadowRect), 2);  // the rectangle and the box
    ASSERT_EQ(texturesOf(slot::shadowFir), 1);
    // The fir's frame: placed and turned by -115 degrees; its shadow turned by
    // debugScale - 180 and moved by (0.02 + debugX, -0.11 + debugY, -0.025) within it.
    const int texture = indexOf("Texture", textureBase + slot::shadowFir);
    const auto& calls = rec.calls();
    // Fixed offsets before the texture: the exact call sequence of the fir block is part of the
    // rule.
    EXPECT_EQ(calls[texture - 5].str(), "Move(-0.38, -0.55, 0.02)");
    EXPECT_EQ(calls[texture - 4].str(), "Rotate(0, 0, -115.0)");
    EXPECT_EQ(calls[texture - 3].name, "Push");
    EXPECT_EQ(calls[texture - 2].name, "Rotate");
    EXPECT_DOUBLE_EQ(calls[texture - 2].num_arg(2), k.scale - 180);
    EXPECT_EQ(calls[texture - 1].name, "Move");
    EXPECT_DOUBLE_EQ(calls[texture - 1].num_arg(0), 0.02 + k.x);
    EXPECT_DOUBLE_EQ(calls[texture - 1].num_arg(1), -0.11 + k.y);
    EXPECT_DOUBLE_EQ(calls[texture - 1].num_arg(2), -0.025);
    // The call right after the texture draws the shadow as a 0.5 by 1.0 quad.
    EXPECT_EQ(calls[texture + 1].str(), "Quad(0.5, 1.0)");
  }
}

// ---------------------------------------------------------------------------------------------

TEST_F(FrameRules, ParticlesStartAtTheRateOfTheLoopAndTheNumberingRestartsPastThePool) {
  // Each frame starts frameSkip particles and advances spriteNext by one per start. After 150 the
  // numbering restarts at spriteCount × 0.1 × waves (15 for one wave), and one wave is used up.
  struct Case {
    int32_t next, waves, skip;
    int32_t wantNext, wantWaves;
  };
  // Case 2 traced: a skip of 4 takes 10 to 14, and the one wave stays because the pool's end is
  // not reached.
  const Case cases[] = {
      {0, 1, 1, 1, 1},
      {10, 1, 4, 14, 1},
      {149, 1, 3, 16, 0},     // 150, then 15 (restart), then 16
      {150, 1, 1, 15, 0},
      {149, 0, 3, 149, 0},    // no wave left: nothing starts
      {150, 2, 1, 31, 1},     // two starts: 30 (spriteCount x 0.1 x 2), then 31
  };
  enterRound(16);
  // Sixteen taken cards out of sixteen ends the round, which the particle starts need.
  takenCards = 16;
  for (const Case& c : cases) {
    spriteNext = c.next;
    spriteWaves = c.waves;
    frameSkip = c.skip;
    drawFrame();
    EXPECT_EQ(spriteNext, c.wantNext) << c.next << " " << c.skip;
    EXPECT_EQ(spriteWaves, c.wantWaves) << c.next << " " << c.skip;
  }
  // Until the round is over nothing starts.
  takenCards = 14;
  spriteNext = 40;
  spriteWaves = 1;
  drawFrame();
  EXPECT_EQ(spriteNext, 40);
}

TEST_F(FrameRules, TheDebugLineShowsTheValuesWithTheCurrentDecimalsAndTheVersionTag) {
  // Two decimals here, against the fixture's four, so the text must follow the current setting.
  p_set_decimals(2);
  debugX = 0.01;
  debugY = -0.002;
  debugScale = 1.4;
  fps = 66;
  // -0.002 rounds to "-0.00" and keeps its sign; y is preceded by two spaces in both expected
  // lines.
  EXPECT_STREQ(debugLineText().c_str(),
               "x: 0.01 / y:  -0.00 / scale: 1.40 / VTRCC2.0A / fps: 66.00");
  debugX = debugY = 0;
  debugScale = 1;
  EXPECT_STREQ(debugLineText().c_str(), "x: 0.00 / y:  0.00 / scale: 1.00 / VTRCC2.0A / fps: 66.00");
}

}  // namespace
