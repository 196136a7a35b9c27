// gl3d.h: what the 3D command layer gives a program: the one command with its sub-commands,
// calling gl/glu/wgl functions by name, the backend seam a test replaces the layer through, and
// the window OpenGL runs on. The layer's own state, the modules behind the sub-commands and
// OpenGL's own headers stay inside the layer.
#pragma once

#include "gl3d/gl_command.h"
#include "gl3d/gl_byname.h"
#include "gl3d/gl_backend.h"
#include "gl3d/gl_state.h"
