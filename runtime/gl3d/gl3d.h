// gl3d.h: the 3D command layer over OpenGL 1.1 and GLU: the one command with its sub-commands,
// calling gl/glu/wgl functions by name, and the modules behind the sub-commands.
#pragma once

#include "gl3d/gl_command.h"
#include "gl3d/gl_byname.h"
#include "gl3d/gl_backend.h"
#include "gl3d/gl_state.h"
#include "gl3d/gl_context.h"
#include "gl3d/gl_primitives.h"
#include "gl3d/gl_sprite.h"
#include "gl3d/gl_picking.h"
#include "gl3d/gl_texture_bmp.h"
#include "gl3d/gl_fonts.h"
#include "gl3d/gl_vtgl.h"
