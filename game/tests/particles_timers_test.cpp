// Particles, the panel transition, the profiling timer, keyHit and the error procedure's silent
// case against the recording 3D layer (no window): what is drawn, in which order the random
// numbers are drawn, which frames a transition shows, 64-bit microseconds, bounded marks.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "program/error_procedure.h"
#include "program/game_state.h"
#include "program/key_hit.h"
#include "program/particles.h"
#include "program/procedure.h"
#include "program/profiling_timer.h"
#include "program/scene_init.h"
#include "program/transitions.h"
#include "support/calling_conventions.h"
#include "support/recording_gl.h"
#include "support/running_game.h"

namespace {

// Each test starts with sprite shape 1, frame skip 1, sprites freshly created and reset, and an
// empty recording. Globals a test changes outside that list carry over into later tests unless the
// test restores them.
class Program : public ::testing::Test {
 protected:
  // The game is started once for the whole suite, so its state is shared by every test and is not
  // rebuilt between them.
  static void SetUpTestSuite() {
    running_game::start();
  }
  void SetUp() override {
    // Shape and skip are set before createSprites so the sprites are built as quads and spawned
    // speeds are not scaled. FrameSkipScalesTheFall leaves frameSkip at 3 and relies on this line
    // to undo it.
    spriteShape = 1;
    frameSkip = 1;
    gameCall(createSprites);
    gameCall(resetSprites);
    // The recording is cleared after creating and resetting, so it holds only the calls the test
    // itself causes.
    rec_.clear();
  }
  // The sprites "draw" was given in the last drawSprites, by index.
  std::vector<int32_t> drawnSprites() const {
    // Each recorded "draw" call's first integer argument is compared with the 32-bit address of
    // every sprite record from 1 to spriteCount. A call that matches no record adds nothing, and
    // the result keeps the order of the calls.
    std::vector<int32_t> drawn;
    for (const recorded_call& c : rec_.find("draw"))
      for (int32_t i = 1; i <= spriteCount; ++i)
        if (c.int_arg(0) == p_addr32(recordBytes(sprites, i))) drawn.push_back(i);
    return drawn;
  }
  // Collects the calls made through the recording 3D layer; find and lines read them back.
  recording_gl rec_;
};

// Indices 1, 75 and 150 sample both ends and the middle of the range the later tests treat as
// valid.
TEST_F(Program, SpritesStartOutOfPlayAsUntexturedQuads) {
  for (int32_t i : {1, 75, 150}) {
    const OglSprite& s = spriteAt(i);
    EXPECT_STREQ(s.shape, "quad");
    EXPECT_EQ(s.texture, -1);
    EXPECT_EQ(s.textureRepeat, 1.0);
    EXPECT_EQ(s.alpha, 1.0);
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(s.y, -1.0);
  }
  // Rebuilding with shape 2 replaces each record, which is why every field not set for a disk
  // reads as zero.
  spriteShape = 2;
  gameCall(createSprites);
  EXPECT_STREQ(spriteAt(3).shape, "disk");
  EXPECT_EQ(spriteAt(3).param5, 10.0);
  EXPECT_EQ(spriteAt(3).x, 0.0);  // a new object: everything else zero
}

TEST_F(Program, AfterAResetNothingIsDrawn) {
  EXPECT_EQ(gameCall(drawSprites).int_value, 0);
  // An empty pass still sends its set-up calls: two disables and a move that the final move
  // cancels.
  EXPECT_EQ(rec_.lines(), (std::vector<std::string>{"glDisable(2929)", "glDisable(2884)", "move(0, 0, -1)",
                                                    "move(0, 0, 1)"}));
}

// Reseeding with 4711 before spawning makes spawnSprite draw the same numbers this test drew
// first. The draws here must follow the spawn's order (row, fall, three spins, width, height), or
// every later expectation compares the wrong numbers.
TEST_F(Program, ASpawnDrawsItsNumbersInOrder) {
  p_seed_random(4711);
  // p_rnd(n) gives 0..n-1 here, so the row is 1..5 and each spin is 0..20, which 10 - spin maps to
  // 10..-10.
  const int32_t row = p_rnd(5) + 1, fall = p_rnd(10), spin[3] = {p_rnd(21), p_rnd(21), p_rnd(21)};
  const int32_t width = p_rnd(20), height = p_rnd(20);
  p_seed_random(4711);
  gameCall(spawnSprite, 7, 0.25, 0.5, -0.75);
  const OglSprite& s = spriteAt(7);
  EXPECT_EQ(s.x, 0.25);
  EXPECT_EQ(s.y, 0.5);
  EXPECT_EQ(s.z, -0.75);
  EXPECT_EQ(s.red, spriteColors->at(row, 1));
  EXPECT_EQ(s.green, spriteColors->at(row, 2));
  EXPECT_EQ(s.blue, spriteColors->at(row, 3));
  // For example, fall 4 gives -(14) × 0.0005 = -0.007.
  EXPECT_DOUBLE_EQ(s.fallSpeed, -(fall + 10) * 0.0005);
  EXPECT_EQ(s.spinX, 10 - spin[0]);
  EXPECT_EQ(s.spinY, 10 - spin[1]);
  EXPECT_EQ(s.spinZ, 10 - spin[2]);
  EXPECT_DOUBLE_EQ(s.sizeX, (width + 20) * 0.001);
  EXPECT_DOUBLE_EQ(s.sizeY, (height + 20) * 0.001);
  // A particle in play has active -1; a retired or reset one has 0.
  EXPECT_EQ(s.active, -1);
  EXPECT_EQ(s.texture, -1);
  EXPECT_EQ(gameCall(drawSprites).int_value, 1);
  EXPECT_EQ(drawnSprites(), std::vector<int32_t>{7});
}

TEST_F(Program, SpawnedValuesStayInTheirRanges) {
  p_seed_random(1);
  for (int n = 0; n < 300; ++n) {
    gameCall(spawnSprite, 1 + n % 150, 0.0, 0.0, 0.0);
    const OglSprite& s = spriteAt(1 + n % 150);
    EXPECT_LE(s.fallSpeed, -0.005);
    EXPECT_GE(s.fallSpeed, -0.0095 - 1e-12);
    EXPECT_GE(s.spinX, -10.0);
    EXPECT_LE(s.spinZ, 10.0);
    EXPECT_GE(s.sizeX, 0.020 - 1e-12);
    EXPECT_LE(s.sizeY, 0.039 + 1e-12);
  }
  spriteShape = 2;
  gameCall(createSprites);
  gameCall(spawnSprite, 5, 0.0, 0.0, 0.0);
  EXPECT_EQ(spriteAt(5).sizeX, 0.0);  // the disk's inner radius stays 0
  // A disk draws only its outer size, from the narrower range 0.010..0.014.
  EXPECT_GE(spriteAt(5).sizeY, 0.010 - 1e-12);
  EXPECT_LE(spriteAt(5).sizeY, 0.014 + 1e-12);
}

// Both spawns reseed with 99, so the fall number drawn is the same and only frameSkip differs
// between them.
TEST_F(Program, FrameSkipScalesTheFall) {
  p_seed_random(99);
  gameCall(spawnSprite, 2, 0.0, 0.0, 0.0);
  const double one = spriteAt(2).fallSpeed;
  frameSkip = 3;
  p_seed_random(99);
  gameCall(spawnSprite, 2, 0.0, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(spriteAt(2).fallSpeed, 3 * one);
}

TEST_F(Program, ParticlesBelowTheEdgeAreRetiredBeforeTheyAreDrawn) {
  for (int32_t i : {3, 4, 5}) gameCall(spawnSprite, i, 0.0, 0.0, 0.0);
  spriteAt(3).y = -0.5;          // on the edge: still drawn
  // Only y strictly below -0.5 retires a particle, and it drops out in the same drawSprites call,
  // so the count is 2.
  spriteAt(4).y = -0.5000001;    // below: retired in this call
  EXPECT_EQ(gameCall(drawSprites).int_value, 2);
  EXPECT_EQ(drawnSprites(), (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(spriteAt(4).active, 0);
  EXPECT_EQ(spriteAt(3).active, -1);
}

TEST_F(Program, ASpawnRestartsAParticleInPlay) {
  p_seed_random(5);
  gameCall(spawnSprite, 9, 0.1, 0.2, 0.3);
  // The copy is taken by value so the comparison sees the old record, not the overwritten one.
  const OglSprite first = spriteAt(9);
  gameCall(spawnSprite, 9, -0.4, 0.6, 0.0);
  EXPECT_EQ(spriteAt(9).x, -0.4);
  EXPECT_EQ(spriteAt(9).y, 0.6);
  EXPECT_EQ(spriteAt(9).active, -1);
  // The second spawn draws new random numbers, so the whole record differs, not only its position.
  EXPECT_TRUE(std::memcmp(&first, &spriteAt(9), sizeof first) != 0);
}

// The random stream is reseeded to 8 before each spawn. If p_rnd(1000) then still matches the
// first draw, the spawn refused indices 0, -1, 151 and 100000 before drawing anything.
TEST_F(Program, OnlyTheParticlesThatExistSpawn) {
  p_seed_random(8);
  const int32_t next = p_rnd(1000);
  for (int32_t i : {0, -1, 151, 100000}) {
    p_seed_random(8);
    gameCall(spawnSprite, i, 0.0, 0.0, 0.0);
    EXPECT_EQ(p_rnd(1000), next) << i;  // drew no random number
  }
  EXPECT_EQ(spriteAt(0).active, 0);
  EXPECT_EQ(gameCall(drawSprites).int_value, 0);
  // 150 is the highest index that spawns.
  gameCall(spawnSprite, 150, 0.0, 0.0, 0.0);
  EXPECT_EQ(spriteAt(150).active, -1);
}

// ---------------------------------------------------------------------------------------------
TEST_F(Program, ATransitionDrawsItsFramesAtTheirProgress) {
  // The progress of the first shown frame implies the step: with smooth on, 0.06 + 19 × 0.05 =
  // 1.01 over 20 frames; with smooth off, 0.11 + 9 × 0.1 = 1.01 over 10 frames.
  struct Case {
    int32_t smooth;
    int frames;
    double firstProgress;
  } cases[] = {{1, 20, 0.06}, {0, 10, 0.11}};
  for (const Case& c : cases) {
    smoothMode = c.smooth;
    std::vector<double> shown;
    std::vector<int32_t> running;
    // The scripted Show reads the progress and running flag at the moment each frame is shown and
    // answers 1.
    rec_.script("Show", [&](p_variant& result, int, const p_variant* const*) {
      shown.push_back(transitionProgress);
      running.push_back(transitionRunning);
      p_variant_set_int(result, 1);
    });
    // Cleared first, so the value 3 afterwards can only come from the transition.
    redrawCode = 0;
    gameCall(playTransition, 2, 0, 1);
    ASSERT_EQ(static_cast<int>(shown.size()), c.frames) << c.smooth;
    EXPECT_NEAR(shown.front(), c.firstProgress, 1e-9);
    EXPECT_NEAR(shown.back(), 1.01, 1e-9);
    EXPECT_EQ(running, std::vector<int32_t>(c.frames, 1));
    EXPECT_EQ(transitionRunning, 0);
    EXPECT_EQ(redrawCode, 3);
    EXPECT_EQ(transitionArgs.phase, 2);
    EXPECT_EQ(transitionArgs.colour, 0);
    EXPECT_EQ(transitionArgs.music, 1);
  }
  // smoothMode lives in the shared game state, so the test puts back the value the other tests
  // expect.
  smoothMode = 1;
}

// ---------------------------------------------------------------------------------------------
// The performance counter as the kernel gives it, through the names the game binds.
int64_t counterNow = 0, counterFrequency = 0;
// Fills the 8-byte cell the game passes by 32-bit address with the current fake count and returns
// 1, as the bound kernel name does.
int32_t CALLEE_CLEANS fakeCounter(int32_t cell) {
  std::memcpy(p_addr_from32(cell), &counterNow, 8);
  return 1;
}
int32_t CALLEE_CLEANS fakeFrequency(int32_t cell) {
  std::memcpy(p_addr_from32(cell), &counterFrequency, 8);
  return 1;
}

// Binds both counter names to the fakes, sets 1 MHz, clears slots 0..20 of ticks and names, and
// turns profiling on with no transition running.
class Profiling : public Program {
 protected:
  void SetUp() override {
    Program::SetUp();
    // The binding must be in place before initTimer, or the game would read the real counter.
    p_import_address(p_string("QueryPerformanceCounter"), reinterpret_cast<const void*>(fakeCounter));
    p_import_address(p_string("QueryPerformanceFrequency"), reinterpret_cast<const void*>(fakeFrequency));
    counterFrequency = 1000000;  // one tick a microsecond
    for (int32_t i = 0; i <= 20; ++i) {
      profileTicks->at(i) = 0;
      profileNames->at(i) = p_string();
    }
    profiling = 1;
    transitionRunning = 0;
  }
  // Profiling is switched off again because the flag stays in the shared game state.
  void TearDown() override { profiling = 0; }
  // Returns what profileMark returns: microseconds since the last initTimer, or 0 when it does not
  // mark.
  int32_t mark(const char* label) { return gameCall(profileMark, label).int_value; }
};

TEST_F(Profiling, OffInTheGame) {
  profiling = 0;
  counterNow = 5;
  gameCall(initTimer);
  counterNow = 500;
  EXPECT_EQ(mark("a"), 0);
  EXPECT_EQ(profileNames->at(1).length, 0);
}

// Trace: start at 1000. At 1010 the mark returns 10 into slot 1. At 1015 the unlabelled mark
// returns 15 and only moves the reference. At 1040 the mark returns 40 and stores 1040 - 1015 = 25
// in slot 2.
TEST_F(Profiling, MarksAccumulateTheirStages) {
  counterNow = 1000;
  gameCall(initTimer);
  counterNow = 1010;
  EXPECT_EQ(mark("input"), 10);
  counterNow = 1015;
  EXPECT_EQ(mark(""), 15);  // unlabelled: only remembered
  counterNow = 1040;
  EXPECT_EQ(mark("draw"), 40);
  EXPECT_EQ(profileTicks->at(1), 10);
  EXPECT_EQ(profileTicks->at(2), 25);  // since the mark before it
  EXPECT_STREQ(profileNames->at(2).buffer, "draw");
  transitionRunning = 1;
  EXPECT_EQ(mark("x"), 0);  // not during a transition
  EXPECT_EQ(profileNames->at(3).length, 0);
}

// 0xFFFFFFF0 to 0x100000010 is 16 ticks up to 2^32 plus 16 after it: 32 ticks, or 32 µs at 1 MHz.
// At 10 MHz, 25000 ticks are 2500 µs, measured from a base whose low 32 bits are zero.
TEST_F(Profiling, MicrosecondsAcrossTheLow32BitsWrapping) {
  counterNow = 0xFFFFFFF0LL;
  gameCall(initTimer);
  counterNow = 0x100000010LL;
  EXPECT_EQ(mark("late"), 32);
  counterFrequency = 10000000;  // 10 MHz
  counterNow = 0x200000000LL;
  gameCall(initTimer);
  counterNow += 25000;
  EXPECT_EQ(mark("x"), 2500);
}

// Marks 21..25 still return their time but take no slot, so slot 20 keeps "m20" with the single
// tick between counts 19 and 20.
TEST_F(Profiling, AtMostTwentyLabelledMarks) {
  counterNow = 0;
  gameCall(initTimer);
  for (int n = 1; n <= 25; ++n) {
    counterNow = n;
    EXPECT_EQ(mark(("m" + std::to_string(n)).c_str()), n);
  }
  EXPECT_STREQ(profileNames->at(20).buffer, "m20");
  EXPECT_EQ(profileTicks->at(20), 1);
  EXPECT_EQ(profileNames->at(0).length, 0);  // nothing written outside 1..20
  gameCall(initTimer);  // a new period counts from 1 again
  counterNow = 40;
  mark("again");
  EXPECT_STREQ(profileNames->at(1).buffer, "again");
}

// ---------------------------------------------------------------------------------------------
TEST_F(Program, AKeyIsHitOnlyInTheIterationItWentDown) {
  // Per the table, keyHit gives 1 only when keyNow, keyPrev and windowActive are all 1; any zero
  // gives 0.
  struct Case {
    int32_t now, prev, active, hit;
  } cases[] = {{1, 1, 1, 1}, {1, 0, 1, 0}, {0, 1, 1, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    keyNow->at(13) = c.now;
    keyPrev->at(13) = c.prev;
    windowActive = c.active;
    EXPECT_EQ(gameCall(keyHit, 13).int_value, c.hit) << c.now << c.prev << c.active;
  }
  // 200 is still a key that can be hit, while -1, 201 and 5000 give 0. windowActive is reset
  // afterwards because it is shared state.
  keyNow->at(200) = keyPrev->at(200) = 1;
  windowActive = 1;
  EXPECT_EQ(gameCall(keyHit, 200).int_value, 1);
  for (int32_t k : {-1, 201, 5000}) EXPECT_EQ(gameCall(keyHit, k).int_value, 0) << k;
  windowActive = 0;
}

// The wide branch anchors to the reference ratio: -0.5 × 16/9 = -8/9 and top 0.5. The narrow
// branch uses the screen itself: 5:4 gives -0.5 × 1.25 = -0.625 and top 0.625 × 9/16 = 0.3515625.
TEST(ScreenLayout, WideAndNarrowScreens) {
  struct Case {
    double width, height;
    double left, top;  // the layout anchors
  } cases[] = {
      {1920, 1080, -8.0 / 9.0, 0.5},    // 16:9: the wide branch
      {2560, 1080, -8.0 / 9.0, 0.5},    // any ratio above 1.7 gives -8/9
      {1280, 1024, -0.625, 0.3515625},  // 5:4: the full width
      {1700, 1000, -0.85, 0.478125},    // exactly 1.7: still the narrow branch
  };
  for (const Case& c : cases) {
    aspectRatio = c.width / c.height;
    referenceAspect = 16.0 / 9.0;
    setScreenLayout();
    EXPECT_DOUBLE_EQ(screenLeft, -0.5 * aspectRatio) << c.width;
    EXPECT_DOUBLE_EQ(screenRight, 0.5 * aspectRatio) << c.width;
    EXPECT_EQ(screenTop, 0.5);
    EXPECT_EQ(screenBottom, -0.5);
    EXPECT_NEAR(layoutLeft, c.left, 1e-12) << c.width;
    EXPECT_NEAR(layoutTop, c.top, 1e-12) << c.width;
  }
}

// Level 0 with onerror set makes warning 305 silent, so the installed handleError runs and leaves
// ErrorLevel at -1. Afterwards the procedure is cleared (previous is null), onerror is set to 0
// and the level to 1, because all three are shared state.
TEST_F(Program, TheRegistryWarningIsHandledSilently) {
  p_set_errorlevel(0);
  p_set_onerror(1);
  p_onerror_proc_fn previous = nullptr;
  p_set_onerror_proc(handleError);
  p_warning(305, "HKEY_CURRENT_USER\\Software\\Zelmora");  // silent at level 0: the procedure runs
  EXPECT_EQ(p_errorlevel(), -1);
  EXPECT_EQ(p_last_error_code(), 0);  // read by the procedure
  p_set_onerror_proc(previous);
  p_set_onerror(0);
  p_set_errorlevel(1);
}

}  // namespace
