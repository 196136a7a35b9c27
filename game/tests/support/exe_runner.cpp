#include "support/exe_runner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

const char* const settingsKey = "SOFTWARE\\Ostrevan\\Zelmora";
const Settings firstStartSettings = {{"notFirst", "1"}, {"numCards", "0"}, {"numCardsIndex", "5"},
                                     {"numPlayer", "1"}, {"soundOn", "1"},  {"musicOn", "1"}};

static std::string folderOf(const std::string& path) { return path.substr(0, path.find_last_of("\\/") + 1); }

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

std::string soundLogPath() { return tempFolder() + "sound.log"; }

// Starts the game (in `folder`, with the arguments), waits for its end, gives its traces.
GameRun runGame(const std::string& script, const std::string& arguments, DuringRun during,
                const std::string& folder) {
  const std::string temp = tempFolder();
  const std::string scriptFile = temp + "input.txt";
  const std::string inputLog = temp + "input.log";
  const std::string soundLog = soundLogPath();
  writeFile(scriptFile, script);
  DeleteFileA(inputLog.c_str());
  DeleteFileA(soundLog.c_str());
  SetEnvironmentVariableA("ZELMORA_MOUSER_SCRIPT", scriptFile.c_str());
  SetEnvironmentVariableA("ZELMORA_MOUSER_LOG", inputLog.c_str());
  SetEnvironmentVariableA("ZELMORA_PROSPEED_LOG", soundLog.c_str());

  std::string line = "\"" + (folder.empty() ? binFolder() : folder) + "zelmora.exe\"" + (arguments.empty() ? "" : " " + arguments);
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
