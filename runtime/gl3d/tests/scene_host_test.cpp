// A whole scene through the one 3D command on the real host: the program thread has the GUI
// thread create the main window, sets OpenGL up on it, draws a lit and textured scene, reads it
// back before "Show", and picks under the real mouse pointer as the game's main loop does.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/address32.h"
#include "core/errors.h"
#include "gl3d/gl3d.h"
#include "gl3d/gl_sprite.h"
#include "host/host.h"
#include "support/gl_program_thread.h"

namespace {

uint32_t red_blue(int x, int) { return x == 0 ? 0xFF0000u : 0x0000FFu; }

int32_t cell(const void* h) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(h)); }

class Scene : public ::testing::Test {
 protected:
  void SetUp() override {
    gl_test_silence_errors();
    window_ = p_main_window_handle();
    ASSERT_NE(window_, nullptr);
    RECT r = {};
    GetClientRect(window_, &r);
    width_ = r.right;
    height_ = r.bottom;
    p_gl("Init", vi(cell(window_)), vf(0), vf(0), vf(0), vi(1));  // black, lighting on
    ASSERT_EQ(gl_test_last_error().code, 0);
    p_gl("PosMode", vi(1));
    p_gl("BlendMode", vi(1));
  }
  void TearDown() override { p_gl("Done"); }

  // Two quads side by side at depth -3: a textured one on the left (name 1) and a plain green
  // one on the right (name 2); a small white quad in front of the left one (name 3).
  void draw_scene(int32_t texture) {
    p_gl("SetName", vi(1));
    p_gl("Origin", vf(-0.5), vf(0), vf(-3));
    p_gl("Color", vf(1), vf(1), vf(1), vf(1));
    p_gl("Texture", vi(texture), vf(1));
    p_gl("Quad", vf(0.9), vf(0.9));
    p_gl("Texture", vi(0), vf(1));
    p_gl("SetName", vi(2));
    p_gl("Origin", vf(0.5), vf(0), vf(-3));
    p_gl("Color", vf(0), vf(1), vf(0), vf(1));
    p_gl("Quad", vf(0.9), vf(0.9));
    p_gl("SetName", vi(3));
    p_gl("Origin", vf(-0.5), vf(0.3), vf(-2));
    p_gl("Color", vf(1), vf(1), vf(1), vf(1));
    p_gl("Quad", vf(0.1), vf(0.1));
  }

  // Window point (y from the top) of a scene point, through "2d" (in the camera's frame).
  POINT window_point(double x, double y, double z) {
    int32_t wx = 0, wy = 0;
    p_gl("glMatrixMode", vi(GL_MODELVIEW));  // "EndTest" leaves the projection matrix current
    p_gl("Origin", vf(0), vf(0), vf(0));
    p_gl("2d", vf(x), vf(y), vf(z), p_variant_from_int(0, &wx), p_variant_from_int(0, &wy));
    return {wx, wy};
  }

  // Moves the real pointer over the client point and picks at the position the runtime reads
  // for it. Under X a pointer event of an earlier move may still arrive after the new position
  // was reported once, and put the cursor back for a moment: the runtime's reading is polled
  // until it gives the point, and the pick uses those very values.
  int32_t pick_under_mouse(POINT client, int32_t texture) {
    POINT screen = client;
    ClientToScreen(window_, &screen);
    int32_t x = -1, y = -1;
    const DWORD start = GetTickCount();
    for (int attempt = 0; GetTickCount() - start < 60000; ++attempt) {
      POINT now = {};
      // Under Wine a warp right after another may be dropped: repeat it while the cursor is elsewhere.
      if (!GetCursorPos(&now) || now.x != screen.x || now.y != screen.y || attempt == 0)
        SetCursorPos(screen.x, screen.y);
      x = p_mouse_x();
      y = p_mouse_y();
      if (x == client.x && y == client.y) break;
      Sleep(10);
    }
    EXPECT_EQ(x, client.x);
    EXPECT_EQ(y, client.y);
    p_gl("StartTest", vi(x), vi(y));
    p_gl("Clear");
    draw_scene(texture);
    return p_gl("EndTest").int_value;
  }

  HWND window_ = nullptr;
  int width_ = 0, height_ = 0;
};

TEST_F(Scene, LitTexturedAndPicked) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  const std::string path = std::string(dir) + "zelmora_gl3d_scene.bmp";
  gl_test_write_file(path.c_str(), gl_test_bmp24(2, 2, red_blue));
  const int32_t texture = p_gl("LoadTextureBMP", vs(path.c_str()), vi(1)).int_value;
  ASSERT_GT(texture, 0);

  const p_variant aspect = p_gl("Clear");
  EXPECT_DOUBLE_EQ(aspect.float_value, static_cast<double>(width_) / height_);
  draw_scene(texture);

  // The textured quad: its left texel column red, its right one blue, both lit (the quad's
  // normal has length 0.5, so the light gives half the colour, plus the ambient 0.2).
  const POINT left_red = window_point(-0.5 - 0.2, 0.2, -3);
  const POINT left_blue = window_point(-0.5 + 0.2, 0.2, -3);
  const POINT right = window_point(0.5, 0.45, -3);
  const uint32_t red = gl_test_back_pixel(left_red.x, height_ - 1 - left_red.y);
  const uint32_t blue = gl_test_back_pixel(left_blue.x, height_ - 1 - left_blue.y);
  const uint32_t green = gl_test_back_pixel(right.x, height_ - 1 - right.y);
  auto channel = [](uint32_t c, int i) { return static_cast<int>((c >> (8 * i)) & 0xFF); };
  EXPECT_NEAR(channel(red, 0), 178, 3) << std::hex << red;
  EXPECT_LT(channel(red, 2), 5);
  EXPECT_NEAR(channel(blue, 2), 178, 3) << std::hex << blue;
  EXPECT_LT(channel(blue, 0), 5);
  EXPECT_NEAR(channel(green, 1), 178, 3) << std::hex << green;

  EXPECT_EQ(gl_test_back_pixel(2, 2), 0u);  // the black background
  EXPECT_EQ(p_gl("Show").int_value, 1);

  // Picking under the mouse: the small quad in front wins over the textured one behind it.
  EXPECT_EQ(pick_under_mouse(window_point(-0.5, 0.35, -2), texture), 3);
  EXPECT_EQ(pick_under_mouse(window_point(-0.5, -0.3, -3), texture), 1);
  EXPECT_EQ(pick_under_mouse(window_point(0.5, -0.3, -3), texture), 2);
  EXPECT_EQ(pick_under_mouse(POINT{width_ - 10, height_ - 10}, texture), -1);
  EXPECT_EQ(gl_test_last_error().code, 0);
}

TEST_F(Scene, SpriteParticlesFallThroughTheScene) {
  uint8_t* sprite = static_cast<uint8_t*>(p_low_calloc(p_gl_sprite_offset::record_size + 4));
  ASSERT_NE(sprite, nullptr);
  std::memcpy(sprite, "disk", 5);
  const double values[][2] = {{p_gl_sprite_offset::z, -1},       {p_gl_sprite_offset::size_y, 0.05},
                              {p_gl_sprite_offset::param5, 12},  {p_gl_sprite_offset::speed_y, -0.01},
                              {p_gl_sprite_offset::red, 1},      {p_gl_sprite_offset::alpha, 1}};
  for (const auto& v : values) std::memcpy(sprite + static_cast<int>(v[0]), &v[1], 8);
  const int32_t in_play = -1;
  std::memcpy(sprite + p_gl_sprite_offset::active, &in_play, 4);
  for (int frame = 0; frame < 3; ++frame) {
    p_gl("Clear");
    p_gl("Draw", vi(p_addr32(sprite)));
    p_gl("Show");
  }
  double y = 0;
  std::memcpy(&y, sprite + p_gl_sprite_offset::y, 8);
  EXPECT_NEAR(y, -0.03, 1e-12);
  p_low_free(sprite);
  EXPECT_EQ(gl_test_last_error().code, 0);
}

int g_result = 1;

void program() {
  p_program_handshake();
  p_window_title(p_string("Zelmora"));
  p_window_place(0, 0, 320, 240);
  g_result = RUN_ALL_TESTS();
  p_end_program(g_result);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int code = p_host_run(program);
  return code == 0 ? g_result : code;
}
