// prospeed_png_test: ImportPng as the game's PNG loader calls it: four 32-bit arguments (the
// path and three cells), pixels RGBA or RGB, top row first, below 2 GB; 0 for what it cannot
// decode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "low_memory.h"
#include "stand_in_dll.h"

namespace zelmora_dlls_test {
namespace {

// The path text and the three result cells in low memory, as the game's runtime keeps them.
struct import_args {
  // The constructor lays out one low block with the three int32 cells at its start and the path
  // text with its terminating zero from byte 12 on; "a.png" takes 12 + 6 = 18 bytes.
  explicit import_args(const std::string& path) {
    block = static_cast<char*>(zelmora_dlls::low_alloc(path.size() + 1 + 3 * sizeof(int32_t)));
    cells = reinterpret_cast<int32_t*>(block);
    std::memcpy(block + 3 * sizeof(int32_t), path.c_str(), path.size() + 1);
    cells[0] = cells[1] = cells[2] = -7;  // so that a missing write shows
  }
  // Frees the whole block, cells and path together; copying is deleted because two copies would
  // free the same block twice.
  ~import_args() { zelmora_dlls::low_free(block); }
  import_args(const import_args&) = delete;
  import_args& operator=(const import_args&) = delete;
  // Passes the path at byte 12 and the address of each cell as 32-bit arguments, as the game does,
  // and returns what ImportPng gives: the pixel address, or 0.
  int32_t import(const stand_in_dll& dll) const {
    return dll.call("ImportPng", arg_of(block + 3 * sizeof(int32_t)), arg_of(&cells[0]), arg_of(&cells[1]),
                    arg_of(&cells[2]));
  }
  // Owned by this object and released in the destructor.
  char* block;
  // Points at the start of `block`, not at a separate allocation.
  int32_t* cells;  // width, height, size
};

// Encodes `pixels` to PNG in memory, with a row stride of width * channels and the buffer's first
// row as the picture's top row, then writes the bytes to a temp file and returns its path.
std::string save_png(const std::string& name, int width, int height, int channels, const std::vector<unsigned char>& pixels) {
  std::vector<unsigned char> bytes;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
      },
      &bytes, width, height, channels, pixels.data(), width * channels);
  return write_temp_file(name, std::string(bytes.begin(), bytes.end()));
}

// channels_in_file is what the PNG holds and bytes_per_pixel is what ImportPng must give: grey
// becomes 3 bytes, and grey with alpha becomes 4.
struct png_case {
  const char* name;
  int width, height, channels_in_file;
  int bytes_per_pixel;  // what ImportPng gives
};

class ImportPngPicture : public ::testing::TestWithParam<png_case> {};

TEST_P(ImportPngPicture, GivesSizeAndPixelsTopRowFirst) {
  const png_case& c = GetParam();
  std::vector<unsigned char> source(static_cast<size_t>(c.width * c.height * c.channels_in_file));
  // The pattern i * 37 + 11, cut to a byte, gives 11, 48, 85, ... and so shows a swapped or
  // shifted byte; at i = 7 it wraps to 270 - 256 = 14.
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<unsigned char>(i * 37 + 11);
  const std::string path = save_png(std::string(c.name) + ".png", c.width, c.height, c.channels_in_file, source);
  stand_in_dll dll("ProSpeed.dll");
  import_args args(path);
  const int32_t address = args.import(dll);
  ASSERT_NE(0, address);
  // Zero already failed above, so this catches an address that only reads as negative in a signed
  // cell.
  EXPECT_GT(address, 0) << "the address must fit a signed 32-bit cell";
  EXPECT_EQ(c.width, args.cells[0]);
  EXPECT_EQ(c.height, args.cells[1]);
  EXPECT_EQ(c.width * c.height * c.bytes_per_pixel, args.cells[2]);
  const auto* pixels = static_cast<const unsigned char*>(block_of(address));
  for (int p = 0; p < c.width * c.height; ++p) {
    const unsigned char* in = &source[static_cast<size_t>(p * c.channels_in_file)];
    const unsigned char* out = pixels + p * c.bytes_per_pixel;
    // One grey channel is copied into R, G and B, and alpha is taken from the second channel for
    // grey with alpha, from the fourth for RGBA, else 255; for GreyAlpha pixel 0, in = {11, 48}
    // gives {11, 11, 11, 48}.
    const bool grey = c.channels_in_file <= 2;
    const unsigned char expect[4] = {in[0], grey ? in[0] : in[1], grey ? in[0] : in[2],
                                     static_cast<unsigned char>(c.channels_in_file == 2 ? in[1] : c.channels_in_file == 4 ? in[3] : 255)};
    // Only bytes_per_pixel bytes are compared, so for 3-byte output the 255 in expect[3] is never
    // checked.
    for (int k = 0; k < c.bytes_per_pixel; ++k) {
      ASSERT_EQ(expect[k], out[k]) << "pixel " << p << " byte " << k;
    }
  }
  DeleteFileA(path.c_str());
}

// The case names become the test names; OnePixel and Wide push the sizes to both ends, and Grey
// and GreyAlpha check widening to 3 and 4 bytes.
INSTANTIATE_TEST_SUITE_P(Kinds, ImportPngPicture,
                         ::testing::Values(png_case{"Rgba", 3, 2, 4, 4}, png_case{"Rgb", 5, 3, 3, 3},
                                           png_case{"Grey", 4, 4, 1, 3}, png_case{"GreyAlpha", 2, 3, 2, 4},
                                           png_case{"OnePixel", 1, 1, 3, 3}, png_case{"Wide", 64, 32, 4, 4}),
                         [](const ::testing::TestParamInfo<png_case>& info) { return std::string(info.param.name); });

// A 3 x 2 palette picture whose fourth colour is transparent (tRNS), made for this test.
const unsigned char kPalettePng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x03, 0x00, 0x00, 0x00, 0xaa, 0xaa, 0x96, 0x28, 0x00, 0x00, 0x00, 0x0c, 0x50,
    0x4c, 0x54, 0x45, 0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0x0a, 0x14, 0x1e, 0x22, 0x88, 0x29, 0x04,
    0x00, 0x00, 0x00, 0x04, 0x74, 0x52, 0x4e, 0x53, 0xff, 0xff, 0xff, 0x00, 0x40, 0x2a, 0xa9, 0xf4, 0x00, 0x00, 0x00,
    0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0x64, 0x62, 0x60, 0x66, 0x60, 0x04, 0x00, 0x00, 0x22,
    0x00, 0x08, 0x65, 0x84, 0xd1, 0xa0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A 2 x 2 grey picture of 16 bits a sample: 0x0000, 0xFFFF / 0x8080, 0x0101.
const unsigned char kGrey16Png[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x10, 0x00, 0x00, 0x00, 0x00, 0x07, 0x4d, 0x8e, 0xbb, 0x00,
    0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0xf8, 0xff, 0x9f, 0xa1, 0xa1,
    0x81, 0x91, 0x11, 0x00, 0x10, 0x80, 0x03, 0x01, 0x8f, 0xb3, 0x24, 0xf3, 0x00, 0x00, 0x00, 0x00, 0x49,
    0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

TEST(ImportPng, PaletteWithTransparencyGivesRgba) {
  const std::string path = write_temp_file("palette.png", std::string(std::begin(kPalettePng), std::end(kPalettePng)));
  stand_in_dll dll("ProSpeed.dll");
  import_args args(path);
  const auto* p = static_cast<const unsigned char*>(block_of(args.import(dll)));
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(3, args.cells[0]);
  EXPECT_EQ(2, args.cells[1]);
  // 3 x 2 pixels at 4 bytes each is 24: the palette picture comes out as RGBA because of its
  // transparency.
  EXPECT_EQ(24, args.cells[2]);
  // The picture is 3 wide, so the pixel with alpha 0 is the first one of the second row.
  const unsigned char expect[24] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                    10, 20, 30, 0, 255, 0, 0, 255, 0, 255, 0, 255};
  EXPECT_EQ(0, std::memcmp(expect, p, 24));
  DeleteFileA(path.c_str());
}

// Cells[2] = 12 is 2 x 2 pixels at 3 bytes each; EXPECT_NEAR accepts one step either way in how 16
// bits are narrowed to 8, e.g. 0x8080 to 0x80.
TEST(ImportPng, SixteenBitGreyGivesEightBitRgb) {
  const std::string path = write_temp_file("grey16.png", std::string(std::begin(kGrey16Png), std::end(kGrey16Png)));
  stand_in_dll dll("ProSpeed.dll");
  import_args args(path);
  const auto* p = static_cast<const unsigned char*>(block_of(args.import(dll)));
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(12, args.cells[2]);
  EXPECT_EQ(0, p[0]);
  EXPECT_EQ(255, p[3]);
  // Pixel 2 starts at byte 6, and a grey sample must give equal R, G and B.
  EXPECT_EQ(p[6], p[7]);
  EXPECT_EQ(p[7], p[8]);
  EXPECT_NEAR(0x80, p[6], 1);
  EXPECT_NEAR(1, p[9], 1);
  DeleteFileA(path.c_str());
}

// kPalettePng with `bytes` written over (or inserted at) an offset counted from the length
// field of the named chunk.
std::string palette_png_with(const char* chunk, size_t offset_in_chunk, const std::string& bytes, bool insert) {
  std::string s(std::begin(kPalettePng), std::end(kPalettePng));
  // find locates the chunk's type name, and its length field sits 4 bytes before it: offset 0 is
  // the length, 4 the type and 8 the data, so IHDR at 8 is its width field.
  const size_t at = s.find(chunk) - 4 + offset_in_chunk;  // from the chunk's length field
  // Inserting shifts everything after `at`; replacing overwrites bytes.size() bytes and keeps the
  // file's length.
  if (insert) s.insert(at, bytes);
  else s.replace(at, bytes.size(), bytes);
  return s;
}

TEST(ImportPng, AnEmptyDataChunkBeforeTheDataIsSkipped) {
  // A whole chunk of 12 bytes: a zero length, the type, and four check bytes. Inserted at offset 0
  // of the real IDAT, it comes right before it.
  const std::string empty_idat("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12);
  const std::string path = write_temp_file("empty_idat.png", palette_png_with("IDAT", 0, empty_idat, true));
  stand_in_dll dll("ProSpeed.dll");
  import_args args(path);
  ASSERT_NE(0, args.import(dll));
  EXPECT_EQ(3, args.cells[0]);
  EXPECT_EQ(24, args.cells[2]);
  DeleteFileA(path.c_str());
}

// The first import's block stays alive while the second one runs, so the second result has to hold
// its own 200s, sized 3 x 1 x 4 = 12, and not the first picture's 10s.
TEST(ImportPng, EachImportGivesItsOwnPicture) {
  const std::string a = save_png("first.png", 2, 2, 3, std::vector<unsigned char>(12, 10));
  const std::string b = save_png("second.png", 3, 1, 4, std::vector<unsigned char>(12, 200));
  stand_in_dll dll("ProSpeed.dll");
  import_args first(a), second(b);
  ASSERT_NE(0, first.import(dll));
  const auto* p = static_cast<const unsigned char*>(block_of(second.import(dll)));
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(3, second.cells[0]);
  EXPECT_EQ(12, second.cells[2]);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(200, p[i]);
  DeleteFileA(a.c_str());
  DeleteFileA(b.c_str());
}

struct bad_file_case {
  const char* name;
  // When the bytes are empty, the test uses a path where no file exists.
  std::string bytes;  // empty name: no file at all
};

class ImportPngFailure : public ::testing::TestWithParam<bad_file_case> {};

// A refused file must give 0 and also write 0 to every cell, overwriting the -7 that import_args
// put there.
TEST_P(ImportPngFailure, GivesZeroAndZeroCells) {
  const bad_file_case& c = GetParam();
  std::string path = "C:\\no\\such\\picture.png";
  if (!c.bytes.empty()) path = write_temp_file(std::string(c.name) + ".png", c.bytes);
  stand_in_dll dll("ProSpeed.dll");
  import_args args(path);
  EXPECT_EQ(0, args.import(dll));
  EXPECT_EQ(0, args.cells[0]);
  EXPECT_EQ(0, args.cells[1]);
  EXPECT_EQ(0, args.cells[2]);
  if (!c.bytes.empty()) DeleteFileA(path.c_str());
}

// ChunkPastTheEnd puts the big-endian length 0x40000000 = 1073741824 over IDAT's length field;
// MorePixelsThanBytes sets width and height to 0x5000 = 20480 each, and 20480 * 20480 * 4 =
// 1677721600 bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, ImportPngFailure,
    ::testing::Values(bad_file_case{"Missing", ""}, bad_file_case{"Text", "this is no picture"},
                      bad_file_case{"Cut", std::string(reinterpret_cast<const char*>(kPalettePng), 60)},
                      bad_file_case{"Bmp", std::string("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0", 14)},
                      // A data chunk that claims a gigabyte: refused before memory is taken for it.
                      bad_file_case{"ChunkPastTheEnd", palette_png_with("IDAT", 0, std::string("\x40\0\0\0", 4), false)},
                      // 20480 x 20480 pixels (1.6 GB as RGBA) claimed by a 130-byte file: refused
                      // before memory is taken for them.
                      bad_file_case{"MorePixelsThanBytes",
                                    palette_png_with("IHDR", 8, std::string("\0\0\x50\0\0\0\x50\0", 8), false)}),
    [](const ::testing::TestParamInfo<bad_file_case>& info) { return std::string(info.param.name); });

// With every argument 0 the call gives 0. With a real path but null cells it still gives a nonzero
// address, so a zero cell address only skips that write.
TEST(ImportPng, NullPathAndNullCellsAreTolerated) {
  stand_in_dll dll("ProSpeed.dll");
  EXPECT_EQ(0, dll.call("ImportPng", 0, 0, 0, 0));
  const std::string path = save_png("cells.png", 2, 2, 4, std::vector<unsigned char>(16, 1));
  import_args args(path);
  EXPECT_NE(0, dll.call("ImportPng", arg_of(args.block + 3 * sizeof(int32_t)), 0, 0, 0));
  DeleteFileA(path.c_str());
}

}  // namespace
}  // namespace zelmora_dlls_test
