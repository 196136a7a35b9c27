// png_claims: whether a PNG file's bytes could hold what its chunks and its header claim. The
// PNG decoder (stb_image) takes memory for a chunk's declared length, and for every pixel the
// header declares, before it reads them: a file of a hundred bytes could make it ask for
// gigabytes. Both PNG decoders of the product (the runtime's pictures and ProSpeed.dll's
// import) ask this first. Header-only, plain C++: a public header of the core, so that the DLL
// may include it without linking anything of the runtime.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace p_png_claims {

inline uint32_t big_endian32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Deflate packs at most 1032 bytes into one (a 258-byte match coded in two bits), and a pixel
// takes at least one bit.
constexpr unsigned long long kMaxPixelsPerFileByte = 8ull * 1032;

}  // namespace p_png_claims

// False when a chunk before "IEND" runs past the end of the file (its CRC may be missing, as
// stb_image allows), or when the header ("IHDR", first) claims more pixels than the file's
// bytes could hold. True for anything else, also for what is no PNG at all: the decoder says no
// to that itself.
inline bool p_png_claims_fit(const unsigned char* bytes, size_t length) {
  using namespace p_png_claims;
  if (length < 8 || std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) != 0) return true;
  if (length >= 24 && std::memcmp(bytes + 12, "IHDR", 4) == 0) {
    const unsigned long long pixels =
        static_cast<unsigned long long>(big_endian32(bytes + 16)) * big_endian32(bytes + 20);
    if (pixels > kMaxPixelsPerFileByte * length) return false;
  }
  size_t at = 8;  // after the signature
  while (at + 8 <= length) {
    const uint32_t declared = big_endian32(bytes + at);
    if (declared > length - (at + 8)) return false;
    if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) break;
    at += 12 + static_cast<size_t>(declared);
  }
  return true;
}
