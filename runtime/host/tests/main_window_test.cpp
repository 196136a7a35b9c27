// The main window on the host with a test procedure in the game's place: made on the GUI thread
// with the given style, its commands (title, place, clear, mouse, message boxes, minimise), moves
// and scroll bars, and what its procedure and the message loop publish into the input cells.
#include <gtest/gtest.h>
#include <windows.h>
#include <dde.h>

#include <string>
#include <thread>
#include <vector>

#include "host_checks.h"
#include "core/dll_call.h"
#include "core/sysvars.h"
#include "host/host.h"
#include "host/host_state.h"
#include "support/box_closer.h"
#include "support/calling_conventions.h"

namespace {

TEST(MainWindow, CreatedOnTheGuiThreadWithTheGivenStyle) {
  HWND main = main_window();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(GetWindowThreadProcessId(main, nullptr), p_gui_thread_id());
  char name[16] = {}, title[32] = {};
  GetClassNameA(main, name, sizeof name);
  GetWindowTextA(main, title, sizeof title);
  EXPECT_STREQ(name, "FENSTER");
  EXPECT_STREQ(title, "Zelmora-Protokoll");
  LONG style = GetWindowLongA(main, GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & WS_CAPTION);
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_EQ(GetMenu(main), nullptr);
  EXPECT_EQ(p_client_width(main), 640);
  EXPECT_EQ(p_client_height(main), 480);
  EXPECT_EQ(p_input_cells.client_width, 640);
  EXPECT_EQ(p_input_cells.client_height, 480);
  EXPECT_NE(p_window_dc_handle(), nullptr);
}

TEST(MainWindow, TitleChangesTheLiveWindow) {
  HWND main = main_window();
  p_window_title(p_string("Zelmora"));
  char title[32] = {};
  GetWindowTextA(main, title, sizeof title);
  EXPECT_STREQ(title, "Zelmora");
}

TEST(MainWindow, NegativeWidthOnlyMovesTheWindow) {
  HWND main = main_window();
  p_set_window_pos(main, 10, 20, -1, 0, 0);
  RECT r = {};
  GetWindowRect(main, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right - r.left, 640);
  EXPECT_EQ(r.bottom - r.top, 480);
  p_set_window_pos(main, 0, 0, -1, 0, 0);
  GetWindowRect(main, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
}

// A move or size of the main window (sent here by a helper thread, as the system's modal loop
// would) suspends the program thread until it ends; a move that kept the size clears the input
// cells only when painted is set.
TEST(MainWindow, AMoveSuspendsTheProgramThreadUntilItEnds) {
  HWND main = main_window();
  HANDLE program = g_host.program_thread;
  for (LONG painted : {0, 1}) {
    SCOPED_TRACE(painted);
    p_cell_set(p_input_cells.painted, painted);
    p_cell_set(p_input_cells.menu_item, 5);
    DWORD during = 0xFFFF, after = 0xFFFF;
    std::thread mover([&] {
      SendMessageA(main, WM_ENTERSIZEMOVE, 0, 0);
      during = SuspendThread(program);  // the count before this suspension
      ResumeThread(program);
      SendMessageA(main, WM_EXITSIZEMOVE, 0, 0);
      after = SuspendThread(program);
      ResumeThread(program);
    });
    mover.join();
    EXPECT_EQ(during, 1u);
    EXPECT_EQ(after, 0u);
    EXPECT_EQ(p_input_cells.menu_item, painted ? 0 : 5);
  }
  p_cell_set(p_input_cells.painted, 0);
}

// ---- Clearing, mouse, message box.

TEST(Clear, ColourWithAndWithoutTruecolor) {
  main_window();
  p_set_truecolor(1);
  p_cls_color(0x7FFF);
  EXPECT_EQ(buffer_pixel(5, 5), static_cast<COLORREF>(0x007FFF));
  p_set_truecolor(0);
  p_cls_color(0x7FFF);
  EXPECT_EQ(buffer_pixel(5, 5), RGB(255, 255, 255));
  p_set_truecolor(1);
  p_cls();
  EXPECT_EQ(buffer_pixel(5, 5), RGB(255, 255, 255));
  EXPECT_EQ(p_get_autopaint(), 2);  // restored after the clear
}

// Moves the pointer and waits until the system reports it there steadily (under X the pointer's
// own events for an earlier move may still come in after the first matching read).
void move_cursor(int x, int y) {
  SetCursorPos(x, y);
  int steady = 0;
  for (int i = 0; i < 200 && steady < 5; ++i) {
    POINT p = {};
    steady = GetCursorPos(&p) && p.x == x && p.y == y ? steady + 1 : 0;
    if (steady == 0 && i % 20 == 19) SetCursorPos(x, y);
    Sleep(10);
  }
}

// Waits (up to a minute) until the runtime reports the pointer at client point x, y: a pointer
// event of an earlier move can still put the cursor back for a moment after the system first
// reported the new place.
bool reported_at(int x, int y) {
  const DWORD start = GetTickCount();
  while (p_mouse_x() != x || p_mouse_y() != y) {
    if (GetTickCount() - start > 60000) return false;
    Sleep(10);
  }
  return true;
}

TEST(Mouse, ClientCoordinatesAndTheLastInside) {
  main_window();
  p_window_place(0, 0, 640, 480);  // moves the window that exists
  RECT r = {};
  GetWindowRect(p_main_window_handle(), &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 640);
  move_cursor(100, 50);
  EXPECT_TRUE(reported_at(100, 50));
  move_cursor(900, 700);  // outside the 640 x 480 window
  EXPECT_EQ(p_mouse_x(), 100);
  EXPECT_EQ(p_mouse_y(), 50);
  move_cursor(639, 479);
  EXPECT_TRUE(reported_at(639, 479));
  move_cursor(640, 10);  // the right edge is outside
  EXPECT_EQ(p_mouse_x(), 639);
  EXPECT_EQ(p_mouse_y(), 479);  // the point as a whole is outside
}

// ---- Scroll bars of the main window: the position moves by the request, the control clamps it.

TEST(ScrollBars, EachRequestMovesThePosition) {
  HWND main = main_window();
  p_create_request c = {0, WS_CHILD | SBS_VERT, 0, "SCROLLBAR", "", 0, 0, 16, 100, main, 0, nullptr, 1, nullptr};
  p_request_send(req_create_control, reinterpret_cast<LPARAM>(&c));
  ASSERT_NE(c.result, nullptr);
  const struct {
    const char* what;
    int min, max, pos, request, thumb, expected;
  } cases[] = {
      {"line up at 0 with a negative minimum", -10, 10, 0, SB_LINEUP, 0, 0},
      {"line up", -10, 10, 5, SB_LINEUP, 0, 4},
      {"line down", -10, 10, 5, SB_LINEDOWN, 0, 6},
      {"line down at the maximum", -10, 10, 10, SB_LINEDOWN, 0, 10},
      {"page down: a tenth of the range", -10, 10, 0, SB_PAGEDOWN, 0, 2},
      {"page up", 0, 100, 50, SB_PAGEUP, 0, 40},
      {"page up clamped by the control", 0, 100, 5, SB_PAGEUP, 0, 0},
      {"thumb position", 0, 100, 5, SB_THUMBPOSITION, 77, 77},
      {"top", -10, 10, 5, SB_TOP, 0, -10},
      {"bottom", -10, 10, 5, SB_BOTTOM, 0, 10},
      {"thumb track: unchanged", 0, 100, 5, SB_THUMBTRACK, 60, 5},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    SetScrollRange(c.result, SB_CTL, k.min, k.max, FALSE);
    SetScrollPos(c.result, SB_CTL, k.pos, FALSE);
    SendMessageA(main, WM_VSCROLL, MAKEWPARAM(k.request, k.thumb), reinterpret_cast<LPARAM>(c.result));
    EXPECT_EQ(GetScrollPos(c.result, SB_CTL), k.expected);
  }
  p_cell_set(p_input_cells.key, 0);
  SendMessageA(main, WM_VSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(c.result));
  EXPECT_EQ(p_input_cells.key, 255);
  p_destroy_request d = {c.result, 0};
  p_request_send(req_destroy_window, reinterpret_cast<LPARAM>(&d));
}

TEST(Boxes, RunsOnTheGuiThreadAndReturnsTheButton) {
  main_window();
  DWORD owner = 0;
  std::string text;
  bool closed = false;
  std::thread closer([&] { closed = p_test_close_box("Frage", IDCANCEL, 20000, &text, &owner); });
  int32_t answer = p_message_box(p_string("Weiter?"), p_string("Frage"), MB_OKCANCEL);
  closer.join();
  EXPECT_TRUE(closed);
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_EQ(text, "Weiter?");
  EXPECT_EQ(owner, p_gui_thread_id());
  EXPECT_EQ(p_input_cells.dialog_result, IDCANCEL);
}

// ---- Messages the loop and the main window procedure publish.

TEST(Publishing, SystemCommandsBecomeCommandsAndRequestsAreNotPublished) {
  HWND main = main_window();
  p_window_style(0x50 | 0x80);  // the system-command switch (the window exists: only the switch acts)
  p_cell_set(p_input_cells.menu_item, 0);
  PostMessageA(main, WM_SYSCOMMAND, 0x71234, 0x55);
  sync_with_gui_thread();
  EXPECT_EQ(p_input_cells.menu_item, 0x1234);
  EXPECT_NE(p_input_cells.last_message, static_cast<LONG>(p_request_message));
}

TEST(Publishing, PaintWithoutAutopaintSetsPainted) {
  HWND main = main_window();
  p_cell_set(p_input_cells.painted, 0);
  int32_t old = p_set_autopaint(0);
  intptr_t invalidate[3] = {reinterpret_cast<intptr_t>(main), 0, 0};
  p_call_dll_wide("USER32", "InvalidateRect", 3, invalidate);
  intptr_t update[1] = {reinterpret_cast<intptr_t>(main)};
  p_call_dll_wide("USER32", "UpdateWindow", 1, update);
  EXPECT_EQ(p_input_cells.painted, 1);
  p_set_autopaint(old);
  p_cell_set(p_input_cells.painted, 0);
  p_call_dll_wide("USER32", "InvalidateRect", 3, invalidate);
  p_call_dll_wide("USER32", "UpdateWindow", 1, update);
  EXPECT_EQ(p_input_cells.painted, 0);  // repainted from the back buffer
}

TEST(Publishing, ButtonPressInClientCoordinates) {
  HWND main = main_window();
  PostMessageA(main, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(33, 44));
  sync_with_gui_thread();
  EXPECT_EQ(p_input_cells.last_button, 2);
  EXPECT_EQ(p_input_cells.button_state, 2);
  EXPECT_EQ(p_input_cells.mouse_x, 33);
  EXPECT_EQ(p_input_cells.mouse_y, 44);
  PostMessageA(main, WM_RBUTTONUP, 0, MAKELPARAM(33, 44));
  sync_with_gui_thread();
  EXPECT_EQ(p_input_cells.button_state, 0);
}

// What the main window procedure writes into the cells for each message, outside key mode. Each
// cell a case names is marked first: a cell the message leaves alone keeps the mark.
TEST(Publishing, EachMessageWritesItsCells) {
  HWND main = main_window();
  constexpr LONG mark = -77;
  HELPINFO help = {sizeof(HELPINFO), HELPINFO_WINDOW, 0, main, 0, {0, 0}};
  struct cell_value {
    volatile LONG* cell;
    LONG value;
  };
  auto& cells = p_input_cells;
  const struct {
    const char* what;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    std::vector<cell_value> after;
  } cases[] = {
      {"any message", WM_APP + 5, 9, 10, {{&cells.last_message, WM_APP + 5}, {&cells.last_wparam, 9}, {&cells.last_lparam, 10}}},
      {"size: restored", WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480), {{&cells.key, 4}}},
      {"size: minimised", WM_SIZE, SIZE_MINIMIZED, 0, {{&cells.key, 4}}},
      {"size: another window maximised", WM_SIZE, SIZE_MAXHIDE, 0, {{&cells.key, mark}}},
      {"focus", WM_SETFOCUS, 0, 0, {{&cells.focus, p_handle_cell(main)}}},
      {"help", WM_HELP, 0, reinterpret_cast<LPARAM>(&help), {{&cells.key, 5}, {&cells.focus, -p_handle_cell(main)}}},
      {"timer 1", WM_TIMER, 1, 0, {{&cells.timer, 1}}},
      {"another timer", WM_TIMER, 2, 0, {{&cells.timer, mark}}},
      {"left button down", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34),
       {{&cells.last_button, 1}, {&cells.button_state, 1}, {&cells.mouse_x, 12}, {&cells.mouse_y, 34}}},
      {"left button up", WM_LBUTTONUP, 0, MAKELPARAM(12, 34), {{&cells.button_state, 0}}},
      {"right button down left of and above the window", WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(-3, -4),
       {{&cells.last_button, 2}, {&cells.button_state, 2}, {&cells.mouse_x, -3}, {&cells.mouse_y, -4}}},
      {"right button up", WM_RBUTTONUP, 0, 0, {{&cells.button_state, 0}}},
      {"middle button down", WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(1, 2),
       {{&cells.last_button, mark}, {&cells.button_state, mark}, {&cells.mouse_x, mark}}},
      {"menu command", WM_COMMAND, MAKEWPARAM(0x123, 0), 0, {{&cells.menu_item, 0x123}, {&cells.control_id, 0x123}}},
      {"menu command of a high id", WM_COMMAND, MAKEWPARAM(0xFFF0, 0), 0,
       {{&cells.menu_item, -16}, {&cells.control_id, 0xFFF0}}},
      {"child pressed with the right button", WM_PARENTNOTIFY, WM_RBUTTONDOWN, MAKELPARAM(5, 5),
       {{&cells.parent_event, WM_RBUTTONDOWN}, {&cells.last_button, 2}}},
      {"child created", WM_PARENTNOTIFY, WM_CREATE, 0, {{&cells.parent_event, mark}}},
      {"DDE acknowledgement", WM_DDE_ACK, 0x1234, 0, {{&cells.dde_ack_sender, 0x1234}}},
      {"user event", 0xFFFF, 7, 8, {{&cells.user_event, 1}, {&cells.user_wparam, 7}, {&cells.user_lparam, 8}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const cell_value& v : c.after) p_cell_set(*v.cell, mark);
    SendMessageA(main, c.message, c.wparam, c.lparam);
    for (const cell_value& v : c.after) EXPECT_EQ(*v.cell, v.value);
  }
}

// A key as the message loop delivers it: the character that the loop's translation posts comes
// before the marker that the key's handler posts behind it. Runs on the GUI thread.
HWND g_key_window = nullptr;
WPARAM g_key = 0, g_character = 0;
int32_t CALLEE_CLEANS press_key() {
  SendMessageA(g_key_window, WM_KEYDOWN, g_key, 1);
  if (g_character) SendMessageA(g_key_window, WM_CHAR, g_character, 1);
  return 0;
}

// Outside key mode a key that went down is reported behind its character, which the key cell
// then holds, or without one with key 0; F1 leaves the key cell alone.
TEST(Publishing, KeysWithAndWithoutACharacter) {
  g_key_window = main_window();
  constexpr LONG mark = -77;
  const struct {
    const char* what;
    WPARAM key, character;
    LONG expected;
  } cases[] = {{"a letter", 'A', 'a', 'a'}, {"no character", VK_F2, 0, 0}, {"F1", VK_F1, 0, mark}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    p_cell_set(p_input_cells.key, mark);
    g_key = c.key;
    g_character = c.character;
    p_call_proc(addr(press_key), 0, nullptr);
    sync_with_gui_thread();  // the marker
    EXPECT_EQ(p_input_cells.virtual_key, static_cast<LONG>(c.key));
    EXPECT_EQ(p_input_cells.key, c.expected);
  }
}

// Key mode can only be switched on: it comes last but one.
TEST(KeyMode, CloseIsReportedAndTheWindowStays) {
  HWND main = main_window();
  p_window_style(0x50 | 0x200);
  PostMessageA(main, WM_CLOSE, 0, 0);
  sync_with_gui_thread();
  EXPECT_TRUE(IsWindow(main));
  EXPECT_EQ(p_input_cells.key, 2);
  EXPECT_EQ(p_input_cells.menu_item, -2);
}

TEST(Minimise, TheMainWindowAndBack) {
  HWND main = main_window();
  p_minimize_window();
  EXPECT_TRUE(IsIconic(main));
  EXPECT_EQ(p_window_minimized(), 1);
  p_restore_window();
  EXPECT_FALSE(IsIconic(main));
  EXPECT_EQ(p_window_minimized(), 0);
  EXPECT_EQ(GetForegroundWindow(), main);
  EXPECT_EQ(p_other_window_in_front(), 0);
}

// Switched to from another window while minimised, the main window comes back by itself.
TEST(Minimise, ActivatedWhileMinimisedTheWindowComesBack) {
  HWND main = main_window();
  p_minimize_window();
  ASSERT_TRUE(IsIconic(main));
  HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other);
  EXPECT_EQ(p_other_window_in_front(), 1);
  EXPECT_TRUE(IsIconic(main));  // another window in front does not bring it back
  SetForegroundWindow(main);
  sync_with_gui_thread();
  EXPECT_FALSE(IsIconic(main));
  EXPECT_EQ(p_window_minimized(), 0);
  EXPECT_EQ(p_other_window_in_front(), 0);
  DestroyWindow(other);
}

}  // namespace

int main(int argc, char** argv) { return run_checks_on_host(argc, argv, 0, 0); }
