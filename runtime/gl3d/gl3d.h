// gl3d.h: the 3D command layer over OpenGL 1.1 and GLU.
#pragma once
