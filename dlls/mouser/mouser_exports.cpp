// mouser_exports: the functions mouser.dll exports, by the names of the binding table: key and
// button state, wheel, cursor, the mouse rotation values and the addresses of their cells.
#include "export_abi.h"
#include "input_source.h"
#include "key_state.h"

using zelmora_dlls::dll_arg;
using zelmora_dlls::dll_result;
using zelmora_dlls::result_from_addr;
using zelmora_dlls::result_from_float;
using zelmora_mouser::input_started;
using zelmora_mouser::key_state;
using zelmora_mouser::mouser_cells;

namespace {

mouser_cells* cells() {
  key_state* state = input_started();
  return state != nullptr ? state->cells() : nullptr;
}

// The cursor now, written to the cells (the hooks keep them current between calls).
void refresh_cursor(key_state* state) {
  POINT p;
  if (!zelmora_mouser::input_is_scripted() && GetCursorPos(&p)) state->move_mouse(p.x, p.y);
}

template <typename T>
dll_result cell_address(T mouser_cells::*member, int axis) {
  mouser_cells* c = cells();
  return c != nullptr ? result_from_addr(&(c->*member)[axis]) : 0;
}

template <typename T>
dll_result cell_float(T mouser_cells::*member, int axis) {
  mouser_cells* c = cells();
  return c != nullptr ? result_from_float((c->*member)[axis]) : 0;
}

}  // namespace

// ---- keys and buttons ----------------------------------------------------------------------

// Address of the 256 key entries (by virtual-key code; above 0 while down).
ZDLL_EXPORT dll_result WINAPI GetAllKeysAddr() {
  mouser_cells* c = cells();
  return c != nullptr ? result_from_addr(c->keys) : 0;
}

// 1 while the key is down, else 0.
ZDLL_EXPORT dll_result WINAPI GetKey(dll_arg vk) {
  key_state* state = input_started();
  return state != nullptr && state->key_down(vk) ? 1 : 0;
}

// 1 the first time it is asked while the key is down, then 0 until it is pressed again.
ZDLL_EXPORT dll_result WINAPI GetKeyOnce(dll_arg vk) {
  key_state* state = input_started();
  return state != nullptr && state->key_once(vk) ? 1 : 0;
}

// 1 while mouse button 1..5 (left, right, middle, X1, X2) is down, else 0.
ZDLL_EXPORT dll_result WINAPI GetButton(dll_arg button) {
  key_state* state = input_started();
  const int vk = zelmora_mouser::button_key(button);
  return state != nullptr && vk != 0 && state->key_down(vk) ? 1 : 0;
}

// Address of the cell of button 1..5 (1 while down); 0 for another number.
ZDLL_EXPORT dll_result WINAPI GetButtonAddr(dll_arg button) {
  mouser_cells* c = cells();
  return c != nullptr && button >= 1 && button <= 5 ? result_from_addr(&c->buttons[button]) : 0;
}

// Bit n-1 set while button n is down.
ZDLL_EXPORT dll_result WINAPI GetAllButtons() {
  mouser_cells* c = cells();
  int mask = 0;
  for (int b = 1; c != nullptr && b <= 5; ++b) {
    if (c->buttons[b] > 0) mask |= 1 << (b - 1);
  }
  return mask;
}

// Address of the button cells: eight 32-bit entries, entries 1..5 the buttons.
ZDLL_EXPORT dll_result WINAPI GetAllButtonsAddr() {
  mouser_cells* c = cells();
  return c != nullptr ? result_from_addr(c->buttons) : 0;
}

// The wheel since the previous call (120 a notch, positive away from the user), then 0.
// Each call is one step of the caller's loop: scripted input advances by one step here.
ZDLL_EXPORT dll_result WINAPI GetWheel() {
  key_state* state = input_started();
  if (state == nullptr) return 0;
  const int wheel = zelmora_mouser::input_step();
  state->flush_debug();
  return wheel;
}

// Lines for every input change go to this list box (LB_ADDSTRING, on the caller's thread at
// each GetWheel); 0 switches them off. Gives the previous list box.
ZDLL_EXPORT dll_result WINAPI SetDebugListBox(dll_arg list_box) {
  key_state* state = input_started();
  if (state == nullptr) return 0;
  HWND previous = state->set_debug_list_box(static_cast<HWND>(zelmora_dlls::handle_from_arg(list_box)));
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(previous));  // handles fit 32 bits
}

// ---- cursor ----------------------------------------------------------------------------------

ZDLL_EXPORT dll_result WINAPI GetMouseX() {
  key_state* state = input_started();
  if (state == nullptr) return 0;
  refresh_cursor(state);
  return state->cells()->mouse_x;
}

ZDLL_EXPORT dll_result WINAPI GetMouseY() {
  key_state* state = input_started();
  if (state == nullptr) return 0;
  refresh_cursor(state);
  return state->cells()->mouse_y;
}

ZDLL_EXPORT dll_result WINAPI GetMouseXAddr() {
  mouser_cells* c = cells();
  return c != nullptr ? result_from_addr(&c->mouse_x) : 0;
}

ZDLL_EXPORT dll_result WINAPI GetMouseYAddr() {
  mouser_cells* c = cells();
  return c != nullptr ? result_from_addr(&c->mouse_y) : 0;
}

// ---- mouse rotation: an angle per axis that follows the cursor's movement ---------------------
// angle += pixels moved * speed (degrees per pixel), kept within -limit..limit (degrees; a limit
// of 0 or less wraps the angle into -180..180). Values are 32-bit floats: the functions give
// their bit patterns, the ...Addr functions the addresses of float cells.

ZDLL_EXPORT dll_result WINAPI GetMouseRotateYOneOneAddr() { return cell_address(&mouser_cells::rotate_one_one, 1); }
ZDLL_EXPORT dll_result WINAPI GetMouseRotateXZeroOneAddr() { return cell_address(&mouser_cells::rotate_zero_one, 0); }
ZDLL_EXPORT dll_result WINAPI GetMouseRotateYZeroOneAddr() { return cell_address(&mouser_cells::rotate_zero_one, 1); }
ZDLL_EXPORT dll_result WINAPI GetMouseRotateXDegAddr() { return cell_address(&mouser_cells::rotate_deg, 0); }
ZDLL_EXPORT dll_result WINAPI GetMouseRotateYDegAddr() { return cell_address(&mouser_cells::rotate_deg, 1); }
ZDLL_EXPORT dll_result WINAPI GetMouseRotateXRadAddr() { return cell_address(&mouser_cells::rotate_rad, 0); }
ZDLL_EXPORT dll_result WINAPI GetMouseRotateYRadAddr() { return cell_address(&mouser_cells::rotate_rad, 1); }

ZDLL_EXPORT dll_result WINAPI GetMouseRotateXOneOne() { return cell_float(&mouser_cells::rotate_one_one, 0); }
ZDLL_EXPORT dll_result WINAPI GetMouseRotateYOneOne() { return cell_float(&mouser_cells::rotate_one_one, 1); }
ZDLL_EXPORT dll_result WINAPI GetMouseRotateXZeroOne() { return cell_float(&mouser_cells::rotate_zero_one, 0); }
ZDLL_EXPORT dll_result WINAPI GetMouseRotateYZeroOne() { return cell_float(&mouser_cells::rotate_zero_one, 1); }
ZDLL_EXPORT dll_result WINAPI GetMouseRotateXDeg() { return cell_float(&mouser_cells::rotate_deg, 0); }
ZDLL_EXPORT dll_result WINAPI GetMouseRotateYDeg() { return cell_float(&mouser_cells::rotate_deg, 1); }
ZDLL_EXPORT dll_result WINAPI GetMouseRotateXRad() { return cell_float(&mouser_cells::rotate_rad, 0); }
ZDLL_EXPORT dll_result WINAPI GetMouseRotateYRad() { return cell_float(&mouser_cells::rotate_rad, 1); }

ZDLL_EXPORT dll_result WINAPI GetMouseRotateXSpeed() {
  key_state* state = input_started();
  return state != nullptr ? result_from_float(state->rotate_speed(0)) : 0;
}
ZDLL_EXPORT dll_result WINAPI GetMouseRotateYSpeed() {
  key_state* state = input_started();
  return state != nullptr ? result_from_float(state->rotate_speed(1)) : 0;
}

// Degrees per pixel, as float bits. Gives 1.
ZDLL_EXPORT dll_result WINAPI SetMouseRotateXSpeed(dll_arg speed) {
  key_state* state = input_started();
  if (state != nullptr) state->set_rotate_speed(0, zelmora_dlls::float_from_arg(speed));
  return 1;
}
ZDLL_EXPORT dll_result WINAPI SetMouseRotateYSpeed(dll_arg speed) {
  key_state* state = input_started();
  if (state != nullptr) state->set_rotate_speed(1, zelmora_dlls::float_from_arg(speed));
  return 1;
}

// Largest angle in degrees either way, as float bits (0 or less: no limit). Gives 1.
ZDLL_EXPORT dll_result WINAPI SetMouseRotateXLimit(dll_arg limit) {
  key_state* state = input_started();
  if (state != nullptr) state->set_rotate_limit(0, zelmora_dlls::float_from_arg(limit));
  return 1;
}
ZDLL_EXPORT dll_result WINAPI SetMouseRotateYLimit(dll_arg limit) {
  key_state* state = input_started();
  if (state != nullptr) state->set_rotate_limit(1, zelmora_dlls::float_from_arg(limit));
  return 1;
}

// ---- every export against the binding table -------------------------------------------------
#define MOUSER_CHECK(name) ZDLL_CHECK_EXPORT("mouser.dll", name)
MOUSER_CHECK(GetButton);
MOUSER_CHECK(GetButtonAddr);
MOUSER_CHECK(GetWheel);
MOUSER_CHECK(GetMouseX);
MOUSER_CHECK(GetMouseY);
MOUSER_CHECK(GetMouseXAddr);
MOUSER_CHECK(GetMouseYAddr);
MOUSER_CHECK(GetAllButtons);
MOUSER_CHECK(GetAllButtonsAddr);
MOUSER_CHECK(GetKey);
MOUSER_CHECK(GetKeyOnce);
MOUSER_CHECK(SetDebugListBox);
MOUSER_CHECK(GetAllKeysAddr);
MOUSER_CHECK(GetMouseRotateYOneOneAddr);
MOUSER_CHECK(GetMouseRotateXZeroOneAddr);
MOUSER_CHECK(GetMouseRotateYZeroOneAddr);
MOUSER_CHECK(GetMouseRotateXDegAddr);
MOUSER_CHECK(GetMouseRotateYDegAddr);
MOUSER_CHECK(GetMouseRotateXRadAddr);
MOUSER_CHECK(GetMouseRotateYRadAddr);
MOUSER_CHECK(GetMouseRotateXOneOne);
MOUSER_CHECK(GetMouseRotateYOneOne);
MOUSER_CHECK(GetMouseRotateXZeroOne);
MOUSER_CHECK(GetMouseRotateYZeroOne);
MOUSER_CHECK(GetMouseRotateXDeg);
MOUSER_CHECK(GetMouseRotateYDeg);
MOUSER_CHECK(GetMouseRotateXRad);
MOUSER_CHECK(GetMouseRotateYRad);
MOUSER_CHECK(GetMouseRotateXSpeed);
MOUSER_CHECK(GetMouseRotateYSpeed);
MOUSER_CHECK(SetMouseRotateXSpeed);
MOUSER_CHECK(SetMouseRotateYSpeed);
MOUSER_CHECK(SetMouseRotateXLimit);
MOUSER_CHECK(SetMouseRotateYLimit);
