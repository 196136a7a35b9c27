// stand_in_dll: test helper that loads a stand-in DLL by file name (as the game does), calls
// its exports through stdcall pointers with 32-bit arguments, and unloads it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "export_abi.h"

namespace zelmora_dlls_test {

using zelmora_dlls::dll_arg;
using zelmora_dlls::dll_result;

class stand_in_dll {
 public:
  explicit stand_in_dll(const char* file) : module_(LoadLibraryA(file)) {}
  ~stand_in_dll() { unload(); }
  stand_in_dll(const stand_in_dll&) = delete;
  stand_in_dll& operator=(const stand_in_dll&) = delete;

  bool loaded() const { return module_ != nullptr; }
  void unload() {
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = nullptr;
  }
  FARPROC find(const char* name) const {
    return module_ != nullptr ? GetProcAddress(module_, name) : nullptr;
  }

  // Calls export `name` with 32-bit arguments, as the game's DLL-call layer does; -1 if the
  // export is missing.
  template <typename... A>
  int32_t call(const char* name, A... args) const {
    using fn = dll_result(WINAPI*)(decltype(static_cast<dll_arg>(args))...);
    FARPROC f = find(name);
    if (f == nullptr) return -1;
    return static_cast<int32_t>(reinterpret_cast<fn>(reinterpret_cast<void*>(f))(static_cast<dll_arg>(args)...));
  }

 private:
  HMODULE module_;
};

// A 32-bit argument that names a block (the block must lie below 2 GB: see low_memory.h).
inline dll_arg arg_of(const void* block) {
  return static_cast<dll_arg>(reinterpret_cast<uintptr_t>(block));
}
inline void* block_of(int32_t address) { return zelmora_dlls::addr_from_arg(address); }

// A file in the test's temporary folder with this text; gives its path.
std::string write_temp_file(const std::string& name, const std::string& text);
std::string read_file_text(const std::string& path);

// Sets (value non-null) or removes an environment variable for DLLs loaded afterwards.
void set_env(const char* name, const char* value);

}  // namespace zelmora_dlls_test
