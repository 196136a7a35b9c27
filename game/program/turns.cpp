// turns: picks, comparison, pairs, the turn, and the movement state machine of every card.
#include "program/turns.h"

#include <cmath>

#include "program/bound_calls.h"
#include "program/game_state.h"
#include "program/main_loop.h"
#include "program/menu_actions.h"
#include "program/procedure.h"
#include "program/sound.h"

namespace {

constexpr double piApprox = 3.141592;            // the animation's own constant
constexpr double progressStep = 0.01666666667;   // 60 steps per movement
constexpr uint32_t pairHoldMs = 700;             // a won pair stays face up this long

// The pair hold: moveHoldUntil is the tick up to which it lasts. Once the hold has been seen to
// pass it is over for good, so a mark left behind cannot hold the cards again when the tick
// count has moved on by half its range.
bool holding = false;

// Turning up (direction 1) or down (-1): the flip angle and the lift of the half turn.
void poseTurning(Card& card, double direction) {
  const double p = card.moveProgress;
  card.angleY = card.baseAngleY + direction * 180.0 * p;
  card.z = 20.0 * std::fabs(std::sin(p * piApprox));
}

// Flying to the current player's stack: turned face down on the way, landing on the stack
// 0.5 table units above the card below it.
void poseFlying(Card& card) {
  const double p = card.moveProgress;
  const Player& player = playerAt(currentPlayer);
  card.angleY = card.baseAngleY - 180.0 * p;
  card.z = std::fabs(std::sin(piApprox * p) * 20.0) + (card.pickOrder + player.stackHeight - 3.0) * 0.5;
  card.x = (player.stackX / cardScale - card.homeX) * p + card.homeX;
  card.y = (player.stackY / cardScale - card.homeY) * p + card.homeY;
}

void coverMismatch() {
  if (mismatchShown != 1 || mouseClick != 1) return;
  mismatchShown = 0;
  soundEffect("uncover");
  for (int32_t k : {firstPick, secondPick}) {
    cardAt(k).pickOrder = 0;
    cardAt(k).moveState = movement::turningDown;
  }
  currentPlayer = currentPlayer >= numPlayer ? 1 : currentPlayer + 1;
}

void compare() {
  if (firstPick != 0 && secondPick != 0 && cardAt(firstPick).motif != cardAt(secondPick).motif &&
      cardAt(secondPick).moveState == movement::atRest && comparePending == 1) {
    comparePending = 0;
    mismatchShown = 1;
  }
}

void takePair() {
  // While secondPick is 0 it names element 0 of the cards, whose motif 0 no dealt card has.
  if (firstPick == 0 || cardAt(secondPick).motif != cardAt(firstPick).motif ||
      cardAt(secondPick).moveState != movement::atRest)
    return;
  soundEffect("stack");
  Player& player = playerAt(currentPlayer);
  player.pairs = static_cast<uint16_t>(player.pairs + 1);
  for (int32_t k : {firstPick, secondPick}) cardAt(k).moveState = movement::flyingToStack;
  moveHoldUntil = static_cast<int32_t>(p_tick_count() + pairHoldMs);
  holding = true;
  for (int32_t k : {firstPick, secondPick}) cardAt(k).taken = 1;
  for (int32_t k : {firstPick, secondPick}) cardAt(k).owner = static_cast<uint16_t>(currentPlayer);
  takenCards += 2.0;
  player.stackHeight += 2.0;
  firstPick = 0;
  secondPick = 0;
}

// A menu card that has turned face down after the start click starts the round.
void startRoundFromMenu() {
  callBound("sleepw", {200});
  startRound();
}

void moveCards() {
  movingCards = 0;
  const int32_t count = cardsInPlay;
  for (int32_t i = 1; i <= count; ++i) {
    if (cardAt(i).moveState > movement::atRest) {
      Card& card = cardAt(i);
      if (card.moveProgress >= 1.0) {
        if (card.moveState == movement::turningDown && menuMode == 1) {
          startRoundFromMenu();
        } else {
          card.baseAngleX = card.angleX;
          card.baseAngleY = card.angleY;
          card.baseAngleZ = card.angleZ;
        }
        Card& ended = cardAt(i);  // after a start, card i of the new round
        ended.moveState = movement::atRest;
        ended.moveProgress = 0.0;
      } else {
        if (movementsFree()) {
          const double before = card.moveProgress;
          // The menu's start card gives its sound once, as it begins to turn face up.
          if (before == 0.0 && i == menuCard::start && menuMode == 1 && card.moveState == movement::turningUp)
            soundEffect("cover");
          card.moveProgress += progressStep;
          if (card.moveProgress > 1.0 && before < 1.0) card.moveProgress = 1.0;
        }
      }
      redrawCode = redraw::cardMoving;
    }
    Card& card = cardAt(i);
    if (card.moveState == movement::flyingToStack && movementsFree()) {
      poseFlying(card);
    } else if (card.moveState == movement::turningUp) {
      poseTurning(card, 1.0);
    } else if (card.moveState == movement::turningDown) {
      poseTurning(card, -1.0);
    }
    if (card.moveState > movement::atRest) ++movingCards;
  }
}

}  // namespace

bool movementsFree() {
  if (holding && static_cast<int32_t>(p_tick_count() - static_cast<uint32_t>(moveHoldUntil)) > 0)
    holding = false;
  return !holding;
}

void endPairHold() {
  holding = false;
  moveHoldUntil = static_cast<int32_t>(p_tick_count());
}

void pickCard(int32_t k) {
  if (roundMode != 1 || mismatchShown != 0 || k < 1 || k > cardsInPlay || movingCards != 0) return;
  Card& card = cardAt(k);
  if (card.pickOrder != 0 || card.taken != 0) return;
  if (secondPick != 0 && comparePending == 1) return;  // a pair waits for its comparison
  card.moveState = movement::turningUp;
  if (secondPick != 0) {
    // The two cards of a covered mismatch are still named: this starts a new pair.
    secondPick = 0;
    card.pickOrder = 1;
    firstPick = k;
    soundEffect("uncover");
  } else if (firstPick != 0) {
    soundEffect("cover");
    secondPick = k;
    card.pickOrder = 2;
    comparePending = 1;
  } else {
    soundEffect("cover");
    card.pickOrder = 1;
    firstPick = k;
  }
  redrawCode = redraw::cardPicked;
}

void advanceTurns() {
  coverMismatch();
  compare();
  takePair();
  moveCards();
}
