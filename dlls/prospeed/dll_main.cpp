// dll_main: ProSpeed.dll's entry point: sets up the sound kit and the picture import at load
// and drops them at unload without waiting on anything.
#include <windows.h>

#include "png_import.h"
#include "sound_kit.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      DisableThreadLibraryCalls(module);
      zelmora_prospeed::kit_attach();
      zelmora_prospeed::png_import_attach();
      break;
    case DLL_PROCESS_DETACH:
      // reserved is non-null when the whole process ends rather than FreeLibrary unloading us.
      if (reserved == nullptr) {
        zelmora_prospeed::png_import_detach();
        zelmora_prospeed::kit_detach(false);
      }
      break;
    default:
      break;
  }
  return TRUE;
}
