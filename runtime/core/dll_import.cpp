// dll_import: the name map of bound DLL functions (lower-cased names or aliases to addresses)
// and the look-ups by name: bind, find, and the export of an already loaded module.
#include <windows.h>

#include <cctype>
#include <map>
#include <string>

#include "core/dll_call.h"
#include "core/errors.h"

namespace {

// Keys in byte-wise order; entries are never removed.
std::map<std::string, uintptr_t>& import_map() {
  static std::map<std::string, uintptr_t> map;
  return map;
}

// Enters address under the lower-cased key; a key bound before is bound anew.
uintptr_t bind(const p_string& key_source, uintptr_t address) {
  std::string key(key_source.c_str(), static_cast<size_t>(key_source.length));
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  import_map()[key] = address;
  return address;
}

}  // namespace

uintptr_t p_import_function(uintptr_t module, const p_string& name, const p_string& alias) {
  FARPROC address = GetProcAddress(reinterpret_cast<HMODULE>(module), name.c_str());
  if (!address) {
    p_error(248, name.c_str());
    return 0;
  }
  return bind(alias.empty() ? name : alias, reinterpret_cast<uintptr_t>(address));
}

uintptr_t p_import_address(const p_string& alias, const void* function) {
  if (!function) return 0;
  return bind(alias, reinterpret_cast<uintptr_t>(function));
}

uintptr_t p_find_import(const char* key) {
  auto& map = import_map();
  auto found = map.find(key ? key : "");
  if (found == map.end()) {
    p_error(101, key);
    return 0;
  }
  return found->second;
}

uintptr_t p_proc_address(const p_string& dll, const p_string& name) {
  HMODULE module = GetModuleHandleA(dll.c_str());
  FARPROC address = module ? GetProcAddress(module, name.c_str()) : nullptr;
  if (!address) {
    p_error(248, name.c_str());
    return 0;
  }
  return reinterpret_cast<uintptr_t>(address);
}
