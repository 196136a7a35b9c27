// The real zelmora.exe end to end: started from the source folder (where data\ is), driven by a
// mouser.dll input script, its sound calls traced by ProSpeed.dll, the registry key of its
// settings reset before each case: the first start and its saved settings, stored settings
// kept or refused, "skipmenu", the Escape paths, a round started with Enter, the window closed
// through the system, and a missing mouser.dll.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "box_closer.h"

namespace {

const char* const settingsKey = "SOFTWARE\\Ostrevan\\Zelmora";
using Settings = std::map<std::string, std::string>;
const Settings firstStartSettings = {{"notFirst", "1"}, {"numCards", "0"}, {"numCardsIndex", "5"},
                                     {"numPlayer", "1"}, {"soundOn", "1"},  {"musicOn", "1"}};

std::string folderOf(const std::string& path) { return path.substr(0, path.find_last_of("\\/") + 1); }

std::string binFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return folderOf(path);
}

std::string tempFolder() {
  char path[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, path);
  std::string folder = std::string(path) + "zelmora-exe-test\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of a trace file, each without its leading tick.
std::vector<std::string> traceLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(readFile(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t tab = line.find('\t');
    lines.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
  }
  return lines;
}

// The trace lines of the sound calls: the call's name, and for DSoundPlay the file played.
std::vector<std::string> soundCalls(const std::string& path) {
  std::vector<std::string> calls;
  for (const std::string& line : traceLines(path)) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    // ProSpeed.dll also imports the PNG textures; only its sound calls count here.
    if (fields.empty() || fields[0].rfind("DSound", 0) != 0) continue;
    calls.push_back(fields[0] == "DSoundPlay" && fields.size() > 4 ? fields[0] + " " + fields[4] : fields[0]);
  }
  return calls;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

void resetSettings() { RegDeleteKeyA(HKEY_CURRENT_USER, settingsKey); }

void storeSettings(const Settings& values) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, settingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (const auto& [name, text] : values)
    RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
}

// Every value under the key; empty when the key does not exist.
Settings storedSettings() {
  Settings values;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, settingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
  for (DWORD i = 0;; ++i) {
    char name[64] = {};
    char text[64] = {};
    DWORD nameSize = sizeof name, textSize = sizeof text - 1, type = 0;
    if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(text), &textSize) !=
        ERROR_SUCCESS)
      break;
    values[name] = type == REG_SZ ? text : "(not a string)";
  }
  RegCloseKey(key);
  return values;
}

struct GameRun {
  DWORD exitCode = 0xFFFFFFFF;
  bool ended = false;
  std::vector<std::string> input;   // the mouser.dll trace
  std::vector<std::string> sounds;  // the ProSpeed.dll sound calls by name
};

// What a case does while the game runs (close a box, close the window); null: nothing.
using DuringRun = void (*)(const PROCESS_INFORMATION&, const std::string& inputLog);

// Starts the game (in `folder`, with the arguments), waits for its end, gives its traces.
GameRun runGame(const std::string& script, const std::string& arguments, DuringRun during = nullptr,
            const std::string& folder = binFolder()) {
  const std::string temp = tempFolder();
  const std::string scriptFile = temp + "input.txt";
  const std::string inputLog = temp + "input.log";
  const std::string soundLog = temp + "sound.log";
  writeFile(scriptFile, script);
  DeleteFileA(inputLog.c_str());
  DeleteFileA(soundLog.c_str());
  SetEnvironmentVariableA("ZELMORA_MOUSER_SCRIPT", scriptFile.c_str());
  SetEnvironmentVariableA("ZELMORA_MOUSER_LOG", inputLog.c_str());
  SetEnvironmentVariableA("ZELMORA_PROSPEED_LOG", soundLog.c_str());

  std::string line = "\"" + folder + "zelmora.exe\"" + (arguments.empty() ? "" : " " + arguments);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  GameRun run;
  // The working folder is the test's: the source folder, where the game finds data\.
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    ADD_FAILURE() << "cannot start " << line;
    return run;
  }
  if (during != nullptr) during(process, inputLog);
  run.ended = WaitForSingleObject(process.hProcess, 180000) == WAIT_OBJECT_0;
  if (!run.ended) TerminateProcess(process.hProcess, 0xDEAD);
  GetExitCodeProcess(process.hProcess, &run.exitCode);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  run.input = traceLines(inputLog);
  run.sounds = soundCalls(soundLog);
  return run;
}

// The sound calls of a run: the kit started and the four effects loaded, the effects played
// (the menu's start card plays "cover" whenever the menu cards turn up), the four unloaded and
// the kit ended.
std::vector<std::string> soundsOfARun(int menusShown) {
  std::vector<std::string> calls = {"DSoundInit", "DSoundLoad", "DSoundLoad", "DSoundLoad", "DSoundLoad",
                                    "DSoundSetGlobalVolume"};
  calls.insert(calls.end(), menusShown, "DSoundPlay cover.wav");
  calls.insert(calls.end(), {"DSoundUnLoad", "DSoundUnLoad", "DSoundUnLoad", "DSoundUnLoad", "DSoundDeInit"});
  return calls;
}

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

TEST(ZelmoraExe, ClosedThroughTheSystemItEndsWithoutSavingTheSettings) {
  resetSettings();
  const GameRun run = runGame("wait 1000\n", "", [](const PROCESS_INFORMATION&, const std::string& inputLog) {
    // Once the main loop runs (the script has taken its first step), the window is closed.
    for (int i = 0; i < 1200 && readFile(inputLog).find("step 1\t") == std::string::npos; ++i) Sleep(100);
    HWND window = FindWindowA("FENSTER", "Zelmora");
    ASSERT_NE(window, nullptr);
    PostMessageA(window, WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(storedSettings().empty());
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
