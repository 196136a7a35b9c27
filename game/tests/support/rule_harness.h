// rule_harness: the game's logic in a test program, with no window, no DLL, no sound and no
// OpenGL. The DLL functions the game calls by name are bound to fakes that record their calls
// (the pacing sleep advances the harness's clock), the runtime's own calls into system DLLs run
// in place (ShowWindow is only recorded), cursors come from the test program's own resources,
// the 3D command records into a recording_gl whose "EndTest" yields the pick name the test
// points at, the tick count is the harness's clock, MCI commands and opened pages are
// recorded, and Rnd is seeded.
//
//   RuleHarness game;             // one per test; the game state starts over
//   game.round(16, 2);            // newGame(16) with two players
//   game.click(3);                // the left button down for one iteration, over card 3
//   game.steps(61);
//   EXPECT_EQ(game.sounds(), (std::vector<std::string>{"cover"}));
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/recording_gl.h"

class RuleHarness {
 public:
  explicit RuleHarness(uint32_t seed = 1);
  ~RuleHarness();
  RuleHarness(const RuleHarness&) = delete;
  RuleHarness& operator=(const RuleHarness&) = delete;

  // ---- Set-ups, each through the game's own procedure.
  // The menu (setupMenu) with the given settings; the menu cards then turn face up.
  void menu(int32_t players = 1, int32_t cardIndex = 5, int32_t cards = 0);
  // A round of `cards` cards for `players` players (newGame).
  void round(int32_t cards, int32_t players);

  // ---- Input for the next iterations.
  void pointAt(int32_t name);         // what the pick passes yield from now on (-1 nothing)
  void press(int32_t key);            // down for the next iteration only
  void hold(int32_t key);             // down until released
  void release(int32_t key);
  void wheel(int32_t delta);          // what getwheel gives in the next iteration
  void holdButton3(bool down);        // getbutton(3)
  void setInFront(bool front);        // the main window is the foreground window (false: another
                                      // program's is)
  void moveMouse(int32_t x, int32_t y);

  // ---- Running the main loop.
  void step(int count = 1);
  // The left button down for one iteration while pointing at name (after an iteration with the
  // button up, when it was down in the previous one).
  void click(int32_t name);
  // Iterations until no card moves and no picked pair waits for its comparison (a pair's hold
  // and flight included); at most `limit`. Gives how many ran.
  int settle(int limit = 400);

  // ---- The clock (milliseconds; each iteration takes what its pacing sleep adds, 15 ms).
  uint32_t tick() const;
  void setTick(uint32_t tick);
  void advance(uint32_t ms);
  // The time every iteration takes before its pacing sleep (0 by default: each iteration then
  // sleeps its whole 15 ms).
  void setIterationCost(uint32_t ms);

  // ---- What the game did.
  recording_gl& gl() { return gl_; }
  const std::vector<std::string>& sounds() const;    // effects played, by name, in order
  const std::vector<std::string>& dllCalls() const;  // "DSoundLoad data\sounds\click.wav", ...
  const std::vector<std::string>& mci() const;       // MCI command strings, in order
  const std::vector<std::string>& pages() const;     // files the shell opened
  // What the game asked of the desktop, in order: "ShowWindow <command>" for each ShowWindow
  // the runtime calls (there is no window: the call is recorded, not made; SW_MINIMIZE
  // minimises the harness's window), "open <file>" for each file the shell was asked to open,
  // and "restore" when the loop's window source brought the window back.
  const std::vector<std::string>& windowCalls() const;
  int wheelReads() const;                            // getwheel calls so far (mouser.dll's steps)
  const std::vector<int32_t>& sleeps() const;        // sleepw arguments
  void clearRecords();
  // What the MCI command "status MP3 mode" answers (default "playing").
  void setMusicMode(const std::string& mode);
  // What the shell answers when asked to open a page: above 32 it opened one; by default 2, as
  // with no program for web pages.
  void setShellAnswer(intptr_t answer);
  // Effects whose file fails to load ("click", ...): DSoundLoad gives 0 for them.
  void failSoundLoad(const std::string& effect);

  // ---- Cards of the current round.
  // Another card not taken with the same motif as card k (0 when none).
  int32_t partnerOf(int32_t k) const;
  // A card not taken and not k whose motif differs from card k's (0 when none).
  int32_t otherThan(int32_t k) const;

 private:
  recording_gl gl_;
};
