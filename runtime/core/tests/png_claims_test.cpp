// png_claims: a PNG whose chunks or header claim more than its bytes can hold is refused before
// any decoder takes memory for it; every file a decoder could read passes.
#include "core/png_claims.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::string be32(uint32_t v) {
  return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
}
std::string chunk(const char* type, const std::string& body, bool crc = true) {
  return be32(static_cast<uint32_t>(body.size())) + type + body + (crc ? std::string(4, '\x5A') : "");
}
std::string png(uint32_t width, uint32_t height, const std::string& data_chunks, bool end_crc = true) {
  const std::string header = be32(width) + be32(height) + std::string("\x08\x02\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + data_chunks + chunk("IEND", "", end_crc);
}
bool fits(const std::string& s) {
  return p_png_claims_fit(reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

TEST(PngClaims, FilesThatHoldWhatTheyClaimPass) {
  const std::string idat = chunk("IDAT", std::string(40, 'x'));
  EXPECT_TRUE(fits(png(4, 4, idat)));
  EXPECT_TRUE(fits(png(4, 4, chunk("IDAT", "") + idat)));          // an empty data chunk
  EXPECT_TRUE(fits(png(4, 4, idat, false)));                        // the last CRC missing
  EXPECT_TRUE(fits(png(4, 4, idat) + "trailing bytes after the end"));
  EXPECT_TRUE(fits("not a picture at all"));                        // the decoder refuses it
  EXPECT_TRUE(fits(""));
  // As many pixels as deflate could pack into the file's bytes, at one bit each.
  const std::string edge = png(1, 1, idat);
  EXPECT_TRUE(fits(png(8256, static_cast<uint32_t>(edge.size()), idat)));
}

TEST(PngClaims, ChunksPastTheEndOrPixelsBeyondTheBytesAreRefused) {
  const std::string idat = chunk("IDAT", std::string(40, 'x'));
  std::string cut = png(4, 4, idat);
  cut.resize(cut.size() - 12 - 20);  // the data chunk loses its last 20 bytes (and IEND)
  EXPECT_FALSE(fits(cut));
  EXPECT_FALSE(fits(png(4, 4, be32(0x40000000) + "IDAT" + std::string(40, 'x'))));
  EXPECT_FALSE(fits(png(20480, 20480, idat)));
  EXPECT_FALSE(fits(png(0xFFFFFFFFu, 0xFFFFFFFFu, idat)));
  const std::string edge = png(1, 1, idat);
  EXPECT_FALSE(fits(png(8256, static_cast<uint32_t>(edge.size()) + 1, idat)));
}

}  // namespace
