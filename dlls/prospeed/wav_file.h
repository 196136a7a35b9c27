// wav_file: reading a RIFF WAVE file of PCM samples into its format and sample bytes,
// refusing anything the sound device should not be given.
#pragma once
#include <windows.h>
#include <mmreg.h>

#include <string>
#include <vector>

namespace zelmora_prospeed {

struct wav_sound {
  WAVEFORMATEX format{};      // always WAVE_FORMAT_PCM, cbSize 0
  std::vector<BYTE> samples;  // whole sample frames only
};

// Parses the bytes of a WAVE file: PCM (also in the extensible form) with 1 to 8 channels of
// 8, 16, 24 or 32 bits. A data chunk longer than the file is cut to what is there. False (and
// a reason) for anything else, or for a file without sample frames.
bool parse_wav(const std::vector<unsigned char>& file, wav_sound& sound, std::string& error);

}  // namespace zelmora_prospeed
