// sound_kit: ProSpeed.dll's sound part: a DirectSound device (when there is one), the loaded
// sounds by handle, their voices, volume and pan, and the call trace.
#pragma once
#include <windows.h>

namespace zelmora_prospeed {

// Each function is one export (see prospeed_exports.cpp); all are safe to call in any order
// and from any thread, and none blocks waiting for sound to finish.

// Starts the kit for the window (0: the desktop). Without a sound device the kit still starts,
// silent: sounds load and "play" without being heard. 1 with a device, 0 silent.
int kit_init(HWND window);
// Stops every sound, frees them all and closes the device: handles become invalid. 1.
int kit_deinit();
// A WAV file as a sound: its handle (1, 2, ...), or 0 when the kit is not started or the file
// cannot be read as PCM WAV.
int kit_load(const char* path);
// Plays the sound once (flags bit 0: in a loop) on a free voice; also while it still sounds.
// 1, or 0 for an unknown handle.
int kit_play(int handle, int flags);
// Stops every voice of the sound (handle 0: of every sound). 1, or 0 for an unknown handle.
int kit_stop(int handle);
// Stops and frees the sound; its handle is never given again. 1, or 0 for an unknown handle.
int kit_unload(int handle);
// Voice the next play of the sound uses (0, 1, ...); -1 for an unknown handle.
int kit_next_voice(int handle);
// Volume in hundredths of a decibel (0 full, -10000 silent), kit-wide and per sound; they add.
int kit_set_global_volume(int volume);
int kit_set_volume(int handle, int volume);
// Pan from -10000 (left) to 10000 (right), kit-wide and per sound; they add.
int kit_set_global_pan(int pan);
int kit_set_pan(int handle, int pan);
// 1 while a sound device is open, else 0.
int kit_has_device();

// DllMain's calls. At unload (not process end) the kit drops everything without calling into
// the sound system (which may wait for its own threads); a device still open is left to it.
void kit_attach();
void kit_detach(bool process_ends);

// The trace of ZELMORA_PROSPEED_LOG, shared with the picture import.
void kit_log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zelmora_prospeed
