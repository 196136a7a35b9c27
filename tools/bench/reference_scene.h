// reference_scene: the bare reference scene of the benchmarks: a mipmapped table and 36
// textured, lit cards with blended shadows, as a game frame of a 36-card round draws them. One
// description of the frame, drawn two ways: through the one 3D command (as the game calls it,
// building its values at each call) and by calling what each sub-command runs directly.
#pragma once
#include <cstdint>
#include <vector>

// The textures, made directly with OpenGL on the current context.
struct reference_textures {
  uint32_t table = 0;               // 256 x 256, mipmapped
  uint32_t shadow = 0;              // 64 x 64, alpha
  std::vector<uint32_t> faces;      // 18 card faces, 128 x 128
};
reference_textures make_reference_textures();

// One frame, from the clear to the shown picture. read_back (when given) receives the back
// buffer (RGBA rows, bottom first) before it is shown.
void draw_reference_through_command(const reference_textures& t, std::vector<uint8_t>* read_back = nullptr);
void draw_reference_direct(const reference_textures& t, std::vector<uint8_t>* read_back = nullptr);

// The back buffer as RGBA rows, bottom first.
std::vector<uint8_t> read_back_buffer();
