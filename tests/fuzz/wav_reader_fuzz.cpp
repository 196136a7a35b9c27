// wav_reader_fuzz: the RIFF WAVE reader on any bytes. What it accepts must be a format the
// sound device takes and whole sample frames cut from the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/fuzz_check.h"
#include "wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<unsigned char> file(data, data + size);
  zelmora_prospeed::wav_sound sound;
  std::string error;
  if (!zelmora_prospeed::parse_wav(file, sound, error)) {
    FUZZ_REQUIRE(!error.empty());
    return 0;
  }
  const zelmora_prospeed::wav_pcm_format& f = sound.format;
  FUZZ_REQUIRE(f.channels >= 1 && f.channels <= 8);
  FUZZ_REQUIRE(f.bits_per_sample == 8 || f.bits_per_sample == 16 || f.bits_per_sample == 24 ||
               f.bits_per_sample == 32);
  FUZZ_REQUIRE(f.samples_per_second >= 100 && f.samples_per_second <= 384000);
  FUZZ_REQUIRE(f.block_align == f.channels * f.bits_per_sample / 8);
  FUZZ_REQUIRE(f.bytes_per_second == f.samples_per_second * f.block_align);
  FUZZ_REQUIRE(!sound.samples.empty() && sound.samples.size() % f.block_align == 0);
  FUZZ_REQUIRE(sound.samples.size() + 12 + 8 + 8 + 16 <= size);  // RIFF header, two chunk heads, format
  return 0;
}
