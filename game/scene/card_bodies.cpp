// card_bodies: a card body is a slab of four edges, a face picture towards -z and a back
// towards +z. Each back colour and motif is compiled once into a display list (its sizes,
// alpha and texture names fixed at that moment) and replayed by every later call.
#include "scene/card_bodies.h"

#include "program/game_state.h"
#include "program/procedure.h"

namespace {

constexpr int32_t colourBound = 4;  // the bounds of `cardBodyLists`
constexpr int32_t motifBound = 200;

struct Body {
  double width, thickness, half, alpha;
  int32_t edgeTexture, faceTexture, backTexture;
};

// The body as sub-commands: every quad faces outwards, and the transforms add up to none.
void issueBody(const Body& b) {
  gl("Color", 1.0, 1.0, 1.0, 1.0);
  gl("Move", b.half, 0.0, 0.0);
  gl("Rotate", 0.0, 90.0, 90.0);
  gl("Texture", b.edgeTexture, 1);
  gl("Quad", b.width, b.thickness);  // x = +half
  gl("Rotate", 180.0, 0.0, 0.0);
  gl("Move", 0.0, 0.0, b.width);
  gl("Quad", b.width, b.thickness);  // x = -half
  gl("Rotate", 0.0, 90.0, 0.0);
  gl("Move", b.half, 0.0, b.half);
  gl("Quad", b.width, b.thickness);  // y = +half
  gl("Rotate", 180.0, 0.0, 0.0);
  gl("Move", 0.0, 0.0, b.width);
  gl("Quad", b.width, b.thickness);  // y = -half
  gl("Rotate", 90.0, 0.0, 180.0);
  gl("Move", 0.0, b.half, b.thickness * 0.5);
  gl("Color", 1.0, 1.0, 1.0, b.alpha);
  gl("Texture", b.faceTexture, 1);
  gl("Quad", b.width, b.width);      // face, z = -thickness/2; reads upright turned about y
  gl("Color", 1.0, 1.0, 1.0, 1.0);
  gl("Rotate", 0.0, -180.0, 0.0);
  gl("Move", 0.0, 0.0, b.thickness);
  gl("Texture", b.backTexture, 1);
  gl("Quad", b.width, b.width);      // back, z = +thickness/2
  gl("Move", 0.0, 0.0, -b.thickness * 0.5);
}

// Slot 0 is never loaded and holds 0: no texture.
int32_t textureIn(int32_t slot) { return static_cast<int32_t>(textures->at(slot)); }

}  // namespace

int32_t cardBackColour(int32_t requested, int32_t round, int32_t taken, int32_t owner) {
  return round != 0 && taken != 0 ? owner : requested;
}

int32_t backTextureSlot(int32_t colour) {
  static const int32_t slots[] = {slot::backBlue, slot::backRed, slot::backGreen, slot::backYellow};
  return colour >= 1 && colour <= 4 ? slots[colour - 1] : 0;
}

bool cardBodyCached(int32_t colour, int32_t motif) {
  return colour >= 0 && colour <= colourBound && motif >= 0 && motif <= motifBound;
}

p_variant* drawCardBody(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const int32_t number = p_param_long(1);
  Body body{};
  body.width = p_param_double(2);
  body.thickness = p_param_double(3);
  body.half = p_param_double(4);
  const int32_t motif = p_param_long(5);
  body.alpha = p_param_double(7);
  const Card& card = cardAt(number);
  const int32_t colour = cardBackColour(p_param_long(6), roundMode, card.taken, card.owner);

  body.edgeTexture = textureIn(slot::edge);
  body.faceTexture = motif >= 0 && motif <= motifBound ? textureIn(motif) : 0;
  body.backTexture = textureIn(backTextureSlot(colour));
  if (!cardBodyCached(colour, motif)) {
    issueBody(body);
    return procedureResult(result, 0);
  }
  if (cardBodyLists->at(colour, motif) == 0) {
    // A list name of 0 stays in the table: the body is built again next time.
    cardBodyLists->at(colour, motif) = gl("StartList").int_value;
    issueBody(body);
    gl("EndList");
  }
  gl("DrawList", static_cast<int32_t>(cardBodyLists->at(colour, motif)));
  return procedureResult(result, 0);
}

void deleteCardBodyLists() {
  if (cardBodyLists == nullptr) return;
  for (int32_t colour = 0; colour <= colourBound; ++colour) {
    for (int32_t motif = 0; motif <= motifBound; ++motif) {
      long& entry = cardBodyLists->at(colour, motif);
      if (entry != 0) gl("DeleteList", static_cast<int32_t>(entry));
      entry = 0;
    }
  }
}
