// The real zelmora.exe's cursor seen from outside, as the system shows it over the game's
// window: hidden while the game loads behind its loading screen, shown again as the game's own
// arrow (no longer the start's) once the menu is up, the hand over a menu card and the same
// arrow again beside it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/exe_runner.h"

namespace {

// One state of the cursor while the game's window is in front.
struct CursorState {
  bool showing;
  HCURSOR cursor;
  bool operator==(const CursorState& o) const { return showing == o.showing && cursor == o.cursor; }
};

std::vector<CursorState> seen;  // each change, in order

bool gameInFront(DWORD process) {
  DWORD owner = 0;
  HWND front = GetForegroundWindow();
  return front != nullptr && GetWindowThreadProcessId(front, &owner) != 0 && owner == process;
}

// Until the game ends: the cursor the system shows (the one of the input in front) at each
// change while the game's window is in front.
void watchCursor(const PROCESS_INFORMATION& process, const std::string&) {
  while (WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT) {
    if (!gameInFront(process.dwProcessId)) continue;
    CURSORINFO info = {};
    info.cbSize = sizeof info;
    if (!GetCursorInfo(&info)) continue;
    const CursorState now = {(info.flags & CURSOR_SHOWING) != 0, info.hCursor};
    if (seen.empty() || !(seen.back() == now)) seen.push_back(now);
  }
}

std::string describe(const std::vector<CursorState>& states) {
  std::string text;
  for (const CursorState& s : states)
    text += (s.showing ? "shown " : "hidden ") + std::to_string(reinterpret_cast<uintptr_t>(s.cursor)) + "; ";
  return text;
}

TEST(ZelmoraExeCursor, HiddenWhileLoadingThenTheGamesArrowAndAHandOverACard) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  if (width * 9 != height * 16) GTEST_SKIP() << "the menu's places are known for 16:9 screens";
  resetSettings();
  seen.clear();
  // The menu settles; the pointer goes over the count card (570, 320 on 1280 x 720), then to the
  // empty corner, each time long enough for a hover pass; Escape ends the game.
  const std::string script = "wait 60\nmove " + std::to_string(570 * width / 1280) + " " +
                             std::to_string(320 * height / 720) + "\nwait 40\nmove " +
                             std::to_string(40 * width / 1280) + " " + std::to_string(680 * height / 720) +
                             "\nwait 40\npress ESCAPE\n";
  const GameRun run = runGame(script, "", watchCursor);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  SCOPED_TRACE(describe(seen));

  // Once the game's window is in front the cursor is hidden while the game loads; the first
  // cursor shown after that is the one the menu comes up with.
  size_t hidden = 0;
  while (hidden < seen.size() && seen[hidden].showing) ++hidden;
  ASSERT_LT(hidden, seen.size()) << "never hidden while the game loaded";
  size_t firstShown = hidden;
  while (firstShown < seen.size() && !seen[firstShown].showing) ++firstShown;
  ASSERT_LT(firstShown, seen.size()) << "never shown again";
  // The cursor shown then is no longer the start's (the system's arrow, hidden while loading):
  // the game has set its own arrow.
  EXPECT_NE(seen[hidden].cursor, seen[firstShown].cursor);
  // From then on it stays shown, and it is the arrow, the hand, the arrow: the game's own arrow
  // from the start on (the arrow beside the card is the one the menu came up with).
  std::vector<HCURSOR> shown;
  for (size_t i = firstShown; i < seen.size(); ++i) {
    EXPECT_TRUE(seen[i].showing) << i;
    if (shown.empty() || shown.back() != seen[i].cursor) shown.push_back(seen[i].cursor);
  }
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NE(shown[0], nullptr);
  EXPECT_NE(shown[1], shown[0]);
  EXPECT_EQ(shown[2], shown[0]);
  resetSettings();
}

}  // namespace
