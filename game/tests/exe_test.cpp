// The real zelmora.exe end to end: started from the source folder (where data\ is), driven by a
// mouser.dll input script, its sound calls traced by ProSpeed.dll, the registry key of its
// settings reset before each case: the first start and its saved settings, stored settings
// kept or refused, "skipmenu", the Escape paths, a round started with Enter, clicks on the menu
// saved at the end, the window closed through the system (on the loading screen, in the menu and
// in a round), and a missing mouser.dll.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/box_closer.h"
#include "support/exe_runner.h"

namespace {

struct KeyCase {
  const char* name;
  Settings stored;         // empty: nothing stored
  const char* arguments;
  const char* script;
  std::vector<std::string> ran;     // input commands the game lived to run ("step 31\tpress ESCAPE")
  std::vector<std::string> notRan;  // commands it must have ended before
  int menusShown;                   // with sound on
  Settings saved;
};

const char* const twoEscapes = "wait 30\npress ESCAPE\nwait 60\npress ESCAPE\n";

const KeyCase keyCases[] = {
    {"first start: the menu, Escape ends the game and the settings are saved",
     {}, "", "wait 30\npress ESCAPE\n",
     {"step 31\tpress ESCAPE"}, {}, 1, firstStartSettings},
    {"stored settings are read and saved again",
     {{"notFirst", "1"}, {"numCardsIndex", "3"}, {"numCards", "8"}, {"numPlayer", "3"}, {"soundOn", "0"}, {"musicOn", "0"}},
     "", "wait 30\npress ESCAPE\n",
     {"step 31\tpress ESCAPE"}, {}, 0,
     {{"notFirst", "1"}, {"numCardsIndex", "3"}, {"numCards", "8"}, {"numPlayer", "3"}, {"soundOn", "0"}, {"musicOn", "0"}}},
    {"stored values the game cannot play with are replaced",
     {{"notFirst", "1"}, {"numCardsIndex", "12"}, {"numCards", "64"}, {"numPlayer", "9"}, {"soundOn", "3"}, {"musicOn", "0"}},
     "", "wait 30\npress ESCAPE\n",
     {"step 31\tpress ESCAPE"}, {}, 1,
     {{"notFirst", "1"}, {"numCardsIndex", "5"}, {"numCards", "0"}, {"numPlayer", "1"}, {"soundOn", "1"}, {"musicOn", "0"}}},
    {"notFirst 0: the stored values are ignored",
     {{"notFirst", "0"}, {"numCardsIndex", "3"}, {"numCards", "8"}, {"numPlayer", "3"}},
     "", "wait 30\npress ESCAPE\n",
     {"step 31\tpress ESCAPE"}, {}, 1, firstStartSettings},
    {"in the menu the first Escape ends the game",
     {}, "", twoEscapes,
     {"step 31\tpress ESCAPE"}, {"step 91\tpress ESCAPE"}, 1, firstStartSettings},
    {"skipmenu: a round at once; Escape returns to the menu, the next one ends the game",
     {}, "skipmenu", twoEscapes,
     {"step 31\tpress ESCAPE", "step 91\tpress ESCAPE"}, {}, 1, firstStartSettings},
    {"skipmenu with a capital letter shows the menu",
     {}, "Skipmenu", twoEscapes,
     {"step 31\tpress ESCAPE"}, {"step 91\tpress ESCAPE"}, 1, firstStartSettings},
    {"Enter starts a round from the menu; Escape returns; Escape ends the game",
     {{"notFirst", "1"}, {"numCardsIndex", "2"}, {"numCards", "6"}, {"numPlayer", "2"}, {"soundOn", "1"}, {"musicOn", "1"}},
     "", "wait 30\npress RETURN\nwait 60\npress ESCAPE\nwait 60\npress ESCAPE\n",
     {"step 31\tpress RETURN", "step 91\tpress ESCAPE", "step 151\tpress ESCAPE"}, {}, 2,
     {{"notFirst", "1"}, {"numCardsIndex", "2"}, {"numCards", "6"}, {"numPlayer", "2"}, {"soundOn", "1"}, {"musicOn", "1"}}},
};

TEST(ZelmoraExe, StartsPlaysAndEndsByKeys) {
  for (const KeyCase& c : keyCases) {
    SCOPED_TRACE(c.name);
    resetSettings();
    if (!c.stored.empty()) storeSettings(c.stored);
    const GameRun run = runGame(c.script, c.arguments);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    for (const std::string& line : c.ran) EXPECT_TRUE(contains(run.input, line)) << line;
    for (const std::string& line : c.notRan) EXPECT_FALSE(contains(run.input, line)) << line;
    EXPECT_EQ(run.sounds, soundsOfARun(c.menusShown));
    EXPECT_EQ(storedSettings(), c.saved);
  }
  resetSettings();
}

// Where the menu's clickable things lie on a 16:9 screen, as fractions of its width and height
// (measured on 1280 x 720: the count card at 570, 320, the sound button at 637, 455, ...).
struct MenuSpot {
  const char* name;
  double x, y;
};
const MenuSpot cardCountCard = {"card count", 570 / 1280.0, 320 / 720.0};
const MenuSpot playersCard = {"players", 708 / 1280.0, 320 / 720.0};
const MenuSpot soundButton = {"sound", 637 / 1280.0, 455 / 720.0};
const MenuSpot musicButton = {"music", 570 / 1280.0, 455 / 720.0};

struct ClickCase {
  const char* name;
  Settings stored;  // empty: nothing stored
  std::vector<MenuSpot> clicks;
  std::vector<std::string> played;  // effects between the menu's "cover" and the unloading
  bool menuCover;                   // the menu shows with sound on
  Settings saved;
};

const ClickCase clickCases[] = {
    {"first start: 16 cards become 24, 1 player 2, sound and music go off",
     {}, {cardCountCard, playersCard, soundButton, musicButton},
     // A click plays "click" while sound is on; the sound button switches it off silently.
     {"DSoundPlay click.wav", "DSoundPlay click.wav"}, true,
     {{"notFirst", "1"}, {"numCardsIndex", "6"}, {"numCards", "24"}, {"numPlayer", "2"}, {"soundOn", "0"}, {"musicOn", "0"}}},
    {"36 cards wrap to 4, 4 players to 1, sound and music come on again",
     {{"notFirst", "1"}, {"numCardsIndex", "8"}, {"numCards", "36"}, {"numPlayer", "4"}, {"soundOn", "0"}, {"musicOn", "0"}},
     {cardCountCard, playersCard, soundButton, musicButton},
     // Silent until the sound button switches the sound on with a click; the music button clicks.
     {"DSoundPlay click.wav", "DSoundPlay click.wav"}, false,
     {{"notFirst", "1"}, {"numCardsIndex", "1"}, {"numCards", "4"}, {"numPlayer", "1"}, {"soundOn", "1"}, {"musicOn", "1"}}},
};

TEST(ZelmoraExe, MenuClicksAreSavedInTheRegistryAtTheEnd) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  if (width * 9 != height * 16) GTEST_SKIP() << "the menu's places are known for 16:9 screens";
  for (const ClickCase& c : clickCases) {
    SCOPED_TRACE(c.name);
    resetSettings();
    if (!c.stored.empty()) storeSettings(c.stored);
    // The menu settles, then each click: the pointer moves there, the hover pick finds it
    // within 4 steps, the button goes down for one step.
    std::string script = "wait 60\n";
    for (const MenuSpot& spot : c.clicks)
      script += "move " + std::to_string(static_cast<int>(spot.x * width)) + " " +
                std::to_string(static_cast<int>(spot.y * height)) + "\nwait 4\npress LBUTTON\nwait 10\n";
    script += "press ESCAPE\n";
    const GameRun run = runGame(script, "");
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    const int escapeStep = 61 + 14 * static_cast<int>(c.clicks.size());
    EXPECT_TRUE(contains(run.input, "step " + std::to_string(escapeStep) + "\tpress ESCAPE"));
    std::vector<std::string> sounds = soundsOfARun(c.menuCover ? 1 : 0);
    sounds.insert(sounds.end() - 5, c.played.begin(), c.played.end());
    EXPECT_EQ(run.sounds, sounds);
    EXPECT_EQ(storedSettings(), c.saved);
  }
  resetSettings();
}

// A close through the system where the game is: the window is closed once a trace line shows
// the game got there (mouser.dll's for its main loop, ProSpeed.dll's for the loading screen).
struct CloseCase {
  const char* name;
  const char* script;
  const char* traceLine;  // the close follows the first trace line that holds this
  bool soundTrace;        // the line is ProSpeed.dll's, else mouser.dll's
  bool altF4;             // Alt+F4 typed; else WM_CLOSE posted to the window
  bool inLoop;            // the main loop had begun (a script step ran)
};

const CloseCase closeCases[] = {
    {"Alt+F4 on the loading screen", "wait 1000\n", "\tImportPng\t", true, true, false},
    {"WM_CLOSE in the menu", "wait 1000\n", "step 1\t", false, false, true},
    {"Alt+F4 in the menu", "wait 1000\n", "step 1\t", false, true, true},
    {"Alt+F4 in a round", "wait 30\npress RETURN\nwait 30\nup F1\nwait 1000\n", "step 61\tup F1", false, true, true},
};

const CloseCase* closeCase = nullptr;
bool hiddenWhileRunning = false;

void typeAltF4() {
  INPUT keys[4] = {};
  const WORD codes[4] = {VK_MENU, VK_F4, VK_F4, VK_MENU};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = codes[i];
    keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
  }
  SendInput(4, keys, sizeof(INPUT));
}

// Closes the window when the case's trace line shows, then watches it until the game has ended:
// it must go with the process, never be taken down first (hiding the window in front waits two
// seconds for a window manager under Wine's X driver when there is none: a frozen window).
void closeWhenThere(const PROCESS_INFORMATION& process, const std::string& inputLog) {
  const std::string trace = closeCase->soundTrace ? soundLogPath() : inputLog;
  for (int i = 0; i < 12000 && readFile(trace).find(closeCase->traceLine) == std::string::npos; ++i) {
    if (WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0) break;
  }
  const HWND window = FindWindowA("FENSTER", "Zelmora");
  ASSERT_NE(window, nullptr);
  if (closeCase->altF4) {
    typeAltF4();
  } else {
    PostMessageA(window, WM_CLOSE, 0, 0);
  }
  // Visibility first: the window goes with the process between two calls, and a window that was
  // there after it was seen hidden was there hidden (a window destroyed never comes back).
  for (int i = 0; i < 6000 && WaitForSingleObject(process.hProcess, 10) == WAIT_TIMEOUT; ++i) {
    if (!IsWindowVisible(window) && IsWindow(window)) hiddenWhileRunning = true;
  }
}

TEST(ZelmoraExe, ClosedThroughTheSystemItEndsAtOnceWithoutSavingTheSettings) {
  for (const CloseCase& c : closeCases) {
    SCOPED_TRACE(c.name);
    resetSettings();
    closeCase = &c;
    hiddenWhileRunning = false;
    const GameRun run = runGame(c.script, "", closeWhenThere);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_FALSE(hiddenWhileRunning) << "the window was taken down before the game ended";
    EXPECT_TRUE(storedSettings().empty());
    bool stepRan = false;
    for (const std::string& line : run.input) stepRan = stepRan || line.rfind("step ", 0) == 0;
    EXPECT_EQ(stepRan, c.inLoop);
  }
}

TEST(ZelmoraExe, WithoutMouserDllTheFirstBindingFailsWithABoxAndTheGameEnds) {
  resetSettings();
  // The game and ProSpeed.dll alone in a folder of their own: mouser.dll is found nowhere.
  const std::string folder = tempFolder() + "no-mouser\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  for (const char* file : {"zelmora.exe", "ProSpeed.dll"})
    ASSERT_TRUE(CopyFileA((binFolder() + file).c_str(), (folder + file).c_str(), FALSE)) << file;
  DeleteFileA((folder + "mouser.dll").c_str());
  static bool boxShown = false;
  static bool windowSeen = true;
  static std::string boxText;
  const GameRun run = runGame("wait 30\npress ESCAPE\n", "",
                          [](const PROCESS_INFORMATION&, const std::string&) {
                            windowSeen = true;
                            for (int i = 0; i < 600 && FindWindowA("#32770", nullptr) == nullptr; ++i) Sleep(100);
                            windowSeen = FindWindowA("FENSTER", "Zelmora") != nullptr;
                            boxShown = p_test_close_box("Funktion in DLL nicht vohanden: GetButton", IDOK,
                                                        60000, &boxText);
                          },
                          folder);
  ASSERT_TRUE(run.ended);
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(boxText, "Zeilennummer nicht verf\xFC" "gbar.");
  EXPECT_FALSE(windowSeen);  // the error came before the window was opened
  EXPECT_NE(run.exitCode, 0u);
  EXPECT_TRUE(storedSettings().empty());
  EXPECT_TRUE(run.input.empty());
}

}  // namespace
