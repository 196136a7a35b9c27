// The values a frame hands the 3D layer, written out as numbers (no window): the card pass's
// groups, shadow batches and the calls around them, the card light as the frame sets it, every
// decoration's calls, the round end's particle starts and their unlit drawing, and the menu
// lead-in and the round card offset at several window shapes. Each expected value is stated
// here on its own, not taken from the scene's code.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "program/game_state.h"
#include "program/particles.h"
#include "program/procedure.h"
#include "program/round_setup.h"
#include "scene/card_bodies.h"
#include "scene/frame_renderer.h"
#include "scene/renderer_state.h"
#include "support/recorded_frames.h"
#include "support/recording_gl.h"

namespace {

using Lines = std::vector<std::string>;
using Floats = std::array<float, 4>;

using recorded_frames::objectBase;
using recorded_frames::setWindow;
using recorded_frames::textureBase;
constexpr double cameraTilt = -33;

// One call as a test expects it: its name and its arguments as numbers.
struct Call {
  std::string name;
  std::vector<double> args;
};
using Calls = std::vector<Call>;

std::string text(const Call& c) {
  std::string line = c.name + "(";
  for (size_t i = 0; i < c.args.size(); ++i) line += (i ? ", " : "") + std::to_string(c.args[i]);
  return line + ")";
}

// The recorded calls from `from` on are the expected ones: the same names (spelled alike) and
// argument counts, the numbers equal to within 1e-12.
void expectCallsAt(const std::vector<recorded_call>& got, size_t from, const Calls& want) {
  ASSERT_LE(from + want.size(), got.size());
  for (size_t k = 0; k < want.size(); ++k) {
    const recorded_call& c = got[from + k];
    SCOPED_TRACE("call " + std::to_string(k) + ": want " + text(want[k]) + ", got " + c.str());
    ASSERT_EQ(c.name, want[k].name);
    ASSERT_EQ(c.args.size(), want[k].args.size());
    for (size_t i = 0; i < c.args.size(); ++i) EXPECT_NEAR(c.num_arg(i), want[k].args[i], 1e-12) << i;
  }
}

bool named(const recorded_call& c, const char* name) { return _stricmp(c.name.c_str(), name) == 0; }

using recorded_frames::floatsAt;

class FrameValues : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    recorded_frames::setUpGameState();
    gameCall(createSprites);
  }

  void SetUp() override {
    recorded_frames::freshTable();
    textures->at(0) = 0;  // nothing is ever loaded into slot 0
    gameCall(resetSprites);
    setWindow(16.0 / 9.0, -0.8888888888888888, 0.5);
    viewX = viewY = viewSpin = viewTurn = 0;
    viewZoom = -1;
    viewTilt = cameraTilt;
    recorded_frames::quietFrame();
    enterRound(0);
    rec.clear();
  }

  static void enterMenu() { recorded_frames::enterMenu(); }
  static void enterRound(int32_t n) {
    recorded_frames::enterRound(n);
    cardScale = 1;
  }

  static void drawFrame() { gameCall(drawScene, 0); }

  // Index of the first call at or after `from` that `match` accepts; the call count if none.
  template <class Match>
  size_t findFrom(size_t from, Match match) const {
    const auto& calls = rec.calls();
    for (size_t i = from; i < calls.size(); ++i)
      if (match(calls[i])) return i;
    return calls.size();
  }

  recording_gl rec;
};

// ---------------------------------------------------------------------------------------------
// The card pass: which card lands in which group and which shadow batch, and every call that
// switches state between them.

// The card pass's calls as events: the depth test and the lights switched, the light's and the
// material's values set, a card's shadow ("shadow 3": its first "Move" after the shadow turns
// culling off) and a card ("card 3": a "Move" followed by its "Rotate"), cards told apart by
// their x (card i lies at x = i with a card scale of 1). From the call after the table's list
// up to the first decoration ("Push" and depth test on).
std::string lightValueName(int32_t parameter) {
  switch (parameter) {
    case GL_AMBIENT: return "ambient";
    case GL_DIFFUSE: return "diffuse";
    case GL_POSITION: return "position";
    case GL_SPECULAR: return "specular";
    default: return "?";
  }
}

Lines cardPassEvents(const recording_gl& rec) {
  const auto& calls = rec.calls();
  size_t i = 0;
  while (i < calls.size() && !(calls[i].name == "DrawList" && calls[i].int_arg(0) == tableList)) ++i;
  Lines out;
  for (++i; i < calls.size(); ++i) {
    const recorded_call& c = calls[i];
    const recorded_call* next = i + 1 < calls.size() ? &calls[i + 1] : nullptr;
    const int32_t first = c.int_arg(0);
    if (c.name == "Push" && next && next->name == "glEnable" && next->int_arg(0) == GL_DEPTH_TEST) break;
    if ((c.name == "glEnable" || c.name == "glDisable") && first == GL_DEPTH_TEST)
      out.push_back(c.name == "glEnable" ? "depth on" : "depth off");
    else if (c.name == "glDisable" && first == GL_LIGHT0)
      out.push_back("light 0 off");
    else if (c.name == "glEnable" && first >= GL_LIGHT0 && first <= GL_LIGHT7)
      out.push_back("light " + std::to_string(first - GL_LIGHT0) + " on");
    else if (c.name == "glLightfv")
      out.push_back("light " + std::to_string(first - GL_LIGHT0) + " " + lightValueName(c.int_arg(1)));
    else if (c.name == "glMaterialfv")
      out.push_back(c.int_arg(1) == GL_EMISSION ? "material emission"
                                                : c.int_arg(1) == GL_SPECULAR ? "material specular" : "material ?");
    else if (c.name == "glMaterialf")
      out.push_back(c.int_arg(1) == GL_SHININESS ? "shininess " + c.args[2].str() : "material ?");
    else if (c.name == "Move" && calls[i - 1].name == "glDisable" && calls[i - 1].int_arg(0) == GL_CULL_FACE)
      out.push_back("shadow " + c.args[0].str());
    else if (c.name == "Move" && c.num_arg(0) > 0 && next && next->name == "Rotate")
      out.push_back("card " + c.args[0].str());
  }
  return out;
}

// The card light: light 2 with its four values, then the cards' material, light 0 off.
const Lines cardLight = {"material emission", "light 2 ambient",  "light 2 diffuse",   "light 2 position",
                         "light 2 specular",  "light 2 on",       "material specular", "shininess 128.0",
                         "light 0 off"};

Lines joined(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

struct CardPose {
  double z;
  uint16_t taken;
};

struct CardPassCase {
  const char* what;
  std::vector<CardPose> cards;  // cards 1, 2, ... in play
  Lines events;
};

TEST_F(FrameValues, CardsFallIntoThreeGroupsByHeightAndTakenAndOnlyRaisedCardsOnTheTableCastLateShadows) {
  const CardPassCase cases[] = {
      {"lying below 0.1, raised from exactly 0.1; taken raised cards cast no shadow and come last",
       {{0, 0}, {0.0999, 1}, {0.1, 0}, {0.5, 1}, {20, 0}},
       joined({{"depth off", "shadow 1.0", "shadow 2.0"}, cardLight,
               {"depth on", "card 1.0", "card 2.0", "depth off", "shadow 3.0", "shadow 5.0", "depth on", "card 3.0",
                "card 5.0", "card 4.0"}})},
      {"no card: the same switches, nothing drawn", {},
       joined({{"depth off"}, cardLight, {"depth on", "depth off", "depth on"}})},
      {"the last pair in flight: drawn after everything, no shadow",
       {{0, 1}, {0, 1}, {3.5, 1}, {0.1, 1}},
       joined({{"depth off", "shadow 1.0", "shadow 2.0"}, cardLight,
               {"depth on", "card 1.0", "card 2.0", "depth off", "depth on", "card 3.0", "card 4.0"}})},
      {"two cards turning over lie over every lying card, their shadows on them",
       {{0, 0}, {12, 0}, {0, 0}, {0.1, 0}},
       joined({{"depth off", "shadow 1.0", "shadow 3.0"}, cardLight,
               {"depth on", "card 1.0", "card 3.0", "depth off", "shadow 2.0", "shadow 4.0", "depth on", "card 2.0",
                "card 4.0"}})},
  };
  for (const CardPassCase& c : cases) {
    SCOPED_TRACE(c.what);
    fillRecords(cards, recordCard);
    enterRound(static_cast<int32_t>(c.cards.size()));
    for (int32_t i = 1; i <= cardsInPlay; ++i) {
      Card& card = cardAt(i);
      card.number = i;
      card.x = i;
      card.z = c.cards[i - 1].z;
      card.taken = c.cards[i - 1].taken;
      card.owner = card.taken != 0 ? 1 : 0;
    }
    drawFrame();  // builds the table and the card bodies
    rec.clear();
    drawFrame();
    EXPECT_EQ(cardPassEvents(rec), c.events);
  }
}

TEST_F(FrameValues, TheFrameLightsTheCardsWithGrey96AmbientWhiteDiffuseFromZeroMinusHalfHalf) {
  struct Light {
    int32_t light = -1;
    std::vector<std::pair<int32_t, Floats>> values;  // parameter, the four floats at call time
    std::vector<std::pair<int32_t, Floats>> material;
  } seen;
  rec.script("glLightfv", [&](p_variant& result, int, const p_variant* const* v) {
    seen.light = v[0]->int_value;
    seen.values.push_back({v[1]->int_value, floatsAt(v[2]->int_value)});
    p_variant_set_int(result, 0);
  });
  rec.script("glMaterialfv", [&](p_variant& result, int, const p_variant* const* v) {
    EXPECT_EQ(v[0]->int_value, GL_FRONT_AND_BACK);
    seen.material.push_back({v[1]->int_value, floatsAt(v[2]->int_value)});
    p_variant_set_int(result, 0);
  });
  for (int mode = 0; mode < 2; ++mode) {
    SCOPED_TRACE(mode == 0 ? "menu" : "round");
    if (mode == 0) enterMenu(); else enterRound(4);
    seen = Light();
    drawFrame();
    const float grey = 0.37647059f;  // 96 / 255
    EXPECT_EQ(seen.light, GL_LIGHT2);
    ASSERT_EQ(seen.values.size(), 4u);
    EXPECT_EQ(seen.values[0].first, GL_AMBIENT);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(seen.values[0].second[k], grey) << k;
    EXPECT_EQ(seen.values[0].second[3], 1.0f);
    EXPECT_EQ(seen.values[1], std::make_pair(static_cast<int32_t>(GL_DIFFUSE), Floats{1, 1, 1, 1}));
    EXPECT_EQ(seen.values[2], std::make_pair(static_cast<int32_t>(GL_POSITION), Floats{0, -0.5f, 0.5f, 0}));
    EXPECT_EQ(seen.values[3], std::make_pair(static_cast<int32_t>(GL_SPECULAR), Floats{1, 1, 1, 1}));
    ASSERT_EQ(seen.material.size(), 2u);
    EXPECT_EQ(seen.material[0], std::make_pair(static_cast<int32_t>(GL_EMISSION), Floats{0, 0, 0, 1}));
    EXPECT_EQ(seen.material[1], std::make_pair(static_cast<int32_t>(GL_SPECULAR), Floats{1, 1, 1, 1}));
  }
}

// ---------------------------------------------------------------------------------------------
// The decorations.

// Where each decoration begins: a "Push" followed by the depth test switched on, after the card
// pass's last card.
std::vector<size_t> decorationStarts(const recording_gl& rec) {
  std::vector<size_t> starts;
  const auto& calls = rec.calls();
  for (size_t i = 0; i + 1 < calls.size(); ++i)
    if (calls[i].name == "Push" && calls[i + 1].name == "glEnable" && calls[i + 1].int_arg(0) == GL_DEPTH_TEST)
      starts.push_back(i);
  return starts;
}

TEST_F(FrameValues, EachDecorationStandsAtItsPlaceOverItsShadowWithTheDepthTestOn) {
  enterRound(4);
  drawFrame();
  rec.clear();
  drawFrame();
  const std::vector<size_t> starts = decorationStarts(rec);
  ASSERT_EQ(starts.size(), 5u);
  const Calls arch = {
      {"Push", {}}, {"glEnable", {GL_DEPTH_TEST}}, {"Move", {-0.1, 0.2, 0}},
      {"Push", {}}, {"Rotate", {0, 0, 22}}, {"Move", {0.023, 0.076, -0.005}}, {"Texture", {10177, 1}},
      {"Quad", {0.269, 0.269}}, {"Pop", {}},
      {"Move", {0, 0, 0.044}}, {"Rotate", {180, 0, -22}}, {"Scale", {0.2}}, {"Drawlist", {20001}}, {"Pop", {}}};
  const Calls rect = {
      {"Push", {}}, {"glEnable", {GL_DEPTH_TEST}}, {"Move", {0.12, 0.25, 0}},
      {"Push", {}}, {"Rotate", {0, 0, 45}}, {"Move", {0.018, 0.068, -0.004}}, {"Texture", {10175, 1}},
      {"Quad", {0.255, 0.255}}, {"Pop", {}},
      {"Move", {0, 0, 0.02}}, {"Rotate", {90, 0, 0}}, {"Rotate", {0, 45, 0}}, {"Scale", {0.2}},
      {"Drawlist", {20004}}, {"Pop", {}}};
  const Calls semicircle = {
      {"Push", {}}, {"glEnable", {GL_DEPTH_TEST}}, {"Move", {0.32, 0.25, 0}},
      {"Push", {}}, {"Rotate", {0, 0, -12}}, {"Move", {0, 0.052, -0.003}}, {"Texture", {10176, 1}},
      {"Quad", {0.117, 0.234}}, {"Pop", {}},
      {"Move", {0, 0, 0.02}}, {"Rotate", {180, 0, 12}}, {"Scale", {0.2}}, {"Drawlist", {20002}}, {"Pop", {}}};
  const Calls fir = {
      {"Push", {}}, {"glEnable", {GL_DEPTH_TEST}}, {"Move", {-0.38, -0.55, 0.02}}, {"Rotate", {0, 0, -115}},
      {"Push", {}}, {"Rotate", {0, 0, -179}}, {"Move", {0.02, -0.11, -0.025}}, {"Texture", {10179, 1}},
      {"Quad", {0.5, 1.0}}, {"Pop", {}},
      {"Rotate", {180, 180, 0}}, {"Scale", {0.2}}, {"Drawlist", {20003}}, {"Pop", {}}};
  const Calls boxUpToItsOwnPush = {
      {"Push", {}}, {"glEnable", {GL_DEPTH_TEST}}, {"Move", {0.95, -0.1, 0}},
      {"Push", {}}, {"Rotate", {0, 0, -25}}, {"Move", {0.043, 0.287, -0.0025}}, {"Texture", {10175, 1}},
      {"Quad", {0.534, 1.068}}, {"Pop", {}},
      {"Move", {0, 0, 0.045}}, {"Rotate", {0, 0, -25}}, {"push", {}}};
  {
    SCOPED_TRACE("arch");
    expectCallsAt(rec.calls(), starts[0], arch);
  }
  {
    SCOPED_TRACE("rect");
    expectCallsAt(rec.calls(), starts[1], rect);
  }
  {
    SCOPED_TRACE("semicircle");
    expectCallsAt(rec.calls(), starts[2], semicircle);
  }
  {
    SCOPED_TRACE("fir");
    expectCallsAt(rec.calls(), starts[3], fir);
  }
  SCOPED_TRACE("box");
  expectCallsAt(rec.calls(), starts[4], boxUpToItsOwnPush);

  // The box: 0.4 x 0.4 x 0.09, so after the lift of 0.045 its lower face lies on the table; its
  // faces side1, side1, side2, top, side2 and the untextured bottom; then texturing off.
  const auto& calls = rec.calls();
  const size_t boxPush = starts[4] + boxUpToItsOwnPush.size() - 1;
  const size_t boxPop = findFrom(boxPush, [](const recorded_call& c) { return c.name == "pop"; });
  ASSERT_LT(boxPop + 1, calls.size());
  EXPECT_EQ(calls[boxPop + 1].name, "Pop");  // the decoration closes right after the box
  std::vector<int32_t> faces;
  double low[3] = {1e9, 1e9, 1e9}, high[3] = {-1e9, -1e9, -1e9};
  for (size_t i = boxPush; i < boxPop; ++i) {
    if (calls[i].name == "Texture") faces.push_back(calls[i].int_arg(0));
    if (calls[i].name == "glVertex3f")
      for (int k = 0; k < 3; ++k) {
        low[k] = std::min(low[k], calls[i].num_arg(k));
        high[k] = std::max(high[k], calls[i].num_arg(k));
      }
  }
  EXPECT_EQ(faces, (std::vector<int32_t>{10172, 10172, 10173, 10171, 10173, 0, 0}));
  const double wantLow[3] = {-0.2, -0.2, -0.045}, wantHigh[3] = {0.2, 0.2, 0.045};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(low[k], wantLow[k], 1e-12) << k;
    EXPECT_NEAR(high[k], wantHigh[k], 1e-12) << k;
  }
  EXPECT_EQ(rec.count("glVertex3f"), 36);
}

TEST_F(FrameValues, TheMenuDrawsNoDecoration) {
  enterMenu();
  drawFrame();
  EXPECT_TRUE(decorationStarts(rec).empty());
  for (const recorded_call& c : rec.calls()) {
    EXPECT_FALSE(named(c, "Drawlist") && c.int_arg(0) > objectBase) << c.str();  // no object
    EXPECT_NE(c.name, "glVertex3f");                                             // no box
  }
}

// ---------------------------------------------------------------------------------------------
// The round's end.

TEST_F(FrameValues, ParticlesStartOnTheTopEdgeAtOneOf201PlacesAcrossTheWidth) {
  struct Case {
    double aspect, left, top;
  };
  const Case windows[] = {{16.0 / 9.0, -0.8888888888888888, 0.5}, {4.0 / 3.0, -0.6666666666666666, 0.375}};
  for (const Case& w : windows) {
    setWindow(w.aspect, w.left, w.top);
    for (int32_t seed : {1, 7, 8, 42, 1234, 99999}) {
      SCOPED_TRACE(std::to_string(w.aspect) + " seed " + std::to_string(seed));
      enterRound(4);
      takenCards = 4;
      spriteWaves = 1;
      spriteNext = 10;
      // The first random number of the frame picks the place: r from 0 (right edge) to 200 (left).
      p_seed_random(seed);
      const int32_t r = p_rnd(201);
      p_seed_random(seed);
      drawFrame();
      ASSERT_EQ(spriteNext, 11);
      const OglSprite& sprite = spriteAt(11);
      EXPECT_NEAR(sprite.x, (1 - 0.01 * r) * 0.5 * w.aspect, 1e-12) << r;
      EXPECT_EQ(sprite.y, 0.5);
      EXPECT_EQ(sprite.z, 0.0);
      EXPECT_NE(sprite.active, 0);
    }
  }
}

// Lighting as the recorded calls leave it, with "Push"/"Pop" (either spelling) saving and
// restoring it; on at the frame's start, as the game's 3D set-up leaves it.
class LightingTracker {
 public:
  void see(const recorded_call& c) {
    if (named(c, "Push")) saved_.push_back(on_);
    if (named(c, "Pop") && !saved_.empty()) {
      on_ = saved_.back();
      saved_.pop_back();
    }
    if (c.name == "glEnable" && c.int_arg(0) == GL_LIGHTING) on_ = true;
    if (c.name == "glDisable" && c.int_arg(0) == GL_LIGHTING) on_ = false;
  }
  bool on() const { return on_; }

 private:
  bool on_ = true;
  std::vector<bool> saved_;
};

TEST_F(FrameValues, TheRoundEndDrawsItsParticlesUnlitAndSwitchesLightingBackOn) {
  enterRound(4);
  takenCards = 4;
  spriteWaves = 1;
  frameSkip = 3;
  spriteNext = 100;
  for (int32_t i = 21; i <= 40; ++i) gameCall(spawnSprite, i, 0.0, 0.4, 0.0);  // falling already
  drawFrame();
  LightingTracker lighting;
  int draws = 0;
  for (const recorded_call& c : rec.calls()) {
    lighting.see(c);
    if (c.name == "draw") {
      EXPECT_FALSE(lighting.on()) << "particle " << draws;
      ++draws;
    }
  }
  EXPECT_EQ(draws, 23);  // 20 already falling and 3 started in this frame
  // The round end's last call switches lighting on again, after the new-deal button's "Pop" and
  // before the overlay block's.
  const auto& calls = rec.calls();
  const size_t show = findFrom(0, [](const recorded_call& c) { return c.name == "Show"; });
  ASSERT_GE(show, 3u);
  EXPECT_EQ(calls[show - 1].name, "Pop");
  EXPECT_EQ(calls[show - 2].str(), "glEnable(" + std::to_string(GL_LIGHTING) + ")");
  EXPECT_EQ(calls[show - 3].name, "Pop");
}

// ---------------------------------------------------------------------------------------------
// The menu lead-in and the round card offset.

struct SpaceCase {
  const char* window;
  double aspect, left, top;         // the layout box as the game sets it for that window
  double leadInX, leadInY;          // "Move" of the menu lead-in
  double offsetX, offsetY;          // "Move" of the round card offset
};

TEST_F(FrameValues, TheMenuLeadInAndTheRoundCardOffsetKeepTheirPlaceInTheLayoutBox) {
  const SpaceCase cases[] = {
      {"16:9", 1.7777777777777777, -0.8888888888888888, 0.5,
       -0.28888888888888886, 0.25, -0.25888888888888883, 0.18},
      {"4:3", 1.3333333333333333, -0.6666666666666666, 0.375,
       -0.21666666666666667, 0.1875, -0.19416666666666668, 0.135},
      {"5:4", 1.25, -0.625, 0.3515625,
       -0.203125, 0.17578125, -0.18203125, 0.1265625},
      {"21:9", 2.3333333333333335, -0.8888888888888888, 0.5,
       -0.10138888888888886, 0.171875, -0.062013888888888835, 0.08},
  };
  for (const SpaceCase& c : cases) {
    SCOPED_TRACE(c.window);
    setWindow(c.aspect, c.left, c.top);

    enterMenu();
    rec.clear();
    drawFrame();
    const size_t tilt = findFrom(0, [](const recorded_call& k) {
      return k.name == "Rotate" && k.num_arg(0) == -20 && k.num_arg(1) == 0 && k.num_arg(2) == 0;
    });
    ASSERT_GE(tilt, 2u);
    // The scene block opens, then: one unit deeper, tilted by -20 degrees, shifted in the box.
    expectCallsAt(rec.calls(), tilt - 2,
                  {{"Push", {}}, {"Move", {0, 0, -1}}, {"Rotate", {-20, 0, 0}},
                   {"Move", {c.leadInX, c.leadInY, 0}}});

    enterRound(4);
    drawFrame();  // builds the table's list
    viewX = 0.01;
    viewY = -0.02;
    viewZoom = -1.3;
    viewTilt = cameraTilt;
    viewSpin = 0;
    viewTurn = 17;
    rec.clear();
    drawFrame();
    const size_t table =
        findFrom(0, [](const recorded_call& k) { return k.name == "DrawList" && k.int_arg(0) == tableList; });
    ASSERT_GE(table, 2u);
    // The camera, the table, then the cards' offset.
    expectCallsAt(rec.calls(), table - 2,
                  {{"Move", {0.01, -0.02, -1.3}}, {"Rotate", {cameraTilt, 0, 17}},
                   {"DrawList", {static_cast<double>(tableList)}}, {"Move", {c.offsetX, c.offsetY, 0}}});
  }
}

}  // namespace
