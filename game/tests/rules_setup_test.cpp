// Rounds and the menu laid out: the grid and its shifts by card count, the jitter, the dealt
// pairs, the first player, the menu cards, the card-body lists forgotten, the music switched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "program/game_state.h"
#include "program/procedure.h"
#include "program/round_setup.h"
#include "support/rule_harness.h"

namespace {

// Holds one expected layout per card count: the homes of the first and last card and the card
// scale.
struct GridCase {
  int32_t cards, rows, columns;
  double firstX, firstY;  // home of card 1
  double lastX, lastY;    // home of the last card
  double scale;           // with the window at the 16:9 reference aspect
};

// Homes are 14.5 units apart in both directions; 16 cards span 0 to 43.5, which is three gaps. Up
// to 16 cards, each missing row or column moves the grid by half a gap, so 12 cards in 3 rows
// start at y 7.25 instead of 0. Above 16 cards the scale shrinks from 0.0117.
const GridCase grids[] = {
    {4, 2, 2, 14.5, 14.5, 29.0, 29.0, 0.0117},
    {6, 2, 3, 7.25, 14.5, 36.25, 29.0, 0.0117},
    {8, 2, 4, 0.0, 14.5, 43.5, 29.0, 0.0117},
    {12, 3, 4, 0.0, 7.25, 43.5, 36.25, 0.0117},
    {16, 4, 4, 0.0, 0.0, 43.5, 43.5, 0.0117},
    {24, 4, 6, -7.25, 7.25, 65.25, 50.75, 0.009},
    {30, 5, 6, -7.25, 3.625, 65.25, 61.625, 0.008},
    {36, 6, 6, -7.25, -1.45, 65.25, 71.05, 0.0075},
};

TEST(RoundSetup, GridShiftAndScaleByCardCount) {
  for (const GridCase& g : grids) {
    RuleHarness game;
    game.round(g.cards, 2);
    SCOPED_TRACE(g.cards);
    EXPECT_EQ(cardsInPlay, g.cards);
    EXPECT_EQ(gridRows, g.rows);
    EXPECT_EQ(gridColumns, g.columns);
    EXPECT_NEAR(cardAt(1).homeX, g.firstX, 1e-9);
    EXPECT_NEAR(cardAt(1).homeY, g.firstY, 1e-9);
    EXPECT_NEAR(cardAt(g.cards).homeX, g.lastX, 1e-9);
    EXPECT_NEAR(cardAt(g.cards).homeY, g.lastY, 1e-9);
    EXPECT_DOUBLE_EQ(cardScale, g.scale);
    // Cards are numbered from 1 up to the count, in order.
    for (int32_t i = 1; i <= g.cards; ++i) EXPECT_EQ(cardAt(i).number, i);
  }
}

TEST(RoundSetup, ScaleFollowsTheWindowAspect) {
  RuleHarness game;
  aspectRatio = 4.0 / 3.0;
  game.round(16, 1);
  EXPECT_NEAR(cardScale, 0.0117 * 0.75, 1e-12);
  game.menu();
  EXPECT_NEAR(cardScale, 0.012 * 0.75, 1e-12);
}

// Over 20 seeds with 36 cards, each card lies within 0.5 of its home. Its z angle equals its base
// angle and stays between -2 and 1.96. Each card starts at rest, unpicked, untaken and flat on the
// table.
TEST(RoundSetup, JitterStaysWithinHalfAUnitAndTwoDegrees) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    RuleHarness game(seed);
    game.round(36, 4);
    for (int32_t i = 1; i <= 36; ++i) {
      const Card& card = cardAt(i);
      EXPECT_LE(std::fabs(card.x - card.homeX), 0.5);
      EXPECT_LE(std::fabs(card.y - card.homeY), 0.5);
      EXPECT_EQ(card.angleZ, card.baseAngleZ);
      EXPECT_GE(card.angleZ, -2.0);
      EXPECT_LE(card.angleZ, 1.96 + 1e-12);
      EXPECT_EQ(card.moveState, movement::atRest);
      EXPECT_EQ(card.pickOrder, 0);
      EXPECT_EQ(card.taken, 0);
      EXPECT_EQ(card.z, 0.0);
    }
  }
}

// For every offered count, with five seeds each, only motifs 1 to 20 appear, each exactly twice,
// with count / 2 distinct ones. Slot 0 keeps motif 0.
TEST(RoundSetup, EveryMotifOfARoundLiesOnExactlyTwoCards) {
  for (int32_t cards : {4, 6, 8, 12, 16, 24, 30, 36}) {
    for (uint32_t seed = 1; seed <= 5; ++seed) {
      RuleHarness game(seed);
      game.round(cards, 2);
      std::map<int, int> counts;
      for (int32_t i = 1; i <= cards; ++i) ++counts[cardAt(i).motif];
      EXPECT_EQ(counts.count(0), 0u) << cards;
      EXPECT_EQ(static_cast<int32_t>(counts.size()), cards / 2) << cards;
      for (const auto& [motif, count] : counts) {
        EXPECT_GE(motif, 1);
        EXPECT_LE(motif, 20);
        EXPECT_EQ(count, 2) << "motif " << motif;
      }
      EXPECT_EQ(cardAt(0).motif, 0);
    }
  }
}

// 64 cards get 40 with a motif, since the 20 motifs make 20 pairs. An odd count leaves one card
// bare: 5 cards deal 4 and 7 cards deal 6.
TEST(RoundSetup, CountsTheTableCannotHoldDealWhatTheyCan) {
  struct Case {
    int32_t cards, dealt, bare;  // cards with a motif, cards left with motif 0
  } cases[] = {{5, 4, 1}, {7, 6, 1}, {64, 40, 24}};
  for (const Case& c : cases) {
    RuleHarness game;
    game.round(c.cards, 1);  // would never end with more pairs than motifs
    int32_t bare = 0;
    for (int32_t i = 1; i <= c.cards; ++i) bare += cardAt(i).motif == 0 ? 1 : 0;
    EXPECT_EQ(bare, c.bare) << c.cards;
    EXPECT_EQ(c.cards - bare, c.dealt) << c.cards;
  }
}

// Over 40 seeds the first player ranges over 1 to players - 1, and is 1 for a single player. So
// one and two players always start with player 1, and the last player never starts.
TEST(RoundSetup, FirstPlayerIsDrawnAmongAllButTheLast) {
  struct Case {
    int32_t players;
    std::set<int32_t> possible;
  } cases[] = {{1, {1}}, {2, {1}}, {3, {1, 2}}, {4, {1, 2, 3}}};
  for (const Case& c : cases) {
    std::set<int32_t> seen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      RuleHarness game(seed);
      game.round(16, c.players);
      seen.insert(currentPlayer);
    }
    EXPECT_EQ(seen, c.possible) << c.players << " players";
  }
}

TEST(RoundSetup, ARoundStartedBeforeAnyMenuHasOnePlayer) {
  RuleHarness game;
  // A player count of 0 becomes 1.
  game.round(16, 0);  // "skipmenu" on a first start: no player count stored
  EXPECT_EQ(numPlayer, 1);
  EXPECT_EQ(currentPlayer, 1);
}

// The menu is left with stale state that round set-up must clear: two planted card-body lists, a
// hover name and a click name. Round set-up must also reset the view and the players, and open the
// round track.
TEST(RoundSetup, NewRoundStartsFromAFreshStateAndPlaysTheRoundMusic) {
  RuleHarness game;
  game.menu();
  cardBodyLists->at(2, 5) = 77;
  cardBodyLists->at(4, 20) = 78;
  hoverName = 3;
  clickName = 645;
  game.clearRecords();
  game.round(12, 3);
  EXPECT_EQ(roundMode, 1);
  EXPECT_EQ(menuMode, 0);
  EXPECT_EQ(hoverName, 0);
  EXPECT_EQ(clickName, 0);
  EXPECT_EQ(spriteWaves, 1);
  EXPECT_EQ(redrawCode, redraw::roundSetUp);
  EXPECT_EQ(viewTilt, -20.0);
  EXPECT_EQ(viewTiltTarget, -20.0);
  EXPECT_EQ(viewZoom, -1.0);
  EXPECT_EQ(viewZoomTarget, -1.0);
  EXPECT_EQ(viewTurnTarget, 0.0);
  for (int32_t p = 1; p <= 4; ++p) {
    EXPECT_EQ(playerAt(p).number, p);
    EXPECT_EQ(playerAt(p).pairs, 0);
    EXPECT_EQ(playerAt(p).stackHeight, 0.0);
  }
  // The card bodies of the old size are deleted and forgotten.
  std::multiset<int32_t> deleted;
  // The multiset shows that each planted list is deleted exactly once.
  for (const recorded_call& call : game.gl().find("DeleteList")) deleted.insert(call.int_arg(0));
  EXPECT_EQ(deleted, (std::multiset<int32_t>{77, 78}));
  // The ASSERT stops at the first nonzero entry rather than reporting every one of the 1005
  // entries.
  for (int32_t kind = 0; kind <= 4; ++kind)
    for (int32_t motif = 0; motif <= 200; ++motif) ASSERT_EQ(cardBodyLists->at(kind, motif), 0);
  ASSERT_FALSE(game.mci().empty());
  EXPECT_NE(std::find(game.mci().begin(), game.mci().end(),
                      "OPEN \"data\\music\\winteryloop.mp3\" TYPE MPEGVIDEO ALIAS MP3"),
            game.mci().end());
}

TEST(RoundSetup, BothSetUpsDeleteEveryCardBodyListBuiltTheMenuCardsIncluded) {
  // Lists of the menu cards' motifs (139..151), of colour 0 and of the table's last entry lie
  // outside the round's kinds and motifs: they are deleted too, each once, and no name 0.
  const struct {
    int32_t colour, motif, list;
  } built[] = {{2, 139, 41}, {2, 146, 42}, {2, 5, 43}, {1, 7, 44}, {0, 3, 45}, {4, 200, 46}, {3, 0, 47}};
  // With toMenu the lists are planted during a round and the switch goes to the menu; otherwise
  // they are planted in the menu and the switch goes to a round.
  for (bool toMenu : {false, true}) {
    RuleHarness game;
    if (toMenu) game.round(16, 2); else game.menu();
    for (const auto& b : built) cardBodyLists->at(b.colour, b.motif) = b.list;
    game.clearRecords();
    if (toMenu) game.menu(); else game.round(16, 2);
    std::multiset<int32_t> deleted;
    for (const recorded_call& call : game.gl().find("DeleteList")) deleted.insert(call.int_arg(0));
    EXPECT_EQ(deleted, (std::multiset<int32_t>{41, 42, 43, 44, 45, 46, 47})) << (toMenu ? "menu" : "round");
    for (int32_t kind = 0; kind <= 4; ++kind)
      for (int32_t motif = 0; motif <= 200; ++motif) ASSERT_EQ(cardBodyLists->at(kind, motif), 0);
  }
}

TEST(MenuSetup, FourMenuCardsTurnUpShowingTheSettings) {
  struct Case {
    int32_t players, cardIndex;
    int32_t shownPlayers, shownIndex;
  } cases[] = {{0, 0, 1, 5}, {3, 2, 3, 2}, {4, 8, 4, 8}};
  for (const Case& c : cases) {
    RuleHarness game;
    game.menu(c.players, c.cardIndex);
    EXPECT_EQ(menuMode, 1);
    EXPECT_EQ(roundMode, 0);
    EXPECT_EQ(cardsInPlay, 4);
    EXPECT_EQ(currentPlayer, 2);
    EXPECT_EQ(numPlayer, c.shownPlayers);
    EXPECT_EQ(numCardsIndex, c.shownIndex);
    // Card 1 shows motif 5, card 2 shows the count as 143 + index, card 3 shows the players as 139
    // + count, and card 4 shows 139.
    const int32_t motifs[] = {5, 143 + c.shownIndex, 139 + c.shownPlayers, 139};
    for (int32_t i = 1; i <= 4; ++i) {
      EXPECT_EQ(cardAt(i).number, i);
      EXPECT_EQ(cardAt(i).motif, motifs[i - 1]);
      // The menu cards lie in one row 16 units apart at y 16, so their x values are 0, 16, 32 and
      // 48.
      EXPECT_EQ(cardAt(i).x, 16.0 * (i - 1));
      EXPECT_EQ(cardAt(i).y, 16.0);
      EXPECT_EQ(cardAt(i).pickOrder, 1);
      EXPECT_EQ(cardAt(i).moveState, movement::turningUp);
    }
    EXPECT_EQ(redrawCode, redraw::menuSetUp);
  }
}

// Entering the menu resets the current tilt, zoom and turn to -20, -1 and 0, but keeps the targets
// the round left behind.
TEST(MenuSetup, AfterARoundTheViewReturnsButItsTargetsStay) {
  RuleHarness game;
  game.round(16, 2);
  viewTiltTarget = -55.0;
  viewTurnTarget = 30.0;
  viewZoomTarget = -1.6;
  viewTilt = -50.0;
  viewTurn = 28.0;
  viewZoom = -1.5;
  game.menu(2, 5);
  EXPECT_EQ(viewTilt, -20.0);
  EXPECT_EQ(viewZoom, -1.0);
  EXPECT_EQ(viewTurn, 0.0);
  EXPECT_EQ(viewTiltTarget, -55.0);
  EXPECT_EQ(viewTurnTarget, 30.0);
  EXPECT_EQ(viewZoomTarget, -1.6);
}

}  // namespace
