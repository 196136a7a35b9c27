// card_pass: the cards in three groups with their shadows in two batches.
#include "scene/card_pass.h"

#include <GL/gl.h>

#include "program/game_state.h"
#include "program/procedure.h"
#include "program/profiling_timer.h"
#include "scene/card_drawing.h"
#include "scene/card_lighting.h"

namespace {

enum class Group { lying, raisedOnTable, raisedTaken };

bool inGroup(const Card& card, Group group) {
  const bool raised = card.z >= raisedHeight;
  switch (group) {
    case Group::lying: return !raised;
    case Group::raisedOnTable: return raised && card.taken == 0;
    case Group::raisedTaken: return raised && card.taken != 0;
  }
  return false;
}

// Shadows of one group, cards in ascending number.
void drawShadows(Group group) {
  for (int32_t i = 1; i <= cardsInPlay; ++i)
    if (inGroup(cardAt(i), group)) gameCall(drawCardShadow, cardAt(i).number);
}

// Cards of one group, for the eye, in ascending number.
void drawCards(Group group) {
  for (int32_t i = 1; i <= cardsInPlay; ++i)
    if (inGroup(cardAt(i), group)) gameCall(drawCard, cardAt(i).number, 0);
}

}  // namespace

void drawCardPass() {
  glCall(glCallCache.glDisable, GL_DEPTH_TEST);
  // Lying cards' shadows first, so that every card covers them.
  drawShadows(Group::lying);

  gameCall(setupLight, 2, p_rgb(96, 96, 96), p_rgb(255, 255, 255), 0, -0.5, 0.5);
  glCall(glCallCache.glMaterialfv, GL_FRONT_AND_BACK, GL_SPECULAR,
         floatAreaAddress(specularColor));
  glCall(glCallCache.glMaterialf, GL_FRONT_AND_BACK, GL_SHININESS, 128.0);
  glCall(glCallCache.glDisable, GL_LIGHT0);  // the cards are lit by light 2 alone

  glCall(glCallCache.glEnable, GL_DEPTH_TEST);
  drawCards(Group::lying);
  // A raised card's shadow falls on the lying cards below it, but not on the card itself.
  glCall(glCallCache.glDisable, GL_DEPTH_TEST);
  drawShadows(Group::raisedOnTable);
  glCall(glCallCache.glEnable, GL_DEPTH_TEST);
  drawCards(Group::raisedOnTable);
  drawCards(Group::raisedTaken);  // taken cards in flight or high on a stack cast no shadow
  gameCall(profileMark, "after cards 4");
}
