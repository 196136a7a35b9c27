// The debug keys and the fir's shadow, through the main loop and the frame it draws (the rule
// harness: fake DLLs, a recording 3D layer): W and S move the shadow along its y, A and D along
// its x, O and P turn it; the first held key in that order acts in every iteration while the
// window is in front, and asks for no frame; the next frame drawn places the shadow by the values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/game_state.h"
#include "support/rule_harness.h"

namespace {

constexpr int32_t keyW = 'W', keyS = 'S', keyA = 'A', keyD = 'D', keyO = 'O', keyP = 'P';

// The fir shadow's "Rotate" and "Move" of the last frame drawn: the two calls before the
// "Texture" of the fir's shadow slot.
struct FirShadow {
  double angle = 0, x = 0, y = 0, z = 0;
  bool found = false;
};
FirShadow firShadow(const recording_gl& rec) {
  FirShadow shadow;
  const std::vector<recorded_call>& calls = rec.calls();
  for (size_t i = 2; i < calls.size(); ++i) {
    if (calls[i].name != "Texture" || calls[i].int_arg(0) != static_cast<int32_t>(textures->at(slot::shadowFir)))
      continue;
    shadow.angle = calls[i - 2].num_arg(2);
    shadow.x = calls[i - 1].num_arg(0);
    shadow.y = calls[i - 1].num_arg(1);
    shadow.z = calls[i - 1].num_arg(2);
    shadow.found = true;
  }
  return shadow;
}

struct KeyCase {
  const char* what;
  std::vector<int32_t> held;
  bool inFront;
  double dx, dy, dScale;  // after ten iterations
};

TEST(FirShadowKeys, HeldKeysMoveAndTurnTheFirsShadowInTheNextFrame) {
  const KeyCase cases[] = {
      {"D", {keyD}, true, 0.01, 0, 0},
      {"A", {keyA}, true, -0.01, 0, 0},
      {"W", {keyW}, true, 0, 0.01, 0},
      {"S", {keyS}, true, 0, -0.01, 0},
      {"P", {keyP}, true, 0, 0, 2.0},
      {"O", {keyO}, true, 0, 0, -2.0},
      {"W before D", {keyD, keyW}, true, 0, 0.01, 0},
      {"A before O", {keyO, keyA}, true, -0.01, 0, 0},
      {"another window in front", {keyD}, false, 0, 0, 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    RuleHarness game;
    game.round(16, 2);
    textures->at(slot::shadowFir) = 4242;  // a name no other texture of the frame has
    game.settle();
    game.step(5);
    debugX = debugY = 0;  // as the start-up leaves them
    debugScale = 1.0;
    game.setInFront(c.inFront);
    game.step(20);  // the main loop looks at the front window every 20th iteration
    game.clearRecords();
    for (int32_t key : c.held) game.hold(key);
    game.step(10);
    for (int32_t key : c.held) game.release(key);
    EXPECT_NEAR(debugX, c.dx, 1e-9);
    EXPECT_NEAR(debugY, c.dy, 1e-9);
    EXPECT_NEAR(debugScale, 1.0 + c.dScale, 1e-9);
    // Holding the keys asked for no frame.
    EXPECT_EQ(game.gl().count("Show"), 0);

    // The next frame places the shadow by the new values: turned by debugScale - 180 within the
    // fir's frame, moved by (0.02 + debugX, -0.11 + debugY, -0.025).
    redrawCode = 1;
    game.step();
    ASSERT_EQ(game.gl().count("Show"), 1);
    const FirShadow shadow = firShadow(game.gl());
    ASSERT_TRUE(shadow.found);
    EXPECT_NEAR(shadow.angle, debugScale - 180, 1e-9);
    EXPECT_NEAR(shadow.x, 0.02 + debugX, 1e-9);
    EXPECT_NEAR(shadow.y, -0.11 + debugY, 1e-9);
    EXPECT_EQ(shadow.z, -0.025);
  }
}

}  // namespace
