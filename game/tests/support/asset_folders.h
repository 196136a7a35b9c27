// asset_folders: the folders a loader test works in: the source folder with the game's data/
// (where ctest starts the test), and a fresh folder of its own with data\textures\ and
// data\objects\ below it for generated fixtures.
#pragma once
#include <windows.h>

#include <string>

struct AssetFolders {
  std::string source;   // the current directory when made
  std::string fixtures; // %TEMP%\<prefix><process id>
  // Makes the fixture folders; the current directory is left as it is.
  explicit AssetFolders(const char* prefix) {
    char dir[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, dir);
    source = dir;
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    fixtures = std::string(temp) + prefix + std::to_string(GetCurrentProcessId());
    for (const char* sub : {"", "\\data", "\\data\\textures", "\\data\\objects"})
      CreateDirectoryA((fixtures + sub).c_str(), nullptr);
  }
  // A fixture's path: fixture("textures", "a.tex").
  std::string fixture(const char* sub, const std::string& name) const {
    return fixtures + "\\data\\" + sub + "\\" + name;
  }
};
