// mouser_hardware_test: mouser.dll without a script reads the real input (injected here with
// SendInput): keys, buttons, the wheel while this process is in front; every press, also one
// of zero length, reaches the game's steps as exactly one press wherever the steps fall and
// however long they take; input for another program's window is not the game's; the trace of
// what the steps show; and it unloads cleanly while its input thread runs.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stand_in_dll.h"

namespace zelmora_dlls_test {
namespace {

// Pumps this thread's messages until done() or about ten seconds have passed.
bool wait_until(const std::function<bool()>& done) {
  for (int i = 0; i < 2000; ++i) {
    if (done()) return true;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(5);
  }
  return done();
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

INPUT key_input(WORD vk, bool down) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  return in;
}

INPUT mouse_input(DWORD flags, DWORD data = 0) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  in.mi.mouseData = data;
  return in;
}

// The pointer to screen pixel (x, y).
INPUT move_input(int x, int y) {
  INPUT in = mouse_input(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
  in.mi.dx = (x * 65536 + 32768) / GetSystemMetrics(SM_CXSCREEN);
  in.mi.dy = (y * 65536 + 32768) / GetSystemMetrics(SM_CYSCREEN);
  return in;
}

// Down and up of a key or of the left, right or middle button.
INPUT press_input(int vk, bool down) {
  switch (vk) {
    case VK_LBUTTON: return mouse_input(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    case VK_RBUTTON: return mouse_input(down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP);
    case VK_MBUTTON: return mouse_input(down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP);
    default: return key_input(static_cast<WORD>(vk), down);
  }
}

// Sends the inputs in one go: a down and its up next to each other are a press of zero length.
void send(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void send_key(WORD vk, bool down) { send({key_input(vk, down)}); }

// The downs and ups that reached the front window, by virtual-key code. A low-level hook sees
// an input before the input is queued for a window, so once the window has it, mouser.dll's
// hooks have seen it too.
std::atomic<int> g_window_downs[256];
std::atomic<int> g_window_ups[256];

LRESULT CALLBACK count_input(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_LBUTTONDOWN: ++g_window_downs[VK_LBUTTON]; break;
    case WM_LBUTTONUP: ++g_window_ups[VK_LBUTTON]; break;
    case WM_RBUTTONDOWN: ++g_window_downs[VK_RBUTTON]; break;
    case WM_RBUTTONUP: ++g_window_ups[VK_RBUTTON]; break;
    case WM_MBUTTONDOWN: ++g_window_downs[VK_MBUTTON]; break;
    case WM_MBUTTONUP: ++g_window_ups[VK_MBUTTON]; break;
    case WM_KEYDOWN: case WM_SYSKEYDOWN: ++g_window_downs[wparam & 0xFF]; break;
    case WM_KEYUP: case WM_SYSKEYUP: ++g_window_ups[wparam & 0xFF]; break;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Waits until the window has got `count` more ups of vk than `before` (the message of a left or
// right Shift key is the shared VK_SHIFT).
bool window_got_ups(int vk, int before, int count = 1) {
  return wait_until([&] { return g_window_ups[vk] >= before + count; });
}
bool window_got_downs(int vk, int before, int count = 1) {
  return wait_until([&] { return g_window_downs[vk] >= before + count; });
}

// A visible window of this process in front, with the keyboard focus and the pointer over it
// (wheel turns and presses count only then; clicks land on it). One for the whole program,
// never destroyed: under Wine without a window manager, hiding or destroying the window in
// front takes two seconds.
class front_window {
 public:
  static constexpr int kSize = 200;
  static front_window& get() {
    static front_window* window = new front_window();
    SetForegroundWindow(window->hwnd_);
    SetFocus(window->hwnd_);
    wait_until([] { return GetForegroundWindow() == window->hwnd_; });
    // Wine sometimes drops a SetCursorPos that follows another: until it holds.
    wait_until([] {
      POINT p;
      SetCursorPos(kSize / 2, kSize / 2);
      return GetCursorPos(&p) && p.x == kSize / 2 && p.y == kSize / 2;
    });
    return *window;
  }
  HWND hwnd() const { return hwnd_; }

 private:
  front_window() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = count_input;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "mouser_test_window";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowA("mouser_test_window", "mouser test", WS_POPUP | WS_VISIBLE, 0, 0, kSize, kSize,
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

  // One step of the game: its GetWheel call, after which it reads the key array.
  void step() { dll_->call("GetWheel"); }

  // A press of zero length of vk, once the hooks have seen it.
  void zero_length_press(int vk) {
    const int ups = g_window_ups[vk];
    send({press_input(vk, true), press_input(vk, false)});
    ASSERT_TRUE(window_got_ups(vk, ups));
  }

  std::unique_ptr<stand_in_dll> dll_;
  volatile const int32_t* keys_ = nullptr;
};

TEST_F(HardwareMouser, KeyEntryIsSetWhileTheKeyIsDown) {
  const int downs = g_window_downs['Q'], ups = g_window_ups['Q'];
  send_key('Q', true);
  ASSERT_TRUE(window_got_downs('Q', downs));
  EXPECT_EQ(0, keys_['Q']) << "a press shows from the game's next step on";
  step();
  EXPECT_EQ(1, keys_['Q']);
  EXPECT_EQ(1, dll_->call("GetKey", 'Q'));
  step();
  EXPECT_EQ(1, keys_['Q']) << "held";
  send_key('Q', false);
  ASSERT_TRUE(window_got_ups('Q', ups));
  EXPECT_EQ(1, keys_['Q']) << "the up shows at the game's next step";
  step();
  EXPECT_EQ(0, keys_['Q']);
  EXPECT_EQ(0, dll_->call("GetKey", 'Q'));
}

TEST_F(HardwareMouser, ShortPressStaysVisibleForOneStep) {
  zero_length_press(VK_RETURN);
  step();  // step in which the game reads the press
  EXPECT_EQ(1, keys_[VK_RETURN]);
  step();  // next step: gone
  EXPECT_EQ(0, keys_[VK_RETURN]);
}

TEST_F(HardwareMouser, ShortPressWaitsForAStepHoweverLongItTakes) {
  // An iteration that draws a frame in software on a busy machine may take seconds.
  zero_length_press('Q');
  pump(3000);
  step();
  EXPECT_EQ(1, keys_['Q']);
  step();
  EXPECT_EQ(0, keys_['Q']);
}

// The game reads the key array a moment after its GetWheel call returns (the call runs on
// another thread): an up that comes in that moment must not hide the press from that read.
TEST_F(HardwareMouser, PressLetGoBetweenTheStepAndTheGamesReadIsRead) {
  const int downs = g_window_downs[VK_LBUTTON], ups = g_window_ups[VK_LBUTTON];
  send({press_input(VK_LBUTTON, true)});
  ASSERT_TRUE(window_got_downs(VK_LBUTTON, downs));
  step();
  send({press_input(VK_LBUTTON, false)});
  ASSERT_TRUE(window_got_ups(VK_LBUTTON, ups));
  EXPECT_EQ(1, keys_[VK_LBUTTON]) << "the read after the step";
  step();
  EXPECT_EQ(0, keys_[VK_LBUTTON]);
}

// The same for the step that lowers an entry: a press right after it must not show before the
// game has read that up, or the game sees one long press instead of two.
TEST_F(HardwareMouser, PressRightAfterTheStepThatShowedTheUpWaitsForTheNextStep) {
  zero_length_press(VK_LBUTTON);
  step();
  step();
  ASSERT_EQ(0, keys_[VK_LBUTTON]);
  zero_length_press(VK_LBUTTON);
  EXPECT_EQ(0, keys_[VK_LBUTTON]) << "the read after the step that showed the up";
  const int32_t steps[] = {1, 0, 0};
  for (int32_t expected : steps) {
    step();
    EXPECT_EQ(expected, keys_[VK_LBUTTON]);
  }
}

TEST_F(HardwareMouser, SecondPressBeforeTheFirstUpWasShownIsASecondPress) {
  zero_length_press('W');
  step();  // the step in which the game reads the first press
  EXPECT_EQ(1, keys_['W']);
  zero_length_press('W');  // the second click comes before the game's next step
  const int32_t steps[] = {0, 1, 0};  // the first press's up, the second press, its up
  for (int32_t expected : steps) {
    step();
    EXPECT_EQ(expected, keys_['W']);
  }
}

// Quick clicks, all of zero length and sent at once before the game's next step: each is a
// press of its own, in order, whatever it was on.
struct quick_clicks_case {
  const char* name;
  std::vector<INPUT> inputs;
  int vk_a, vk_b;               // the two entries watched
  std::vector<int32_t> a, b;    // their values after steps 1, 2, ...
};

void PrintTo(const quick_clicks_case& c, std::ostream* out) { *out << c.name; }

class QuickClicks : public HardwareMouser, public ::testing::WithParamInterface<quick_clicks_case> {};

TEST_P(QuickClicks, EachIsOnePressOfItsOwn) {
  const quick_clicks_case& c = GetParam();
  const int ups_a = g_window_ups[c.vk_a], ups_b = g_window_ups[c.vk_b];
  send(c.inputs);
  ASSERT_TRUE(window_got_ups(c.vk_b, ups_b, c.vk_a == c.vk_b ? 2 : 1));
  ASSERT_TRUE(window_got_ups(c.vk_a, ups_a));
  for (size_t i = 0; i < c.a.size(); ++i) {
    step();
    EXPECT_EQ(c.a[i], keys_[c.vk_a]) << "after step " << i + 1;
    EXPECT_EQ(c.b[i], keys_[c.vk_b]) << "after step " << i + 1;
  }
  front_window::get();  // the pointer back over the middle of the window
}

constexpr int kThingA = front_window::kSize / 4, kThingB = front_window::kSize * 3 / 4;

INSTANTIATE_TEST_SUITE_P(
    , QuickClicks,
    ::testing::Values(
        quick_clicks_case{"TwoThingsWithTheLeftButton",
                          {move_input(kThingA, kThingA), press_input(VK_LBUTTON, true), press_input(VK_LBUTTON, false),
                           move_input(kThingB, kThingB), press_input(VK_LBUTTON, true), press_input(VK_LBUTTON, false)},
                          VK_LBUTTON, VK_LBUTTON, {1, 0, 1, 0, 0}, {1, 0, 1, 0, 0}},
        quick_clicks_case{"LeftButtonThenEnter",
                          {press_input(VK_LBUTTON, true), press_input(VK_LBUTTON, false),
                           press_input(VK_RETURN, true), press_input(VK_RETURN, false)},
                          VK_LBUTTON, VK_RETURN, {1, 0, 0}, {1, 0, 0}},
        quick_clicks_case{"LeftThenRightButton",
                          {press_input(VK_LBUTTON, true), press_input(VK_LBUTTON, false),
                           press_input(VK_RBUTTON, true), press_input(VK_RBUTTON, false)},
                          VK_LBUTTON, VK_RBUTTON, {1, 0, 0}, {1, 0, 0}}),
    [](const ::testing::TestParamInfo<quick_clicks_case>& info) { return std::string(info.param.name); });

// The game's main loop on a thread of its own: GetWheel, then, a moment later (the call has to
// come back to the program thread), the read of one entry; counts the reads in which the entry
// went down (a "hit"). The moments vary so that the steps fall everywhere between the inputs.
class game_loop {
 public:
  game_loop(const stand_in_dll& dll, volatile const int32_t* keys, int vk) : dll_(dll), keys_(keys), vk_(vk) {
    thread_ = CreateThread(nullptr, 0, run, this, 0, nullptr);
  }
  ~game_loop() {
    stop_ = true;
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
  }
  int steps() const { return steps_; }
  int hits() const { return hits_; }

 private:
  static DWORD WINAPI run(void* self) {
    auto* loop = static_cast<game_loop*>(self);
    bool was_down = false;
    for (unsigned i = 0; !loop->stop_; ++i) {
      loop->dll_.call("GetWheel");
      if (i % 3 != 0) Sleep(i % 3 - 1);
      const bool down = loop->keys_[loop->vk_] > 0;
      if (down && !was_down) ++loop->hits_;
      was_down = down;
      ++loop->steps_;
      Sleep(i % 2);
    }
    return 0;
  }
  const stand_in_dll& dll_;
  volatile const int32_t* keys_;
  const int vk_;
  std::atomic<bool> stop_{false};
  std::atomic<int> steps_{0};
  std::atomic<int> hits_{0};
  HANDLE thread_ = nullptr;
};

struct press_run_case {
  const char* name;
  int vk;
  int burst;  // presses sent in one go
};

void PrintTo(const press_run_case& c, std::ostream* out) { *out << c.name; }

class PressesInARow : public HardwareMouser, public ::testing::WithParamInterface<press_run_case> {};

TEST_P(PressesInARow, EveryZeroLengthPressIsOneHitOfTheGame) {
  const press_run_case& c = GetParam();
  constexpr int kPresses = 40;
  game_loop loop(*dll_, keys_, c.vk);
  const int ups = g_window_ups[c.vk];
  for (int sent = 0; sent < kPresses; sent += c.burst) {
    std::vector<INPUT> inputs;
    for (int k = 0; k < c.burst; ++k) {
      inputs.push_back(press_input(c.vk, true));
      inputs.push_back(press_input(c.vk, false));
    }
    send(inputs);
    ASSERT_TRUE(window_got_ups(c.vk, ups, sent + c.burst));
    Sleep(static_cast<DWORD>(sent % 7));
  }
  // Every press the hooks saw needs at most two steps of its own.
  const int last = loop.steps();
  ASSERT_TRUE(wait_until([&] { return loop.steps() >= last + 2 * kPresses + 4; }));
  EXPECT_EQ(kPresses, loop.hits());
}

INSTANTIATE_TEST_SUITE_P(, PressesInARow,
                         ::testing::Values(press_run_case{"LeftClicksOneByOne", VK_LBUTTON, 1},
                                           press_run_case{"LeftClicksFiveAtOnce", VK_LBUTTON, 5},
                                           press_run_case{"EnterOneByOne", VK_RETURN, 1}),
                         [](const ::testing::TestParamInfo<press_run_case>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(HardwareMouser, EitherShiftKeySetsTheSharedShiftEntry) {
  int downs = g_window_downs[VK_SHIFT];
  send_key(VK_LSHIFT, true);
  ASSERT_TRUE(window_got_downs(VK_SHIFT, downs));
  step();
  EXPECT_EQ(1, keys_[VK_SHIFT]);
  EXPECT_EQ(1, keys_[VK_LSHIFT]);
  downs = g_window_downs[VK_SHIFT];
  send_key(VK_RSHIFT, true);
  ASSERT_TRUE(window_got_downs(VK_SHIFT, downs));
  step();
  EXPECT_EQ(1, keys_[VK_RSHIFT]);
  int ups = g_window_ups[VK_SHIFT];
  send_key(VK_LSHIFT, false);
  ASSERT_TRUE(window_got_ups(VK_SHIFT, ups));
  step();
  EXPECT_EQ(0, keys_[VK_LSHIFT]);
  EXPECT_EQ(1, keys_[VK_SHIFT]) << "the right one is still down";
  ups = g_window_ups[VK_SHIFT];
  send_key(VK_RSHIFT, false);
  ASSERT_TRUE(window_got_ups(VK_SHIFT, ups));
  step();
  EXPECT_EQ(0, keys_[VK_SHIFT]);
}

struct button_case {
  const char* name;
  int vk;
  int number;  // GetButton's number
  int mask;    // GetAllButtons while down
};

void PrintTo(const button_case& c, std::ostream* out) { *out << c.name; }

class Buttons : public HardwareMouser, public ::testing::WithParamInterface<button_case> {};

TEST_P(Buttons, AreKeyEntriesAndButtonNumbers) {
  const button_case& c = GetParam();
  const int downs = g_window_downs[c.vk], ups = g_window_ups[c.vk];
  send({press_input(c.vk, true)});
  ASSERT_TRUE(window_got_downs(c.vk, downs));
  step();
  EXPECT_EQ(1, keys_[c.vk]);
  EXPECT_EQ(1, dll_->call("GetButton", c.number));
  EXPECT_EQ(c.mask, dll_->call("GetAllButtons"));
  send({press_input(c.vk, false)});
  ASSERT_TRUE(window_got_ups(c.vk, ups));
  step();
  EXPECT_EQ(0, keys_[c.vk]);
  EXPECT_EQ(0, dll_->call("GetButton", c.number));
  EXPECT_EQ(0, dll_->call("GetAllButtons"));
}

INSTANTIATE_TEST_SUITE_P(, Buttons,
                         ::testing::Values(button_case{"Left", VK_LBUTTON, 1, 1}, button_case{"Right", VK_RBUTTON, 2, 2},
                                           button_case{"Middle", VK_MBUTTON, 3, 4}),
                         [](const ::testing::TestParamInfo<button_case>& info) { return std::string(info.param.name); });

TEST_F(HardwareMouser, WheelIsSummedUntilAsked) {
  ASSERT_EQ(front_window::get().hwnd(), GetForegroundWindow());
  dll_->call("GetWheel");
  send({mouse_input(MOUSEEVENTF_WHEEL, static_cast<DWORD>(-WHEEL_DELTA)),
        mouse_input(MOUSEEVENTF_WHEEL, static_cast<DWORD>(-WHEEL_DELTA))});
  int sum = 0;
  EXPECT_TRUE(wait_until([&] {
    sum += dll_->call("GetWheel");
    return sum == -2 * WHEEL_DELTA;
  })) << sum;
  EXPECT_EQ(0, dll_->call("GetWheel"));
}

// The trace of real input: what each step shows the game, in the words of a script.
struct trace_to {
  explicit trace_to(const std::string& path) { set_env("ZELMORA_MOUSER_LOG", path.c_str()); }
  ~trace_to() { set_env("ZELMORA_MOUSER_LOG", nullptr); }
};

TEST(HardwareMouserTrace, StepsWriteWhatTheyShowTheGame) {
  front_window::get();
  const std::string log = write_temp_file("hardware.log", "");
  set_env("ZELMORA_MOUSER_SCRIPT", nullptr);
  {
    trace_to trace(log);
    stand_in_dll dll("mouser.dll");
    ASSERT_NE(0, dll.call("GetAllKeysAddr"));
    dll.call("GetWheel");  // step 1: where the pointer is
    const int ups = g_window_ups[VK_RETURN];
    send({press_input(VK_RETURN, true), press_input(VK_RETURN, false)});
    ASSERT_TRUE(window_got_ups(VK_RETURN, ups));
    dll.call("GetWheel");  // step 2: the press is read
    dll.call("GetWheel");  // step 3: its up
    dll.call("GetWheel");  // step 4: nothing new
  }
  const std::string text = read_file_text(log);
  const std::string middle = std::to_string(front_window::kSize / 2);
  EXPECT_NE(std::string::npos, text.find("\tstep 1\tmove " + middle + " " + middle + "\n")) << text;
  EXPECT_NE(std::string::npos, text.find("\tstep 2\tdown RETURN\n")) << text;
  EXPECT_NE(std::string::npos, text.find("\tstep 3\tup RETURN\n")) << text;
  EXPECT_EQ(std::string::npos, text.find("\tstep 4\t")) << text;
  DeleteFileA(log.c_str());
}

// Input made while another program's window is in front is not for the game: it shows nothing,
// and presses still waiting for the game's steps are dropped.
TEST(HardwareMouserForeground, InputWhileAnotherProgramIsInFrontIsNotForTheGame) {
  front_window::get();
  set_env("ZELMORA_MOUSER_SCRIPT", nullptr);
  stand_in_dll dll("mouser.dll");
  const auto* keys = static_cast<volatile const int32_t*>(block_of(dll.call("GetAllKeysAddr")));
  ASSERT_NE(nullptr, keys);
  int ups = g_window_ups[VK_LBUTTON];
  send({press_input(VK_LBUTTON, true), press_input(VK_LBUTTON, false), press_input(VK_LBUTTON, true),
        press_input(VK_LBUTTON, false)});
  ASSERT_TRUE(window_got_ups(VK_LBUTTON, ups, 2));
  dll.call("GetWheel");
  ASSERT_EQ(1, keys[VK_LBUTTON]) << "the first press shows, the second waits";

  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  char command[] = "notepad.exe";
  ASSERT_TRUE(CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  const bool other_in_front = wait_until([] {
    DWORD pid = 0;
    HWND front = GetForegroundWindow();
    if (front != nullptr) GetWindowThreadProcessId(front, &pid);
    return front != nullptr && pid != GetCurrentProcessId();
  });
  // A key for the other program: the hooks see it, the game gets nothing of it.
  if (other_in_front) send({key_input('Q', true), key_input('Q', false)});
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, INFINITE);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  ASSERT_TRUE(other_in_front) << "the other program's window never came in front";
  front_window::get();
  // One more key on our window: once it is seen, so is everything before it (the hooks see
  // the inputs in order).
  ups = g_window_ups['W'];
  send({key_input('W', true), key_input('W', false)});
  ASSERT_TRUE(window_got_ups('W', ups));
  EXPECT_EQ(0, keys['Q']);
  const int32_t steps[] = {0, 0, 0};  // the first press's up; the waiting one was dropped
  for (int32_t expected : steps) {
    dll.call("GetWheel");
    EXPECT_EQ(expected, keys[VK_LBUTTON]);
    EXPECT_EQ(0, keys['Q']);
  }
}

// Moves the mouse to and fro until the flag is set.
DWORD WINAPI jiggle_mouse(void* flag) {
  auto* stop = static_cast<std::atomic<bool>*>(flag);
  for (int i = 0; !*stop; ++i) {
    INPUT in = mouse_input(MOUSEEVENTF_MOVE);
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
