// wav_file: the RIFF chunk walk ("fmt " and "data", in any order, other chunks skipped) and
// the checks that keep a malformed header from reaching the sound device.
#include "wav_file.h"

#include <cstdint>
#include <cstring>

namespace zelmora_prospeed {

namespace {
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Little-endian reads. The top byte is cast before the shift so that a value of 0x80 or more does
// not shift into int's sign bit.
uint32_t u32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Returning false lets each call site report and fail in one statement.
bool fail(std::string& error, const char* why) {
  error = why;
  return false;
}
// KSDATAFORMAT_SUBTYPE_PCM without its first two bytes (the format tag 1).
constexpr uint8_t kPcmSubtypeTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                         0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
}  // namespace

// Chunks start at offset 12, each with a 4-byte id and a 4-byte size, padded to even length. A
// later fmt chunk overwrites an earlier one. Only the first data chunk is kept.
bool parse_wav(const std::vector<unsigned char>& file, wav_sound& sound, std::string& error) {
  const size_t n = file.size();
  const uint8_t* b = file.data();
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    return fail(error, "not a RIFF WAVE file");
  }
  bool have_format = false;
  const uint8_t* data = nullptr;
  size_t data_size = 0;
  size_t at = 12;
  while (at + 8 <= n) {
    const uint8_t* chunk = b + at;
    const size_t declared = u32(chunk + 4);
    const size_t body = at + 8;
    const size_t available = n - body;
    // The declared size is clamped to the bytes left, so no read passes the end of the file.
    const size_t size = declared < available ? declared : available;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) return fail(error, "format chunk too short");
      const uint8_t* f = b + body;
      uint16_t tag = u16(f);
      if (tag == kFormatExtensible) {
        // The extensible form needs 40 bytes, with the sub-format at offsets 24 to 39 matching
        // PCM.
        if (size < 40 || u16(f + 24) != kFormatPcm || std::memcmp(f + 26, kPcmSubtypeTail, 14) != 0) {
          return fail(error, "extensible format that is not PCM");
        }
        tag = kFormatPcm;
      }
      if (tag != kFormatPcm) return fail(error, "not PCM");
      wav_pcm_format& w = sound.format;
      w.channels = u16(f + 2);
      w.samples_per_second = u32(f + 4);
      w.bits_per_sample = u16(f + 14);
      const uint16_t bits = w.bits_per_sample;
      if (w.channels < 1 || w.channels > 8) return fail(error, "channel count out of range");
      if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return fail(error, "unsupported sample size");
      if (w.samples_per_second < 100 || w.samples_per_second > 384000) return fail(error, "sample rate out of range");
      // Derived from channels and bits, not read from the header: 2 channels of 16 bits give 4
      // bytes per frame, and at 44100 Hz that is 176,400 bytes per second.
      w.block_align = static_cast<uint16_t>(w.channels * bits / 8);
      w.bytes_per_second = w.samples_per_second * w.block_align;
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && data == nullptr) {
      data = b + body;
      data_size = size;
    }
    if (declared > available) break;  // a cut file: nothing follows
    // Odd sizes skip one pad byte, so a chunk declared as 7 bytes is followed by the next chunk 8
    // bytes after its body.
    at = body + declared + (declared & 1);
  }
  if (!have_format) return fail(error, "no format chunk");
  if (data == nullptr) return fail(error, "no data chunk");
  // Drops a partial frame: 10 bytes with block_align 4 keep 8.
  data_size -= data_size % sound.format.block_align;
  if (data_size == 0) return fail(error, "no sample frames");
  sound.samples.assign(data, data + data_size);
  return true;
}

}  // namespace zelmora_prospeed
