// The main loop: Escape, Enter, Space and the close button by mode, keys that count once, the
// view's targets, limits and easing, dragging, hover labels, pacing and frame skipping, and the
// music's fading and looping.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program/game_state.h"
#include "program/main_loop.h"
#include "program/procedure.h"
#include "program/transitions.h"
#include "support/rule_harness.h"

namespace {

// The volumes of the MCI volume commands sent since the records were cleared, in order.
std::vector<std::string> volumeTexts(const RuleHarness& game) {
  // rfind at position 0 is a starts-with test. substr(23) drops exactly the 23 characters of the
  // prefix, leaving the volume digits.
  std::vector<std::string> volumes;
  for (const std::string& command : game.mci())
    if (command.rfind("setaudio MP3 Volume to ", 0) == 0) volumes.push_back(command.substr(23));
  return volumes;
}

// Counts the exact OPEN command for the round's music loop, which these tests take as one round
// started.
int roundsStarted(const RuleHarness& game) {
  return static_cast<int>(std::count(game.mci().begin(), game.mci().end(),
                                     "OPEN \"data\\music\\winteryloop.mp3\" TYPE MPEGVIDEO ALIAS MP3"));
}

// A starting place, an action, and the menuMode, roundMode, quitGame and rounds started expected
// after it.
struct KeyCase {
  const char* name;
  bool inRound;                   // else in the menu
  void (*act)(RuleHarness&);
  int32_t menuMode, roundMode, quitGame;
  int roundsStarted;
};

// Every action ends with a step, so the key or click is read inside a loop iteration. The
// close-button cases need a second step because they act in the following iteration.
const KeyCase keyCases[] = {
    {"Escape in a round returns to the menu", true,
     [](RuleHarness& g) { g.press(VK_ESCAPE); g.step(); }, 1, 0, 0, 0},
    {"the close button in a round returns to the menu in the next iteration", true,
     [](RuleHarness& g) { g.click(pick::close); g.step(); }, 1, 0, 0, 0},
    {"Escape in the menu ends the game", false,
     [](RuleHarness& g) { g.press(VK_ESCAPE); g.step(); }, 1, 0, 1, 0},
    {"the close button in the menu ends the game", false,
     [](RuleHarness& g) { g.click(pick::close); g.step(); }, 1, 0, 1, 0},
    {"Enter in the menu starts a round", false,
     [](RuleHarness& g) { g.press(VK_RETURN); g.step(); }, 0, 1, 0, 1},
    {"Space in the menu starts a round", false,
     [](RuleHarness& g) { g.press(VK_SPACE); g.step(); }, 0, 1, 0, 1},
    {"Enter and Space together start one round", false,
     [](RuleHarness& g) { g.press(VK_RETURN); g.press(VK_SPACE); g.step(); }, 0, 1, 0, 1},
    {"Enter in a round does nothing", true,
     [](RuleHarness& g) { g.press(VK_RETURN); g.step(); }, 0, 1, 0, 0},
    {"Escape held down acts once", true,
     [](RuleHarness& g) { g.hold(VK_ESCAPE); g.step(30); }, 1, 0, 0, 0},
    {"keys do nothing while another window is in front", false,
     [](RuleHarness& g) {
       // The step before the presses lets the loop see the window as not in front before any key
       // arrives.
       g.setInFront(false);
       g.step();
       g.press(VK_ESCAPE);
       g.step();
       g.press(VK_RETURN);
       g.step();
     }, 1, 0, 0, 0},
};

// Each case gets a fresh harness, and records are cleared after set-up, so the round opened by
// game.round is not counted as one the action started.
TEST(MainLoop, EscapeEnterSpaceAndCloseByMode) {
  for (const KeyCase& c : keyCases) {
    SCOPED_TRACE(c.name);
    RuleHarness game;
    if (c.inRound) game.round(16, 2); else game.menu();
    game.clearRecords();
    c.act(game);
    EXPECT_EQ(menuMode, c.menuMode);
    EXPECT_EQ(roundMode, c.roundMode);
    EXPECT_EQ(quitGame, c.quitGame);
    EXPECT_EQ(roundsStarted(game), c.roundsStarted);
  }
}

// Stored counts 0 and 2 deal 16 cards, while 6 and 36 are dealt as stored.
TEST(MainLoop, ARoundFromTheMenuHasTheStoredCountOrSixteen) {
  for (auto [stored, dealt] : {std::pair{0, 16}, std::pair{2, 16}, std::pair{6, 6}, std::pair{36, 36}}) {
    RuleHarness game;
    game.menu(2, 5, stored);
    game.press(VK_RETURN);
    game.step();
    EXPECT_EQ(cardsInPlay, dealt) << stored;
  }
}

// Five iterations with F1 held toggle debugLine once, to 1. A fresh press after the release
// toggles it back to 0.
TEST(MainLoop, AKeyHeldDownIsHitOnlyInItsFirstIteration) {
  RuleHarness game;
  game.menu();
  game.hold(VK_F1);
  game.step(5);
  EXPECT_EQ(debugLine, 1);
  game.release(VK_F1);
  game.step();
  game.press(VK_F1);
  game.step();
  EXPECT_EQ(debugLine, 0);
}

struct ViewCase {
  const char* name;
  int32_t key;
  int iterations;
  double tiltTarget, turnTarget, zoomTarget;
};

// A fresh round starts at tilt -20, turn 0 and zoom -1. Each held iteration moves tilt or turn by
// 2 and zoom by 0.2 (Up for 3 iterations: -20 + 6 = -14). Tilt is clamped to -70..0, zoom to
// -2..-0.4, and turn is not clamped.
TEST(MainLoop, ViewTargetsMoveWithTheKeysWithinTheirLimits) {
  const ViewCase cases[] = {
      {"Up stops at 0", VK_UP, 100, 0.0, 0.0, -1.0},
      {"Down stops at -70", VK_DOWN, 100, -70.0, 0.0, -1.0},
      {"Up a little", VK_UP, 3, -14.0, 0.0, -1.0},
      {"Left turns without limit", VK_LEFT, 200, -20.0, 400.0, -1.0},
      {"Right turns the other way", VK_RIGHT, 10, -20.0, -20.0, -1.0},
      {"number-pad plus stops at -0.4", VK_ADD, 10, -20.0, 0.0, -0.4},
      {"main-keyboard plus counts as plus", VK_OEM_PLUS, 2, -20.0, 0.0, -0.6},
      {"number-pad minus stops at -2", VK_SUBTRACT, 10, -20.0, 0.0, -2.0},
      {"main-keyboard minus counts as minus", VK_OEM_MINUS, 1, -20.0, 0.0, -1.2},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    RuleHarness game;
    game.round(16, 2);
    game.hold(c.key);
    game.step(c.iterations);
    EXPECT_NEAR(viewTiltTarget, c.tiltTarget, 1e-9);
    EXPECT_NEAR(viewTurnTarget, c.turnTarget, 1e-9);
    EXPECT_NEAR(viewZoomTarget, c.zoomTarget, 1e-9);
  }
}

// Each iteration with wheel movement moves the zoom by one 0.2 step, whatever the size: -0.8 after
// +120, -1.0 after -120, and -240 gives only -1.2.
TEST(MainLoop, TheWheelZoomsOneStepPerTurn) {
  RuleHarness game;
  game.round(16, 2);
  game.wheel(120);
  game.step();
  EXPECT_NEAR(viewZoomTarget, -0.8, 1e-12);
  game.wheel(-120);
  game.step();
  game.wheel(-240);
  game.step();
  EXPECT_NEAR(viewZoomTarget, -1.2, 1e-12);
}

TEST(MainLoop, TheViewEasesTowardsItsTargetAndThenAsksForNoFrame) {
  RuleHarness game;
  game.round(16, 2);
  viewTiltTarget = -60.0;
  viewZoomTarget = -2.0;
  game.step();
  // -20 + (-40) × 0.15 = -26 and -1 + (-1) × 0.1 = -1.1.
  EXPECT_NEAR(viewTilt, -20.0 + (-60.0 + 20.0) * 0.15, 1e-12);  // 15 % of the distance
  EXPECT_NEAR(viewZoom, -1.0 + (-2.0 + 1.0) * 0.1, 1e-12);      // 10 % for the zoom
  game.step(200);
  EXPECT_NEAR(viewTilt, -60.0, 0.001);
  EXPECT_NEAR(viewZoom, -2.0, 0.001);
  game.clearRecords();
  game.step(60);
  // Once the view has reached its targets, 60 further iterations show no frame.
  EXPECT_EQ(game.gl().count("Show"), 0);
}

TEST(MainLoop, DraggingWithTheRightButtonOrButtonThreeTurnsAndTilts) {
  for (bool button3 : {false, true}) {
    SCOPED_TRACE(button3 ? "button 3" : "right button");
    RuleHarness game;
    game.round(16, 2);
    // The first position and step give the drag its starting point before the button goes down.
    game.moveMouse(100, 100);
    game.step();
    if (button3) game.holdButton3(true); else game.hold(VK_RBUTTON);
    game.step();
    game.moveMouse(150, 120);
    game.step();
    // 0.1 per pixel for both: 50 pixels turn by 5, and 20 pixels move the tilt from -20 to -18.
    EXPECT_NEAR(viewTurnTarget, 5.0, 1e-9);   // 50 pixels right
    EXPECT_NEAR(viewTiltTarget, -18.0, 1e-9);  // 20 pixels down
    EXPECT_EQ(mouseDrag, 1);
    game.pointAt(3);
    game.press(VK_LBUTTON);  // no click while dragging
    game.step();
    EXPECT_EQ(firstPick, 0);
  }
}

struct LabelCase {
  int32_t name;
  int32_t soundOn, musicOn;
  const char* label;
};

// The labels are compared with their leading spaces. Name -1 clears the text, and the unknown name
// 999 leaves the earlier text in place.
TEST(MainLoop, TheHoverLabelNamesWhatTheMouseIsOver) {
  const LabelCase cases[] = {
      {1, 1, 1, "      Card Set"},   {2, 1, 1, "      16 Cards"},  {3, 1, 1, "       2 Player"},
      {4, 1, 1, "    Start Game"},   {645, 1, 1, "    Exit Game"},  {648, 1, 1, "     Music off"},
      {648, 1, 0, "     Music on"},  {649, 1, 1, "     Sound off"}, {649, 0, 1, "     Sound on"},
      {650, 1, 1, "No Settings yet"}, {-1, 1, 1, ""},             {999, 1, 1, "previous"},
  };
  for (const LabelCase& c : cases) {
    RuleHarness game;
    game.menu(2, 5);
    soundOn = c.soundOn;
    musicOn = c.musicOn;
    statusText = p_string("previous");
    game.pointAt(c.name);
    game.step();
    EXPECT_STREQ(statusText.c_str(), c.label) << c.name;
    EXPECT_EQ(hoverName, c.name);
  }
}

TEST(MainLoop, AStillMouseIsPickedEveryTwentiethIterationAMovingOneEveryFourth) {
  RuleHarness game;
  game.menu();
  game.step();  // iteration 0 picks
  const int passes = game.gl().count("StartTest");
  game.step(39);
  EXPECT_EQ(game.gl().count("StartTest") - passes, 1);  // iteration 20
  // Clearing here makes the count of 5 cover only the 20 iterations in which the mouse moves.
  game.clearRecords();
  for (int i = 0; i < 20; ++i) {
    game.moveMouse(10 * i, 5);
    game.step();
  }
  EXPECT_EQ(game.gl().count("StartTest"), 5);  // every fourth, 40 and 60 among them
}

struct PacingCase {
  uint32_t cost;  // milliseconds an iteration takes before its pacing
  int32_t frameSkip;
  std::vector<int32_t> sleeps;
};

// Below 15 ms the loop sleeps the rest (10 → 5, 14 → 1). From 16 ms on it skips frames instead: 16
// gives 2, 40 gives 3, and both 299 and 400 hit the cap of 20.
TEST(MainLoop, PacingSleepsTheRestOrSkipsFrames) {
  const PacingCase cases[] = {
      {0, 1, {15}}, {10, 1, {5}}, {14, 1, {1}}, {15, 1, {}}, {16, 2, {}},
      {40, 3, {}},  {299, 20, {}}, {400, 20, {}},
  };
  for (const PacingCase& c : cases) {
    RuleHarness game;
    game.round(16, 2);
    game.setIterationCost(c.cost);
    game.step();
    EXPECT_EQ(frameSkip, c.frameSkip) << c.cost;
    // frameTime holds the measured cost before any sleep.
    EXPECT_EQ(frameTime, static_cast<int32_t>(c.cost));
    EXPECT_EQ(game.sleeps(), c.sleeps) << c.cost;
  }
}

TEST(MainLoop, FramesAreDrawnOnlyInIterationsThatAreMultiplesOfTheSkip) {
  RuleHarness game;
  game.round(16, 2);
  game.setIterationCost(40);
  game.hold(VK_UP);  // asks for a frame in every iteration
  game.step();
  game.clearRecords();
  game.step(30);  // iterations 2..31
  // A skip of 3 draws only in iterations 3, 6, …, 30, which is ten frames.
  EXPECT_EQ(game.gl().count("Show"), 10);
}

TEST(MainLoop, FpsCountsTheIterationsOfTheLastSecond) {
  RuleHarness game;
  game.menu();
  game.step(200);  // 15 ms each
  // 1000 / 15 ≈ 66.7 iterations in each second, so fps lands between 66 and 68.
  EXPECT_GE(fps, 66.0);
  EXPECT_LE(fps, 68.0);
}

TEST(MainLoop, MusicFadesOutAndInByTwoPerIteration) {
  RuleHarness game;
  game.menu();
  ASSERT_EQ(musicVolume, 250);
  musicOn = 0;
  game.clearRecords();
  game.step(130);
  const std::vector<std::string> volumes = volumeTexts(game);
  // From 250 in steps of 2, the volume reaches 0 after 125 iterations (248, 246, … 0); no command
  // is sent while it stays at 0.
  ASSERT_EQ(volumes.size(), 125u);
  EXPECT_EQ(volumes.front(), "248");
  EXPECT_EQ(volumes[1], "246");
  EXPECT_EQ(volumes.back(), "0");
  EXPECT_EQ(musicVolume, 0);
  musicOn = 1;
  game.step(3);
  // Three iterations with music on raise it 0 → 2 → 4 → 6.
  EXPECT_EQ(musicVolume, 6);
}

TEST(MainLoop, MusicThatHasStoppedStartsAgainAtTheNextCheck) {
  for (const char* mode : {"playing", "stopped"}) {
    RuleHarness game;
    game.menu();
    game.setMusicMode(mode);
    game.clearRecords();
    game.step(120);
    const std::vector<std::string>& mci = game.mci();
    // The mode is queried twice in 120 iterations. Only a reply of stopped leads to a seek to 0
    // and a play at that check.
    EXPECT_EQ(std::count(mci.begin(), mci.end(), "status MP3 mode"), 2) << mode;
    const long restarts = std::count(mci.begin(), mci.end(), "seek MP3 to 0");
    EXPECT_EQ(restarts, std::string(mode) == "stopped" ? 2 : 0) << mode;
    EXPECT_EQ(std::count(mci.begin(), mci.end(), "play MP3"), restarts) << mode;
  }
}

// Each frame of a transition sets the music volume for its progress while music is on and the
// transition's music flag is set: down to silence before a change of screen, up again after it.
TEST(Transitions, EachFrameSetsTheMusicVolumeForItsProgress) {
  // The cases give smooth mode, music on, phase (1 fades in, 2 fades out), the transition's music
  // flag, the number of volume commands, and the first and last volume sent.
  const struct {
    const char* name;
    int32_t smooth, music, phase, flag;
    size_t frames;           // volume commands sent
    const char *first, *last;
  } cases[] = {
      {"fade-out, 20 frames", 1, 1, 2, 1, 20, "235", "0"},
      {"fade-in, 20 frames", 1, 1, 1, 1, 20, "15", "253"},
      {"fade-out, 10 frames", 0, 1, 2, 1, 10, "222", "0"},
      {"fade-in, 10 frames", 0, 1, 1, 1, 10, "28", "252"},  // 27.5 and 252.5: ties to even
      {"music off: the volume stays", 1, 0, 2, 1, 0, "", ""},
      {"the start-up transition leaves the music alone", 1, 1, 1, 0, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RuleHarness game;
    // The menu leaves musicVolume at 250, the base of the first values: 250 × 0.06 = 15 for
    // fade-in and 250 - 15 = 235 for fade-out.
    game.menu();
    smoothMode = c.smooth;
    musicOn = c.music;
    game.clearRecords();
    gameCall(playTransition, c.phase, 2, c.flag);
    const std::vector<std::string> volumes = volumeTexts(game);
    ASSERT_EQ(volumes.size(), c.frames);
    // The frame count depends only on smooth mode, even in cases where no volume is sent.
    EXPECT_EQ(game.gl().count("Show"), static_cast<int>(c.smooth == 1 ? 20 : 10));
    if (c.frames == 0) continue;
    EXPECT_EQ(volumes.front(), c.first);
    EXPECT_EQ(volumes.back(), c.last);
    // Each volume must rise strictly while fading in and fall strictly while fading out.
    for (size_t i = 1; i < volumes.size(); ++i) {
      const int before = std::stoi(volumes[i - 1]), now = std::stoi(volumes[i]);
      EXPECT_TRUE(c.phase == 1 ? now > before : now < before) << i;
    }
  }
  // Both values are put back because later tests read them from the shared state.
  smoothMode = 1;
  musicOn = 1;
}

TEST(Transitions, EscapeInARoundFadesTheMusicOutAndInAgain) {
  RuleHarness game;
  game.round(16, 2);
  game.clearRecords();
  game.press(VK_ESCAPE);
  game.step();
  ASSERT_EQ(menuMode, 1);
  const std::vector<std::string> volumes = volumeTexts(game);
  // Escape shows two 20-frame transitions: a fade-out to 0 before the menu, then a fade-in up to
  // 253.
  ASSERT_EQ(volumes.size(), 40u);
  EXPECT_EQ(volumes[0], "235");
  EXPECT_EQ(volumes[19], "0");
  EXPECT_EQ(volumes[20], "15");
  EXPECT_EQ(volumes[39], "253");
}

TEST(MainLoop, MovementsAndTheHoverGoOnWhileAnotherWindowIsInFront) {
  RuleHarness game;
  game.round(16, 2);
  game.click(1);
  game.setInFront(false);
  game.pointAt(5);
  game.step(40);
  EXPECT_EQ(windowActive, 0);
  EXPECT_EQ(hoverName, 5);
  // 41 iterations at 1/60 each: the click's own step plus the 40 taken while another window is in
  // front.
  EXPECT_NEAR(cardAt(1).moveProgress, 41 * 0.01666666667, 1e-9);
}

}  // namespace
