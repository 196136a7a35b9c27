// wav_fixtures: WAV files made in the test (RIFF chunks, PCM format, sample bytes) and texts in
// low memory as the runtime passes them, for the ProSpeed.dll sound tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "low_memory.h"
#include "stand_in_dll.h"

namespace zelmora_dlls_test {

inline void put16(std::string& s, int v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& s, uint32_t v) {
  put16(s, static_cast<int>(v & 0xFFFF));
  put16(s, static_cast<int>(v >> 16));
}
inline std::string chunk(const char* id, const std::string& body) {
  std::string s(id, 4);
  put32(s, static_cast<uint32_t>(body.size()));
  s += body;
  if (body.size() % 2 != 0) s += '\0';
  return s;
}
inline std::string format_body(int tag, int channels, int rate, int bits) {
  std::string f;
  put16(f, tag);
  put16(f, channels);
  put32(f, static_cast<uint32_t>(rate));
  put32(f, static_cast<uint32_t>(rate * channels * bits / 8));
  put16(f, channels * bits / 8);
  put16(f, bits);
  return f;
}
inline std::string samples(int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((i * 7) & 0xFF);
  return s;
}
inline std::string riff(const std::string& chunks) {
  std::string s = "RIFF";
  put32(s, static_cast<uint32_t>(4 + chunks.size()));
  return s + "WAVE" + chunks;
}
// A PCM WAV of `frames` sample frames.
inline std::string pcm_wav(int channels, int rate, int bits, int frames) {
  return riff(chunk("fmt ", format_body(1, channels, rate, bits)) + chunk("data", samples(frames * channels * bits / 8)));
}
// A text in low memory, as the runtime passes texts.
class low_text {
 public:
  explicit low_text(const std::string& s) : block_(static_cast<char*>(zelmora_dlls::low_alloc(s.size() + 1))) {
    std::memcpy(block_, s.c_str(), s.size() + 1);
  }
  ~low_text() { zelmora_dlls::low_free(block_); }
  low_text(const low_text&) = delete;
  low_text& operator=(const low_text&) = delete;
  dll_arg arg() const { return arg_of(block_); }

 private:
  char* block_;
};

}  // namespace zelmora_dlls_test
