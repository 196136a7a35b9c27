// Cards on the real host: every card state drawn from the game state and read back before
// "Show": backs in the players' colours, faces and backs reading upright, edges, the hover lift,
// the pick name, the card-body lists built once and replayed, bodies outside the table, the
// shadow's texture, darkness, place and turn, and the textured box's faces and shading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "program/game_state.h"
#include "program/procedure.h"
#include "scene/card_bodies.h"
#include "scene/card_drawing.h"
#include "scene/textured_box.h"
#include "support/scene_probe.h"

namespace {

using probe::Rgba;
using probe::WindowPoint;

const Rgba blue{0, 0, 255, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255}, yellow{255, 255, 0, 255};
const Rgba grey{128, 128, 128, 255}, white{255, 255, 255, 255};
const Rgba magenta{255, 0, 255, 255}, cyan{0, 255, 255, 255}, orange{255, 128, 0, 255}, black{0, 0, 0, 255};

// The table plane (z = 0) one unit in front of the eye, seen from straight above.
constexpr double viewDistance = 1.0;
constexpr int32_t motif = 7;

Rgba lit(Rgba c) { return probe::litQuad(c.r / 255.0, c.g / 255.0, c.b / 255.0); }

class CardProbe : public probe::SceneProbe {
 protected:
  void SetUp() override {
    SceneProbe::SetUp();
    probe::setSlot(slot::backBlue, probe::solidTexture(blue));
    probe::setSlot(slot::backRed, probe::solidTexture(red));
    probe::setSlot(slot::backGreen, probe::solidTexture(green));
    probe::setSlot(slot::backYellow, probe::solidTexture(yellow));
    probe::setSlot(slot::edge, probe::solidTexture(grey));
    probe::setSlot(motif, probe::quadrantTexture(magenta, cyan, orange, black));
    Card& card = cardAt(1);
    card.motif = motif;
    tableCamera();
  }

  static void tableCamera() {
    probe::beginFrame();
    gl("Origin", 0, 0, -viewDistance);
  }

  // Window point of a point of the table (scene units) at height z above it.
  static WindowPoint onTable(double x, double y, double z = 0) {
    return probe::eyeToWindow(x, y, z - viewDistance);
  }
};

// ---------------------------------------------------------------------------------------------
// Backs and faces.

TEST_F(CardProbe, AFaceDownCardShowsTheBackOfThePlayerWhoseTurnItIsOrOfItsOwner) {
  const struct {
    int32_t currentPlayer, roundMode, menuMode, taken, owner;
    Rgba back;
  } cases[] = {
      {1, 1, 0, 0, 0, lit(blue)},   {2, 1, 0, 0, 0, lit(red)},    {3, 1, 0, 0, 0, lit(green)},
      {4, 1, 0, 0, 0, lit(yellow)},
      {1, 1, 0, 1, 3, lit(green)},  // taken by player 3 during a round
      {2, 0, 1, 1, 3, lit(red)},    // in the menu the requested colour stands
      {0, 1, 0, 0, 0, lit(white)},  // no such player: an untextured white back
      {5, 1, 0, 0, 0, lit(white)},
  };
  for (const auto& c : cases) {
    probe::resetGameState();
    SetUp();
    currentPlayer = c.currentPlayer;
    roundMode = c.roundMode;
    menuMode = c.menuMode;
    cardAt(1).taken = static_cast<uint16_t>(c.taken);
    cardAt(1).owner = static_cast<uint16_t>(c.owner);
    probe::callKeepingStacks(drawCard, 1, 0);
    SCOPED_TRACE(testing::Message() << "player " << c.currentPlayer << " round " << c.roundMode
                                    << " taken " << c.taken << " owner " << c.owner);
    probe::expectColour(onTable(0, 0), c.back);
    probe::expectColour(onTable(0.2, 0.2), {0, 0, 0, 255});  // beside the card: the clear colour
  }
}

TEST_F(CardProbe, FaceAndBackPicturesReadUprightFromAbove) {
  const double q = 3 * cardScale;  // a quarter of the card's side from its centre
  probe::setSlot(slot::backBlue, probe::quadrantTexture(red, green, blue, yellow));
  probe::callKeepingStacks(drawCard, 1, 0);  // face down: the back
  probe::expectColour(onTable(-q, -q), lit(red));
  probe::expectColour(onTable(q, -q), lit(green));
  probe::expectColour(onTable(-q, q), lit(blue));
  probe::expectColour(onTable(q, q), lit(yellow));

  tableCamera();
  cardAt(1).angleY = 180;  // face up: the picture, not mirrored
  probe::callKeepingStacks(drawCard, 1, 0);
  probe::expectColour(onTable(-q, -q), lit(magenta));
  probe::expectColour(onTable(q, -q), lit(cyan));
  probe::expectColour(onTable(-q, q), lit(orange));
  probe::expectColour(onTable(q, q), lit(black));
}

TEST_F(CardProbe, ACardOnItsSideShowsAnEdge) {
  cardAt(1).angleY = 90;
  probe::callKeepingStacks(drawCard, 1, 0);
  probe::expectColour(onTable(0, 0), lit(grey));
  probe::expectColour(onTable(0, 4 * cardScale), lit(grey));
  probe::expectColour(onTable(2 * cardScale, 0), {0, 0, 0, 255});
}

TEST_F(CardProbe, ACardAtItsPlaceTurnedByItsAnglesLeavesTheMatrixAsItFoundIt) {
  Card& card = cardAt(1);
  card.x = 5;
  card.y = 4;  // the table's y runs against the frame's
  card.z = 2;
  card.angleX = 20;
  card.angleY = 180;
  card.angleZ = -33;
  hoverName = 1;
  probe::callKeepingStacks(drawCard, 1, 0);
  probe::callKeepingStacks(drawCard, 1, 1);
  // Lying face up at its place: the picture's lower left quarter towards -x and -y.
  card.angleX = card.angleZ = 0;
  tableCamera();
  probe::callKeepingStacks(drawCard, 1, 0);
  const double s = cardScale;
  probe::expectColour(onTable(2 * s, -7 * s, 3 * s), lit(magenta));
  probe::expectColour(onTable(8 * s, -7 * s, 3 * s), lit(cyan));
  probe::expectColour(onTable(-3 * s, -4 * s), {0, 0, 0, 255});  // left of the card
}

// ---------------------------------------------------------------------------------------------
// Hover lift, measured on the back's corners through feedback.

TEST_F(CardProbe, OnlyAHoveredCardAtRestRisesAndInARoundOnlyWhileNotPicked) {
  const struct {
    int32_t moveState, pickOrder, menuMode, hoverName;
    bool rises;
  } cases[] = {
      {0, 0, 0, 1, true},  {0, 0, 0, 2, false}, {0, 1, 0, 1, false}, {0, 1, 1, 1, true},
      {1, 0, 0, 1, false}, {2, 0, 1, 1, false}, {3, 0, 0, 1, false}, {0, 0, 0, -1, false},
  };
  const double s = cardScale;
  for (const auto& c : cases) {
    Card& card = cardAt(1);
    card.moveState = static_cast<uint16_t>(c.moveState);
    card.pickOrder = static_cast<uint16_t>(c.pickOrder);
    menuMode = c.menuMode;
    roundMode = 1 - c.menuMode;
    hoverName = c.hoverName;
    tableCamera();
    const probe::Bounds b = probe::boundsOf(probe::feedback([] { gameCall(drawCard, 1, 0); }));
    // The back lies a thickness above the card's lower side, which rises by 1 table unit.
    const double top = 0.5 * s + (c.rises ? s : 0);
    const WindowPoint corner = onTable(6 * s, 6 * s, top);
    SCOPED_TRACE(testing::Message() << "state " << c.moveState << " pick " << c.pickOrder << " menu "
                                    << c.menuMode << " hover " << c.hoverName);
    EXPECT_NEAR(b.right, corner.x, 0.05);
    EXPECT_NEAR(b.top, probe::windowHeight() - corner.y, 0.05);
  }
  probe::expectNoErrors();
}

// ---------------------------------------------------------------------------------------------
// Picking.

TEST_F(CardProbe, InThePickPassTheCardCarriesItsNumberOnlyWhileItsBodyIsDrawn) {
  const double s = cardScale;
  cardAt(3).motif = motif;
  cardAt(3).x = -10;
  auto draw = [] {
    gl("Origin", 0, 0, -viewDistance);
    gameCall(drawCard, 3, 1);
    gl("Move", 0.3, 0.0, 0.0);  // something drawn afterwards, under no name of its own
    gl("Quad", 0.1, 0.1);
  };
  EXPECT_EQ(probe::pickAt(onTable(-10 * s, 0), draw), 3);
  EXPECT_EQ(probe::pickAt(onTable(-10 * s + 5.5 * s, 5.5 * s), draw), 3);
  EXPECT_EQ(probe::pickAt(onTable(-10 * s + 6.5 * s, 0), draw), -1);
  EXPECT_EQ(probe::pickAt(onTable(0.3, 0), draw), 0);
  probe::expectNoErrors();
}

TEST_F(CardProbe, AHoveredCardIsPickedInItsRaisedShape) {
  const double s = 0.1;  // large enough for the lift to move the edge by pixels
  cardScale = s;
  const WindowPoint justOutside = onTable(6 * s + 0.002, 0, 0.5 * s);  // beyond the resting edge
  auto draw = [] {
    gl("Origin", 0, 0, -viewDistance);
    gameCall(drawCard, 1, 1);
  };
  hoverName = 0;
  EXPECT_EQ(probe::pickAt(justOutside, draw), -1);
  hoverName = 1;
  EXPECT_EQ(probe::pickAt(justOutside, draw), 1);
}

// ---------------------------------------------------------------------------------------------
// Card-body lists.

TEST_F(CardProbe, EachBackColourAndMotifIsBuiltOnceAndThenReplayedInBothPasses) {
  probe::LayerWatch watch;
  probe::callKeepingStacks(drawCard, 1, 0);
  probe::callKeepingStacks(drawCard, 1, 0);
  probe::callKeepingStacks(drawCard, 1, 1);  // the pick pass asks for colour 1 too
  EXPECT_EQ(watch.count("StartList"), 1);
  EXPECT_EQ(watch.count("DrawList"), 3);
  currentPlayer = 2;
  probe::callKeepingStacks(drawCard, 1, 0);
  cardAt(2).motif = motif;
  probe::callKeepingStacks(drawCard, 2, 0);  // another card with the same back and motif
  EXPECT_EQ(watch.count("StartList"), 2);
  EXPECT_EQ(watch.count("DrawList"), 5);
  EXPECT_NE(cardBodyLists->at(2, motif), cardBodyLists->at(1, motif));
}

TEST_F(CardProbe, ABodyIsCompiledOnFirstUseAndReplayedWithWhatItWasBuiltWith) {
  probe::callKeepingStacks(drawCardBody, 1, 0.24, 0.01, 0.12, motif, 1, 0.5);
  const long list = cardBodyLists->at(1, motif);
  ASSERT_NE(list, 0);
  EXPECT_TRUE(glIsList(static_cast<GLuint>(list)));
  // A later call with the same key replays the list: its alpha and size stay the first ones.
  tableCamera();
  gl("Color", 1.0, 1.0, 1.0, 1.0);
  gl("Texture", 0, 1);
  gl("Quad", 1.0, 1.0);  // a white table under the card
  gl("Rotate", 0.0, 180.0, 0.0);
  probe::callKeepingStacks(drawCardBody, 1, 0.5, 0.02, 0.25, motif, 1, 1.0);
  EXPECT_EQ(cardBodyLists->at(1, motif), list);
  // The face at half alpha over white: halfway between the lit magenta and the lit table.
  const Rgba face = lit(magenta), table = lit(white);
  probe::expectColour(onTable(-0.06, -0.06), {(face.r + table.r) / 2, (face.g + table.g) / 2, (face.b + table.b) / 2, 255}, 4);
  probe::expectColour(onTable(-0.2, -0.2), table);  // inside the second call's size: not drawn
  // Another colour is another list.
  probe::callKeepingStacks(drawCardBody, 1, 0.24, 0.01, 0.12, motif, 2, 1.0);
  EXPECT_NE(cardBodyLists->at(2, motif), 0);
  EXPECT_NE(cardBodyLists->at(2, motif), list);
}

TEST_F(CardProbe, DeletingTheBodyListsFreesEveryBuiltListAndTheNextBodyHasTheNewSize) {
  cardsInPlay = 4;
  menuMode = 1;
  roundMode = 0;
  cardAt(2).motif = 143 + 3;  // a menu card: a motif beyond the round's twenty
  probe::setSlot(143 + 3, probe::solidTexture(blue));
  gameCall(drawCard, 1, 0);
  gameCall(drawCard, 2, 0);
  const long roundList = cardBodyLists->at(1, motif), menuList = cardBodyLists->at(1, 146);
  ASSERT_NE(roundList, 0);
  ASSERT_NE(menuList, 0);
  deleteCardBodyLists();
  EXPECT_FALSE(glIsList(static_cast<GLuint>(roundList)));
  EXPECT_FALSE(glIsList(static_cast<GLuint>(menuList)));
  for (int32_t colour = 0; colour <= 4; ++colour)
    for (int32_t m = 0; m <= 200; ++m) ASSERT_EQ(cardBodyLists->at(colour, m), 0) << colour << ", " << m;

  cardScale = 0.01;  // a new size: the next body is built at it
  tableCamera();
  const probe::Bounds b = probe::boundsOf(probe::feedback([] { gameCall(drawCard, 1, 0); }));
  EXPECT_NEAR(b.right, onTable(0.06, 0.06, 0.005).x, 0.05);
  probe::expectNoErrors();
}

TEST_F(CardProbe, ABodyOutsideTheTableIsDrawnUncachedAndWithoutReadingOutsideIt) {
  const struct {
    int32_t requested, taken, owner, motif;
    Rgba back;
  } cases[] = {
      {1, 1, 7, motif, lit(white)},  // an owner beyond the four players
      {9, 0, 0, motif, lit(white)},  // a colour beyond the table
      {-1, 0, 0, motif, lit(white)},
      {1, 0, 0, 250, lit(blue)},     // a motif beyond the table
      {1, 0, 0, -4, lit(blue)},
  };
  for (const auto& c : cases) {
    probe::resetGameState();
    SetUp();
    cardAt(1).taken = static_cast<uint16_t>(c.taken);
    cardAt(1).owner = static_cast<uint16_t>(c.owner);
    SCOPED_TRACE(testing::Message() << "colour " << c.requested << " owner " << c.owner << " motif " << c.motif);
    probe::callKeepingStacks(drawCardBody, 1, 0.24, 0.01, 0.12, c.motif, c.requested, 1.0);
    probe::expectColour(onTable(0, 0), c.back);
    for (int32_t colour = 0; colour <= 4; ++colour)
      for (int32_t m = 0; m <= 200; ++m) ASSERT_EQ(cardBodyLists->at(colour, m), 0) << colour << ", " << m;
    // Turned over: a face without a picture when its motif lies outside the table.
    tableCamera();
    gl("Rotate", 0.0, 180.0, 0.0);
    probe::callKeepingStacks(drawCardBody, 1, 0.24, 0.01, 0.12, c.motif, c.requested, 1.0);
    const bool pictured = c.motif >= 0 && c.motif <= 200;
    probe::expectColour(onTable(-0.06, -0.06), pictured ? lit(magenta) : lit(white));
  }
}

TEST_F(CardProbe, BodiesOnTheTablesEdgesAreCachedLikeAnyOther) {
  const struct {
    int32_t colour, motif;
    Rgba back, face;
  } cases[] = {
      {0, motif, lit(white), lit(magenta)},  // colour 0: cached, an untextured back
      {4, 200, lit(yellow), lit(green)},     // the last motif of the table
      {1, 0, lit(blue), lit(white)},         // motif 0: slot 0 holds no picture
  };
  for (const auto& c : cases) {
    probe::resetGameState();
    SetUp();
    probe::setSlot(200, probe::solidTexture(green));
    SCOPED_TRACE(testing::Message() << "colour " << c.colour << " motif " << c.motif);
    probe::LayerWatch watch;
    probe::callKeepingStacks(drawCardBody, 1, 0.24, 0.01, 0.12, c.motif, c.colour, 1.0);
    const long list = cardBodyLists->at(c.colour, c.motif);
    ASSERT_NE(list, 0);
    EXPECT_TRUE(glIsList(static_cast<GLuint>(list)));
    probe::expectColour(onTable(0, 0), c.back);
    tableCamera();
    gl("Rotate", 0.0, 180.0, 0.0);
    probe::callKeepingStacks(drawCardBody, 1, 0.24, 0.01, 0.12, c.motif, c.colour, 1.0);
    probe::expectColour(onTable(-0.06, -0.06), c.face);
    EXPECT_EQ(watch.count("StartList"), 1);
    EXPECT_EQ(watch.count("DrawList"), 2);
  }
}

// ---------------------------------------------------------------------------------------------
// Shadows.

class ShadowProbe : public CardProbe {
 protected:
  // Only `slot` holds a shadow texture that darkens; the other nine are fully transparent.
  static void onlyShadowSlot(int32_t slot) {
    for (int32_t n = 1; n <= 10; ++n) {
      const int32_t s = slot::cardShadowBase + n;
      probe::setSlot(s, probe::solidTexture(s == slot ? Rgba{255, 255, 255, 255} : Rgba{255, 255, 255, 0}));
    }
  }
  // A white table to cast the shadow on.
  static void whiteTable() {
    gl("Color", 1.0, 1.0, 1.0, 1.0);
    gl("Texture", 0, 1);
    gl("Quad", 2.0, 2.0);
  }
};

TEST_F(ShadowProbe, TheShadowsTextureAndDarknessFollowTheCardsHeight) {
  const struct {
    double scale, z;
    int32_t hover, slot;
  } cases[] = {
      {0.02, 0, 0, 23},     // at rest
      {0.0117, 0, 1, 25},   // hovered at rest: as if 3.51 table units high
      {0.02, 5, 0, 26},
      {0.01, 20, 0, 32},    // the top of a turn
  };
  for (const auto& c : cases) {
    cardScale = c.scale;
    cardAt(1).z = c.z;
    hoverName = c.hover;
    onlyShadowSlot(c.slot);
    tableCamera();
    whiteTable();
    probe::callKeepingStacks(drawCardShadow, 1);
    const double h = shadowHeight(c.z, c.hover == 1, c.scale);
    const CardShadow shadow = cardShadow(h, c.scale);
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " z " << c.z << " hover " << c.hover);
    EXPECT_EQ(shadow.slot, c.slot);
    const double alpha = 0.5 / ((h + 0.5) * 0.1 + 1);
    const int shade = static_cast<int>(std::lround(lit(white).r * (1 - alpha)));
    probe::expectColour(onTable(shadow.shiftX, shadow.shiftY), {shade, shade, shade, 255});
    // Afterwards culling is on again and the shadow texture is still bound.
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, textures->at(c.slot));
  }
}

TEST_F(ShadowProbe, TheShadowSquareLiesBelowTheCardShiftedAndGrownAsItRises) {
  const double s = 0.01;
  cardScale = s;
  const struct {
    double x, y, z;
    double side, shift;
  } cases[] = {
      {0, 0, 0, 13.25 * s, 0},
      {-8, 6, 0, 13.25 * s, 0},
      {4, 0, 20, (20 * 1.5 * s + 1) * 13.25 * s, 21 * s * 13.25 * 20 * s * 0.2},
  };
  for (const auto& c : cases) {
    Card& card = cardAt(1);
    card.x = c.x;
    card.y = c.y;
    card.z = c.z;
    tableCamera();
    const probe::Bounds b = probe::boundsOf(probe::feedback([] { gameCall(drawCardShadow, 1); }));
    const double cx = c.x * s + c.shift - 0.1 * s, cy = -c.y * s + c.shift + 0.1 * s;
    const WindowPoint low = onTable(cx - c.side / 2, cy - c.side / 2);
    const WindowPoint high = onTable(cx + c.side / 2, cy + c.side / 2);
    SCOPED_TRACE(testing::Message() << "card at " << c.x << ", " << c.y << ", " << c.z);
    EXPECT_NEAR(b.left, low.x, 0.05);
    EXPECT_NEAR(b.right, high.x, 0.05);
    EXPECT_NEAR(b.bottom, probe::windowHeight() - low.y, 0.05);
    EXPECT_NEAR(b.top, probe::windowHeight() - high.y, 0.05);
  }
}

TEST_F(ShadowProbe, AFaceUpCardsShadowIsTurnedBackAboutZ) {
  const double s = 0.02, pi = 3.14159265358979323846;
  cardScale = s;
  const struct {
    double angleY, angleZ, turn;
  } cases[] = {{0, 30, 30}, {179.95, 30, -30}, {180, 20, -20}};
  for (const auto& c : cases) {
    cardAt(1).angleY = c.angleY;
    cardAt(1).angleZ = c.angleZ;
    tableCamera();
    const auto polygons = probe::feedback([] { gameCall(drawCardShadow, 1); });
    SCOPED_TRACE(testing::Message() << "angleY " << c.angleY << " angleZ " << c.angleZ);
    // The square's corners turned by the expected angle about its centre (-0.1 s, 0.1 s).
    const double half = 13.25 * s / 2, t = c.turn * pi / 180;
    const double corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (const auto& corner : corners) {
      const double x = -0.1 * s + corner[0] * std::cos(t) - corner[1] * std::sin(t);
      const double y = 0.1 * s + corner[0] * std::sin(t) + corner[1] * std::cos(t);
      const WindowPoint want = onTable(x, y);
      double nearest = 1e9;
      for (const auto& polygon : polygons)
        for (const auto& v : polygon)
          nearest = std::min(nearest, std::hypot(v.x - want.x, v.y - (probe::windowHeight() - want.y)));
      EXPECT_LT(nearest, 0.05) << "corner " << corner[0] << ", " << corner[1];
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The textured box.

class BoxProbe : public CardProbe {
 protected:
  void SetUp() override {
    CardProbe::SetUp();
    probe::setSlot(slot::boxTop, probe::quadrantTexture(red, green, blue, yellow));
    probe::setSlot(slot::boxSide1, probe::solidTexture(green));
    probe::setSlot(slot::boxSide2, probe::solidTexture(blue));
  }
};

// Faces are lit with normals as long as the half extent along their axis: 0.2 + length times
// the colour.
Rgba shaded(Rgba c, double normalLength) {
  const double f = 0.2 + normalLength;
  return probe::unlit(c.r / 255.0 * f, c.g / 255.0 * f, c.b / 255.0 * f);
}

TEST_F(BoxProbe, EachFaceShowsItsPictureOnceUprightShadedByItsNormalsLength) {
  const struct {
    double rotateX, rotateY;
    Rgba centre;
    double normal;
  } cases[] = {
      {0, 0, {}, 0.045},         // the top: the quadrants checked below
      {90, 0, green, 0.2},       // +y face: side1
      {-90, 0, green, 0.2},      // -y face: side1
      {0, -90, blue, 0.2},       // +x face: side2
      {0, 90, blue, 0.2},        // -x face: side2
      {180, 0, white, 0.045},    // -z face: no picture, the current colour
  };
  for (const auto& c : cases) {
    tableCamera();
    gl("Move", 0.0, 0.0, -0.5);
    gl("Rotate", c.rotateX, c.rotateY, 0.0);
    gl("Color", 1.0, 1.0, 1.0, 1.0);
    probe::callKeepingStacks(drawTexturedBox, 0.4, 0.4, 0.09);
    SCOPED_TRACE(testing::Message() << "rotated " << c.rotateX << ", " << c.rotateY);
    const double front = c.normal == 0.2 ? 0.2 : 0.045;  // the face's distance from the centre
    auto at = [&](double x, double y) { return probe::eyeToWindow(x, y, -1.5 + front); };
    if (c.rotateX == 0 && c.rotateY == 0) {
      probe::expectColour(at(-0.1, -0.1), shaded(red, c.normal));
      probe::expectColour(at(0.1, -0.1), shaded(green, c.normal));
      probe::expectColour(at(-0.1, 0.1), shaded(blue, c.normal));
      probe::expectColour(at(0.1, 0.1), shaded(yellow, c.normal));
    } else {
      probe::expectColour(at(0, 0), shaded(c.centre, c.normal));
    }
  }
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

// The texture coordinates of the vertices a quad sends, through feedback.
std::vector<std::pair<float, float>> quadTextureCoordinates() {
  std::vector<GLfloat> buffer(4096);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
  glRenderMode(GL_FEEDBACK);
  gl("Quad", 0.1, 0.1);
  const GLint used = glRenderMode(GL_RENDER);
  std::vector<std::pair<float, float>> st;
  for (GLint i = 0; i < used;) {
    if (static_cast<GLint>(buffer[i++]) != GL_POLYGON_TOKEN) break;
    const auto n = static_cast<GLint>(buffer[i++]);
    for (GLint v = 0; v < n; ++v, i += 11) st.emplace_back(buffer[i + 7], buffer[i + 8]);  // x y z, rgba, strq
  }
  return st;
}

TEST_F(BoxProbe, TexturingIsAsBeforeAndALaterQuadSendsNoTextureCoordinates) {
  tableCamera();
  const auto top = static_cast<int32_t>(textures->at(slot::boxTop));
  gl("Texture", top, 1);
  // A quad after a texture was selected sends its corners' coordinates.
  auto st = quadTextureCoordinates();
  ASSERT_FALSE(st.empty());
  for (const auto& c : st) EXPECT_TRUE((c.first == 0 || c.first == 1) && (c.second == 0 || c.second == 1));

  glTexCoord2f(0.25f, 0.75f);
  probe::callKeepingStacks(drawTexturedBox, 0.4, 0.4, 0.09);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, top);
  // The box leaves the layer's texture at 0: the next quad sends none, the current ones stay.
  st = quadTextureCoordinates();
  ASSERT_FALSE(st.empty());
  for (const auto& c : st) {
    EXPECT_EQ(c.first, 0.25f);
    EXPECT_EQ(c.second, 0.75f);
  }
  probe::expectNoErrors();
}

TEST_F(BoxProbe, IntegerSizesDrawTheUnitCube) {
  tableCamera();
  gl("Move", 0.0, 0.0, -1.0);
  const probe::Bounds b = probe::boundsOf(probe::feedback([] { gameCall(drawTexturedBox, 1, 1, 1); }));
  const WindowPoint corner = probe::eyeToWindow(0.5, 0.5, -2 + 0.5);
  EXPECT_NEAR(b.right, corner.x, 0.05);
  EXPECT_NEAR(b.top, probe::windowHeight() - corner.y, 0.05);
  EXPECT_NE(glCallCache.glVertex3f.address, nullptr);
  probe::expectNoErrors();
}

}  // namespace

int main(int argc, char** argv) { return probe::runOnHost(argc, argv); }
