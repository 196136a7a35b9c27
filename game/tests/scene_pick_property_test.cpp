// Picking as a property, on the real host (a 4:3 window unless --window says otherwise): for the
// menu, a round of 36 cards and a finished round (each also with a card or a button hovered), a
// grid of window points is picked with the real pick pass, and wherever it names a card or a
// button, the frame drawn from the same state shows that thing there: the thing is painted in a
// colour no other texture has (a card through a body built with that colour on every side, a
// button through its texture) and the pixels around the pick point are read back at "Show"; where
// the frame shows the thing, the pass names it. The same holds with cards under the buttons: under
// the close button and under the round-end buttons at every zoom of a round (and turned and
// tilted), under the menu icons. Every card and icon answers its own name at its centre, every
// credits line along its letters (and nothing past its end), and a table without cards answers
// -1 but for its buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program/game_state.h"
#include "program/procedure.h"
#include "scene/card_drawing.h"
#include "scene/menu_credits.h"
#include "scene/text_drawing.h"
#include "support/frame_scenes.h"
#include "support/scene_probe.h"

namespace {

using probe::Rgba;
using probe::Snapshot;
using probe::WindowPoint;

constexpr int gridStep = 9;            // window pixels between two probed points
constexpr int32_t markerMotif = 199;   // a motif no card is dealt: the marked card's own body

// The marker as the frame shows it: magenta, whatever light and blending made of it (a lit card
// side keeps red and blue equal and green low).
bool isMarker(Rgba c) {
  const int low = std::min(c.r, c.b);
  return low >= 30 && std::abs(c.r - c.b) <= std::max(12, low / 8) && c.g * 2 <= low;
}

// The thing a name stands for, as the tests report it.
std::string thing(int32_t name) {
  if (name >= 1 && name <= 200) return "card " + std::to_string(name);
  return "name " + std::to_string(name);
}

class PickProperty : public probe::SceneProbe {
 protected:
  static void SetUpTestSuite() {
    scenes::prepareHost();
    vividly = probe::outlineFontFromData("Vividly-Regular.otf", "Vividly");
    anjhay = probe::outlineFontFromData("Anjhay.otf", "Anjhay");
  }

  void SetUp() override {
    SceneProbe::SetUp();
    scenes::useFixtureTextures();
    ASSERT_NE(vividly, 0);
    ASSERT_NE(anjhay, 0);
    fontText = vividly;
    fontTitle = anjhay;
    // Sound and music on, no debug line, no status text, every frame drawn: the reset's own.
    scenes::stopParticles();  // particles are not pickable and fall at random places
    marked.clear();
  }

  // ----------------------------------------------------------------------------------------
  // The frame with one thing painted in the marker colour (kept per name for the case).
  const Snapshot& frameMarking(int32_t name) {
    auto found = marked.find(name);
    if (found != marked.end()) return found->second;
    Snapshot frame = name >= 1 && name <= cardsInPlay ? frameMarkingCard(name) : frameMarkingButton(name);
    return marked[name] = frame;
  }

  static Snapshot frameMarkingButton(int32_t name) {
    const int32_t slotNumber = name - pick::iconBase;
    const long kept = textures->at(slotNumber);
    probe::setSlot(slotNumber, probe::solidTexture(scenes::colour::marker));
    Snapshot frame = scenes::drawFrame();
    textures->at(slotNumber) = kept;
    return frame;
  }

  // A card's body is compiled once per back colour and motif with the textures of that moment:
  // the marked card gets a motif of its own, whose body is built while the edge, every back and
  // its face carry the marker; the other cards' bodies keep their textures.
  static Snapshot frameMarkingCard(int32_t number) {
    const int32_t marker = probe::solidTexture(scenes::colour::marker);
    const int32_t sides[] = {slot::edge, slot::backBlue, slot::backRed, slot::backGreen, slot::backYellow};
    std::map<int32_t, long> kept;
    for (int32_t s : sides) kept[s] = textures->at(s);
    Card& card = cardAt(number);
    const uint16_t motif = card.motif;
    card.motif = markerMotif;
    probe::setSlot(markerMotif, marker);
    for (int32_t s : sides) probe::setSlot(s, marker);
    gl("Push");
    gameCall(drawCard, number, 0);  // builds the marked body; the frame below draws over it
    gl("Pop");
    for (int32_t s : sides) textures->at(s) = kept[s];
    Snapshot frame = scenes::drawFrame();
    card.motif = motif;
    textures->at(markerMotif) = 0;
    for (int32_t colour = 0; colour <= 4; ++colour) {
      long& list = cardBodyLists->at(colour, markerMotif);
      if (list != 0) gl("DeleteList", static_cast<int32_t>(list));
      list = 0;
    }
    return frame;
  }

  // The 1 x 1 pick region centred on the window point (x, y) overlaps the four pixels around it;
  // the thing must show on them or on the ring of pixels next to them (reach 1), or, where
  // stated, a little further.
  static bool markerAround(const Snapshot& frame, int x, int y, int reach = 1) {
    for (int dy = -1 - reach; dy <= reach; ++dy)
      for (int dx = -1 - reach; dx <= reach; ++dx)
        if (isMarker(frame.at({x + dx + 0.5, y + dy + 0.5}))) return true;
    return false;
  }

  // Selection names the hit with the nearest depth anywhere in the pick region, while the frame
  // decides per pixel centre through the depth buffer. Where two cards touch, as on a stack (each
  // card lying on the one below, turned by its own few degrees), their edge faces are nearly one
  // plane and the two rules may disagree over a pixel or two: a card picked next to a point where
  // the pass names another card, and shown within three pixels, is such a tie, not a miss.
  bool stackTie(const Snapshot& frame, int32_t name, int x, int y) {
    if (name < 1 || name > cardsInPlay || !markerAround(frame, x, y, 3)) return false;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int32_t other = scenes::pickScene({static_cast<double>(x + dx), static_cast<double>(y + dy)});
        if (other >= 1 && other <= cardsInPlay && other != name) return true;
      }
    return false;
  }
  static bool markerAll(const Snapshot& frame, int x, int y) {
    for (int dy : {-1, 0})
      for (int dx : {-1, 0})
        if (!isMarker(frame.at({x + dx + 0.5, y + dy + 0.5}))) return false;
    return true;
  }

  // ----------------------------------------------------------------------------------------
  // The property over the grid. Names it may give: the cards, -1, and those listed.
  struct GridResult {
    std::map<int32_t, int> hits;  // name -> points
    int checked = 0;              // points that named a card or a button
    int ties = 0;                 // of them, ties between two touching cards
  };

  GridResult walkGrid(const std::set<int32_t>& buttons, const std::set<int32_t>& links) {
    GridResult result;
    std::map<int32_t, std::vector<std::pair<int, int>>> points;
    std::vector<std::pair<int, int>> grid;
    std::map<std::pair<int, int>, int32_t> named;
    const int w = probe::windowWidth(), h = probe::windowHeight();
    for (int y = gridStep / 2; y < h; y += gridStep) {
      for (int x = gridStep / 2; x < w; x += gridStep) {
        const int32_t name = scenes::pickScene({static_cast<double>(x), static_cast<double>(y)});
        ++result.hits[name];
        points[name].push_back({x, y});
        grid.push_back({x, y});
        named[{x, y}] = name;
      }
    }
    probe::expectNoErrors();
    for (const auto& [name, where] : points)
      if (name != pick::nothing && links.count(name) == 0) result.checked += static_cast<int>(where.size());
    for (const auto& [name, where] : points) {
      const bool card = name >= 1 && name <= cardsInPlay;
      if (name == pick::nothing || links.count(name) != 0) continue;  // links: only at their centre
      if (!card && buttons.count(name) == 0) {
        ADD_FAILURE() << "the pick pass named " << name << " at " << where.size() << " points, e.g. ("
                      << where[0].first << ", " << where[0].second << ")";
        continue;
      }
      const Snapshot& frame = frameMarking(name);
      std::vector<std::pair<int, int>> misses;
      for (const auto& [x, y] : where) {
        if (markerAround(frame, x, y)) continue;
        if (stackTie(frame, name, x, y)) {
          ++result.ties;
          continue;
        }
        misses.push_back({x, y});
      }
      // And the other way round: where the frame shows the thing on all four pixels of a point,
      // the pass names it there.
      std::vector<std::pair<int, int>> unnamed;
      for (const auto& [x, y] : grid)
        if (markerAll(frame, x, y) && named[{x, y}] != name && !stackTie(frame, name, x, y))
          unnamed.push_back({x, y});
      if (!unnamed.empty()) {
        const auto& [x, y] = unnamed[0];
        ADD_FAILURE() << thing(name) << " is shown at " << unnamed.size() << " points where the pass names "
                      << "something else, e.g. " << named[{x, y}] << " at (" << x << ", " << y << ")";
      }
      if (misses.empty()) continue;
      std::ostringstream examples;
      for (size_t i = 0; i < misses.size() && i < 6; ++i) {
        const auto& [x, y] = misses[i];
        examples << " (" << x << ", " << y << ") shows " << probe::describe(frame.at({x + 0.5, y + 0.5}));
      }
      ADD_FAILURE() << thing(name) << " is picked at " << misses.size() << " of " << where.size()
                    << " points where the frame does not show it:" << examples.str();
    }
    std::printf("%zu points: %d named a card or a button (%zu names), %d of them ties of touching "
                "cards; %d nothing\n",
                static_cast<size_t>(((w + gridStep / 2) / gridStep) * ((h + gridStep / 2) / gridStep)),
                result.checked, points.size(), result.ties, result.hits[pick::nothing]);
    // Ties stay rare: a few pixels along the edges of stacked cards.
    EXPECT_LE(result.ties * 50, result.checked) << result.ties << " ties";
    return result;
  }

  // Every card shows in the frame and answers its number at the centre of what is shown of it.
  // Cards shown by fewer than minPixels pixels (under others on a stack) are left out.
  void cardsAnswerAtTheirCentres(int minPixels) {
    for (int32_t n = 1; n <= cardsInPlay; ++n) {
      const Snapshot& frame = frameMarking(n);
      double sx = 0, sy = 0;
      int count = 0;
      for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
          if (isMarker(frame.at({x + 0.5, y + 0.5}))) {
            sx += x + 0.5;
            sy += y + 0.5;
            ++count;
          }
      if (count < minPixels) continue;
      // The pick point nearest to the centre whose four pixels all show the card.
      const int cx = static_cast<int>(std::lround(sx / count)), cy = static_cast<int>(std::lround(sy / count));
      int px = -1, py = -1;
      for (int r = 0; r <= 3 && px < 0; ++r)
        for (int dy = -r; dy <= r && px < 0; ++dy)
          for (int dx = -r; dx <= r && px < 0; ++dx)
            if (markerAll(frame, cx + dx, cy + dy)) {
              px = cx + dx;
              py = cy + dy;
            }
      if (px < 0) {
        ADD_FAILURE() << thing(n) << " (" << count << " pixels) does not show at its centre (" << cx
                      << ", " << cy << ")";
        continue;
      }
      EXPECT_EQ(scenes::pickScene({static_cast<double>(px), static_cast<double>(py)}), n)
          << thing(n) << " at its centre (" << px << ", " << py << ")";
    }
  }

  // Every point in and around where the frame shows the thing, pixel by pixel: the pass names it
  // where all four pixels of the point show it, and not where neither they nor the ring around
  // them do (a point on its outline may go either way: a corner of the thing can reach into the
  // pick region between the four pixel centres). For the hovered thing, whose shape differs.
  void silhouetteMatches(int32_t name) {
    const Snapshot& frame = frameMarking(name);
    int left = frame.width, right = -1, top = frame.height, bottom = -1;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x)
        if (isMarker(frame.at({x + 0.5, y + 0.5}))) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    ASSERT_LE(left, right) << thing(name) << " is not drawn";
    int wrong = 0, points = 0;
    std::ostringstream examples;
    for (int y = top - 2; y <= bottom + 3; ++y) {
      for (int x = left - 2; x <= right + 3; ++x) {
        const bool all = markerAll(frame, x, y), none = !markerAround(frame, x, y, 1);
        if (!all && !none) continue;
        ++points;
        const bool picked = scenes::pickScene({static_cast<double>(x), static_cast<double>(y)}) == name;
        if (picked == all) continue;
        if (wrong++ < 4) examples << " (" << x << ", " << y << (all ? ") shown, not picked" : ") picked, not shown");
      }
    }
    EXPECT_EQ(wrong, 0) << thing(name) << " differs at " << wrong << " of " << points << " points:" << examples.str();
  }

  static void answersAt(double x, double y, int32_t name) {
    const WindowPoint p = probe::overlayToWindow(x, y);
    EXPECT_EQ(scenes::pickScene(p), name) << "at (" << x << ", " << y << ")";
  }

  // A button of that size at (x, y): just inside its edge it answers and shows; just outside its
  // normal size (inside the fifth it grows by) only while hovered.
  void growsUnderTheMouse(double x, double y, double size, int32_t name) {
    const double inner = x + 0.45 * size, ring = x + 0.55 * size;
    const bool hovered = hoverName == name;
    const WindowPoint p = probe::overlayToWindow(ring, y);
    const Snapshot& frame = frameMarking(name);
    const int px = static_cast<int>(std::lround(p.x)), py = static_cast<int>(std::lround(p.y));
    EXPECT_EQ(scenes::pickScene({static_cast<double>(px), static_cast<double>(py)}) == name, hovered)
        << thing(name) << " picked beyond its normal size";
    EXPECT_EQ(markerAll(frame, px, py), hovered) << thing(name) << " drawn beyond its normal size";
    answersAt(inner, y, name);
  }

  // Each credits line answers its name along what printText draws of it, with the shipped font
  // (the line alone on a cleared buffer, its lit pixels bounded): half way up the line at the
  // centre, on the first letter (the leftmost lit column) and on the last (the rightmost); and
  // nothing answers half a line's length past its end (at least four ems, beyond anything the
  // rectangle's estimate could still cover there).
  static void creditsAnswerAlongTheirLetters() {
    const double em = creditsTextSize * 0.002 / (2 * probe::overlayHalfHeight) * probe::windowHeight();
    for (const CreditsLine& line : creditsLines) {
      SCOPED_TRACE(line.text);
      probe::beginOverlayFrame();
      gameCall(printText, line.text, creditsLeft(), line.y, 1, fontText, creditsTextSize);
      const Snapshot alone = probe::readBackBuffer();
      int left = alone.width, right = -1, top = alone.height, bottom = -1;
      for (int y = 0; y < alone.height; ++y)
        for (int x = 0; x < alone.width; ++x)
          if (alone.at({x + 0.5, y + 0.5}).r > 128) {
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
          }
      ASSERT_LT(left, right);
      // A pick at the window point (X, Y) covers the pixels X - 1 and X across.
      const double middle = std::round((top + bottom) / 2.0);
      const double past = right + std::max((right - left) / 2.0, 4 * em);
      ASSERT_LT(past, alone.width) << "the point past the end lies outside the window";
      const struct {
        const char* where;
        double x;
        int32_t name;
      } points[] = {
          {"centre", std::round((left + right) / 2.0), line.name},
          {"first letter", left + 1.0, line.name},
          {"last letter", right - 1.0, line.name},
          {"past the end", std::round(past), pick::nothing},
      };
      for (const auto& p : points)
        EXPECT_EQ(scenes::pickScene({p.x, middle}), p.name)
            << p.where << " at (" << p.x << ", " << middle << "); the line spans " << left << ".." << right
            << ", one em is " << em << " pixels";
    }
  }

  static int32_t vividly, anjhay;
  std::map<int32_t, Snapshot> marked;
};

int32_t PickProperty::vividly = 0;
int32_t PickProperty::anjhay = 0;

const std::set<int32_t> menuButtons = {pick::close, pick::music, pick::sound, pick::settings};
const std::set<int32_t> creditsNames = {pick::creditsTop, pick::creditsMusic, pick::creditsLicence,
                                        pick::creditsFont1, pick::creditsFont2};

// ---------------------------------------------------------------------------------------------

TEST_F(PickProperty, InTheMenuWhatIsPickedIsWhatIsDrawn) {
  struct Hover {
    int32_t name;
    const char* label;
  };
  for (const Hover& hovered : {Hover{0, ""}, Hover{pick::sound, "     Sound off"}, Hover{3, "       2 Player"},
                               Hover{pick::close, "    Exit Game"}}) {
    const int32_t hover = hovered.name;
    SCOPED_TRACE(testing::Message() << "hovered " << hover);
    scenes::showMenu(2);
    marked.clear();
    hoverName = hover;
    statusText.assign_cstr(hovered.label);
    const GridResult grid = walkGrid(menuButtons, creditsNames);
    for (int32_t n : {1, 2, 3, 4, pick::music, pick::sound, pick::settings, pick::close})
      EXPECT_GT(grid.hits.count(n), 0u) << thing(n) << " is never picked";
    cardsAnswerAtTheirCentres(1);
    answersAt(-0.1, -0.13, pick::music);
    answersAt(0.0, -0.13, pick::sound);
    answersAt(0.1, -0.13, pick::settings);
    answersAt(screenRight - 0.075, screenTop - 0.075, pick::close);
    if (hover != 0) silhouetteMatches(hover);
    growsUnderTheMouse(0.0, -0.13, 0.085, pick::sound);
    growsUnderTheMouse(screenRight - 0.075, screenTop - 0.075, 0.05, pick::close);
    creditsAnswerAlongTheirLetters();
  }
}

TEST_F(PickProperty, InARoundOf36CardsWhatIsPickedIsWhatIsDrawn) {
  for (int32_t hover : {0, 20}) {
    SCOPED_TRACE(testing::Message() << "hovered " << hover);
    scenes::dealRound(36, 4);
    marked.clear();
    hoverName = hover;
    const GridResult grid = walkGrid({pick::close}, {});
    for (int32_t n = 1; n <= 36; ++n) EXPECT_GT(grid.hits.count(n), 0u) << thing(n) << " is never picked";
    EXPECT_GT(grid.hits.count(pick::nothing), 0u);
    cardsAnswerAtTheirCentres(1);
    if (hover != 0) silhouetteMatches(hover);
    answersAt(screenRight - 0.075, screenTop - 0.075, pick::close);
  }
}

TEST_F(PickProperty, InAFinishedRoundWhatIsPickedIsWhatIsDrawn) {
  for (int32_t hover : {0, pick::replay, pick::close}) {
    SCOPED_TRACE(testing::Message() << "hovered " << hover);
    scenes::dealRound(36, 3);
    scenes::finishRound({1, 2, 3, 1, 3});
    scenes::stopParticles();
    marked.clear();
    hoverName = hover;
    const GridResult grid = walkGrid({pick::close, pick::replay}, {});
    EXPECT_GT(grid.hits.count(pick::replay), 0u);
    // The cards lie on three stacks: the top card of each shows whole.
    cardsAnswerAtTheirCentres(200);
    answersAt(-0.05, -0.2, pick::close);
    answersAt(0.05, -0.2, pick::replay);
    answersAt(screenRight - 0.075, screenTop - 0.075, pick::close);
    if (hover == pick::replay) silhouetteMatches(hover);  // (645 is drawn twice, far apart)
    growsUnderTheMouse(0.05, -0.2, 0.06, pick::replay);
    growsUnderTheMouse(-0.05, -0.2, 0.06, pick::close);
    growsUnderTheMouse(screenRight - 0.075, screenTop - 0.075, 0.05, pick::close);
  }
}

TEST_F(PickProperty, WhileCardsTurnAndFlyWhatIsPickedIsWhatIsDrawn) {
  // Two cards half way up, a pair half way to player 1's stack over two pairs already there,
  // posed as the card movements pose them at that progress.
  constexpr double pi = 3.141592;
  scenes::dealRound(36, 2);
  scenes::stopParticles();
  for (int32_t n : {3, 8}) {
    Card& card = cardAt(n);
    card.moveState = movement::turningUp;
    card.moveProgress = 0.4;
    card.pickOrder = static_cast<uint16_t>(n == 3 ? 1 : 2);
    card.angleY = 180.0 * 0.4;
    card.z = 20.0 * std::fabs(std::sin(0.4 * pi));
  }
  Player& player = playerAt(1);
  player.pairs = 3;
  player.stackHeight = 6;
  int32_t stacked = 0;
  for (int32_t n = 10; n <= 36 && stacked < 4; ++n) {  // two pairs on the stack
    Card& card = cardAt(n);
    card.taken = 1;
    card.owner = 1;
    card.pickOrder = static_cast<uint16_t>(1 + stacked % 2);
    card.x = player.stackX / cardScale;
    card.y = player.stackY / cardScale;
    card.z = stacked * 0.5;
    ++stacked;
  }
  for (int32_t n : {20, 21}) {  // the third pair in flight
    Card& card = cardAt(n);
    const double p = 0.5;
    card.taken = 1;
    card.owner = 1;
    card.moveState = movement::flyingToStack;
    card.pickOrder = static_cast<uint16_t>(n - 19);
    card.angleY = 180.0 - 180.0 * p;
    card.z = std::fabs(std::sin(pi * p) * 20.0) + (card.pickOrder + player.stackHeight - 3.0) * 0.5;
    card.x = (player.stackX / cardScale - card.homeX) * p + card.homeX;
    card.y = (player.stackY / cardScale - card.homeY) * p + card.homeY;
  }
  takenCards = 6;
  for (int32_t hover : {0, 30}) {
    SCOPED_TRACE(testing::Message() << "hovered " << hover);
    marked.clear();
    hoverName = hover;
    const GridResult grid = walkGrid({pick::close}, {});
    for (int32_t n : {3, 8, 20, 21}) EXPECT_GT(grid.hits.count(n), 0u) << thing(n) << " is never picked";
    cardsAnswerAtTheirCentres(200);
    if (hover != 0) silhouetteMatches(hover);
  }
}

// ---------------------------------------------------------------------------------------------
// Buttons over cards. The frame draws the buttons over everything with the depth test off, so
// however near a card comes (zoomed in, or lifted in flight), where a button shows the click
// is the button's; beside it the card answers as before.

// The views: the zooms -2, -1, -0.6 and -0.4 (the farthest and the nearest a round allows) at
// the start's tilt, and near views tilted and turned.
const scenes::View zoomedViews[] = {{-2, -20, 0},   {-1, -20, 0},    {-0.6, -20, 0},
                                    {-0.4, -20, 0}, {-0.4, -45, 35}, {-0.6, -5, -30}};

std::string viewName(const scenes::View& v) {
  std::ostringstream out;
  out << "zoom " << v.zoom << " tilt " << v.tilt << " turn " << v.turn;
  return out.str();
}

TEST_F(PickProperty, ACardUnderTheCloseButtonNeverTakesItsClickAtAnyZoom) {
  // A round of two cards: card 1 turning up (lifted clear of the decorations), under the close
  // button's lower left (so it shows beside the button even when far off), card 2 lying in the
  // open.
  constexpr double pi = 3.141592, turned = 0.27;
  const double closeX = screenRight - 0.075, closeY = screenTop - 0.075;
  for (const scenes::View& view : zoomedViews) {
    for (int32_t hover : {0, pick::close}) {
      SCOPED_TRACE(testing::Message() << viewName(view) << ", hovered " << hover);
      scenes::dealRound(2, 1);
      scenes::setView(view);
      Card& card = cardAt(1);
      card.moveState = movement::turningUp;
      card.moveProgress = turned;
      card.pickOrder = 1;
      card.angleY = 180.0 * turned;
      card.z = 20.0 * std::fabs(std::sin(turned * pi));
      ASSERT_TRUE(scenes::poseCardUnder(1, closeX - 0.03, closeY - 0.03));
      ASSERT_TRUE(scenes::poseCardUnder(2, 0.1, -0.15));
      marked.clear();
      hoverName = hover;
      const GridResult grid = walkGrid({pick::close}, {});
      for (int32_t n : {1, 2}) EXPECT_GT(grid.hits.count(n), 0u) << thing(n) << " is never picked";
      answersAt(closeX, closeY, pick::close);
      answersAt(closeX - 0.02, closeY - 0.02, pick::close);  // over the card at every zoom
      growsUnderTheMouse(closeX, closeY, 0.05, pick::close);
      if (hover != 0) silhouetteMatches(hover);
    }
  }
}

TEST_F(PickProperty, ACardCutByTheNearPlaneStillLiesBehindTheCloseButton) {
  // Zoomed in, a card in flight lifted until the near plane cuts its face right under the close
  // button: there the card's selection depth is the least there is, the same as the button's,
  // and only the order of the hits keeps the button's click its own.
  const double closeX = screenRight - 0.075, closeY = screenTop - 0.075;
  scenes::dealRound(2, 1);
  scenes::setView({-0.4, -20, 0});
  Card& card = cardAt(1);
  card.moveState = movement::flyingToStack;
  card.taken = 1;
  card.owner = 1;
  // The lift at which the card's centre comes to the near plane (found by halving between a
  // lift beyond it and one in front), less half the card's thickness: the plane then cuts the
  // card's face, tilted with the table, through the button's centre.
  double beyond = 0, through = 200;
  card.z = beyond;
  ASSERT_TRUE(scenes::poseCardUnder(1, closeX, closeY));
  card.z = through;
  ASSERT_FALSE(scenes::poseCardUnder(1, closeX, closeY));
  while (through - beyond > 1e-6) {
    card.z = (beyond + through) / 2;
    (scenes::poseCardUnder(1, closeX, closeY) ? beyond : through) = card.z;
  }
  card.z = beyond - 0.25;
  ASSERT_TRUE(scenes::poseCardUnder(1, closeX, closeY));
  ASSERT_TRUE(scenes::poseCardUnder(2, 0.1, -0.15));
  for (int32_t hover : {0, pick::close}) {
    SCOPED_TRACE(testing::Message() << "hovered " << hover);
    marked.clear();
    hoverName = hover;
    const GridResult grid = walkGrid({pick::close}, {});
    EXPECT_GT(grid.hits.count(1), 0u);
    answersAt(closeX, closeY, pick::close);
    growsUnderTheMouse(closeX, closeY, 0.05, pick::close);
  }
}

TEST_F(PickProperty, AtARoundsEndTheButtonsOverTheLastPairInFlightTakeTheClicks) {
  // A round of one pair, won: its two cards in flight to the stack, one under each button,
  // moved outwards so that they show beside the buttons even when far off, and as low as keeps
  // them clear of the winner's panel above (which takes no clicks).
  constexpr double buttonY = -0.2, panelBottom = -0.115;
  struct Under {
    int32_t card;
    double buttonX, outwards, height;
  };
  const Under unders[] = {{1, -0.05, -0.03, 12}, {2, 0.05, 0.03, 16}};
  for (const scenes::View& view : zoomedViews) {
    for (int32_t hover : {0, pick::replay}) {
      SCOPED_TRACE(testing::Message() << viewName(view) << ", hovered " << hover);
      scenes::dealRound(2, 1);
      scenes::finishRound({1});
      scenes::stopParticles();
      scenes::setView(view);
      for (const Under& u : unders) {
        Card& card = cardAt(u.card);
        card.moveState = movement::flyingToStack;
        card.moveProgress = 0.4;
        card.angleY = card.baseAngleY = 0;
        card.z = u.height;
        double aim = buttonY;
        for (int step = 0; step < 8; ++step) {
          ASSERT_TRUE(scenes::poseCardUnder(u.card, u.buttonX + u.outwards, aim));
          const double top = scenes::cardTopOnOverlay(u.card);
          if (top <= panelBottom) break;
          aim -= top - panelBottom + 0.001;
        }
        ASSERT_LE(scenes::cardTopOnOverlay(u.card), panelBottom);
        ASSERT_GT(scenes::cardTopOnOverlay(u.card), buttonY) << "card " << u.card << " is not under its button";
      }
      marked.clear();
      hoverName = hover;
      const GridResult grid = walkGrid({pick::close, pick::replay}, {});
      for (int32_t n : {1, 2}) EXPECT_GT(grid.hits.count(n), 0u) << thing(n) << " is never picked";
      answersAt(-0.05, buttonY, pick::close);
      answersAt(0.05, buttonY, pick::replay);
      growsUnderTheMouse(0.05, buttonY, 0.06, pick::replay);
      growsUnderTheMouse(-0.05, buttonY, 0.06, pick::close);
      if (hover == pick::replay) silhouetteMatches(hover);
    }
  }
}

TEST_F(PickProperty, InTheMenuTheIconsOverTheCardsTakeTheClicks) {
  // Menu cards 1 to 3 moved under the music, sound and settings icons, a little lower so that
  // they show below them, each a little higher than the one before (they overlap); card 4 keeps
  // its place.
  const double iconX[] = {-0.1, 0.0, 0.1};
  for (int32_t hover : {0, pick::sound}) {
    SCOPED_TRACE(testing::Message() << "hovered " << hover);
    scenes::showMenu(2);
    for (int32_t n = 1; n <= 3; ++n) {
      cardAt(n).z = 4.0 * (n - 1);
      ASSERT_TRUE(scenes::poseCardUnder(n, iconX[n - 1], -0.13 - 0.03));
    }
    marked.clear();
    hoverName = hover;
    const GridResult grid = walkGrid(menuButtons, creditsNames);
    for (int32_t n : {1, 2, 3, 4}) EXPECT_GT(grid.hits.count(n), 0u) << thing(n) << " is never picked";
    answersAt(-0.1, -0.13, pick::music);
    answersAt(0.0, -0.13, pick::sound);
    answersAt(0.1, -0.13, pick::settings);
    growsUnderTheMouse(0.0, -0.13, 0.085, pick::sound);
    if (hover != 0) silhouetteMatches(hover);
    creditsAnswerAlongTheirLetters();
  }
}

TEST_F(PickProperty, ATableWithoutCardsAnswersNothingButItsButtons) {
  // No card on the table: every card of it is taken (0 of 0), so the round-end buttons show.
  scenes::dealRound(0, 2);
  const GridResult grid = walkGrid({pick::close, pick::replay}, {});
  for (const auto& [name, count] : grid.hits)
    EXPECT_TRUE(name == pick::nothing || name == pick::close || name == pick::replay)
        << name << " at " << count << " points";
  EXPECT_GT(grid.hits.at(pick::nothing), 1000);
  answersAt(0, 0, pick::nothing);
  answersAt(screenLeft + 0.2, 0.3, pick::nothing);
  answersAt(screenRight - 0.075, screenTop - 0.075, pick::close);
}

}  // namespace

// --window=WxH picks another client size (800 x 600 without it).
int main(int argc, char** argv) {
  int width = 800, height = 600;
  for (int i = 1; i < argc; ++i) std::sscanf(argv[i], "--window=%dx%d", &width, &height);
  return probe::runOnHost(argc, argv, width, height);
}
