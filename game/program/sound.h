// sound: the four sound effects through the ProSpeed kit, and the background music, an MP3
// file played through MCI command strings under the device alias "MP3".
#pragma once

#include "runtime.h"

// Starts the kit's sound part and loads "click", "uncover", "cover" and "stack" from
// "data\sounds\" (a file that does not load leaves its handle 0). Result 0.
p_variant* loadSounds(p_variant* result, int count, ...);
// playSound(name): plays that effect once; a name other than the four plays "click"; an effect
// that did not load plays nothing. Callers call it only while `soundOn` is 1. Result 0.
p_variant* playSound(p_variant* result, int count, ...);
// playMusic(name): stops and closes the music that is open and plays "data\music\" + name +
// ".mp3", at `musicVolumeMax` while `musicOn` is 1, else at 0. Result 0.
p_variant* playMusic(p_variant* result, int count, ...);

// playSound(name) while sound effects are on (`soundOn` 1); nothing otherwise.
void soundEffect(const char* name);

// Sends an MCI command string; the reply (ignored by most callers).
p_string mciCommand(const char* command);
