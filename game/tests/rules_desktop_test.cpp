// What the main loop asks of the desktop: the hand cursor over anything that can be clicked and
// the arrow elsewhere, each set only when the shape changes; a credits line's click that
// minimises the window before its page opens; and the window's way back: a click on the
// minimised window that still fills the screen, or at once when the shell opened nothing. The
// test program carries the game's cursors.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "program/game_state.h"
#include "program/main_loop.h"
#include "support/rule_harness.h"

namespace {

using Texts = std::vector<std::string>;

// The cursor of this thread by what it is: the game's "HAND" or "ARROW" resource, the system's
// arrow, or the cross a test sets to see whether the game sets the cursor at all.
std::string cursorNow() {
  const HCURSOR now = GetCursor();
  const HINSTANCE self = GetModuleHandleA(nullptr);
  if (now == LoadCursorA(self, "HAND")) return "HAND";
  if (now == LoadCursorA(self, "ARROW")) return "ARROW";
  if (now == LoadCursorA(nullptr, IDC_ARROW)) return "system arrow";
  if (now == LoadCursorA(nullptr, IDC_CROSS)) return "cross";
  return now == nullptr ? "none" : "another";
}

struct HoverStep {
  const char* what;
  int32_t pointed;     // what the pick pass names from now on
  const char* cursor;  // the cursor after the next hover pass ("cross": the game set none)
  int32_t shape;       // cursorShape then
};

void runHoverSteps(RuleHarness& game, const std::vector<HoverStep>& steps) {
  for (const HoverStep& s : steps) {
    SCOPED_TRACE(s.what);
    SetCursor(LoadCursorA(nullptr, IDC_CROSS));
    game.pointAt(s.pointed);
    game.step(20);  // the hover pass runs at least every 20th iteration
    EXPECT_EQ(hoverName, s.pointed);
    EXPECT_EQ(cursorNow(), s.cursor);
    EXPECT_EQ(cursorShape, s.shape);
  }
}

TEST(Cursor, AHandOverAnythingClickableInTheMenuAndTheArrowElsewhere) {
  RuleHarness game;
  ASSERT_NE(LoadCursorA(GetModuleHandleA(nullptr), "HAND"), nullptr);
  ASSERT_NE(LoadCursorA(GetModuleHandleA(nullptr), "ARROW"), nullptr);
  game.menu();
  game.settle();
  runHoverSteps(game, {
      {"a menu card", menuCard::players, "HAND", 2},
      {"from a card to the music button: still a hand, not set again", pick::music, "cross", 2},
      {"the settings button, which does nothing but can be clicked", pick::settings, "cross", 2},
      {"nothing under the mouse", pick::nothing, "ARROW", 1},
      {"still nothing: the arrow is not set again", pick::nothing, "cross", 1},
      {"from nothing to name 0: still the arrow, not set again", 0, "cross", 1},
      {"a credits line", pick::creditsFont2, "HAND", 2},
      {"the close button", pick::close, "cross", 2},
      {"name 0 counts as nothing", 0, "ARROW", 1},
      {"the start card", menuCard::start, "HAND", 2},
  });
}

TEST(Cursor, AHandOverCardsAndButtonsOfARoundAndTheArrowOverTheTable) {
  RuleHarness game;
  game.round(8, 2);
  game.settle();
  runHoverSteps(game, {
      {"a card", 5, "HAND", 2},
      {"the table", pick::nothing, "ARROW", 1},
      {"the close button", pick::close, "HAND", 2},
      {"the table again", pick::nothing, "ARROW", 1},
  });
  // A finished round's new-deal button.
  takenCards = cardsInPlay;
  runHoverSteps(game, {
      {"the new-deal button", pick::replay, "HAND", 2},
      {"the table of a finished round", pick::nothing, "ARROW", 1},
  });
}

TEST(CreditsLines, AClickMinimisesTheWindowBeforeThePageOpens) {
  RuleHarness game;
  game.menu();
  game.settle();
  for (int32_t name : {pick::creditsTop, pick::creditsMusic, pick::creditsLicence, pick::creditsFont1,
                       pick::creditsFont2}) {
    SCOPED_TRACE(name);
    game.clearRecords();
    game.click(name);
    ASSERT_EQ(game.pages().size(), 1u);
    const Texts calls = game.windowCalls();
    ASSERT_GE(calls.size(), 2u);
    // SW_MINIMIZE is 6.
    EXPECT_EQ(Texts(calls.begin(), calls.begin() + 2), (Texts{"ShowWindow 6", "open " + game.pages()[0]}));
  }
  // Nothing else minimises the window or opens a page.
  game.clearRecords();
  for (int32_t name : {1, 3, pick::music, pick::sound, pick::settings, pick::nothing}) game.click(name);
  game.step(30);
  EXPECT_EQ(game.windowCalls(), Texts{});
}

// The menu with the window minimised by a click on a credits line whose page the shell opened.
void awayForAPage(RuleHarness& game) {
  game.menu();
  game.settle();
  game.setShellAnswer(42);
  game.click(pick::creditsFont1);
  ASSERT_EQ(game.windowCalls(), (Texts{"ShowWindow 6", "open http://www.craigrozynski.com"}));
  ASSERT_EQ(windowActive, 0);
  game.step(5);  // the credits click's button goes up
  game.clearRecords();
}

TEST(WindowReturn, AClickOnTheMinimisedWindowBringsItBackAndTheNextClickActs) {
  RuleHarness game;
  awayForAPage(game);
  const int wheelReads = game.wheelReads();
  game.step(20);
  // Away with nothing else in front, the loop still takes mouser.dll's steps (one getwheel each),
  // or a click would never reach the key array.
  EXPECT_EQ(game.wheelReads(), wheelReads + 20);
  EXPECT_EQ(game.windowCalls(), Texts{});

  game.click(menuCard::players);  // spent on coming back
  EXPECT_EQ(game.windowCalls(), Texts{"restore"});
  EXPECT_EQ(windowActive, 1);
  EXPECT_EQ(game.sounds(), Texts{});
  EXPECT_EQ(numPlayer, 1);

  game.click(menuCard::players);  // the next click acts
  EXPECT_EQ(numPlayer, 2);
  EXPECT_EQ(game.sounds(), Texts{"click"});
  EXPECT_EQ(game.windowCalls(), Texts{"restore"});
}

TEST(WindowReturn, APressThatBeganBeforeTheMinimiseDoesNotBringItBack) {
  RuleHarness game;
  game.menu();
  game.settle();
  game.setShellAnswer(42);
  game.pointAt(pick::creditsFont1);
  game.hold(VK_LBUTTON);
  game.step();  // the press goes down: the credits line minimises the window
  ASSERT_EQ(windowActive, 0);
  game.step(30);  // still held while the window is away
  EXPECT_EQ(game.windowCalls(), (Texts{"ShowWindow 6", "open http://www.craigrozynski.com"}));
  EXPECT_EQ(windowActive, 0);
  game.release(VK_LBUTTON);
  game.step();
  EXPECT_EQ(windowActive, 0);
  game.click(pick::nothing);  // a new press brings it back
  EXPECT_EQ(windowActive, 1);
  EXPECT_EQ(game.windowCalls().back(), "restore");
}

TEST(WindowReturn, WhenTheShellOpensNothingItIsBackAtOnceAndTheFirstClickActs) {
  for (intptr_t answer : {0, 2, 31, 32}) {
    SCOPED_TRACE(answer);
    RuleHarness game;
    game.menu();
    game.settle();
    game.setShellAnswer(answer);
    game.click(pick::creditsFont2);
    EXPECT_EQ(game.windowCalls(), (Texts{"ShowWindow 6", "open http://www.impallari.com", "restore"}));
    EXPECT_EQ(windowActive, 1);
    game.clearRecords();
    game.click(menuCard::players);
    EXPECT_EQ(numPlayer, 2);
    EXPECT_EQ(game.sounds(), Texts{"click"});
  }
}

TEST(WindowReturn, WhileAnotherProgramIsInFrontAClickDoesNotBringItBack) {
  RuleHarness game;
  awayForAPage(game);
  game.setInFront(false);  // the page's program
  const int wheelReads = game.wheelReads();
  game.click(menuCard::players);
  game.step(20);
  EXPECT_EQ(game.wheelReads(), wheelReads);  // its input is not the game's: no steps
  EXPECT_EQ(game.windowCalls(), Texts{});
  EXPECT_EQ(windowActive, 0);
  EXPECT_EQ(numPlayer, 1);
}

}  // namespace
