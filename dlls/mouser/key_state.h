// key_state: what mouser.dll reports: the key-state array the game reads directly, the mouse
// buttons, the wheel, the cursor cells and the mouse rotation, all in one block below 2 GB.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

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

// The entries as the game's steps show them. The game reads the key array once in every step,
// right after its GetWheel call; the hook thread sees the downs and ups at any time. So that
// every press the hooks see reaches the game as exactly one press, however short it was and
// however long a step takes, the entries change only in steps, at most once per step each:
// - a press shows from the next step on (the entry 1), its up from the step after it was let
//   go, but never in the step that showed the press: each press is read down, then up;
// - presses that come while an entry still shows an earlier one wait in order, each shown by
//   steps of its own;
// - nothing ends by time: what waits, waits for the game's next step. Only input made while a
//   window of another program is in front is not for the game: it shows nothing and drops
//   the presses that still wait.
class key_state {
 public:
  // Makes the cells (zeroed); false when no low memory is left.
  bool create();
  // Frees the cells; their addresses are no longer valid.
  void destroy();
  mouser_cells* cells() { return cells_; }

  // Hardware input: a key or button went down / up. `ours`: a window of this process was in
  // front (else the press is not for the game). A key's down while it is down is a repeat; a
  // button's is a new press whose up before it was missed.
  void press(int vk, bool ours);
  void release(int vk);
  // Scripted input: the entry becomes exactly this, at once.
  void set_direct(int vk, bool down);

  // One change of an entry made by a step: the game's read after that step is the first to see it.
  struct shown_change {
    int vk;
    bool down;
  };
  // One step of the game (each GetWheel call, hardware input): lowers the entries whose press
  // was let go, shows the next waiting press. Adds the changes to `shown` if it is not null.
  void step(std::vector<shown_change>* shown);
  int steps() const { return steps_; }

  void add_wheel(int delta);
  int take_wheel();  // sum since the previous call, then 0

  // The cursor moved to (x, y) in screen pixels; the rotation follows the movement.
  void move_mouse(int x, int y);
  void set_rotate_speed(int axis, float degrees_per_pixel);
  float rotate_speed(int axis);
  void set_rotate_limit(int axis, float degrees);

  bool key_down(int vk);  // entry above 0
  bool held(int vk);      // physically down
  bool key_once(int vk);  // down, and not yet reported by key_once since it went down

  // A list box (owned by the caller's thread) that gets one line per input change; 0 = none.
  HWND set_debug_list_box(HWND box);
  // Hands queued lines to the list box; call on the thread that owns it.
  void flush_debug();

 private:
  struct key_flags {
    bool down = false;      // physically down (the last event)
    bool open = false;      // the press the entry shows is still held
    int waiting = 0;        // presses not shown yet (the last one held while `down`)
    bool reported = false;  // key_once reported this press
  };
  void write_key(int vk, int32_t value);
  void update_rotation(int axis, float delta_pixels);
  void queue_debug(const char* text, int value);

  CRITICAL_SECTION lock_{};
  bool lock_ready_ = false;
  mouser_cells* cells_ = nullptr;
  key_flags flags_[256];
  int steps_ = 0;  // steps so far (hardware input)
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
