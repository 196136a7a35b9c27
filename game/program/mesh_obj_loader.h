// mesh_obj_loader: loadObject, one mesh file of "data\objects\" (3ARG or OBJ with its MTL
// libraries) compiled into one OpenGL display list with its materials and colour textures.
#pragma once

#include "runtime.h"

// loadObject(file, dir, setMaterial, useTexture, rx, ry, rz): reads file (relative to
// "data\objects\"; dir is not used), builds the list rotated by rx, ry, rz degrees; with
// setMaterial 1 each group gets its material, with useTexture 1 its colour texture. A missing
// file shows "Object file not found"; a file that is no 3ARG file or breaks a table's limit gives
// a list without geometry. Leaves "decimals" at 6 and the current directory at `startDir`.
// Result: the list id.
p_variant* loadObject(p_variant* result, int count, ...);
