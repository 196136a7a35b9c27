// dll_main: mouser.dll's entry point: remembers the module at load and stops the input
// thread and frees the cells when the DLL is unloaded.
#include <windows.h>

#include "input_source.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      DisableThreadLibraryCalls(module);
      zelmora_mouser::input_source_attach(module);
      break;
    case DLL_PROCESS_DETACH:
      // reserved is non-null when the whole process ends rather than FreeLibrary unloading us.
      zelmora_mouser::input_source_detach(reserved != nullptr);
      break;
    default:
      break;
  }
  return TRUE;
}
