// mouser_hardware_test: mouser.dll without a script reads the real input (injected here with
// SendInput): keys, buttons, the wheel while this process is in front, short presses kept for
// one step; and it unloads cleanly while its input thread runs.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "stand_in_dll.h"

namespace zelmora_dlls_test {
namespace {

// Pumps this thread's messages until done() or about three seconds have passed.
bool wait_until(const std::function<bool()>& done) {
  for (int i = 0; i < 600; ++i) {
    if (done()) return true;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(5);
  }
  return done();
}

void send_key(WORD vk, bool down) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &in, sizeof in);
}

void send_mouse(DWORD flags, DWORD data = 0) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  in.mi.mouseData = data;
  SendInput(1, &in, sizeof in);
}

// A visible window of this process in front (wheel turns count only then). One for the whole
// program, never destroyed: under Wine without a window manager, hiding or destroying the
// window in front takes two seconds.
class front_window {
 public:
  static front_window& get() {
    static front_window* window = new front_window();
    SetForegroundWindow(window->hwnd_);
    wait_until([] { return GetForegroundWindow() == window->hwnd_; });
    return *window;
  }
  HWND hwnd() const { return hwnd_; }

 private:
  front_window() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "mouser_test_window";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowA("mouser_test_window", "mouser test", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200,
                          nullptr, nullptr, wc.hInstance, nullptr);
  }
  HWND hwnd_;
};

class HardwareMouser : public ::testing::Test {
 protected:
  void SetUp() override {
    front_window::get();
    set_env("ZELMORA_MOUSER_SCRIPT", nullptr);
    dll_.reset(new stand_in_dll("mouser.dll"));
    ASSERT_TRUE(dll_->loaded());
    keys_ = static_cast<volatile const int32_t*>(block_of(dll_->call("GetAllKeysAddr")));
    ASSERT_NE(nullptr, keys_);
  }
  void TearDown() override { dll_.reset(); }

  std::unique_ptr<stand_in_dll> dll_;
  volatile const int32_t* keys_ = nullptr;
};

TEST_F(HardwareMouser, KeyEntryIsSetWhileTheKeyIsDown) {
  send_key('Q', true);
  EXPECT_TRUE(wait_until([&] { return keys_['Q'] > 0; }));
  EXPECT_EQ(1, dll_->call("GetKey", 'Q'));
  dll_->call("GetWheel");  // the game's step sees the key
  send_key('Q', false);
  EXPECT_TRUE(wait_until([&] { return keys_['Q'] == 0; }));
  EXPECT_EQ(0, dll_->call("GetKey", 'Q'));
}

TEST_F(HardwareMouser, ShortPressStaysVisibleForOneStep) {
  send_key(VK_RETURN, true);
  send_key(VK_RETURN, false);
  ASSERT_TRUE(wait_until([&] { return keys_[VK_RETURN] > 0; }));
  Sleep(30);  // well inside the latch time: the game has not stepped yet
  EXPECT_EQ(1, keys_[VK_RETURN]);
  dll_->call("GetWheel");  // step in which the game reads the press
  EXPECT_EQ(1, keys_[VK_RETURN]);
  dll_->call("GetWheel");  // next step: gone
  EXPECT_EQ(0, keys_[VK_RETURN]);
}

// Pumps this thread's messages for about `ms` milliseconds (the hooks run meanwhile).
void pump(int ms) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  while (static_cast<int32_t>(end - GetTickCount()) > 0) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(5);
  }
}

TEST_F(HardwareMouser, ShortPressWaitsForASlowStep) {
  // A loop iteration that draws a frame in software on a busy machine takes a few hundred ms.
  send_key('Q', true);
  send_key('Q', false);
  ASSERT_TRUE(wait_until([&] { return keys_['Q'] > 0; }));
  pump(400);
  EXPECT_EQ(1, keys_['Q']);
  dll_->call("GetWheel");
  EXPECT_EQ(1, keys_['Q']);
  dll_->call("GetWheel");
  EXPECT_EQ(0, keys_['Q']);
}

TEST_F(HardwareMouser, ShortPressEndsWhenTheGameStopsStepping) {
  send_key('Q', true);
  send_key('Q', false);
  ASSERT_TRUE(wait_until([&] { return keys_['Q'] > 0; }));
  pump(1300);  // longer than the latch: a game whose window is not in front does not step
  EXPECT_EQ(0, keys_['Q']);
}

TEST_F(HardwareMouser, SecondPressBeforeTheFirstUpWasShownIsASecondPress) {
  send_key('W', true);
  send_key('W', false);
  ASSERT_TRUE(wait_until([&] { return keys_['W'] > 0; }));
  dll_->call("GetWheel");  // the step in which the game reads the first press
  EXPECT_EQ(1, keys_['W']);
  send_key('W', true);  // the second click comes before the game's next step
  send_key('W', false);
  pump(200);
  const int32_t steps[] = {0, 1, 0};  // the first press's up, the second press, its up
  for (int32_t expected : steps) {
    dll_->call("GetWheel");
    EXPECT_EQ(expected, keys_['W']);
  }
}

TEST_F(HardwareMouser, EitherShiftKeySetsTheSharedShiftEntry) {
  send_key(VK_LSHIFT, true);
  ASSERT_TRUE(wait_until([&] { return keys_[VK_SHIFT] > 0; }));
  EXPECT_EQ(1, keys_[VK_LSHIFT]);
  send_key(VK_RSHIFT, true);
  ASSERT_TRUE(wait_until([&] { return keys_[VK_RSHIFT] > 0; }));
  dll_->call("GetWheel");
  send_key(VK_LSHIFT, false);
  ASSERT_TRUE(wait_until([&] { return keys_[VK_LSHIFT] == 0; }));
  EXPECT_EQ(1, keys_[VK_SHIFT]) << "the right one is still down";
  send_key(VK_RSHIFT, false);
  EXPECT_TRUE(wait_until([&] { return keys_[VK_SHIFT] == 0; }));
}

TEST_F(HardwareMouser, ButtonsAreKeyEntriesAndButtonNumbers) {
  send_mouse(MOUSEEVENTF_MIDDLEDOWN);
  ASSERT_TRUE(wait_until([&] { return keys_[VK_MBUTTON] > 0; }));
  EXPECT_EQ(1, dll_->call("GetButton", 3));
  dll_->call("GetWheel");
  send_mouse(MOUSEEVENTF_MIDDLEUP);
  EXPECT_TRUE(wait_until([&] { return keys_[VK_MBUTTON] == 0; }));
  EXPECT_EQ(0, dll_->call("GetButton", 3));

  send_mouse(MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(wait_until([&] { return keys_[VK_LBUTTON] > 0; }));
  EXPECT_EQ(1, dll_->call("GetButton", 1));
  dll_->call("GetWheel");
  send_mouse(MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(wait_until([&] { return keys_[VK_LBUTTON] == 0; }));
}

TEST_F(HardwareMouser, WheelIsSummedUntilAsked) {
  ASSERT_EQ(front_window::get().hwnd(), GetForegroundWindow());
  dll_->call("GetWheel");
  send_mouse(MOUSEEVENTF_WHEEL, static_cast<DWORD>(-WHEEL_DELTA));
  send_mouse(MOUSEEVENTF_WHEEL, static_cast<DWORD>(-WHEEL_DELTA));
  int sum = 0;
  EXPECT_TRUE(wait_until([&] {
    sum += dll_->call("GetWheel");
    return sum == -2 * WHEEL_DELTA;
  })) << sum;
  EXPECT_EQ(0, dll_->call("GetWheel"));
}

// Moves the mouse to and fro until the flag is set.
DWORD WINAPI jiggle_mouse(void* flag) {
  auto* stop = static_cast<std::atomic<bool>*>(flag);
  for (int i = 0; !*stop; ++i) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_MOVE;
    in.mi.dx = (i % 2) != 0 ? 3 : -3;
    SendInput(1, &in, sizeof in);
    Sleep(1);
  }
  return 0;
}

TEST(HardwareMouserUnload, UnloadsWhileItsInputThreadRunsAndInputArrives) {
  set_env("ZELMORA_MOUSER_SCRIPT", nullptr);
  std::atomic<bool> stop{false};
  HANDLE mover = CreateThread(nullptr, 0, jiggle_mouse, &stop, 0, nullptr);
  for (int round = 0; round < 8; ++round) {
    {
      stand_in_dll dll("mouser.dll");
      ASSERT_TRUE(dll.loaded());
      ASSERT_NE(0, dll.call("GetAllKeysAddr"));
      dll.call("GetWheel");
      dll.call("GetMouseX");
      Sleep(round * 3);
    }
    EXPECT_EQ(nullptr, GetModuleHandleA("mouser.dll")) << "still mapped after round " << round;
  }
  stop = true;
  WaitForSingleObject(mover, INFINITE);
  CloseHandle(mover);
}

}  // namespace
}  // namespace zelmora_dlls_test
