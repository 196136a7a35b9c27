// round_end: what a finished round shows on top of the table: falling particles, the winners'
// panels in a row with their crowns, and the buttons back to the menu and to a new deal.
#pragma once

#include "scene/menu_title.h"

// Every pair of the round is taken (in the menu never: 0 taken of 4).
bool roundIsOver();

// The whole display, last stage of the overlay: starts this frame's particles, draws them and
// the winners' row and buttons unlit, and asks for the next frame while particles are still
// being started or drawn. Uses the leaders that the player panels marked in this frame.
void drawRoundEnd();

// The two buttons below the winners: back to the menu (slot 133, name 645) and a new deal
// (slot 169, name 681).
void drawRoundEndButtons(ButtonPass pass);
