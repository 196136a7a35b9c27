// wav_file: reading a RIFF WAVE file of PCM samples into its format and sample bytes,
// refusing anything the sound device should not be given.
// Pure code (no Windows header): the sound kit turns the format into its WAVEFORMATEX, and the
// fuzzers build the reader natively.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zelmora_prospeed {

// The fields of a PCM WAVEFORMATEX (format tag 1, no extra bytes).
struct wav_pcm_format {
  uint16_t channels = 0;
  uint32_t samples_per_second = 0;
  uint32_t bytes_per_second = 0;
  uint16_t block_align = 0;  // bytes of one sample frame
  uint16_t bits_per_sample = 0;
};

struct wav_sound {
  wav_pcm_format format;
  std::vector<unsigned char> samples;  // whole sample frames only
};

// Parses the bytes of a WAVE file: PCM (also in the extensible form) with 1 to 8 channels of
// 8, 16, 24 or 32 bits. A data chunk longer than the file is cut to what is there. False (and
// a reason) for anything else, or for a file without sample frames.
bool parse_wav(const std::vector<unsigned char>& file, wav_sound& sound, std::string& error);

}  // namespace zelmora_prospeed
