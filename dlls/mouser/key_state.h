// key_state: what mouser.dll reports: the key-state array the game reads directly, the mouse
// buttons, the wheel, the cursor cells and the mouse rotation, all in one block below 2 GB.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

namespace zelmora_mouser {

// The block whose addresses the Get...Addr functions hand out. Every cell is 32 bits wide
// and written whole, so a reader on another thread never sees half a value.
struct mouser_cells {
  int32_t keys[256];    // by virtual-key code: 1 while down, else 0 (mouse buttons included)
  int32_t buttons[8];   // by button number 1..5 (left, right, middle, X1, X2): 1 while down
  int32_t mouse_x;      // cursor position in screen pixels
  int32_t mouse_y;
  float rotate_one_one[2];   // x, y: the rotation angle scaled to -1..1
  float rotate_zero_one[2];  // x, y: the same scaled to 0..1
  float rotate_deg[2];       // x, y: the rotation angle in degrees
  float rotate_rad[2];       // x, y: the same in radians
};

// Virtual-key code of mouse button 1..5; 0 for any other number.
int button_key(int button);

class key_state {
 public:
  // Makes the cells (zeroed); false when no low memory is left.
  bool create();
  // Frees the cells; their addresses are no longer valid.
  void destroy();
  mouser_cells* cells() { return cells_; }

  // Hardware input: a key or button went down / up. An up that comes before the game has
  // seen the down (no step since) keeps the entry 1 until the next step, at most kLatchMs. A
  // down that comes after the game saw the previous down but before it saw that up shows as
  // an up for one step and then as a down (every press reaches the game as one press).
  void press(int vk);
  void release(int vk);
  // Scripted input: the entry becomes exactly this, at once.
  void set_direct(int vk, bool down);
  // One step of the game (each GetWheel call): latched ups that the game has seen end.
  void step();
  // Ends latched ups older than kLatchMs, for a game that stopped stepping.
  void expire(DWORD now);
  bool has_pending();  // a latched up waits to end

  void add_wheel(int delta);
  int take_wheel();  // sum since the previous call, then 0

  // The cursor moved to (x, y) in screen pixels; the rotation follows the movement.
  void move_mouse(int x, int y);
  void set_rotate_speed(int axis, float degrees_per_pixel);
  float rotate_speed(int axis);
  void set_rotate_limit(int axis, float degrees);

  bool key_down(int vk);  // entry above 0
  bool held(int vk);      // physically down (a latched up is not held)
  bool key_once(int vk);  // down, and not yet reported by key_once since it went down

  // A list box (owned by the caller's thread) that gets one line per input change; 0 = none.
  HWND set_debug_list_box(HWND box);
  // Hands queued lines to the list box; call on the thread that owns it.
  void flush_debug();

  // Long enough for a main-loop iteration that draws a full-screen frame in software on a busy
  // machine (a few hundred ms); a game that stops stepping (its window not in front) loses
  // what it has not seen after this.
  static constexpr DWORD kLatchMs = 1000;

 private:
  struct key_flags {
    bool down = false;      // physically down
    bool seen = false;      // a step happened while the entry was 1
    bool pending = false;   // up arrived, entry still 1 until seen
    bool reported = false;  // key_once reported this press
    bool again = false;     // pressed again while the seen press still waited for its up step
    bool show = false;      // the next step shows the press that came "again"
    DWORD up_tick = 0;
  };
  void write_key(int vk, int32_t value);
  void update_rotation(int axis, float delta_pixels);
  void queue_debug(const char* text, int value);

  CRITICAL_SECTION lock_{};
  bool lock_ready_ = false;
  mouser_cells* cells_ = nullptr;
  key_flags flags_[256];
  int wheel_ = 0;
  bool have_mouse_ = false;
  int last_x_ = 0, last_y_ = 0;
  float angle_[2] = {0, 0};
  float speed_[2] = {0.5f, 0.5f};
  float limit_[2] = {180.0f, 180.0f};
  HWND debug_box_ = nullptr;
  std::string debug_queue_;  // lines separated by '\n', bounded
};

key_state& mouser_state();

}  // namespace zelmora_mouser
