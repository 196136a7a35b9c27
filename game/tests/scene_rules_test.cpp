// The scene's rules as tables, without a window: which card rises and what shadow it casts,
// which back a card shows, icon pick names and hover growth, link rectangles, the transition's
// alpha and music volume, the loading screen's blanks and bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/game_state.h"
#include "scene/card_bodies.h"
#include "scene/card_drawing.h"
#include "scene/icon_buttons.h"
#include "scene/link_rects.h"
#include "scene/loading_screen.h"
#include "scene/text_drawing.h"
#include "scene/transition_overlay.h"

namespace {

struct HoverCase {
  int32_t number, moveState, pickOrder, hoverName, menuMode;
  bool hovered;
};

TEST(CardRules, ACardRisesOnlyAtRestUnderTheMouseAndUnpickedDuringARound) {
  const HoverCase cases[] = {
      {3, 0, 0, 3, 0, true},    // at rest, hovered
      {3, 0, 0, 4, 0, false},   // another card hovered
      {3, 0, 1, 3, 0, false},   // first pick during a round
      {3, 0, 2, 3, 0, false},   // second pick during a round
      {3, 0, 1, 3, 1, true},    // a menu card shown face up still rises
      {3, 1, 0, 3, 0, false},   // turning up
      {3, 2, 0, 3, 1, false},   // flying
      {3, 3, 0, 3, 0, false},   // turning down
      {1, 0, 0, -1, 0, false},  // nothing under the mouse
  };
  for (const HoverCase& c : cases) {
    EXPECT_EQ(cardHovered(c.number, c.moveState, c.pickOrder, c.hoverName, c.menuMode), c.hovered)
        << "card " << c.number << " state " << c.moveState << " pick " << c.pickOrder << " hover "
        << c.hoverName << " menu " << c.menuMode;
  }
}

TEST(CardRules, AHoveredCardCastsItsShadowFrom300CardScalesHigher) {
  EXPECT_NEAR(shadowHeight(0, true, 0.0117), 3.51, 1e-12);
  EXPECT_EQ(shadowHeight(2.5, false, 0.0117), 2.5);
  EXPECT_NEAR(shadowHeight(2.5, true, 0.01), 5.5, 1e-12);
}

struct ShadowCase {
  double h, s;
  int32_t slot;
  double alpha, shiftX, shiftY, side;
};

TEST(CardRules, TheShadowBlursFadesAndGrowsWithTheHeight) {
  const double s = 0.0117;
  const ShadowCase cases[] = {
      // at rest: shadow 1, 0.1 table units towards -x and +y, a little larger than the card
      {0, s, 23, 0.5 / 1.05, -0.1 * s, 0.1 * s, 13.25 * s},
      {-0.005, s, 23, 0.5 / 1.0495, 0, 0, 0},
      {-0.02, s, 0, 0, 0, 0, 0},  // below the table: no texture chosen
      {1.4, s, 23, 0, 0, 0, 0},
      {1.5, s, 24, 0, 0, 0, 0},
      {3.51, s, 25, 0, 0, 0, 0},  // the hovered card at rest
      {6.0, s, 27, 0, 0, 0, 0},
      {13.4, s, 31, 0, 0, 0, 0},
      {13.5, s, 32, 0, 0, 0, 0},
      // top of a turn: shadow 10, faint
      {20, s, 32, 0.5 / 3.05, 0, 0, 0},
      // risen: the offset grows with h (h + 1) along the diagonal, the side with h
      {10, 0.01, 29, 0.5 / 2.05, 0.02915 - 0.001, 0.02915 + 0.001, 0.152375},
  };
  for (const ShadowCase& c : cases) {
    const CardShadow shadow = cardShadow(c.h, c.s);
    EXPECT_EQ(shadow.slot, c.slot) << "h " << c.h;
    if (c.alpha != 0) {
      EXPECT_NEAR(shadow.alpha, c.alpha, 1e-12) << "h " << c.h;
    }
    if (c.side != 0) {
      EXPECT_NEAR(shadow.shiftX, c.shiftX, 1e-12) << "h " << c.h;
      EXPECT_NEAR(shadow.shiftY, c.shiftY, 1e-12) << "h " << c.h;
      EXPECT_NEAR(shadow.side, c.side, 1e-12) << "h " << c.h;
    }
  }
}

TEST(CardRules, AFaceUpCardsShadowIsItsOutlineTurnedBack) {
  const ShadowTurn down = shadowTurn(5, 179.9, 7);
  EXPECT_EQ(down.x, 5);
  EXPECT_EQ(down.y, 179.9);
  EXPECT_EQ(down.z, 7);
  const ShadowTurn up = shadowTurn(5, 179.95, 7);
  EXPECT_EQ(up.x, 5);
  EXPECT_EQ(up.y, 0);
  EXPECT_EQ(up.z, -7);
}

struct BackCase {
  int32_t requested, roundMode, taken, owner, colour;
};

TEST(CardBodyRules, ATakenCardShowsItsOwnersBackDuringARoundOnly) {
  const BackCase cases[] = {
      {2, 1, 0, 0, 2},  // on the table: the current player's colour
      {2, 1, 1, 3, 3},  // taken by player 3
      {1, 1, 1, 4, 4},  // taken, even when the pick pass asks for 1
      {2, 0, 1, 3, 2},  // the menu: the requested colour stands
  };
  for (const BackCase& c : cases) {
    EXPECT_EQ(cardBackColour(c.requested, c.roundMode, c.taken, c.owner), c.colour)
        << c.requested << " " << c.roundMode << " " << c.taken << " " << c.owner;
  }
  const int32_t slots[][2] = {{0, 0}, {1, 120}, {2, 134}, {3, 135}, {4, 152}, {5, 0}, {-1, 0}};
  for (const auto& s : slots) EXPECT_EQ(backTextureSlot(s[0]), s[1]) << "colour " << s[0];
}

TEST(CardBodyRules, OnlyBodiesInsideTheTableAreCached) {
  const struct {
    int32_t colour, motif;
    bool cached;
  } cases[] = {{0, 0, true},    {4, 200, true},  {2, 151, true}, {5, 1, false},
               {-1, 1, false},  {1, 201, false}, {1, -1, false}, {65535, 65535, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(cardBodyCached(c.colour, c.motif), c.cached) << c.colour << ", " << c.motif;
  }
}

TEST(TextRules, SixColourCodes) {
  const double want[6][4] = {{0, 0, 0, 1},   {1, 1, 1, 1},   {0, 0.38, 1, 1},
                             {0, 0, 0, 0.03}, {0, 0, 0, 0.2}, {1, 1, 1, 0.2}};
  for (int32_t code = 0; code < 6; ++code) {
    const TextColour* c = textColour(code);
    ASSERT_NE(c, nullptr) << code;
    EXPECT_EQ(c->red, want[code][0]);
    EXPECT_EQ(c->green, want[code][1]);
    EXPECT_EQ(c->blue, want[code][2]);
    EXPECT_EQ(c->alpha, want[code][3]);
  }
  EXPECT_EQ(textColour(6), nullptr);
  EXPECT_EQ(textColour(-1), nullptr);
}

TEST(IconRules, AButtonWithoutANameIsPickedAsItsSlotPlus512AndGrowsWhileHovered) {
  const struct {
    int32_t slot, name, hover, pickName;
    double growth;
  } cases[] = {
      {133, 0, 645, 645, 1.2},  // the close button, hovered
      {133, 0, 0, 645, 1.0},
      {136, 0, 649, 648, 1.0},  // another button hovered
      {169, 0, 681, 681, 1.2},
      {157, 669, 669, 669, 1.0},  // a named button never grows
      {0, 0, 512, 512, 1.2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(iconPickName(c.slot, c.name), c.pickName) << c.slot << " " << c.name;
    EXPECT_EQ(iconGrowth(c.slot, c.name, c.hover), c.growth) << c.slot << " " << c.name << " " << c.hover;
  }
}

TEST(LinkRules, TheRectangleFollowsTheLineLengthAndTheAspectItIsEstimatedFor) {
  const double wide = 16.0 / 9.0;
  // 60 bytes at size 8: from about 0.05 left of x to 0.53 right of it, y + 0.0003 to y + 0.0157.
  const LinkRect r = linkRect(60, -0.8, -0.35, 8, wide);
  EXPECT_NEAR(r.centreX - r.width * r.scale / 2, -0.8 - 0.0518, 1e-4);
  EXPECT_NEAR(r.centreX + r.width * r.scale / 2, -0.8 + 0.5318, 1e-4);
  EXPECT_NEAR(r.centreY - r.height * r.scale / 2, -0.35 + 0.00032, 1e-9);
  EXPECT_NEAR(r.centreY + r.height * r.scale / 2, -0.35 + 0.01568, 1e-9);
  // The same line estimated for a 4:3 layout: same centre, narrower. (drawLinkPick estimates
  // every line for the 16:9 layout, whatever the window.)
  const LinkRect narrow = linkRect(60, -0.8, -0.35, 8, 4.0 / 3.0);
  EXPECT_EQ(narrow.centreX, r.centreX);
  EXPECT_EQ(narrow.centreY, r.centreY);
  EXPECT_NEAR(narrow.width / r.width, 0.75, 1e-12);
  // An empty line has no width.
  EXPECT_EQ(linkRect(0, -0.8, -0.35, 8, wide).width, 0);
}

// The progress values of one transition as playTransition sums them.
std::vector<double> transitionSteps() {
  std::vector<double> steps;
  for (double progress = 0.01; progress < 1;) {
    progress += 0.05;
    steps.push_back(progress);
  }
  return steps;
}

TEST(TransitionRules, TwentyStepsFadeTheOverlayAndTheMusicInOppositeDirections) {
  const std::vector<double> steps = transitionSteps();
  ASSERT_EQ(steps.size(), 20u);
  const double first = steps.front(), last = steps.back();
  EXPECT_NEAR(transitionAlpha(2, first), 0.06, 1e-12);
  EXPECT_NEAR(transitionAlpha(1, first), 0.94, 1e-12);
  EXPECT_NEAR(transitionAlpha(1, last), -0.01, 1e-12);
  EXPECT_NEAR(transitionAlpha(2, last), 1.01, 1e-12);
  const struct {
    int32_t phase;
    double progress;
    const char* command;
  } cases[] = {
      {2, first, "setaudio MP3 Volume to 235"},  // fade-out starts
      {1, first, "setaudio MP3 Volume to 15"},   // fade-in starts
      {1, last, "setaudio MP3 Volume to 253"},   // fade-in ends a little above the maximum
      {2, last, "setaudio MP3 Volume to 0"},     // fade-out ends silent, never below 0
      {2, 0.5, "setaudio MP3 Volume to 125"},
  };
  for (const auto& c : cases) {
    const double volume = transitionVolume(c.phase, c.progress, 250);
    EXPECT_EQ(std::string(transitionVolumeCommand(volume).c_str()), c.command)
        << "phase " << c.phase << " progress " << c.progress;
  }
  for (double progress : steps) EXPECT_GE(transitionVolume(2, progress, 250), 0) << progress;
  const OverlayColour green = transitionColour(2), black = transitionColour(0);
  EXPECT_EQ(green.red, 0.12);
  EXPECT_EQ(green.green, 0.32);
  EXPECT_EQ(green.blue, 0.25);
  EXPECT_EQ(black.red + black.green + black.blue, 0);
}

TEST(LoadingRules, BlanksCentreTheLinesAndNeverCountBelowZero) {
  const struct {
    double base;
    int32_t length, blanks;
  } cases[] = {
      {3, 1, 2},    {3, 2, 1},    {3, 3, 0},
      {40, 15, 29},  // "shadow_rect.png"
      {40, 27, 21},  // "loading Vividly-Regular.otf"
      {40, 4, 37},   // "done"
      {40, 0, 40},  {40, 58, 0},  // the longest caption that fits
      {40, 60, 0},  {40, 200, 0}, {3, 9, 0},  // longer ones start at the line's start
  };
  for (const auto& c : cases) {
    EXPECT_EQ(loadingBlanks(c.base, c.length), c.blanks) << c.base << " " << c.length;
  }
  EXPECT_EQ(std::string(loadingLine(3, p_string("4")).c_str()), "  4");
  EXPECT_EQ(std::string(loadingLine(40, p_string("done")).c_str()), std::string(37, ' ') + "done");
}

TEST(LoadingRules, TheFillGrowsFromTheBarsLeftEdgeAndStopsAtFull) {
  const struct {
    double progress, centre, width;
  } cases[] = {{0, -0.2, 0}, {4, -0.192, 0.016}, {50, -0.1, 0.2}, {100, 0, 0.4}, {114, 0, 0.4}};
  for (const auto& c : cases) {
    const LoadingFill fill = loadingFill(c.progress);
    EXPECT_NEAR(fill.centreX, c.centre, 1e-12) << c.progress;
    EXPECT_NEAR(fill.width, c.width, 1e-12) << c.progress;
    EXPECT_NEAR(fill.centreX - fill.width / 2, -0.2, 1e-12) << c.progress;
  }
}

}  // namespace
