// stand_in_dll: the file and environment helpers of the stand-in DLL tests (temporary files,
// whole-file reads, environment variables).
#include "stand_in_dll.h"

#include <fstream>
#include <sstream>

namespace zelmora_dlls_test {

std::string write_temp_file(const std::string& name, const std::string& text) {
  char folder[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  const std::string path = std::string(folder) + "zelmora_dlls_" + std::to_string(GetCurrentProcessId()) + "_" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return path;
}

std::string read_file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void set_env(const char* name, const char* value) { SetEnvironmentVariableA(name, value); }

}  // namespace zelmora_dlls_test
