// The game's error procedure in the real start-up. zelmora_onerror.exe is the game's main
// program as zelmora.exe runs it, with "onerror" set before it starts (onerror_game_entry.cpp);
// it runs as zelmora.exe from a folder of its own. A failure that the start-up silences must
// reach handleError: its box "Error <kind>" names the code and the detail, OK ends the program
// with a failure code before anything is saved, and Cancel lets the game go on to its own end.
#include <gtest/gtest.h>
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <string>
#include <vector>

#include "support/exe_runner.h"

namespace {

std::string currentFolder() {
  char path[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, path);
  return std::string(path) + "\\";
}

// A shell file operation on one path (double-NUL-terminated lists), with no dialog.
bool shellFiles(UINT operation, const std::string& from, const std::string& to = "") {
  const std::string source = from + '\0';
  const std::string target = to + '\0';
  SHFILEOPSTRUCTA op = {};
  op.wFunc = operation;
  op.pFrom = source.c_str();
  op.pTo = to.empty() ? nullptr : target.c_str();
  op.fFlags = FOF_NO_UI;
  return SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted;
}

// A folder below the test's temporary folder, empty.
std::string freshFolder(const std::string& name) {
  const std::string folder = tempFolder() + name;
  if (GetFileAttributesA(folder.c_str()) != INVALID_FILE_ATTRIBUTES) shellFiles(FO_DELETE, folder);
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder + "\\";
}

constexpr DWORD exitAfterRuntimeError = 2;  // the runtime's exit code after a fatal failure

const char* const missingPatternBox = "Fehler Nr. 228 in Zeile 0\r\n\r\n\"data\\textures\\pattern.jpg\"\r\n\r\n";

struct ErrorCase {
  const char* name;
  const char* arguments;           // "silent": errors silenced from the first step on
  std::vector<const char*> dlls;   // the stand-in DLLs beside the game
  const char* missingTexture;      // left out of a copy of data\ (null: the source folder's)
  const char* caption;             // of the error procedure's boxes
  std::vector<std::string> boxes;  // their texts, in order
  int button;                      // the answer to each
  DWORD exitCode;
  bool saved;                      // the game's own end ran and wrote the settings
};

const ErrorCase errorCases[] = {
    {"the first binding, with mouser.dll missing: OK ends the program", "silent", {"ProSpeed.dll"}, nullptr,
     "Error 2", {"Fehler Nr. 248 in Zeile 0\r\n\r\n\"GetButton\"\r\n\r\n"}, IDOK, exitAfterRuntimeError, false},
    // A picture that cannot be read is reported by its reader and again by Create.
    {"a picture missing while the scene loads, at the game's own errorlevel: Cancel goes on", "",
     {"ProSpeed.dll", "mouser.dll"}, "pattern.jpg", "Error 1", {missingPatternBox, missingPatternBox}, IDCANCEL, 0,
     true},
};

// The boxes of the running case, as it answered them.
const ErrorCase* runningCase = nullptr;
std::vector<std::string> boxesSeen;

// While the game runs: every box with the case's caption is read and answered.
void answerBoxes(const PROCESS_INFORMATION& process, const std::string&) {
  for (int waited = 0; waited < 170000 && WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT; waited += 100) {
    HWND box = FindWindowA("#32770", runningCase->caption);
    if (box == nullptr || !IsWindowVisible(box)) continue;
    char text[512] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    boxesSeen.push_back(text);
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(runningCase->button, BN_CLICKED), 0);
    for (int i = 0; i < 200 && IsWindow(box) && IsWindowVisible(box); ++i) Sleep(50);  // it takes a moment to go
  }
}

TEST(ZelmoraExeErrorProcedure, ASilencedFailureOfTheStartUpReachesTheErrorProcedure) {
  const std::string sourceFolder = currentFolder();
  for (const ErrorCase& c : errorCases) {
    SCOPED_TRACE(c.name);
    const std::string gameFolder = freshFolder("onerror-game");
    ASSERT_TRUE(CopyFileA((binFolder() + "zelmora_onerror.exe").c_str(), (gameFolder + "zelmora.exe").c_str(), FALSE));
    for (const char* dll : c.dlls)
      ASSERT_TRUE(CopyFileA((binFolder() + dll).c_str(), (gameFolder + dll).c_str(), FALSE)) << dll;
    std::string workingFolder = sourceFolder;
    if (c.missingTexture != nullptr) {
      workingFolder = freshFolder("onerror-work");
      ASSERT_TRUE(shellFiles(FO_COPY, sourceFolder + "data", workingFolder + "data"));
      ASSERT_TRUE(DeleteFileA((workingFolder + "data\\textures\\" + c.missingTexture).c_str()));
    }
    resetSettings();
    runningCase = &c;
    boxesSeen.clear();
    SetCurrentDirectoryA(workingFolder.c_str());
    const GameRun run = runGame("wait 30\npress ESCAPE\n", c.arguments, answerBoxes, gameFolder);
    SetCurrentDirectoryA(sourceFolder.c_str());

    EXPECT_EQ(boxesSeen, c.boxes) << "the error procedure's boxes \"" << c.caption << "\"";
    EXPECT_TRUE(run.ended);
    if (!run.ended) continue;  // ended by force: its exit code and settings tell nothing
    EXPECT_EQ(run.exitCode, c.exitCode);
    if (c.saved) {
      EXPECT_TRUE(contains(run.input, "step 31\tpress ESCAPE"));  // the game went on to its loop
      EXPECT_EQ(storedSettings(), firstStartSettings);
    } else {
      EXPECT_TRUE(storedSettings().empty());
    }
  }
  shellFiles(FO_DELETE, tempFolder() + "onerror-game");
  shellFiles(FO_DELETE, tempFolder() + "onerror-work");
  resetSettings();
}

}  // namespace
