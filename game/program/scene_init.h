// scene_init: OpenGL, fonts, meshes, textures and particles set up behind the loading screen.
#pragma once

#include "runtime.h"

// The 3D set-up at start, behind the loading screen: the aspect ratio, the context and drawing
// state, the fonts "Vividly" (`fontText`) and "Anjhay" (`fontTitle`), the four meshes
// (`objectLists`), every texture slot, the screen and layout values, the particles. Leaves
// "decimals" at 4. Result 0.
p_variant* initScene(p_variant* result, int count, ...);

// The rendering context on the main window and the drawing state every frame relies on:
// "Init" (black, lighting on), centred primitives, back faces culled, alpha blending.
void initDrawingState();

// The screen edges in the plane of screen-anchored elements (from `aspectRatio`) and the left and
// top anchor of the 16:9 layout area: full height and centred on a screen wider than 1.7, else
// full width with its top at half of 9/16 of that width.
void setScreenLayout();
