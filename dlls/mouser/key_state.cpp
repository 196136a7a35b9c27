// key_state: the cells, the entries that the game's steps show press by press, the wheel sum,
// the cursor cells and the rotation angles derived from mouse movement.
#include "key_state.h"

#include <cmath>
#include <cstdio>

#include "low_memory.h"

namespace zelmora_mouser {

namespace {
constexpr float kPi = 3.14159265358979f;
// Caps the pending debug text: queue_debug appends only while the queue is at most 4096 bytes, and
// each line is under 64 characters, so the queue stays below about 4160 bytes until flush_debug
// swaps it out.
constexpr size_t kDebugQueueMax = 4096;

// Holds the given critical section for one scope; copying is deleted so each guard enters and
// leaves it exactly once.
class lock_guard {
 public:
  explicit lock_guard(CRITICAL_SECTION* cs) : cs_(cs) { EnterCriticalSection(cs_); }
  ~lock_guard() { LeaveCriticalSection(cs_); }
  lock_guard(const lock_guard&) = delete;
  lock_guard& operator=(const lock_guard&) = delete;

 private:
  CRITICAL_SECTION* cs_;
};

// Codes 1..255 index flags_ and cells_->keys; the key methods reject 0 and anything outside before
// indexing.
bool valid_key(int vk) { return vk > 0 && vk < 256; }

// True for the five mouse-button codes, found by asking button_key for buttons 1..5.
bool is_button(int vk) {
  for (int b = 1; b <= 5; ++b)
    if (button_key(b) == vk) return true;
  return false;
}
}  // namespace

int button_key(int button) {
  switch (button) {
    case 1: return VK_LBUTTON;
    case 2: return VK_RBUTTON;
    case 3: return VK_MBUTTON;
    case 4: return VK_XBUTTON1;
    case 5: return VK_XBUTTON2;
    default: return 0;
  }
}

// Function-local static: one key_state per process, built on first call; its cells exist only
// after create().
key_state& mouser_state() {
  static key_state state;
  return state;
}

// Can be called again: the lock and the cells are each made once, so a second call keeps the
// current state and only reports whether the cells exist.
bool key_state::create() {
  if (!lock_ready_) {
    InitializeCriticalSection(&lock_);
    lock_ready_ = true;
  }
  if (cells_ == nullptr) {
    cells_ = static_cast<mouser_cells*>(zelmora_dlls::low_alloc(sizeof(mouser_cells)));
  }
  return cells_ != nullptr;
}

// After this, every method that checks cells_ or lock_ready_ returns early.
void key_state::destroy() {
  zelmora_dlls::low_free(cells_);
  cells_ = nullptr;
  if (lock_ready_) DeleteCriticalSection(&lock_);
  lock_ready_ = false;
}

// Besides the key entry, a mouse-button code also writes its buttons[] cell, e.g. VK_RBUTTON sets
// buttons[2] as well.
void key_state::write_key(int vk, int32_t value) {
  InterlockedExchange(reinterpret_cast<volatile LONG*>(&cells_->keys[vk]), value);
  for (int b = 1; b <= 5; ++b) {
    if (button_key(b) == vk) {
      InterlockedExchange(reinterpret_cast<volatile LONG*>(&cells_->buttons[b]), value);
    }
  }
}

// Called only with lock_ held; nothing is queued while no list box is set.
void key_state::queue_debug(const char* text, int value) {
  if (debug_box_ == nullptr || debug_queue_.size() > kDebugQueueMax) return;
  char line[64];
  std::snprintf(line, sizeof line, "%s %d\n", text, value);
  debug_queue_ += line;
}

void key_state::press(int vk, bool ours) {
  if (!valid_key(vk) || cells_ == nullptr) return;
  lock_guard guard(&lock_);
  key_flags& f = flags_[vk];
  if (f.down) {
    if (!is_button(vk)) return;  // the keyboard repeats a held key
    // A mouse button repeats nothing: its up went missing (under Wine's X driver the up of the
    // click that brings a minimised window back can), and this is the next press.
    queue_debug("up", vk);
    // The lost up is applied as release would apply it: with no press waiting, the shown press is
    // no longer held, so the next step lowers it.
    if (f.waiting == 0) f.open = false;
  }
  f.down = true;
  queue_debug("down", vk);
  // A press for the game joins the presses that step shows one per step.
  if (ours) {
    ++f.waiting;
  } else {
    // Another program's window is in front: the presses the game has not been shown yet were
    // made before it lost the front and are no longer for it.
    for (key_flags& other : flags_) other.waiting = 0;
  }
}

void key_state::release(int vk) {
  if (!valid_key(vk) || cells_ == nullptr) return;
  lock_guard guard(&lock_);
  key_flags& f = flags_[vk];
  // An up without a down, such as the missed up already handled in press, changes nothing.
  if (!f.down) return;
  f.down = false;
  queue_debug("up", vk);
  if (f.waiting == 0) f.open = false;  // else this up ends the last waiting press
}

// Bypasses the step queue: the cell changes now, waiting presses are dropped, and open follows
// down so step neither lowers nor re-shows it; a new down clears reported so key_once answers for
// it.
void key_state::set_direct(int vk, bool down) {
  if (!valid_key(vk) || cells_ == nullptr) return;
  lock_guard guard(&lock_);
  key_flags& f = flags_[vk];
  if (f.down != down) queue_debug(down ? "down" : "up", vk);
  if (down && !f.down) f.reported = false;
  f.down = down;
  f.open = down;
  f.waiting = 0;
  write_key(vk, down ? 1 : 0);
}

// A shown entry stays while open, else is lowered; a 0 entry takes the next waiting press.
// Example: press, up, press, up between steps gives waiting 2, down false: step 1 shows 1, step 2
// lowers it, step 3 shows the second press, step 4 lowers it, so each press is read down then up.
void key_state::step(std::vector<shown_change>* shown) {
  if (cells_ == nullptr) return;
  lock_guard guard(&lock_);
  ++steps_;
  for (int vk = 1; vk < 256; ++vk) {
    key_flags& f = flags_[vk];
    if (cells_->keys[vk] != 0) {
      if (f.open) continue;
      write_key(vk, 0);
      if (shown != nullptr) shown->push_back({vk, false});
    } else if (f.waiting > 0) {
      --f.waiting;
      // Open only for the last waiting press of a key still held; release then clears open and a
      // later step lowers the entry.
      f.open = f.waiting == 0 && f.down;
      f.reported = false;
      write_key(vk, 1);
      if (shown != nullptr) shown->push_back({vk, true});
    }
  }
}

void key_state::add_wheel(int delta) {
  // Checks lock_ready_, not cells_, since the wheel sum is a field outside the cells.
  if (!lock_ready_) return;
  lock_guard guard(&lock_);
  wheel_ += delta;
  queue_debug("wheel", delta);
}

int key_state::take_wheel() {
  if (!lock_ready_) return 0;
  lock_guard guard(&lock_);
  const int sum = wheel_;
  wheel_ = 0;
  return sum;
}

// Caller holds lock_ and has checked cells_. Example, speed 0.5 and limit 180: 100 pixels right
// from 0 gives 50 degrees, 0.873 rad, 0.278 in one_one and 0.639 in zero_one.
void key_state::update_rotation(int axis, float delta_pixels) {
  float angle = angle_[axis] + delta_pixels * speed_[axis];
  const float limit = limit_[axis];
  if (limit > 0) {
    if (angle > limit) angle = limit;
    if (angle < -limit) angle = -limit;
  } else {
    // No limit: the angle wraps into -180..180.
    angle = std::remainder(angle, 360.0f);
  }
  angle_[axis] = angle;
  const float scale = limit > 0 ? limit : 180.0f;
  cells_->rotate_deg[axis] = angle;
  cells_->rotate_rad[axis] = angle * kPi / 180.0f;
  cells_->rotate_one_one[axis] = angle / scale;
  cells_->rotate_zero_one[axis] = (angle / scale + 1.0f) * 0.5f;
}

void key_state::move_mouse(int x, int y) {
  if (cells_ == nullptr) return;
  lock_guard guard(&lock_);
  // The first position only records the origin, so no rotation comes from an unknown earlier
  // point.
  if (have_mouse_) {
    if (x != last_x_) update_rotation(0, static_cast<float>(x - last_x_));
    if (y != last_y_) update_rotation(1, static_cast<float>(y - last_y_));
  }
  have_mouse_ = true;
  last_x_ = x;
  last_y_ = y;
  InterlockedExchange(reinterpret_cast<volatile LONG*>(&cells_->mouse_x), x);
  InterlockedExchange(reinterpret_cast<volatile LONG*>(&cells_->mouse_y), y);
}

void key_state::set_rotate_speed(int axis, float degrees_per_pixel) {
  // Non-finite speeds are ignored; needs only the lock, not the cells, since speed_ is a plain
  // field.
  if (!lock_ready_ || axis < 0 || axis > 1 || !std::isfinite(degrees_per_pixel)) return;
  lock_guard guard(&lock_);
  speed_[axis] = degrees_per_pixel;
}

float key_state::rotate_speed(int axis) {
  if (!lock_ready_ || axis < 0 || axis > 1) return 0;
  lock_guard guard(&lock_);
  return speed_[axis];
}

void key_state::set_rotate_limit(int axis, float degrees) {
  if (cells_ == nullptr || axis < 0 || axis > 1 || !std::isfinite(degrees)) return;
  lock_guard guard(&lock_);
  limit_[axis] = degrees;
  update_rotation(axis, 0);  // the angle obeys the new limit at once
}

bool key_state::key_down(int vk) {
  // Reads the 32-bit cell without the lock, so it sees what the steps have shown, not the physical
  // state.
  return valid_key(vk) && cells_ != nullptr && cells_->keys[vk] > 0;
}

bool key_state::held(int vk) {
  if (!valid_key(vk) || cells_ == nullptr) return false;
  lock_guard guard(&lock_);
  return flags_[vk].down;
}

// True once per shown press: reported is cleared when step shows a press or set_direct sets a new
// down.
bool key_state::key_once(int vk) {
  if (!valid_key(vk) || cells_ == nullptr) return false;
  lock_guard guard(&lock_);
  key_flags& f = flags_[vk];
  if (cells_->keys[vk] <= 0 || f.reported) return false;
  f.reported = true;
  return true;
}

HWND key_state::set_debug_list_box(HWND box) {
  if (!lock_ready_) return nullptr;
  lock_guard guard(&lock_);
  HWND previous = debug_box_;
  debug_box_ = box;
  // Lines queued for the old box are dropped so they never reach the new one.
  debug_queue_.clear();
  return previous;
}

void key_state::flush_debug() {
  if (!lock_ready_) return;
  std::string lines;
  HWND box;
  {
    lock_guard guard(&lock_);
    box = debug_box_;
    // Swaps the queue out under the lock, then sends outside it, so the input side is not held up
    // while the list box handles each line.
    lines.swap(debug_queue_);
  }
  // IsWindow skips a box destroyed since it was set; the swapped lines are then dropped.
  if (box == nullptr || lines.empty() || !IsWindow(box)) return;
  size_t start = 0;
  while (start < lines.size()) {
    // Splits at each newline; the last line's newline leaves start equal to size, so no empty line
    // is added.
    size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    const std::string one = lines.substr(start, end - start);
    SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(one.c_str()));
    start = end + 1;
  }
}

}  // namespace zelmora_mouser
