// gl_sprite: "draw" of an `oglsprite` record: draws the self-moving object where it is, then
// advances its position and angles by the time passed since its previous draw.
#pragma once
#include <cstdint>

// Byte offsets of the packed `oglsprite` record (277 bytes).
namespace p_gl_sprite_offset {
constexpr int shape = 0;  // text, 33 bytes (32 characters and a NUL)
constexpr int shape_size = 33;
constexpr int x = 33, y = 41, z = 49;
constexpr int speed_x = 57, speed_y = 65, speed_z = 73;
constexpr int max_x = 81, max_y = 89, max_z = 97;
constexpr int min_x = 105, min_y = 113, min_z = 121;
constexpr int angle_x = 129, angle_y = 137, angle_z = 145;
constexpr int spin_x = 153, spin_y = 161, spin_z = 169;
constexpr int red = 177, green = 185, blue = 193, alpha = 201;
constexpr int last_tick = 209;
constexpr int active = 213;  // time base: 0 none, < 0 one unit per draw, > 0 ms per unit
constexpr int bounds_mode = 217;  // 1 bounce, 2 clamp, 3 wrap
constexpr int texture = 221;
constexpr int texture_repeat = 225;
constexpr int size_x = 233, size_y = 241, param3 = 249, param4 = 257, param5 = 265;
constexpr int spare = 273;
constexpr int record_size = 277;
}  // namespace p_gl_sprite_offset

// record: the record's bytes (the member buffer of an `oglsprite` object). Error 411 with the
// upper-cased shape name when it names none of the ten shapes (the motion still runs).
void p_gl_draw_sprite(uint8_t* record);

// The motion that ends a draw, alone, with the tick count given: for tests.
void p_gl_sprite_advance(uint8_t* record, uint32_t now);
