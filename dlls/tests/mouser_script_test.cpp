// mouser_script_test: mouser.dll replaying a script: each GetWheel call is one step, and the
// key array, the buttons, the wheel and the cursor follow the script step by step.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "stand_in_dll.h"

namespace zelmora_dlls_test {
namespace {

// Loads mouser.dll with ZELMORA_MOUSER_SCRIPT naming a file with this script.
class scripted_mouser {
 public:
  // Both variables are set before mouser.dll is loaded, so the copy loaded here sees this script
  // and this log; an empty log_path clears ZELMORA_MOUSER_LOG rather than leaving one set earlier
  // in place.
  explicit scripted_mouser(const std::string& script, const std::string& log_path = "") {
    path_ = write_temp_file("script.txt", script);
    set_env("ZELMORA_MOUSER_SCRIPT", path_.c_str());
    set_env("ZELMORA_MOUSER_LOG", log_path.empty() ? nullptr : log_path.c_str());
    dll_.reset(new stand_in_dll("mouser.dll"));
    // The key array's address comes back as the 32-bit result of GetAllKeysAddr and is turned into
    // a pointer by block_of; it may be null, which the tests check before reading.
    keys_ = static_cast<const int32_t*>(block_of(dll_->call("GetAllKeysAddr")));
  }
  // The dll is unloaded first, then both variables are cleared so the next loaded mouser.dll runs
  // without this script, and only then is the script file deleted.
  ~scripted_mouser() {
    dll_.reset();
    set_env("ZELMORA_MOUSER_SCRIPT", nullptr);
    set_env("ZELMORA_MOUSER_LOG", nullptr);
    DeleteFileA(path_.c_str());
  }
  stand_in_dll& dll() { return *dll_; }
  const int32_t* keys() const { return keys_; }
  // One step of the game; the result is the wheel sum of that step, as
  // WheelGivesTheSumOfItsStepOnce counts it.
  int32_t step() { return dll_->call("GetWheel"); }

 private:
  std::string path_;
  std::unique_ptr<stand_in_dll> dll_;
  const int32_t* keys_ = nullptr;
};

struct key_steps_case {
  const char* name;
  const char* script;
  int key;
  // Each value is 0 or 1; the test reduces a key entry to 0 or 1 before comparing, and compares
  // GetKey's result as is.
  std::vector<int> down_after_step;  // entry of `key` after steps 1, 2, ...
};

class ScriptedKey : public ::testing::TestWithParam<key_steps_case> {};

TEST_P(ScriptedKey, FollowsTheScriptStepByStep) {
  const key_steps_case& c = GetParam();
  scripted_mouser mouser(c.script);
  ASSERT_NE(nullptr, mouser.keys());
  // Nothing shows before the first GetWheel call, even when the script begins with a press.
  EXPECT_EQ(0, mouser.keys()[c.key]) << "before the first step";
  for (size_t i = 0; i < c.down_after_step.size(); ++i) {
    mouser.step();
    EXPECT_EQ(c.down_after_step[i], mouser.keys()[c.key] > 0 ? 1 : 0) << "after step " << i + 1;
    EXPECT_EQ(c.down_after_step[i], mouser.dll().call("GetKey", c.key)) << "after step " << i + 1;
  }
}

// Keys are virtual-key codes (13 Return, 32 Space, 27 Escape, 112 F1). "wait N" delays the
// commands after it by N steps: in DownWaitUp the down shows at step 1 and the up at step 3,
// giving {1, 1, 0, 0}; "press SPACE 3" holds for three steps, giving {1, 1, 1, 0}.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptedKey,
    ::testing::Values(
        key_steps_case{"PressLastsOneStep", "press RETURN\n", 13, {1, 0, 0}},
        key_steps_case{"PressHeldForSteps", "press SPACE 3\n", 32, {1, 1, 1, 0}},
        key_steps_case{"DownWaitUp", "down A\nwait 2\nup A\n", 'A', {1, 1, 0, 0}},
        key_steps_case{"WaitDelaysWhatFollows", "wait 3\npress ESCAPE\n", 27, {0, 0, 0, 1, 0}},
        key_steps_case{"OtherKeysStayUp", "press RETURN\n", 32, {0, 0}},
        key_steps_case{"MinusOfTheMainKeyboard", "wait 1\ndown OEM_MINUS\n", 189, {0, 1, 1}},
        key_steps_case{"LeftButtonByCode", "press 0x01 2\n", 1, {1, 1, 0}},
        key_steps_case{"TwoPressesInARow", "press F1\nwait 2\npress F1\n", 112, {1, 0, 1, 0}}),
    [](const ::testing::TestParamInfo<key_steps_case>& info) { return std::string(info.param.name); });

// Button numbers are 1 left, 2 right, 3 middle; GetAllButtons has bit 0 for left, bit 1 for right
// and bit 2 for middle, so middle and right down give 0b110. The array from GetAllButtonsAddr is
// indexed by button number, and numbers outside 1 to 3 (6, 0) read as 0.
TEST(ScriptedMouser, ButtonsFollowTheirKeyEntries) {
  scripted_mouser mouser("down MBUTTON\ndown RBUTTON\nwait 1\nup MBUTTON\nup RBUTTON\n");
  stand_in_dll& dll = mouser.dll();
  const auto* buttons = static_cast<const int32_t*>(block_of(dll.call("GetAllButtonsAddr")));
  ASSERT_NE(nullptr, buttons);
  EXPECT_EQ(0, dll.call("GetButton", 3));
  mouser.step();
  EXPECT_EQ(1, dll.call("GetButton", 3));  // the game's drag button
  EXPECT_EQ(1, dll.call("GetButton", 2));
  EXPECT_EQ(0, dll.call("GetButton", 1));
  EXPECT_EQ(1, mouser.keys()[VK_MBUTTON]);
  EXPECT_EQ(1, buttons[3]);
  EXPECT_EQ(1, *static_cast<const int32_t*>(block_of(dll.call("GetButtonAddr", 2))));
  EXPECT_EQ(0b110, dll.call("GetAllButtons"));
  mouser.step();
  EXPECT_EQ(0, dll.call("GetButton", 3));
  EXPECT_EQ(0, buttons[3]);
  EXPECT_EQ(0, dll.call("GetAllButtons"));
  EXPECT_EQ(0, dll.call("GetButton", 6));
  EXPECT_EQ(0, dll.call("GetButtonAddr", 0));
}

// A step returns the sum of its own wheel commands once: step 2 gives -240 + -120 = -360, step 3
// gives 0, and "wait 2" puts "wheel 1" at step 4.
TEST(ScriptedMouser, WheelGivesTheSumOfItsStepOnce) {
  scripted_mouser mouser("wheel 120\nwait 1\nwheel -240\nwheel -120\nwait 2\nwheel 1\n");
  EXPECT_EQ(120, mouser.step());
  EXPECT_EQ(-360, mouser.step());
  EXPECT_EQ(0, mouser.step());
  EXPECT_EQ(1, mouser.step());
  EXPECT_EQ(0, mouser.step());
}

TEST(ScriptedMouser, MoveSetsTheCursorCells) {
  scripted_mouser mouser("move 100 200\nwait 1\nmove 300 50\n");
  stand_in_dll& dll = mouser.dll();
  mouser.step();
  EXPECT_EQ(100, dll.call("GetMouseX"));
  EXPECT_EQ(200, dll.call("GetMouseY"));
  // The real cursor moves too; dlls_host_loop checks that (alone: other tests move it as well).
  mouser.step();
  EXPECT_EQ(300, *static_cast<const int32_t*>(block_of(dll.call("GetMouseXAddr"))));
  EXPECT_EQ(50, *static_cast<const int32_t*>(block_of(dll.call("GetMouseYAddr"))));
}

// The script downs A at step 1, ups it at step 3 and downs it again at step 4. GetKeyOnce gives 1
// only on the first call after the step that showed a new down; a second call in the same step,
// and a held key, give 0.
TEST(ScriptedMouser, GetKeyOnceReportsEachPressOnce) {
  scripted_mouser mouser("down A\nwait 2\nup A\nwait 1\ndown A\n");
  stand_in_dll& dll = mouser.dll();
  mouser.step();
  EXPECT_EQ(1, dll.call("GetKeyOnce", 'A'));
  EXPECT_EQ(0, dll.call("GetKeyOnce", 'A'));
  mouser.step();
  EXPECT_EQ(0, dll.call("GetKeyOnce", 'A'));
  mouser.step();  // up
  EXPECT_EQ(0, dll.call("GetKeyOnce", 'A'));
  mouser.step();  // down again
  EXPECT_EQ(1, dll.call("GetKeyOnce", 'A'));
}

TEST(ScriptedMouser, BadScriptPlaysNothingAndSaysWhyInTheLog) {
  const std::string log = write_temp_file("bad.log", "");
  {
    scripted_mouser mouser("press RETURN\nfly away\n", log);
    for (int i = 0; i < 3; ++i) {
      mouser.step();
      EXPECT_EQ(0, mouser.keys()[13]);
    }
  }
  const std::string text = read_file_text(log);
  EXPECT_NE(std::string::npos, text.find("script error")) << text;
  EXPECT_NE(std::string::npos, text.find("line 2: unknown command 'fly'")) << text;
  DeleteFileA(log.c_str());
}

// Each log line carries the step at which its command ran: the wait at step 1, the press two steps
// later at step 3, and "script done" at step 4.
TEST(ScriptedMouser, LogNamesTheStepOfEachCommand) {
  const std::string log = write_temp_file("steps.log", "");
  {
    scripted_mouser mouser("wait 2\npress RETURN\n", log);
    for (int i = 0; i < 4; ++i) mouser.step();
  }
  const std::string text = read_file_text(log);
  EXPECT_NE(std::string::npos, text.find("\tstep 1\twait 2\n")) << text;
  EXPECT_NE(std::string::npos, text.find("\tstep 3\tpress RETURN\n")) << text;
  EXPECT_NE(std::string::npos, text.find("\tstep 4\tscript done\n")) << text;
  DeleteFileA(log.c_str());
}

// The list box's handle is passed as a 32-bit argument. SetDebugListBox returns the box set
// before: 0 at first, then this box when it is cleared with 0. Lines name keys by decimal code
// ("down 65" for 'A'). The press of B at step 3 comes after the box is cleared, so the count stays
// at 3.
TEST(ScriptedMouser, DebugListBoxGetsALinePerChange) {
  HWND box = CreateWindowA("LISTBOX", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(nullptr, box);
  const auto box_arg = static_cast<int32_t>(reinterpret_cast<intptr_t>(box));
  scripted_mouser mouser("press A\nwheel 120\nwait 2\npress B\n");
  stand_in_dll& dll = mouser.dll();
  EXPECT_EQ(0, dll.call("SetDebugListBox", box_arg));
  mouser.step();
  ASSERT_EQ(2, SendMessageA(box, LB_GETCOUNT, 0, 0));
  char line[64] = {};
  SendMessageA(box, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
  EXPECT_STREQ("down 65", line);
  SendMessageA(box, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(line));
  EXPECT_STREQ("wheel 120", line);
  mouser.step();
  EXPECT_EQ(3, SendMessageA(box, LB_GETCOUNT, 0, 0));  // "up 65"
  EXPECT_EQ(box_arg, dll.call("SetDebugListBox", 0));
  mouser.step();
  EXPECT_EQ(3, SendMessageA(box, LB_GETCOUNT, 0, 0));
  DestroyWindow(box);
}

// The address reaches the test as a 32-bit call result, so it must stay below 0x80000000; it must
// also be 4-byte aligned for the int32_t entries.
TEST(ScriptedMouser, KeyArrayLiesBelowTwoGigabytes) {
  scripted_mouser mouser("");
  const uintptr_t address = reinterpret_cast<uintptr_t>(mouser.keys());
  EXPECT_NE(0u, address);
  EXPECT_LT(address, 0x80000000u);
  EXPECT_EQ(0u, address % 4);
}

// The float arguments and results travel as the bits of an int32_t, copied with memcpy. Step 2
// moves 40 pixels right: 40 × 0.5 = 20 degrees, and 20 / 90 in the -1..1 form. Step 3 moves 860
// pixels, 430 degrees, which is clamped to the 90-degree limit, 1.0 in the 0..1 form. Y is never
// set and stays 0.
TEST(ScriptedMouser, RotationFollowsMovesWithinItsLimit) {
  scripted_mouser mouser("move 100 100\nwait 1\nmove 140 100\nwait 1\nmove 1000 100\n");
  stand_in_dll& dll = mouser.dll();
  const float speed = 0.5f, limit = 90.0f;
  int32_t bits;
  std::memcpy(&bits, &speed, 4);
  dll.call("SetMouseRotateXSpeed", bits);
  std::memcpy(&bits, &limit, 4);
  dll.call("SetMouseRotateXLimit", bits);
  auto as_float = [](int32_t b) {
    float f;
    std::memcpy(&f, &b, 4);
    return f;
  };
  mouser.step();
  mouser.step();  // 40 pixels right at 0.5 degrees a pixel
  EXPECT_FLOAT_EQ(20.0f, as_float(dll.call("GetMouseRotateXDeg")));
  EXPECT_FLOAT_EQ(20.0f / 90.0f, as_float(dll.call("GetMouseRotateXOneOne")));
  EXPECT_FLOAT_EQ(0.5f, as_float(dll.call("GetMouseRotateXSpeed")));
  mouser.step();  // far beyond the limit
  EXPECT_FLOAT_EQ(90.0f, *static_cast<const float*>(block_of(dll.call("GetMouseRotateXDegAddr"))));
  EXPECT_FLOAT_EQ(1.0f, as_float(dll.call("GetMouseRotateXZeroOne")));
  EXPECT_FLOAT_EQ(0.0f, as_float(dll.call("GetMouseRotateYDeg")));
}

}  // namespace
}  // namespace zelmora_dlls_test
