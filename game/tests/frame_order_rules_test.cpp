// The order of a frame's stages and of the pick pass, against the recording 3D layer (no
// window): each call of a frame is named by the stage it belongs to (by the texture, font, list
// or light it uses), and the stages must follow each other as the frame lays them out, per mode.
// The pick pass clears all four buffers, draws nothing but named things, in the order of its
// names (the overlay first, in front of the cards), and gives every card and button the place,
// turn and size that the frame gives it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program/game_state.h"
#include "program/particles.h"
#include "program/procedure.h"
#include "program/round_setup.h"
#include "scene/card_bodies.h"
#include "scene/frame_renderer.h"
#include "scene/menu_credits.h"
#include "scene/pick_pass.h"
#include "scene/renderer_state.h"
#include "support/recorded_frames.h"
#include "support/recording_gl.h"

namespace {

using Lines = std::vector<std::string>;

using recorded_frames::objectBase;
using recorded_frames::textureBase;
constexpr int32_t textFont = 5000, titleFont = 6000;
constexpr double cameraTilt = -33;     // a tilt the menu lead-in (-20) never uses

class FrameOrder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    recorded_frames::setUpGameState();
    gameCall(createSprites);
  }

  void SetUp() override {
    recorded_frames::freshTable();
    gameCall(resetSprites);
    recorded_frames::setWindow(16.0 / 9.0, -0.5 * 16.0 / 9.0, 0.5);
    fontText = textFont;
    fontTitle = titleFont;
    viewX = viewY = viewSpin = viewTurn = 0;
    viewZoom = -1;
    viewTilt = cameraTilt;
    recorded_frames::quietFrame();
    musicOn = soundOn = 1;
    p_set_decimals(2);
    rec.clear();
  }

  static void enterMenu() {
    recorded_frames::enterMenu();
    for (int32_t i = 1; i <= 4; ++i) {
      cardAt(i).x = 16.0 * (i - 1);
      cardAt(i).y = 16.0;
      cardAt(i).angleY = 180;
    }
  }
  static void enterRound(int32_t n) {
    recorded_frames::enterRound(n);
    cardScale = 0.0117;
    for (int32_t i = 1; i <= n; ++i) {
      cardAt(i).x = 14.5 * ((i - 1) % 4);
      cardAt(i).y = 14.5 * ((i - 1) / 4);
      cardAt(i).angleZ = i * 0.3 - 1;
      cardAt(i).motif = static_cast<uint16_t>((i + 1) / 2);
    }
  }

  // The stage a call belongs to ("" for none).
  std::string stageOf(const recorded_call& c) const {
    const std::string& n = c.name;
    if (n == "glClear") return c.int_arg(0) == (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) ? "clear" : "pick clear";
    if (n == "Color" && c.str() == "Color(0.12, 0.32, 0.25, 1)") return "background";
    if (n == "Rotate" && c.args[0].kind == recorded_value::integer && c.int_arg(0) == -20) return "lead-in";
    if (n == "Rotate" && c.num_arg(0) == cameraTilt) return "camera";
    if (n == "glEnable" && c.int_arg(0) == GL_LIGHT2) return "card light";
    if (n == "Drawlist") return c.int_arg(0) > objectBase ? "decoration" : "?";
    if (n == "DrawList") return c.int_arg(0) == tableList ? "table" : "cards";
    if (n == "draw") return "particles";
    if (n == "Move" && c.str() == "Move(0.0, 0.0, -0.5)") return "transition";
    if (n == "Show") return "show";
    if (n == "Print") {
      if (c.int_arg(0) == titleFont) return "title";
      const std::string text = c.text_arg(1);
      for (const CreditsLine& line : creditsLines)
        if (text == line.text) return "credits";
      if (text == statusText.c_str()) return "status";
      if (text.rfind("x: ", 0) == 0) return "debug";
      if (!text.empty() && std::all_of(text.begin(), text.end(), ::isdigit)) return "count";
      return "?";
    }
    if (n == "Texture") {
      const int32_t s = c.int_arg(0) - textureBase;
      if (s >= slot::cardShadowBase + 1 && s <= slot::cardShadowBase + 10) return "card shadow";
      switch (s) {
        case slot::deco: return "ornament";
        case slot::pattern: case slot::radial: return "table";
        case slot::shadowRect: case slot::shadowSemicircle: case slot::shadowArc: case slot::shadowFir:
        case slot::boxTop: case slot::boxSide1: case slot::boxSide2: return "decoration";
        case slot::player: return "panel";
        case slot::crown: return "crown";
        case slot::menuClose: return "close";
        case slot::menuMusic: return "music";
        case slot::menuSound: return "sound";
        case slot::menuSettings: return "settings";
        case slot::replay: return "replay";
        default: return "";  // card faces and backs, none, -1
      }
    }
    return "";
  }

  // The stages of the recorded calls, each run of one stage once.
  Lines stages() const {
    Lines out;
    for (const recorded_call& c : rec.calls()) {
      const std::string stage = stageOf(c);
      if (stage.empty() || (!out.empty() && out.back() == stage)) continue;
      out.push_back(stage);
    }
    return out;
  }

  static void drawFrame() { gameCall(drawScene, 0); }

  recording_gl rec;
};

// ---------------------------------------------------------------------------------------------

TEST_F(FrameOrder, AMenuFrameDrawsItsStagesInOrder) {
  enterMenu();
  debugLine = 1;
  statusText.assign_cstr("    Start Game");
  drawFrame();
  EXPECT_EQ(stages(), (Lines{"clear", "background", "ornament", "lead-in", "card shadow", "card light", "cards",
                             "credits", "title", "status", "music", "sound", "settings", "close", "debug",
                             "show"}));
  // The five lines top to bottom, the title's shadow before the title.
  Lines printed;
  for (const recorded_call& c : rec.find("Print")) printed.push_back(c.text_arg(1));
  ASSERT_GE(printed.size(), 7u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(printed[i], creditsLines[i].text);
  const std::vector<recorded_call> prints = rec.find("Print");
  EXPECT_EQ(prints[5].text_arg(1), "Christmas Zelmora");
  EXPECT_EQ(prints[6].text_arg(1), "Christmas Zelmora");
}

TEST_F(FrameOrder, ARoundFrameDrawsTheTableBehindTheCardsAndThePanelsPlayerByPlayer) {
  enterRound(16);
  playerAt(1).pairs = 2;
  debugLine = 1;
  for (int frame = 0; frame < 2; ++frame) {  // the first builds the table's list, the second replays it
    SCOPED_TRACE(frame);
    rec.clear();
    drawFrame();
    EXPECT_EQ(stages(), (Lines{"clear", "camera", "table", "card shadow", "card light", "cards", "decoration",
                               "panel", "count", "crown", "panel", "count", "close", "debug", "show"}));
  }
}

TEST_F(FrameOrder, AFinishedRoundEndsWithParticlesWinnersButtonsAndTheTransitionOverAll) {
  enterRound(4);
  takenCards = 4;
  playerAt(1).pairs = 1;
  playerAt(2).pairs = 1;
  spriteWaves = 1;
  debugLine = 1;
  transitionRunning = 1;
  transitionArgs = {2, 0, 0};
  transitionProgress = 0.5;
  drawFrame();
  EXPECT_EQ(stages(), (Lines{"clear", "camera", "table", "card shadow", "card light", "cards", "decoration",
                             "panel", "count", "crown", "panel", "count", "crown", "close", "debug",
                             "particles", "panel", "crown", "panel", "crown", "close", "replay",
                             "transition", "show"}));
}

TEST_F(FrameOrder, AFrameWithNeitherModeRunsOnlyTheStagesThatNeedNone) {
  enterRound(4);
  roundMode = 0;
  drawFrame();
  EXPECT_EQ(stages(), (Lines{"clear", "camera", "card shadow", "card light", "cards", "close", "show"}));
}

// ---------------------------------------------------------------------------------------------
// The pick pass.

class PickOrder : public FrameOrder {
 protected:
  static void menu() { enterMenu(); }
  static void round() { enterRound(6); }
  static void finished() {
    enterRound(6);
    takenCards = 6;
  }

  // The names that SetName gives, leaving out 0 and -1.
  Lines namesSet() const {
    Lines out;
    for (const recorded_call& c : rec.find("SetName"))
      if (c.int_arg(0) > 0) out.push_back(std::to_string(c.int_arg(0)));
    return out;
  }

  static void pickPass() { gameCall(drawPickScene); }

  // The transforms between the card block's "Push" and the first card: in the frame from the
  // scene block's opening to the card pass (whose first call switches the depth test off), in
  // the pick pass from its card block's opening to the first card's own "Move" and "Rotate".
  Lines frameCardSpace() const {
    const auto& calls = rec.calls();
    size_t pass = 0;
    for (size_t i = 6; i < calls.size(); ++i)
      if (calls[i].name == "glDisable" && calls[i].int_arg(0) == GL_DEPTH_TEST) {
        pass = i;
        break;
      }
    size_t open = pass;
    for (int depth = 0; open > 0; --open) {
      if (calls[open - 1].name == "Pop") ++depth;
      if (calls[open - 1].name == "Push" && depth-- == 0) break;
    }
    return transforms(open, pass);
  }
  Lines pickCardSpace() const {
    const auto& calls = rec.calls();
    size_t first = 0;
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].name == "SetName" && calls[i].int_arg(0) >= 1 && calls[i].int_arg(0) <= 200) {
        first = i - 2;
        break;
      }
    return transforms(openingPush(first), first);
  }
  // The "Push" that opened the block the call at `at` lies in.
  size_t openingPush(size_t at) const {
    const auto& calls = rec.calls();
    size_t open = at;
    for (int depth = 0; open > 0; --open) {
      if (calls[open - 1].name == "Pop") ++depth;
      if (calls[open - 1].name == "Push" && depth-- == 0) break;
    }
    return open > 0 ? open - 1 : 0;
  }

  // Each name set (above 0) with the depth range in force when it is set: "glDepthRange"
  // changes it, "Push" saves it and "Pop" brings it back, as the attribute stack does.
  struct NamedRange {
    int32_t name;
    double nearest, farthest;
  };
  std::vector<NamedRange> namesWithDepthRange() const {
    std::vector<NamedRange> out;
    std::vector<std::pair<double, double>> saved;
    std::pair<double, double> range{0, 1};  // OpenGL's own
    for (const recorded_call& c : rec.calls()) {
      if (c.name == "Push") saved.push_back(range);
      if (c.name == "Pop" && !saved.empty()) {
        range = saved.back();
        saved.pop_back();
      }
      if (c.name == "glDepthRange") range = {c.num_arg(0), c.num_arg(1)};
      if (c.name == "SetName" && c.int_arg(0) > 0) out.push_back({c.int_arg(0), range.first, range.second});
    }
    return out;
  }
  Lines transforms(size_t from, size_t to) const {
    Lines out;
    bool compiling = false;
    for (size_t i = from; i < to; ++i) {
      const recorded_call& c = rec.calls()[i];
      if (c.name == "StartList") compiling = true;
      if (!compiling && (c.name == "Move" || c.name == "Rotate" || c.name == "Origin")) out.push_back(c.str());
      if (c.name == "EndList") compiling = false;
    }
    return out;
  }

  // Each card's own "Move" and "Rotate" just before its body is drawn: in the frame before the
  // body's list, in the pick pass before its name. Sorted (the frame draws in groups).
  Lines frameCardPlaces() const {
    Lines out;
    const auto& calls = rec.calls();
    for (size_t i = 2; i < calls.size(); ++i)
      if (calls[i].name == "DrawList" && calls[i].int_arg(0) != tableList)
        out.push_back(calls[i - 2].str() + " " + calls[i - 1].str());
    std::sort(out.begin(), out.end());
    return out;
  }
  Lines pickCardPlaces() const {
    Lines out;
    const auto& calls = rec.calls();
    for (size_t i = 2; i < calls.size(); ++i)
      if (calls[i].name == "SetName" && calls[i].int_arg(0) >= 1 && calls[i].int_arg(0) <= 200)
        out.push_back(calls[i - 2].str() + " " + calls[i - 1].str());
    std::sort(out.begin(), out.end());
    return out;
  }

  // Each button's place and size: in the frame the "Move" before its picture and the last
  // "Quad" of it, in the pick pass the "Move" before its name and the "Quad" under it; by the
  // button's pick name (its slot + 512).
  std::vector<std::pair<int32_t, std::string>> frameButtons() const {
    std::vector<std::pair<int32_t, std::string>> out;
    const auto& calls = rec.calls();
    for (size_t i = 2; i < calls.size(); ++i) {
      const int32_t s = calls[i].int_arg(0) - textureBase;
      if (calls[i].name != "Texture" || calls[i - 2].name != "Move") continue;
      if (s != slot::menuClose && s != slot::menuMusic && s != slot::menuSound && s != slot::menuSettings &&
          s != slot::replay)
        continue;
      size_t quad = i;
      for (size_t k = i + 1; k < calls.size() && calls[k].name != "Pop"; ++k)
        if (calls[k].name == "Quad") quad = k;
      out.push_back({s + pick::iconBase, calls[i - 2].str() + " " + calls[quad].str()});
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<std::pair<int32_t, std::string>> pickButtons() const {
    std::vector<std::pair<int32_t, std::string>> out;
    const auto& calls = rec.calls();
    for (size_t i = 1; i + 2 < calls.size(); ++i)
      if (calls[i].name == "SetName" && calls[i].int_arg(0) > pick::iconBase && calls[i].int_arg(0) < 1024)
        out.push_back({calls[i].int_arg(0), calls[i - 1].str() + " " + calls[i + 2].str()});
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(PickOrder, ThePassClearsEveryBufferAndNamesEachThingInTheOrderOfItsTable) {
  struct Case {
    const char* what;
    void (*enter)();
    Lines names;
  };
  const Case cases[] = {
      {"menu", menu, {"648", "649", "650", "1028", "1024", "1025", "1027", "1026", "645", "1", "2", "3", "4"}},
      {"round", round, {"645", "1", "2", "3", "4", "5", "6"}},
      {"finished round", finished, {"645", "681", "645", "1", "2", "3", "4", "5", "6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.enter();
    pickPass();  // builds the pick bodies
    rec.clear();
    pickPass();
    const Lines lines = rec.lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4),
              (Lines{"glClear(18176)", "glMatrixMode(5888)", "glLoadIdentity()", "Origin(0, 0, -0.2)"}));
    EXPECT_EQ(namesSet(), c.names);
    // Nothing is drawn that cannot be picked: every quad and list under a name above 0, no text,
    // no picture, no "Show".
    int32_t name = 0;
    for (const recorded_call& call : rec.calls()) {
      if (call.name == "SetName") name = call.int_arg(0);
      if (call.name == "Quad" || call.name == "DrawList") {
        EXPECT_GT(name, 0) << call.str();
      }
      if (call.name == "Texture") {
        EXPECT_EQ(call.int_arg(0), -1) << call.str();
      }
      for (const char* never : {"Print", "Show", "draw", "Drawlist", "Clear"}) EXPECT_NE(call.name, never);
    }
    EXPECT_EQ(rec.count("Push"), rec.count("Pop"));
  }
}

TEST_F(PickOrder, TheOverlayIsPickedFirstAndInFrontOfEveryCard) {
  // The frame draws the buttons and credits lines over the cards; in the pass they come first,
  // under the depth range 0..0, so their hits lie in front of every card's and are recorded
  // first. The cards keep the whole range.
  for (void (*enter)() : {menu, round, finished}) {
    enter();
    hoverName = pick::close;
    rec.clear();
    pickPass();
    const std::vector<NamedRange> named = namesWithDepthRange();
    ASSERT_FALSE(named.empty());
    bool cardsBegun = false;
    for (const NamedRange& n : named) {
      SCOPED_TRACE(n.name);
      const bool card = n.name >= 1 && n.name <= 200;
      if (card) {
        cardsBegun = true;
        EXPECT_EQ(n.nearest, 0);
        EXPECT_EQ(n.farthest, 1);
      } else {
        EXPECT_FALSE(cardsBegun) << "an overlay name after the first card";
        EXPECT_EQ(n.nearest, 0);
        EXPECT_EQ(n.farthest, 0);
      }
    }
    EXPECT_TRUE(cardsBegun);
    // One call sets it, with floating zeros (two doubles' bytes on either build); the
    // overlay's "Pop" brings the whole range back for the cards.
    const auto calls = rec.find("glDepthRange");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].str(), "glDepthRange(0.0, 0.0, 0.0, 0.0)");
  }
}

TEST_F(PickOrder, EveryCardAndButtonIsPickedWhereAndAsLargeAsTheFrameDrawsIt) {
  struct Case {
    const char* what;
    void (*enter)();
    int32_t hover;
  };
  const Case cases[] = {
      {"menu", menu, 0},           {"menu, a card hovered", menu, 2},
      {"menu, sound hovered", menu, pick::sound},
      {"round", round, 0},         {"round, a card hovered", round, 5},
      {"finished round", finished, 0},
      {"finished round, new deal hovered", finished, pick::replay},
      {"finished round, the menu buttons hovered", finished, pick::close},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.enter();
    hoverName = c.hover;
    drawFrame();  // builds the bodies and the table
    pickPass();
    rec.clear();
    drawFrame();
    const Lines frameSpace = frameCardSpace();
    const Lines framePlaces = frameCardPlaces();
    const auto frameButtonPlaces = frameButtons();
    rec.clear();
    pickPass();
    EXPECT_EQ(frameSpace.size(), 3u);  // lead-in, or camera and the round's card offset
    EXPECT_EQ(pickCardSpace(), frameSpace);
    EXPECT_EQ(pickCardPlaces(), framePlaces);
    EXPECT_EQ(pickButtons(), frameButtonPlaces);
    EXPECT_EQ(framePlaces.size(), static_cast<size_t>(cardsInPlay));
  }
}

}  // namespace
