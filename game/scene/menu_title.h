// menu_title: the menu's title, its music, sound and settings icons, and the close button in the
// top right corner of every frame.
#pragma once

// Who a button is drawn for: the eye (picture with its shadow) or the pick pass (a plain quad
// under the button's name). Both use the same place and size, the hover growth included.
enum class ButtonPass { visible, pick };

// "Christmas Zelmora" with its faint shadow (menu frames).
void drawMenuTitle();
// Music, sound and settings icons below the menu cards; a switched-off music or sound icon is
// drawn at a fifth of its opacity.
void drawMenuIcons(ButtonPass pass);
// The close button, 0.075 in from the right and the top edge of the screen.
void drawCloseButton(ButtonPass pass);

// One icon button of the overlay with its default pick name (slot + 512).
void drawButton(ButtonPass pass, int slot, double x, double y, double size, double alpha);
