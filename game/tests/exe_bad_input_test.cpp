// The real zelmora.exe against bad input, end to end: every stored setting replaced by garbage
// (negative, beyond 32 bits, too large for a double, text, too long, not a string), each kind of
// asset missing from (or empty in) a copy of data\ in a folder of its own, and ProSpeed.dll
// missing. Every case plays a menu or a round and leaves by Escape; what must hold is a playable
// game with the settings' defaults, the boxes the game shows for what it reports, and its end.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "support/exe_runner.h"

namespace {

// ---- Folders.

std::string currentFolder() {
  char path[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, path);
  return std::string(path) + "\\";
}

void removeTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeTree(folder + name + "\\");
      else DeleteFileA((folder + name).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(folder.c_str());
}

void copyTree(const std::string& from, const std::string& to) {
  CreateDirectoryA(to.c_str(), nullptr);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((from + "*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE) << from;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) copyTree(from + name + "\\", to + name + "\\");
    else ASSERT_TRUE(CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE)) << from + name;
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

// The game's working folder for one case (it finds data\ there); the test's own is restored.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& folder) : previous_(currentFolder()) {
    SetCurrentDirectoryA(folder.c_str());
  }
  ~WorkingFolder() { SetCurrentDirectoryA(previous_.c_str()); }

 private:
  std::string previous_;
};

// ---- What a run shows: its message boxes (closed with OK as they come) and its main window.

std::vector<std::string> boxesSeen;  // caption + ": " + text of each box, in order
bool mainWindowSeen = false;

struct BoxSearch {
  DWORD process;
  HWND box;
};

BOOL CALLBACK findBoxOfProcess(HWND window, LPARAM param) {
  BoxSearch* search = reinterpret_cast<BoxSearch*>(param);
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->process && std::string(className) == "#32770" && IsWindowVisible(window)) {
    search->box = window;
    return FALSE;
  }
  return TRUE;
}

// While the game runs: each box it shows is recorded and answered with OK.
void watchBoxes(const PROCESS_INFORMATION& process, const std::string&) {
  boxesSeen.clear();
  mainWindowSeen = false;
  for (int waited = 0; waited < 170000 && WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT; waited += 100) {
    if (FindWindowA("FENSTER", "Zelmora") != nullptr) mainWindowSeen = true;
    BoxSearch search = {process.dwProcessId, nullptr};
    EnumWindows(findBoxOfProcess, reinterpret_cast<LPARAM>(&search));
    if (search.box == nullptr) continue;
    char caption[256] = {}, text[256] = {};
    GetWindowTextA(search.box, caption, sizeof caption);
    GetDlgItemTextA(search.box, 0xFFFF, text, sizeof text);
    boxesSeen.push_back(std::string(caption) + ": " + text);
    PostMessageA(search.box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    for (int i = 0; i < 200 && IsWindow(search.box) && IsWindowVisible(search.box); ++i) Sleep(50);
  }
}

// ---- Scripts and what they leave in the input trace.

const char* const menuRoundMenuEnd = "wait 30\npress RETURN\nwait 60\npress ESCAPE\nwait 60\npress ESCAPE\n";
const std::vector<std::string> menuRoundMenuEndRan = {"step 31\tpress RETURN", "step 91\tpress ESCAPE",
                                                      "step 151\tpress ESCAPE"};
const char* const roundMenuEnd = "wait 30\npress ESCAPE\nwait 60\npress ESCAPE\n";
const std::vector<std::string> roundMenuEndRan = {"step 31\tpress ESCAPE", "step 91\tpress ESCAPE"};

Settings savedWith(const char* soundOn, const char* musicOn) {
  Settings saved = firstStartSettings;
  saved["soundOn"] = soundOn;
  saved["musicOn"] = musicOn;
  return saved;
}

void storeDwords(const std::vector<std::pair<const char*, DWORD>>& values) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, settingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (const auto& [name, number] : values)
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  RegCloseKey(key);
}

// ---- Bad settings.

const std::string tooLong(400, '7');  // longer than the 256 bytes a stored text is read into

struct BadSettingsCase {
  const char* name;
  Settings stored;                                     // as strings
  std::vector<std::pair<const char*, DWORD>> dwords;  // as 32-bit numbers (no strings)
  const char* arguments;
  bool soundOn;  // as the game reads it: the menu's start card then plays "cover" in each menu
  Settings saved;
};

const BadSettingsCase badSettingsCases[] = {
    {"negative numbers",
     {{"notFirst", "1"}, {"numCardsIndex", "-3"}, {"numCards", "-8"}, {"numPlayer", "-1"}, {"soundOn", "-1"}, {"musicOn", "-5"}},
     {}, "", true, savedWith("1", "1")},
    {"numbers beyond 32 bits, which would wrap into playable-looking ones",
     {{"notFirst", "1"}, {"numCardsIndex", "4294967299"}, {"numCards", "4294967304"}, {"numPlayer", "-4294967294"},
      {"soundOn", "4294967296"}, {"musicOn", "4294967297"}},
     {}, "skipmenu", true, savedWith("1", "1")},
    {"numbers too large for a double",
     {{"notFirst", "1"}, {"numCardsIndex", "1e999"}, {"numCards", "99999999999999999999"}, {"numPlayer", "-1e999"},
      {"soundOn", "1e999"}, {"musicOn", "-99999999999999999999"}},
     {}, "", true, savedWith("1", "1")},
    {"texts without a number read as 0: the counts fall back, the switches are off",
     {{"notFirst", "1"}, {"numCardsIndex", "abc"}, {"numCards", "zw\xF6lf"}, {"numPlayer", "four"}, {"soundOn", "on"}, {"musicOn", "yes"}},
     {}, "skipmenu", false, savedWith("0", "0")},
    {"texts too long to be read read as 0",
     {{"notFirst", "1"}, {"numCardsIndex", tooLong}, {"numCards", tooLong}, {"numPlayer", tooLong}, {"soundOn", tooLong},
      {"musicOn", tooLong}},
     {}, "", false, savedWith("0", "0")},
    {"values that are no strings read as 0, notFirst among them: the defaults",
     {}, {{"notFirst", 1}, {"numCardsIndex", 3}, {"numCards", 8}, {"numPlayer", 3}, {"soundOn", 0}, {"musicOn", 0}},
     "skipmenu", true, savedWith("1", "1")},
    {"a notFirst beyond 32 bits is not 1: the stored values are ignored",
     {{"notFirst", "4294967297"}, {"numCardsIndex", "3"}, {"numCards", "8"}, {"numPlayer", "3"}, {"soundOn", "0"}, {"musicOn", "0"}},
     {}, "", true, savedWith("1", "1")},
};

void PrintTo(const BadSettingsCase& c, std::ostream* os) { *os << c.name; }

// A test per row, so that groups of rows can run side by side (each run has a registry of its own).
class GarbageSettings : public ::testing::TestWithParam<BadSettingsCase> {};

TEST_P(GarbageSettings, StartWithDefaultsAndArePlayable) {
  const BadSettingsCase& c = GetParam();
  SCOPED_TRACE(c.name);
  resetSettings();
  if (!c.stored.empty()) storeSettings(c.stored);
  if (!c.dwords.empty()) storeDwords(c.dwords);
  const bool round = std::string(c.arguments) == "skipmenu";
  // From the menu a round is started with Enter; either way a round is dealt from what was read.
  const GameRun run = runGame(round ? roundMenuEnd : menuRoundMenuEnd, c.arguments, watchBoxes);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(boxesSeen, std::vector<std::string>{});
  for (const std::string& line : round ? roundMenuEndRan : menuRoundMenuEndRan)
    EXPECT_TRUE(contains(run.input, line)) << line;
  EXPECT_EQ(run.sounds, soundsOfARun(c.soundOn ? (round ? 1 : 2) : 0));
  EXPECT_EQ(storedSettings(), c.saved);
  resetSettings();
}

INSTANTIATE_TEST_SUITE_P(ZelmoraExeBadInput, GarbageSettings, ::testing::ValuesIn(badSettingsCases));

// ---- Missing files.

// The sound calls of a menu, a round and the menu again with the named effects' files missing:
// their loads give no sound, which is never played nor unloaded.
std::vector<std::string> soundsWithout(const std::set<std::string>& missingEffects) {
  std::vector<std::string> calls = {"DSoundInit", "DSoundLoad", "DSoundLoad", "DSoundLoad", "DSoundLoad",
                                    "DSoundSetGlobalVolume"};
  if (missingEffects.count("cover") == 0) calls.insert(calls.end(), 2, "DSoundPlay cover.wav");
  calls.insert(calls.end(), 4 - missingEffects.size(), "DSoundUnLoad");
  calls.push_back("DSoundDeInit");
  return calls;
}

// The pictures ProSpeed.dll was asked to import (its ImportPng trace lines, by file name).
std::vector<std::string> importedPictures(const std::vector<std::string>& trace) {
  std::vector<std::string> pictures;
  for (const std::string& line : trace) {
    if (line.rfind("ImportPng\t", 0) != 0) continue;
    const size_t start = line.find("textures\\"), end = line.find('\t', 10);
    if (start != std::string::npos && end != std::string::npos)
      pictures.push_back(line.substr(start + 9, end - start - 9));
  }
  return pictures;
}

const std::string noMesh = "Error: Object file not found";

struct MissingCase {
  const char* name;
  std::vector<std::string> removed;       // below data\ ("" for data\ itself)
  const char* missingDll;                 // a DLL left out of the game's folder, or null
  std::vector<std::string> boxes;         // caption: text, in order
  std::set<std::string> silentEffects;    // sound effects whose file is gone or empty
  int importPngCalls;                     // 33 with every PNG of that road there
  bool ends;                              // by its own end (exit 0, settings saved)
  std::vector<std::string> emptied = {};  // below data\, cut to 0 bytes
};

const MissingCase missingCases[] = {
    {"a picture texture (PNG, as a card back)", {"textures\\back_blue.png"}, nullptr, {}, {}, 33, true},
    {"a picture texture (JPEG, the table's pattern)", {"textures\\pattern.jpg"}, nullptr, {}, {}, 33, true},
    {"a PNG texture ProSpeed.dll decodes (the close button)", {"textures\\menu_close.png"}, nullptr, {}, {}, 32, true},
    {"a card motif", {"textures\\7.png"}, nullptr, {}, {}, 32, true},
    {"a raw shadow texture", {"textures\\shadow1.tex"}, nullptr, {}, {}, 33, true},
    {"a mesh: its box, then the game goes on", {"objects\\fir.3arg"}, nullptr, {noMesh}, {}, 33, true},
    {"the text font", {"fonts\\Vividly-Regular.otf"}, nullptr, {}, {}, 33, true},
    {"the title font", {"fonts\\Anjhay.otf"}, nullptr, {}, {}, 33, true},
    {"a sound effect", {"sounds\\cover.wav"}, nullptr, {}, {"cover"}, 33, true},
    {"the music of the menu and of a round", {"music\\jinglebells.mp3", "music\\winteryloop.mp3"}, nullptr, {}, {}, 33, true},
    {"the whole data folder: a box per mesh, then the game goes on", {""}, nullptr,
     {noMesh, noMesh, noMesh, noMesh}, {"click", "uncover", "cover", "stack"}, 0, true},
    {"every kind of asset there but empty: nothing reported, the empty sound silent", {}, nullptr, {}, {"cover"}, 33,
     true,
     {"textures\\back_blue.png", "textures\\pattern.jpg", "textures\\menu_close.png", "textures\\7.png",
      "textures\\shadow1.tex", "objects\\fir.3arg", "fonts\\Vividly-Regular.otf", "fonts\\Anjhay.otf",
      "sounds\\cover.wav", "music\\jinglebells.mp3", "music\\winteryloop.mp3"}},
    {"ProSpeed.dll: its first binding fails with a box and the game ends", {}, "ProSpeed.dll",
     {"Funktion in DLL nicht vohanden: DSoundInit: Zeilennummer nicht verf\xFC" "gbar."}, {}, 0, false},
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingFiles : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingFiles, AreReportedAsTheGameSaysOrPassSilently) {
  const std::string sourceData = currentFolder() + "data\\";
  const std::string folder = tempFolder() + "missing-files\\";
  const MissingCase& c = GetParam();
  SCOPED_TRACE(c.name);
  // A fresh copy of data\ with the files removed, and the game's folder: the build's, or a
  // copy of the game with every DLL but the missing one.
  removeTree(folder);
  CreateDirectoryA(folder.c_str(), nullptr);
  copyTree(sourceData, folder + "data\\");
  for (const std::string& file : c.removed) {
    if (file.empty()) {
      removeTree(folder + "data\\");
    } else {
      ASSERT_TRUE(DeleteFileA((folder + "data\\" + file).c_str())) << file;
    }
  }
  for (const std::string& file : c.emptied) writeFile(folder + "data\\" + file, "");
  std::string gameFolder;
  if (c.missingDll != nullptr) {
    gameFolder = folder + "game\\";
    CreateDirectoryA(gameFolder.c_str(), nullptr);
    for (const char* file : {"zelmora.exe", "ProSpeed.dll", "mouser.dll"}) {
      if (std::string(file) == c.missingDll) continue;
      ASSERT_TRUE(CopyFileA((binFolder() + file).c_str(), (gameFolder + file).c_str(), FALSE)) << file;
    }
  }
  resetSettings();
  GameRun run;
  {
    WorkingFolder working(folder);
    run = runGame(menuRoundMenuEnd, "", watchBoxes, gameFolder);
  }
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(boxesSeen, c.boxes);
  const std::vector<std::string> trace = traceLines(tempFolder() + "sound.log");
  if (c.ends) {
    EXPECT_EQ(run.exitCode, 0u);
    for (const std::string& line : menuRoundMenuEndRan) EXPECT_TRUE(contains(run.input, line)) << line;
    EXPECT_EQ(run.sounds, soundsWithout(c.silentEffects));
    EXPECT_EQ(importedPictures(trace).size(), static_cast<size_t>(c.importPngCalls));
    for (const std::string& file : c.removed) {
      for (const std::string& picture : importedPictures(trace)) EXPECT_NE("textures\\" + picture, file);
    }
    EXPECT_EQ(storedSettings(), firstStartSettings);
  } else {
    // Ended by the error before the window was opened: no step played, nothing saved.
    EXPECT_NE(run.exitCode, 0u);
    EXPECT_FALSE(mainWindowSeen);
    for (const std::string& line : run.input) EXPECT_NE(line.rfind("step ", 0), 0u) << line;
    EXPECT_TRUE(storedSettings().empty());
  }
  removeTree(folder);
  resetSettings();
}

INSTANTIATE_TEST_SUITE_P(ZelmoraExeBadInput, MissingFiles, ::testing::ValuesIn(missingCases));

}  // namespace
