// frame_scenes: the game states of whole frames, the fixture textures, a frame and a pick.
#include "support/frame_scenes.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "program/particles.h"
#include "program/round_setup.h"
#include "scene/frame_renderer.h"
#include "scene/pick_pass.h"

namespace scenes {

namespace {

constexpr double degrees = 3.14159265358979323846 / 180.0;

}  // namespace

void prepareHost() {
  gameCall(createSprites);
  gameCall(resetSprites);
  probe::expectNoErrors();
}

void useFixtureTextures() {
  using probe::setSlot;
  using probe::solidTexture;
  for (int32_t motif = 1; motif <= cardFaceCount; ++motif) setSlot(motif, solidTexture(colour::face));
  for (int32_t motif = slot::start; motif <= slot::cardCountBase + menuCardCountEntries; ++motif)
    setSlot(motif, solidTexture(colour::face));
  setSlot(slot::backBlue, solidTexture(colour::backBlue));
  setSlot(slot::backRed, solidTexture(colour::backRed));
  setSlot(slot::backGreen, solidTexture(colour::backGreen));
  setSlot(slot::backYellow, solidTexture(colour::backYellow));
  setSlot(slot::edge, solidTexture(colour::edge));
  setSlot(slot::pattern, solidTexture(colour::pattern));
  setSlot(slot::radial, solidTexture(colour::radial));
  for (int32_t s : {slot::shadowRect, slot::shadowSemicircle, slot::shadowArc, slot::shadowFir})
    setSlot(s, solidTexture(colour::decoShadow));
  for (int32_t s : {slot::boxTop, slot::boxSide1, slot::boxSide2}) setSlot(s, solidTexture(colour::box));
  setSlot(slot::menuClose, solidTexture(colour::close));
  setSlot(slot::menuMusic, solidTexture(colour::music));
  setSlot(slot::menuSound, solidTexture(colour::sound));
  setSlot(slot::menuSettings, solidTexture(colour::settings));
  setSlot(slot::replay, solidTexture(colour::replay));
  setSlot(slot::player, solidTexture(colour::white));
  setSlot(slot::crown, solidTexture(colour::white));
  // The four decoration objects: lists that draw nothing (their meshes are not the frame's).
  static int32_t emptyLists = 0;
  if (emptyLists == 0) {
    emptyLists = static_cast<int32_t>(glGenLists(4));
    for (int32_t i = 0; i < 4; ++i) {
      glNewList(static_cast<GLuint>(emptyLists + i), GL_COMPILE);
      glEndList();
    }
  }
  for (int32_t i = 1; i <= 4; ++i) objectLists->at(i) = emptyLists + i - 1;
  const probe::Rgba* q = colour::ornament;
  setSlot(slot::deco, probe::quadrantTexture(q[0], q[1], q[2], q[3]));
}

void showMenu(int32_t players) {
  numPlayer = players;
  numCardsIndex = 5;
  gameCall(setupMenu);
  probe::expectNoErrors();
  for (int32_t i = 1; i <= cardsInPlay; ++i) {
    Card& card = cardAt(i);  // where the turn up ends: face up, back on the table
    card.moveState = movement::atRest;
    card.moveProgress = 0;
    card.angleY = card.baseAngleY = 180;
    card.z = 0;
  }
}

void dealRound(int32_t n, int32_t players) {
  numPlayer = players;
  gameCall(newGame, n);
  probe::expectNoErrors();
}

void finishRound(const std::vector<int32_t>& owners) {
  // The pairs by motif, in the order of their first card.
  std::map<int32_t, std::vector<int32_t>> byMotif;
  for (int32_t i = 1; i <= cardsInPlay; ++i) byMotif[cardAt(i).motif].push_back(i);
  std::vector<std::vector<int32_t>> pairs;
  for (auto& entry : byMotif) pairs.push_back(entry.second);
  std::sort(pairs.begin(), pairs.end());
  for (size_t k = 0; k < pairs.size(); ++k) {
    const int32_t owner = owners[k % owners.size()];
    Player& player = playerAt(owner);
    player.pairs = static_cast<uint16_t>(player.pairs + 1);
    player.stackHeight += 2.0;
    for (size_t pick = 0; pick < pairs[k].size(); ++pick) {
      Card& card = cardAt(pairs[k][pick]);
      card.pickOrder = static_cast<uint16_t>(pick + 1);
      card.taken = 1;
      card.owner = static_cast<uint16_t>(owner);
      card.moveState = movement::atRest;
      card.moveProgress = 0;
      // The end of the flight: turned back face down, on the stack half a unit above the card
      // below it.
      card.angleY = card.baseAngleY = 0;
      card.x = player.stackX / cardScale;
      card.y = player.stackY / cardScale;
      card.z = (card.pickOrder + player.stackHeight - 3.0) * 0.5;
    }
  }
  takenCards = cardsInPlay;
  firstPick = secondPick = 0;
}

void stopParticles() {
  gameCall(resetSprites);
  spriteWaves = 0;
}

probe::Snapshot drawFrame() {
  probe::LayerWatch watch;
  gameCall(drawScene, 0);
  probe::expectNoErrors();
  if (watch.shown().empty()) {
    ADD_FAILURE() << "drawScene showed no frame";
    return {};
  }
  return watch.shown().back();
}

int32_t pickScene(const probe::WindowPoint& p) {
  return probe::pickAt(p, [] { gameCall(drawPickScene); });
}

probe::WindowPoint tableToWindow(double x, double y) {
  // Turned about z, then y, then x (the camera's "Rotate"), then moved.
  const double turn = viewTurn * degrees, spin = viewSpin * degrees, tilt = viewTilt * degrees;
  double px = x * std::cos(turn) - y * std::sin(turn);
  double py = x * std::sin(turn) + y * std::cos(turn);
  double pz = 0;
  const double sx = px * std::cos(spin) + pz * std::sin(spin);
  pz = -px * std::sin(spin) + pz * std::cos(spin);
  px = sx;
  const double ty = py * std::cos(tilt) - pz * std::sin(tilt);
  pz = py * std::sin(tilt) + pz * std::cos(tilt);
  py = ty;
  return probe::eyeToWindow(px + viewX, py + viewY, pz + viewZoom - 0.2);
}

void setView(const View& view) {
  viewZoom = viewZoomTarget = view.zoom;
  viewTilt = viewTiltTarget = view.tilt;
  viewTurn = viewTurnTarget = view.turn;
}

namespace {

// The model-view matrix of the space drawCard places the cards in, as the pick pass sets it up.
struct CardSpace {
  GLdouble m[16];
  // The eye-space point of a point of the card space.
  void toEye(double x, double y, double z, double eye[3]) const {
    for (int i = 0; i < 3; ++i) eye[i] = m[i] * x + m[4 + i] * y + m[8 + i] * z + m[12 + i];
  }
};

CardSpace cardSpace() {
  CardSpace space{};
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  gl("Origin", 0, 0, -0.2);
  if (menuMode == 1) {
    applyMenuLeadIn();
  } else {
    applyCamera();
    applyRoundCardOffset();
  }
  glGetDoublev(GL_MODELVIEW_MATRIX, space.m);
  glPopMatrix();
  return space;
}

// A card's centre height in the card space (drawCard: its lift plus half its thickness).
double centreHeight(const Card& card) { return (card.z + 0.25) * cardScale; }

}  // namespace

bool poseCardUnder(int32_t number, double x, double y) {
  // The centre c + X u + Y v (X, Y the card's place in the card space) lies on the ray through
  // the overlay point (x, y, -1.2) when 1.2 e.x + x e.z = 0 and 1.2 e.y + y e.z = 0.
  const CardSpace space = cardSpace();
  Card& card = cardAt(number);
  double c[3], u[3], v[3];
  space.toEye(0, 0, centreHeight(card), c);
  space.toEye(1, 0, 0, u);
  space.toEye(0, 1, 0, v);
  for (int i = 0; i < 3; ++i) {
    u[i] -= space.m[12 + i];
    v[i] -= space.m[12 + i];
  }
  const double a11 = 1.2 * u[0] + x * u[2], a12 = 1.2 * v[0] + x * v[2], b1 = -(1.2 * c[0] + x * c[2]);
  const double a21 = 1.2 * u[1] + y * u[2], a22 = 1.2 * v[1] + y * v[2], b2 = -(1.2 * c[1] + y * c[2]);
  const double det = a11 * a22 - a12 * a21;
  if (std::fabs(det) < 1e-12) return false;
  const double px = (b1 * a22 - a12 * b2) / det, py = (a11 * b2 - b1 * a21) / det;
  double eye[3];
  space.toEye(px, py, centreHeight(card), eye);
  if (eye[2] >= -0.1) return false;  // behind the eye or nearer than the near plane
  card.x = px / cardScale;
  card.y = -py / cardScale;
  return true;
}

double cardTopOnOverlay(int32_t number) {
  const CardSpace space = cardSpace();
  const Card& card = cardAt(number);
  const double half = 6.0 * cardScale;
  double top = -1e9;
  for (double dx : {-half, half})
    for (double dy : {-half, half}) {
      double eye[3];
      space.toEye(card.x * cardScale + dx, -card.y * cardScale + dy, centreHeight(card), eye);
      top = std::max(top, eye[1] * 1.2 / -eye[2]);
    }
  return top;
}

probe::Rgba blend(probe::Rgba c, double a, probe::Rgba under) {
  auto mix = [a](int top, int bottom) { return static_cast<int>(std::lround(top * a + bottom * (1 - a))); };
  return {mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), 255};
}

probe::Rgba unlit(probe::Rgba c) { return {c.r, c.g, c.b, 255}; }

}  // namespace scenes
