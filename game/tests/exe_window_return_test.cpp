// The real zelmora.exe after a click on a credits line, driven by a mouser.dll input script: the
// window minimises and the shell is asked for the page (no browser opens it here). Another
// window takes the front, as the page's would; then the game's window is switched to (activated,
// as a task switcher or a window manager does): it comes back restored and answers the mouse
// again, and Escape saves the settings. (A click on the minimised window is the other way back:
// tools/play's real X input, game/tests/credits_return_test.py.)
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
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

std::string at(double x, double y) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  return std::to_string(static_cast<int>(x * width)) + " " + std::to_string(static_cast<int>(y * height));
}

bool minimised = false, otherInFront = false, cameBack = false, soundClickWhileAway = false;

// Whether the script already moved to the sound button: the mouser.dll trace lists each command
// it ran.
bool movedToSound(const std::string& inputLog) {
  std::ifstream in(inputLog);
  std::stringstream text;
  text << in.rdbuf();
  return text.str().find("move " + at(soundX, soundY)) != std::string::npos;
}

// While the game runs: once its window is minimised, a window of this test takes the front,
// then the game's window is activated. The game keeps stepping its input while it is minimised
// with nothing in front, so on a slow machine the script can reach the sound button before the
// other window is in front: the run then does not show what this test is about, and is noted.
void switchAwayAndBack(const PROCESS_INFORMATION&, const std::string& inputLog) {
  HWND other = CreateWindowExA(0, "STATIC", "another program", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                               nullptr, nullptr);
  minimised = waitFor([] { return gameWindow() != nullptr && IsIconic(gameWindow()); }, 120000);
  if (minimised) {
    ShowWindow(other, SW_SHOW);
    SetForegroundWindow(other);
    otherInFront = waitFor([other] { return GetForegroundWindow() == other; }, 10000);
    soundClickWhileAway = movedToSound(inputLog);
    SetForegroundWindow(gameWindow());
    cameBack = waitFor([] { return gameWindow() != nullptr && !IsIconic(gameWindow()); }, 30000);
  }
  DestroyWindow(other);
}

TEST(ZelmoraExeWindowReturn, SwitchedToAfterACreditsClickTheGameComesBackAndAnswers) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  if (width * 9 != height * 16) GTEST_SKIP() << "the menu's places are known for 16:9 screens";
  // The script steps while the game's window is in front (or minimised with nothing in front,
  // which lasts only until this test's window takes the front): what follows the credits click
  // and a pause of about two seconds runs once the window is back. The sound button then switches
  // the sound off. A run in which the machine was too slow for that is played again.
  const std::string script = "wait 60\nmove " + at(creditsX, creditsY) + "\nwait 4\npress LBUTTON\nwait 120\n" +
                             "move " + at(soundX, soundY) + "\nwait 4\npress LBUTTON\nwait 10\npress ESCAPE\n";
  GameRun run;
  for (int attempt = 1; attempt <= 3; ++attempt) {
    minimised = otherInFront = cameBack = soundClickWhileAway = false;
    resetSettings();
    run = runGame(script, "", switchAwayAndBack);
    if (!soundClickWhileAway) break;
    std::printf("run %d: the script reached the sound button before another window was in front; again\n", attempt);
  }
  EXPECT_FALSE(soundClickWhileAway);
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
