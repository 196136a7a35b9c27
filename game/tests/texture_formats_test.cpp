// Raw ".tex" headers checked against their files, the pixel size of decoded pictures, and rows
// reversed, from byte fixtures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/texture_formats.h"

namespace {

// Builds a fixture: an 8-byte header holding width, then height, each as four bytes with the low
// byte first, followed by pixelBytes filler bytes of 0xAB. Negative sizes pass through uint32_t,
// so their two's-complement bytes are written.
std::vector<uint8_t> texFile(int32_t width, int32_t height, size_t pixelBytes) {
  std::vector<uint8_t> f(8 + pixelBytes, 0xAB);
  for (int i = 0; i < 4; ++i) {
    f[i] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (8 * i));
    f[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (8 * i));
  }
  return f;
}

TEST(RawTextureHeader, AcceptsFilesThatHoldTheirPixels) {
  struct Case {
    int32_t w, h;
    size_t pixelBytes;
  } cases[] = {{2, 2, 16}, {2, 2, 17}, {1, 1, 4}, {128, 128, 65536}, {3, 5, 60}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> f = texFile(c.w, c.h, c.pixelBytes);
    int32_t w = 0, h = 0;
    EXPECT_TRUE(rawTextureHeader(f.data(), static_cast<int64_t>(f.size()), &w, &h)) << c.w << "x" << c.h;
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
}

TEST(RawTextureHeader, RejectsDamagedHeaders) {
  struct Case {
    const char* what;
    int32_t w, h;
    size_t pixelBytes;
  } cases[] = {
      {"one byte short", 2, 2, 15},
      {"no pixels", 2, 2, 0},
      {"zero width", 0, 4, 64},
      {"zero height", 4, 0, 64},
      {"negative width", -2, 2, 64},
      {"negative height", 2, -2, 64},
      {"a size whose bytes overflow 32 bits", 0x8000, 0x8000, 64},
      {"a size whose bytes overflow 64 bits", 0x7FFFFFFF, 0x7FFFFFFF, 64},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> f = texFile(c.w, c.h, c.pixelBytes);
    // Width and height start at -1, so the check below shows that a rejected header leaves the
    // width untouched.
    int32_t w = -1, h = -1;
    EXPECT_FALSE(rawTextureHeader(f.data(), static_cast<int64_t>(f.size()), &w, &h)) << c.what;
    EXPECT_EQ(w, -1) << c.what;
  }
  const std::vector<uint8_t> f = texFile(1, 1, 4);
  int32_t w, h;
  // The buffer holds 12 bytes, but the sizes given here are all shorter than the 8-byte header, so
  // each must be rejected.
  for (int64_t size : {0, 4, 7}) EXPECT_FALSE(rawTextureHeader(f.data(), size, &w, &h)) << size;
  EXPECT_FALSE(rawTextureHeader(nullptr, 12, &w, &h));
}

TEST(BytesPerPixel, FromTheDecodedSize) {
  EXPECT_EQ(bytesPerPixel(64, 32, 8192), 4);
  EXPECT_EQ(bytesPerPixel(64, 32, 6144), 3);
  EXPECT_EQ(bytesPerPixel(64, 32, 8191), 3);  // truncated toward zero
  // Nine bytes over nine pixels give 1 byte per pixel.
  EXPECT_EQ(bytesPerPixel(3, 3, 9), 1);
  // A picture without pixels has none per pixel (no division by zero).
  EXPECT_EQ(bytesPerPixel(0, 0, 0), 0);
  EXPECT_EQ(bytesPerPixel(0, 32, 128), 0);
  EXPECT_EQ(bytesPerPixel(64, -1, 128), 0);
}

// The output starts zero-filled and has the source's length, so any byte that reverseRows leaves
// unwritten reads back as '\0'. The row count it returns is passed out through rows when asked.
std::string reversed(const std::string& source, int64_t rowBytes, int64_t* rows = nullptr) {
  std::string out(source.size(), '\0');
  const int64_t n = reverseRows(reinterpret_cast<const uint8_t*>(source.data()), static_cast<int64_t>(source.size()),
                                rowBytes, reinterpret_cast<uint8_t*>(&out[0]));
  if (rows) *rows = n;
  return out;
}

TEST(ReverseRows, LastRowFirst) {
  EXPECT_EQ(reversed("AAAABBBBCCCC", 4), "CCCCBBBBAAAA");
  EXPECT_EQ(reversed("ABC", 1), "CBA");
  // A single row that spans the whole buffer stays as it is.
  EXPECT_EQ(reversed("ABCDEF", 6), "ABCDEF");
  // 10 bytes in rows of 4: source bytes 6..9, then 2..5, then two zero bytes.
  EXPECT_EQ(reversed("0123456789", 4), std::string("6789" "2345") + std::string(2, '\0'));
  // A row longer than the buffer copies nothing.
  EXPECT_EQ(reversed("0123", 5), std::string(4, '\0'));
}

TEST(ReverseRows, ARowOfNoBytesCopiesNothing) {
  // A row width of zero or below copies no bytes and counts no rows.
  for (int64_t rowBytes : {0, -1, -4}) {
    int64_t rows = -1;
    EXPECT_EQ(reversed("01234567", rowBytes, &rows), std::string(8, '\0')) << rowBytes;
    EXPECT_EQ(rows, 0);
  }
  int64_t rows = -1;
  // An empty source yields an empty result and no rows.
  EXPECT_EQ(reversed("", 4, &rows), "");
  EXPECT_EQ(rows, 0);
}

}  // namespace
