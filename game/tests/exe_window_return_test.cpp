// The real zelmora.exe after a click on a credits line, driven by a mouser.dll input script: the
// window minimises and the shell is asked for the page (no browser opens it here). Another
// window takes the front, as the page's would; then the game's window is switched to (activated,
// as a task switcher or a window manager does): it comes back restored and answers the mouse
// again, and Escape saves the settings. (A click on the minimised window is the other way back:
// tools/play's real X input, game/tests/credits_return_test.py.)
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/exe_runner.h"

namespace {

// Places on a 16:9 screen as fractions of its width and height: a point on the top credits line
// and the sound button's centre.
constexpr double creditsX = 104 / 1280.0, creditsY = 608 / 720.0;
constexpr double soundX = 640 / 1280.0, soundY = 454 / 720.0;

// Waits until `done` holds, serving this thread's window meanwhile; false after `ms`.
template <typename Condition>
bool waitFor(Condition done, DWORD ms) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > ms) return false;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(50);
  }
  return true;
}

HWND gameWindow() { return FindWindowA("FENSTER", "Zelmora"); }

bool minimised = false, otherInFront = false, cameBack = false;

// While the game runs: once its window is minimised, a window of this test takes the front,
// then the game's window is activated.
void switchAwayAndBack(const PROCESS_INFORMATION&, const std::string&) {
  minimised = waitFor([] { return gameWindow() != nullptr && IsIconic(gameWindow()); }, 120000);
  if (!minimised) return;
  HWND other = CreateWindowExA(0, "STATIC", "another program", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
  SetForegroundWindow(other);
  otherInFront = waitFor([other] { return GetForegroundWindow() == other; }, 10000);
  SetForegroundWindow(gameWindow());
  cameBack = waitFor([] { return gameWindow() != nullptr && !IsIconic(gameWindow()); }, 30000);
  DestroyWindow(other);
}

std::string at(double x, double y) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  return std::to_string(static_cast<int>(x * width)) + " " + std::to_string(static_cast<int>(y * height));
}

TEST(ZelmoraExeWindowReturn, SwitchedToAfterACreditsClickTheGameComesBackAndAnswers) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  if (width * 9 != height * 16) GTEST_SKIP() << "the menu's places are known for 16:9 screens";
  resetSettings();
  // The script steps only while the game's window is in front: what follows the credits click
  // runs once the window is back. The sound button then switches the sound off.
  const std::string script = "wait 60\nmove " + at(creditsX, creditsY) + "\nwait 4\npress LBUTTON\nwait 10\n" +
                             "move " + at(soundX, soundY) + "\nwait 4\npress LBUTTON\nwait 10\npress ESCAPE\n";
  const GameRun run = runGame(script, "", switchAwayAndBack);
  EXPECT_TRUE(minimised);
  EXPECT_TRUE(otherInFront);
  EXPECT_TRUE(cameBack);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  Settings saved = storedSettings();
  EXPECT_EQ(saved["notFirst"], "1");
  EXPECT_EQ(saved["soundOn"], "0");  // the click after the return reached the sound button
  EXPECT_EQ(saved["musicOn"], "1");
  EXPECT_EQ(saved["numPlayer"], "1");
  resetSettings();
}

}  // namespace
