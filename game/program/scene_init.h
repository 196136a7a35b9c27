// scene_init: OpenGL, fonts, meshes, textures and particles set up behind the loading screen.
#pragma once

#include "runtime.h"

// The 3D set-up at start. Result 0.
p_variant* initScene(p_variant* result, int count, ...);
