// icon_buttons: a flat picture on the overlay plane (icon, player panel, crown), drawn for the
// eye with its texture, colour and soft shadow, or as a plain quad under its pick name.
#pragma once
#include <cstdint>

#include "runtime.h"

// drawIconButton(slot, x, y, width, height, red, green, blue, alpha, visible, shadow, name):
// centred on (x, y) in overlay units, unlit, over everything before it. visible 0 draws only
// the pick quad. name 0 names the button slot + 512, and such a button grows by 1.2 while
// `hoverName` is that name. Result 0.
p_variant* drawIconButton(p_variant* result, int count, ...);

// The pick name of a button: name, or slot + 512 when name is 0.
int32_t iconPickName(int32_t slot, int32_t name);
// The factor on width and height: 1.2 for a button named by its slot while hovered, else 1.
double iconGrowth(int32_t slot, int32_t name, int32_t hoverName);
