// exe_runner: the real zelmora.exe started from a test program under Wine, as the end-to-end
// tests run it: a mouser.dll input script replayed, the mouser.dll and ProSpeed.dll traces read
// back, the registry key of the settings reset, stored and read.
//
//   resetSettings();
//   const GameRun run = runGame("wait 30\npress ESCAPE\n", "");
//   EXPECT_EQ(run.exitCode, 0u);
//   EXPECT_EQ(storedSettings(), firstStartSettings);
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <vector>

// ---- Starting the game.
struct GameRun {
  DWORD exitCode = 0xFFFFFFFF;
  bool ended = false;                // false: still running after three minutes, then ended by force
  std::vector<std::string> input;   // the mouser.dll trace
  std::vector<std::string> sounds;  // the ProSpeed.dll sound calls by name
};

// What a case does while the game runs (close a box, close the window); null: nothing.
using DuringRun = void (*)(const PROCESS_INFORMATION&, const std::string& inputLog);

// Starts the game (zelmora.exe in `folder`, with the arguments, the test's current folder as its
// working folder) with `script` as its mouser.dll input, waits for its end, gives its traces.
GameRun runGame(const std::string& script, const std::string& arguments, DuringRun during = nullptr,
                const std::string& folder = "");

// The sound calls of a run with sound on: the kit started and the four effects loaded, the
// effects played (the menu's start card plays "cover" whenever the menu cards turn up), the four
// unloaded and the kit ended.
std::vector<std::string> soundsOfARun(int menusShown);

// ---- The settings in the registry (HKEY_CURRENT_USER\settingsKey).
extern const char* const settingsKey;
using Settings = std::map<std::string, std::string>;
extern const Settings firstStartSettings;  // what a first start saves

void resetSettings();
void storeSettings(const Settings& values);  // each value as a string
Settings storedSettings();                   // every value under the key; empty: no key

// ---- Files and traces.
std::string binFolder();   // the test program's folder, where zelmora.exe and the DLLs are built
std::string tempFolder();  // %TEMP%\zelmora-exe-test\, made if needed
std::string soundLogPath();  // where runGame has ProSpeed.dll write its trace
void writeFile(const std::string& path, const std::string& text);
std::string readFile(const std::string& path);
std::vector<std::string> traceLines(const std::string& path);  // each line without its leading tick
std::vector<std::string> soundCalls(const std::string& path);  // a ProSpeed.dll trace's sound calls
bool contains(const std::vector<std::string>& lines, const std::string& line);
