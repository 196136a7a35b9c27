// gl_primitives: the nine solid shapes (flat ones in immediate mode, but a quad executed in
// selection mode from a vertex array of the same corners; curved ones through the GLU quadric)
// and the blending and fog switches. Every shape leaves the modelview matrix as it found it;
// p_gl_posmode decides whether shapes stand on y = 0 (1) or are centred (0).
#pragma once
#include <cstdint>

// Flat shapes: texture coordinates are sent only when texture is not 0; r is the repeat factor.
void p_gl_triangle(double w, double h, double r, int32_t texture);
void p_gl_quad(double w, double h, double r, int32_t texture);
void p_gl_pyramid(double w, double h, double d, double r, int32_t texture);
void p_gl_cuboid(double w, double h, double d, double r, int32_t texture);

// Curved shapes through p_gl_state.quadric; without a quadric nothing is drawn.
void p_gl_cylinder(double r1, double r2, double h, int32_t slices);
void p_gl_tube(double r1, double r2, double h, int32_t slices);
void p_gl_disk(double inner, double outer, int32_t slices);
void p_gl_partialdisk(double inner, double outer, int32_t slices, double start, double sweep);
void p_gl_sphere(double radius, int32_t slices, int32_t stacks);

// 0 blending off; 1 alpha blending; 2 additive, depth test off; any other: no change.
void p_gl_blendmode(int32_t mode);
// 0 fog off; 1 exponential (density a); 2 squared exponential; any other linear from a to b.
void p_gl_fog(int32_t mode, float a, float b);
