// Turns and card movements: whole rounds for one to four players, the order of the sounds, every
// refused click, the 700 ms hold, the 60-step movements with their poses, the landing lifts, the
// tick count's wrap, the hold ending with its round, and Escape while a mismatch is shown.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "program/game_state.h"
#include "program/main_loop.h"
#include "support/rule_harness.h"

namespace {

using Sounds = std::vector<std::string>;

int32_t firstFreeCard() {
  for (int32_t i = 1; i <= cardsInPlay; ++i)
    if (cardAt(i).taken == 0) return i;
  return 0;
}

int32_t remainingPairs() { return static_cast<int32_t>((cardsInPlay - takenCards) / 2); }

// Two cards clicked, the second one up to the iteration in which it comes to rest: its
// comparison (or its pair) comes in the next iteration.
void pickTwoUntilAtRest(RuleHarness& game, int32_t a, int32_t b) {
  game.click(a);
  game.settle();
  game.click(b);
  while (cardAt(b).moveState != 0) game.step();
}

// Two cards clicked and whatever follows (comparison, or the pair's hold and flight) run to
// its end.
void pickTwo(RuleHarness& game, int32_t a, int32_t b) {
  pickTwoUntilAtRest(game, a, b);
  game.settle();
}

void takeAPair(RuleHarness& game) {
  const int32_t a = firstFreeCard();
  pickTwo(game, a, game.partnerOf(a));
}

// A mismatch, then a click on empty table space that turns both cards back.
void missAndCover(RuleHarness& game) {
  const int32_t a = firstFreeCard();
  pickTwo(game, a, game.otherThan(a));
  ASSERT_EQ(mismatchShown, 1);
  game.click(-1);
  game.settle();
}

struct RoundCase {
  int32_t cards, players;
  std::vector<int> pairsFromFirst;  // pairs won by the first player, the next one, ...
  int lastPlayerOffset;             // the player whose turn it is at the end, after the first
};

// Strategy: each turn takes a pair, then misses while at least two pairs are left (with one
// pair left there is nothing to miss with, so the same player takes it).
const RoundCase rounds[] = {
    {4, 1, {2}, 0},          {4, 2, {2, 0}, 0},       {4, 3, {2, 0, 0}, 0},
    {4, 4, {2, 0, 0, 0}, 0}, {16, 1, {8}, 0},         {16, 2, {5, 3}, 0},
    {16, 3, {4, 2, 2}, 0},   {16, 4, {2, 2, 3, 1}, 2},
};

TEST(Turns, WholeRoundsForOneToFourPlayers) {
  for (const RoundCase& c : rounds) {
    SCOPED_TRACE(std::to_string(c.cards) + " cards, " + std::to_string(c.players) + " players");
    RuleHarness game(7);
    game.round(c.cards, c.players);
    const int32_t first = currentPlayer;
    int stacks = 0;
    while (takenCards < cardsInPlay) {
      takeAPair(game);
      ++stacks;
      if (remainingPairs() >= 2) missAndCover(game);
      ASSERT_LE(stacks, c.cards / 2);
    }
    EXPECT_EQ(takenCards, c.cards);
    EXPECT_EQ(currentPlayer, (first - 1 + c.lastPlayerOffset) % c.players + 1);
    for (int offset = 0; offset < c.players; ++offset) {
      const int32_t p = (first - 1 + offset) % c.players + 1;
      EXPECT_EQ(playerAt(p).pairs, c.pairsFromFirst[offset]) << "player " << p;
      EXPECT_EQ(playerAt(p).stackHeight, 2.0 * c.pairsFromFirst[offset]) << "player " << p;
      int owned = 0;
      for (int32_t i = 1; i <= cardsInPlay; ++i) owned += cardAt(i).owner == p ? 1 : 0;
      EXPECT_EQ(owned, 2 * c.pairsFromFirst[offset]) << "player " << p;
    }
    for (int32_t i = 1; i <= cardsInPlay; ++i) {
      EXPECT_EQ(cardAt(i).taken, 1);
      EXPECT_EQ(cardAt(i).moveState, movement::atRest);
    }
    int stackSounds = 0;
    for (const std::string& s : game.sounds()) stackSounds += s == "stack" ? 1 : 0;
    EXPECT_EQ(stackSounds, c.cards / 2);
    // Every card is taken: no further click on a card is accepted.
    const size_t played = game.sounds().size();
    game.click(1);
    EXPECT_EQ(game.sounds().size(), played);
    EXPECT_EQ(cardAt(1).moveState, movement::atRest);
  }
}

TEST(Turns, SoundsOfMissesAndPairsInOrder) {
  RuleHarness game(3);
  game.round(6, 2);
  missAndCover(game);
  EXPECT_EQ(currentPlayer, 2);
  while (takenCards < cardsInPlay) takeAPair(game);
  EXPECT_EQ(game.sounds(), (Sounds{"cover", "cover", "uncover",        // a miss, covered
                                   "uncover", "cover", "stack",        // a pair after a miss
                                   "cover", "cover", "stack",          // a pair after a pair
                                   "cover", "cover", "stack"}));
  EXPECT_EQ(playerAt(2).pairs, 3);
  EXPECT_EQ(playerAt(1).pairs, 0);
}

TEST(Turns, OnePlayerKeepsTheTurnAfterAMiss) {
  RuleHarness game;
  game.round(8, 1);
  missAndCover(game);
  EXPECT_EQ(currentPlayer, 1);
  missAndCover(game);
  EXPECT_EQ(currentPlayer, 1);
}

TEST(Turns, SoundsAreSilentWhileSoundIsOff) {
  RuleHarness game;
  game.round(4, 1);
  soundOn = 0;
  takeAPair(game);
  EXPECT_TRUE(game.sounds().empty());
  EXPECT_EQ(playerAt(1).pairs, 1);
}

// What a refused click must leave as it was.
struct PickState {
  std::vector<int> cards;  // pickOrder, moveState, taken, owner of every card
  int32_t firstPick, secondPick, currentPlayer;
  double takenCards;
};
PickState pickState() {
  PickState s{{}, firstPick, secondPick, currentPlayer, takenCards};
  for (int32_t i = 1; i <= cardsInPlay; ++i) {
    const Card& card = cardAt(i);
    s.cards.insert(s.cards.end(), {card.pickOrder, card.moveState != 0, card.taken, card.owner});
  }
  return s;
}

struct RefusalCase {
  const char* name;
  void (*prepare)(RuleHarness&);  // leaves the round where the click is refused
  int32_t (*target)(RuleHarness&);
};

const RefusalCase refusals[] = {
    {"a card is still turning",
     [](RuleHarness& g) { g.click(1); },
     [](RuleHarness& g) { return g.otherThan(1); }},
    {"the card is picked already",
     [](RuleHarness& g) {
       g.click(1);
       g.settle();
     },
     [](RuleHarness&) { return 1; }},
    {"the card is taken",
     [](RuleHarness& g) { takeAPair(g); },
     [](RuleHarness&) { return 1; }},
    {"the second card has just come to rest, not yet compared",
     [](RuleHarness& g) { pickTwoUntilAtRest(g, 1, g.otherThan(1)); },
     [](RuleHarness& g) { return g.otherThan(1) == 2 ? 3 : 2; }},
    {"the name is beyond the cards",
     [](RuleHarness&) {},
     [](RuleHarness&) { return cardsInPlay + 1; }},
    {"the window is not in front",
     [](RuleHarness& g) {
       g.setInFront(false);
       g.step(20);  // the loop looks at the foreground window every 20th iteration
     },
     [](RuleHarness&) { return 1; }},
};

TEST(Turns, RefusedClicksChangeNothingAndPlayNothing) {
  for (const RefusalCase& c : refusals) {
    SCOPED_TRACE(c.name);
    RuleHarness game(11);
    game.round(16, 2);
    c.prepare(game);
    const int32_t target = c.target(game);
    const PickState before = pickState();
    const size_t played = game.sounds().size();
    game.click(target);
    EXPECT_EQ(game.sounds().size(), played);
    PickState after = pickState();
    EXPECT_EQ(after.firstPick, before.firstPick);
    EXPECT_EQ(after.secondPick, before.secondPick);
    EXPECT_EQ(after.currentPlayer, before.currentPlayer);
    EXPECT_EQ(after.takenCards, before.takenCards);
    if (target <= cardsInPlay) {
      EXPECT_EQ(after.cards[4 * (target - 1)], before.cards[4 * (target - 1)]);  // pickOrder
      EXPECT_EQ(after.cards[4 * (target - 1) + 1], before.cards[4 * (target - 1) + 1]);
    }
  }
}

TEST(Turns, AClickOnACardWhileAMismatchShowsOnlyCoversIt) {
  RuleHarness game(5);
  game.round(16, 3);
  const int32_t player = currentPlayer;
  const int32_t other = game.otherThan(1);
  pickTwo(game, 1, other);
  ASSERT_EQ(mismatchShown, 1);
  const int32_t third = other == 2 ? 3 : 2;
  game.clearRecords();
  game.click(third);
  EXPECT_EQ(game.sounds(), Sounds{"uncover"});
  EXPECT_EQ(mismatchShown, 0);
  EXPECT_EQ(cardAt(third).pickOrder, 0);
  EXPECT_EQ(cardAt(1).moveState, movement::turningDown);
  EXPECT_EQ(cardAt(other).moveState, movement::turningDown);
  EXPECT_EQ(currentPlayer, player % 3 + 1);
  EXPECT_EQ(firstPick, 1);  // the covered pair stays named until the next pick
  EXPECT_EQ(secondPick, other);
}

TEST(Turns, AClickInTheComparingIterationIsRefusedAndTheNextActs) {
  RuleHarness game(5);
  game.round(16, 2);
  pickTwoUntilAtRest(game, 1, game.otherThan(1));
  EXPECT_EQ(comparePending, 1);
  game.click(-1);  // compared in this iteration
  EXPECT_EQ(comparePending, 0);
  EXPECT_EQ(mismatchShown, 1);
  game.click(-1);  // the next click covers
  EXPECT_EQ(mismatchShown, 0);
}

struct PoseCase {
  int steps;  // iterations after the click's own
  double progress, angleY, lift;
};

TEST(Movements, TurningUpTakesSixtyStepsAndEndsFaceUp) {
  const PoseCase poses[] = {
      {0, 0.01666666667, 3.0000000006, 1.0467189075033387},
      {29, 0.5000000001, 90.000000018, 20.0},
      {59, 1.0, 180.0, 1.3071795861524838e-05},  // the 60th step ends exactly at 1
  };
  for (const PoseCase& pose : poses) {
    RuleHarness game;
    game.round(16, 1);
    game.click(5);
    game.step(pose.steps);
    const Card& card = cardAt(5);
    EXPECT_EQ(card.moveState, movement::turningUp) << pose.steps;
    EXPECT_NEAR(card.moveProgress, pose.progress, 1e-12) << pose.steps;
    EXPECT_NEAR(card.angleY, pose.angleY, 1e-9) << pose.steps;
    EXPECT_NEAR(card.z, pose.lift, 1e-9) << pose.steps;
    EXPECT_EQ(movingCards, 1);
    game.step();
    if (pose.progress == 1.0) {
      // The iteration that finds the movement complete ends it and keeps the angles as base.
      EXPECT_EQ(cardAt(5).moveState, movement::atRest);
      EXPECT_EQ(cardAt(5).moveProgress, 0.0);
      EXPECT_EQ(cardAt(5).baseAngleY, 180.0);
      EXPECT_EQ(cardAt(5).angleY, 180.0);
      EXPECT_EQ(movingCards, 0);
    }
  }
}

TEST(Movements, AWonPairWaits700MsFaceUpThenFliesSixtyStepsToTheStack) {
  RuleHarness game;
  game.round(16, 1);
  const int32_t a = 1, b = game.partnerOf(1);
  const double homeX = cardAt(a).homeX;
  const double jitteredX = cardAt(a).x;
  pickTwoUntilAtRest(game, a, b);
  game.step();  // the pair is found
  ASSERT_EQ(cardAt(a).moveState, movement::flyingToStack);
  EXPECT_EQ(takenCards, 2.0);  // counted when the flight begins
  EXPECT_EQ(moveHoldUntil, static_cast<int32_t>(game.tick() - 15 + 700));
  int held = 1;  // the iteration that found the pair moved nothing
  for (;;) {
    EXPECT_EQ(cardAt(a).angleY, 180.0);
    EXPECT_EQ(cardAt(a).x, jitteredX);
    game.step();
    if (cardAt(a).moveProgress > 0.0) break;
    ++held;
    ASSERT_LT(held, 100);
  }
  EXPECT_EQ(held, 47);  // iterations of 15 ms up to 700 ms after the pair
  int flying = 1;
  while (cardAt(a).moveProgress < 1.0) {
    game.step();
    ++flying;
  }
  EXPECT_EQ(flying, 60);
  const Card& landed = cardAt(a);
  EXPECT_NEAR(landed.x, -25.64102564102564, 1e-9);  // player 1's stack, in table units
  EXPECT_NEAR(landed.y, -5.982905982905983, 1e-9);
  EXPECT_NEAR(landed.angleY, 0.0, 1e-9);  // face down
  EXPECT_NE(landed.x, homeX);
  game.step();
  EXPECT_EQ(cardAt(a).moveState, movement::atRest);
}

TEST(Movements, StacksLandHalfAUnitApart) {
  const double rest = 1.3071795861524838e-05;  // 20 x sin(3.141592)
  RuleHarness game;
  game.round(6, 1);
  std::vector<double> lifts;
  while (takenCards < cardsInPlay) {
    const int32_t a = firstFreeCard();
    const int32_t b = game.partnerOf(a);
    pickTwo(game, a, b);
    lifts.push_back(cardAt(a).z);
    lifts.push_back(cardAt(b).z);
  }
  const double expected[] = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5};
  ASSERT_EQ(lifts.size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(lifts[i], expected[i] + rest, 1e-9) << i;
}

TEST(Movements, TheHoldAndTheMovementsWorkAcrossTheTickCountsWrap) {
  // Past 2^31 ms (24.8 days of uptime) the tick count is negative as a signed number; at 2^32
  // it wraps to 0.
  for (uint32_t start : {0x7FFFFD00u, 0x80000100u, 0xFFFFFD00u, 0xFFFFFFF0u}) {
    SCOPED_TRACE(start);
    RuleHarness game;
    game.setTick(start);
    game.round(4, 1);
    pickTwoUntilAtRest(game, 1, game.partnerOf(1));
    EXPECT_EQ(cardAt(1).angleY, 180.0);  // both cards turned up
    EXPECT_EQ(cardAt(game.partnerOf(1)).angleY, 180.0);
    game.step();
    int held = 1;
    for (game.step(); cardAt(1).moveProgress == 0.0 && held < 100; game.step()) ++held;
    EXPECT_EQ(held, 47);
    EXPECT_LT(game.settle(), 100);
    EXPECT_EQ(cardAt(1).moveState, movement::atRest);
    EXPECT_EQ(takenCards, 2.0);
  }
}

// Ways out of a round in which a pair has just been won, each within its 700 ms hold.
struct LeaveCase {
  const char* name;
  void (*leave)(RuleHarness&);
  bool toMenu;  // else a new round
};

const LeaveCase leaves[] = {
    {"Escape",
     [](RuleHarness& g) {
       g.press(VK_ESCAPE);
       g.step();
     },
     true},
    {"the close button",
     [](RuleHarness& g) {
       g.click(pick::close);
       g.step();  // the close button acts in the iteration after its click
     },
     true},
    {"replay", [](RuleHarness& g) { g.click(pick::replay); }, false},
};

TEST(Movements, AHoldEndsWithItsRoundAndTheNextScreenMovesAtOnce) {
  constexpr double firstStep = 0.01666666667;
  for (const LeaveCase& c : leaves) {
    SCOPED_TRACE(c.name);
    RuleHarness game;
    game.round(4, 1);
    takeAPair(game);
    const int32_t last = firstFreeCard();
    pickTwoUntilAtRest(game, last, game.partnerOf(last));
    game.step();  // the last pair: its hold begins, and the round is over
    ASSERT_EQ(cardAt(last).moveState, movement::flyingToStack);
    ASSERT_EQ(takenCards, 4.0);
    ASSERT_GT(moveHoldUntil - static_cast<int32_t>(game.tick()), 600);
    game.clearRecords();
    c.leave(game);
    if (c.toMenu) {
      ASSERT_EQ(menuMode, 1);
      // The menu cards began to turn in the iteration that showed them, and card 4 gave its
      // sound once.
      for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(cardAt(i).moveProgress, firstStep) << "menu card " << i;
      EXPECT_EQ(game.settle(), 60);  // the rest of 60 steps, and the iteration that ends them
      EXPECT_EQ(game.sounds(), Sounds{"cover"});
    } else {
      ASSERT_EQ(roundMode, 1);
      ASSERT_EQ(takenCards, 0.0);
      game.click(5);
      EXPECT_EQ(cardAt(5).moveProgress, firstStep);
      EXPECT_EQ(game.settle(), 60);
      EXPECT_EQ(cardAt(5).angleY, 180.0);
      EXPECT_EQ(game.sounds(), Sounds{"cover"});  // the pick's own
    }
  }
}

TEST(Regression, EscapeWhileAMismatchShowsLeavesNothingForTheNextRound) {
  for (bool comparing : {false, true}) {
    SCOPED_TRACE(comparing ? "second card still turning" : "mismatch shown");
    RuleHarness game(9);
    game.round(16, 2);
    const int32_t other = game.otherThan(1);
    game.click(1);
    game.settle();
    game.click(other);
    if (!comparing) {
      game.settle();
      ASSERT_EQ(mismatchShown, 1);
    }
    game.press(VK_ESCAPE);
    game.step();
    EXPECT_EQ(menuMode, 1);
    EXPECT_EQ(mismatchShown, 0);
    EXPECT_EQ(comparePending, 0);
    game.settle();
    game.press(VK_RETURN);
    game.step();
    ASSERT_EQ(roundMode, 1);
    const int32_t player = currentPlayer;
    game.clearRecords();
    game.click(7);
    EXPECT_EQ(game.sounds(), Sounds{"cover"});
    EXPECT_EQ(cardAt(7).pickOrder, 1);
    EXPECT_EQ(firstPick, 7);
    int moving = 0;
    for (int32_t i = 1; i <= cardsInPlay; ++i) moving += cardAt(i).moveState != 0 ? 1 : 0;
    EXPECT_EQ(moving, 1);
    EXPECT_EQ(currentPlayer, player);
  }
}

}  // namespace
