// prospeed_exports: the functions ProSpeed.dll exports, by the names of the binding table:
// the DirectSound sound kit and the PNG import.
#include "export_abi.h"
#include "png_import.h"
#include "sound_kit.h"

using zelmora_dlls::addr_from_arg;
using zelmora_dlls::dll_arg;
using zelmora_dlls::dll_result;
namespace kit = zelmora_prospeed;

namespace {
const char* text_arg(dll_arg address) { return static_cast<const char*>(addr_from_arg(address)); }
HWND window_arg(dll_arg handle) { return static_cast<HWND>(zelmora_dlls::handle_from_arg(handle)); }
}  // namespace

// ---- sound -----------------------------------------------------------------------------------

// Starts the kit for a window (its sounds follow that window's focus rules). 1 with a sound
// device, 0 when it runs silent (no device: everything else still works, nothing is heard).
ZDLL_EXPORT dll_result WINAPI DSoundInit(dll_arg window) { return kit::kit_init(window_arg(window)); }

// Stops and frees every sound and closes the device. 1.
ZDLL_EXPORT dll_result WINAPI DSoundDeInit() { return kit::kit_deinit(); }

// Loads a PCM WAV file (path: address of an ANSI text). A sound handle, or 0 when the kit is
// not started or the file is missing or no PCM WAV.
ZDLL_EXPORT dll_result WINAPI DSoundLoad(dll_arg path) { return kit::kit_load(text_arg(path)); }

// Plays a sound from its start (flags 0: once; bit 0 set: in a loop), also over itself while
// it still sounds. 1, or 0 for an unknown handle.
ZDLL_EXPORT dll_result WINAPI DSoundPlay(dll_arg sound, dll_arg flags) { return kit::kit_play(sound, flags); }

// Stops a sound (0: every sound). 1, or 0 for an unknown handle.
ZDLL_EXPORT dll_result WINAPI DSoundStop(dll_arg sound) { return kit::kit_stop(sound); }

// Stops and frees a sound. 1, or 0 for an unknown handle.
ZDLL_EXPORT dll_result WINAPI DSoundUnLoad(dll_arg sound) { return kit::kit_unload(sound); }

// The voice (0..7) that the next DSoundPlay of the sound uses; -1 for an unknown handle.
ZDLL_EXPORT dll_result WINAPI DSoundGetNextBuffer(dll_arg sound) { return kit::kit_next_voice(sound); }

// Volume of every sound in hundredths of a decibel: 0 full, -10000 silent. 1.
ZDLL_EXPORT dll_result WINAPI DSoundSetGlobalVolume(dll_arg volume) { return kit::kit_set_global_volume(volume); }

// Volume of one sound, added to the global one. 1, or 0 for an unknown handle.
ZDLL_EXPORT dll_result WINAPI DSoundSetVolume(dll_arg sound, dll_arg volume) {
  return kit::kit_set_volume(sound, volume);
}

// Pan of every sound: -10000 left .. 10000 right. 1.
ZDLL_EXPORT dll_result WINAPI DSoundSetGlobalPan(dll_arg pan) { return kit::kit_set_global_pan(pan); }

// Pan of one sound, added to the global one. 1, or 0 for an unknown handle.
ZDLL_EXPORT dll_result WINAPI DSoundSetPan(dll_arg sound, dll_arg pan) { return kit::kit_set_pan(sound, pan); }

// 1 while a DirectSound device is open, else 0 (the interfaces stay inside the kit).
ZDLL_EXPORT dll_result WINAPI DSoundGetInterfaces() { return kit::kit_has_device(); }

// ---- pictures --------------------------------------------------------------------------------

// Decodes a PNG file (path: address of an ANSI text) and fills the three 32-bit cells with the
// width, the height and the byte size of the pixels (0 on failure; a cell address of 0 is
// skipped). Gives the address of the pixels (RGBA when the picture has alpha, else RGB; top
// row first, no row padding; below 2 GB), or 0. The pixels belong to the kit and stay valid
// until the next ImportPng call.
ZDLL_EXPORT dll_result WINAPI ImportPng(dll_arg path, dll_arg width, dll_arg height, dll_arg size) {
  const char* file = text_arg(path);
  const kit::png_pixels picture = kit::import_png(file);
  int32_t* cells[3] = {static_cast<int32_t*>(addr_from_arg(width)), static_cast<int32_t*>(addr_from_arg(height)),
                       static_cast<int32_t*>(addr_from_arg(size))};
  const int32_t values[3] = {picture.width, picture.height, picture.size};
  for (int i = 0; i < 3; ++i) {
    if (cells[i] != nullptr) *cells[i] = values[i];
  }
  const dll_result result = zelmora_dlls::result_from_addr(picture.pixels);
  kit::kit_log("ImportPng\t%s\t-> %s\t%dx%d\t%d bytes", file != nullptr ? file : "", result != 0 ? "pixels" : "0",
               picture.width, picture.height, picture.size);
  return result;
}

// ---- every export against the binding table -------------------------------------------------
#define PROSPEED_CHECK(name) ZDLL_CHECK_EXPORT("ProSpeed.dll", name)
PROSPEED_CHECK(DSoundInit);
PROSPEED_CHECK(DSoundDeInit);
PROSPEED_CHECK(DSoundLoad);
PROSPEED_CHECK(DSoundPlay);
PROSPEED_CHECK(DSoundStop);
PROSPEED_CHECK(DSoundUnLoad);
PROSPEED_CHECK(DSoundGetNextBuffer);
PROSPEED_CHECK(DSoundSetGlobalVolume);
PROSPEED_CHECK(DSoundSetVolume);
PROSPEED_CHECK(DSoundSetGlobalPan);
PROSPEED_CHECK(DSoundSetPan);
PROSPEED_CHECK(DSoundGetInterfaces);
PROSPEED_CHECK(ImportPng);
