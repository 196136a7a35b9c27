// Pictures on the real host: image files written here (PNG with and without alpha, JPEG, BMP, an
// icon, metafiles) loaded through Create and read back pixel by pixel; the special sources, the
// program's bitmap resources, resized, cut and new bitmaps, icons; damaged and missing files.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "core/dll_call.h"
#include "core/errors.h"
#include "core/sysvars.h"
#include "gl3d/gl3d.h"
#include "host/create.h"
#include "host/host.h"
#include "host/pictures.h"
#include "host_checks.h"

namespace {

// ---- Writing the pictures.

struct rgba_image {
  // Each pixel takes four bytes in R, G, B, A order, rows top to bottom, as stb_image_write
  // expects for four channels.
  int w, h;
  std::vector<unsigned char> bytes;  // 4 per pixel
};

// The stride w * channels writes the rows with no padding between them. A failed write ends only
// this helper, so the calling check goes on and then fails on the load that follows.
void write_png(const std::string& path, int w, int h, int channels, const std::vector<unsigned char>& bytes) {
  ASSERT_NE(stbi_write_png(path.c_str(), w, h, channels, bytes.data(), w * channels), 0);
}

// A 16 x 16 JPEG of four plain quadrants: red, green (top), blue, white (bottom).
std::string write_quadrant_jpeg() {
  std::vector<unsigned char> rgb(16 * 16 * 3);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      static const unsigned char colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
      // Row and column pick the quadrant's colour. For example, pixel (12, 3) gives index 0 * 2 +
      // 1 = 1, which is green at the top right, and (3, 12) gives index 2, which is blue at the
      // bottom left.
      const unsigned char* c = colours[(y >= 8) * 2 + (x >= 8)];
      std::memcpy(&rgb[(y * 16 + x) * 3], c, 3);
    }
  std::string path = path_in("quadrants.jpg");
  // The quality of 100 keeps the JPEG's losses small, but the colours are still compared with a
  // tolerance later on.
  EXPECT_NE(stbi_write_jpg(path.c_str(), 16, 16, 3, rgb.data(), 100), 0);
  return path;
}

// An icon file of 16 x 16 pixels: the left half transparent (mask 1), the right half red.
std::string write_half_icon() {
  std::string image;
  auto put16 = [&image](int v) { image.push_back(static_cast<char>(v & 0xFF)); image.push_back(static_cast<char>(v >> 8)); };
  auto put32 = [&](int v) { put16(v & 0xFFFF); put16((v >> 16) & 0xFFFF); };
  // The image's height field holds 32, twice the 16 rows, because an icon image holds the colour
  // rows and then the mask rows. Each mask row of 16 one-bit pixels is padded from 2 bytes to 4,
  // which gives 16 * 4 bytes.
  const int xor_bytes = 16 * 16 * 3, and_bytes = 16 * 4, header = 40;
  // The 40-byte bitmap header holds 16 wide, 32 high, one plane, 24 bits per pixel, no compression
  // and the size of the colour and mask data, and then four zero fields.
  put32(header); put32(16); put32(32); put16(1); put16(24); put32(0); put32(xor_bytes + and_bytes);
  put32(0); put32(0); put32(0); put32(0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      image.push_back(0);                                   // blue
      image.push_back(0);                                   // green
      image.push_back(static_cast<char>(x >= 8 ? 255 : 0));  // red
    }
  // The mask is stored bottom row first like the colour rows, but every row is the same, so the
  // order does not matter here. The byte 0xFF sets the first 8 bits of a row.
  for (int y = 0; y < 16; ++y) {  // mask rows: the left 8 pixels set (transparent)
    image.push_back(static_cast<char>(0xFF));
    image.push_back(0);
    image.push_back(0);
    image.push_back(0);
  }
  std::string file;
  auto f16 = [&file](int v) { file.push_back(static_cast<char>(v & 0xFF)); file.push_back(static_cast<char>(v >> 8)); };
  auto f32 = [&](int v) { f16(v & 0xFFFF); f16((v >> 16) & 0xFFFF); };
  // The icon directory is a reserved 0, type 1 for an icon and one entry. The offset 22 written
  // after it is this 6-byte header plus the 16-byte entry, so the image follows at once.
  f16(0); f16(1); f16(1);                                  // icon directory: one image
  file.push_back(16); file.push_back(16); file.push_back(0); file.push_back(0);
  f16(1); f16(24); f32(static_cast<int>(image.size())); f32(22);
  std::string path = path_in("half.ico");
  write_file(path, file + image);
  return path;
}

// The instance -1 with a file name loads the picture from that file; the tests below use 0 for the
// special sources and resources.
int32_t hpic_file(const std::string& file) { return p_create("hPic", vi(-1), vs(file)); }

// Pixel (x, y) of a top-down RGBA image as 0x00RRGGBB.
uint32_t rgb_of(const unsigned char* p) { return (p[0] << 16) | (p[1] << 8) | p[2]; }

class Pictures : public ::testing::Test {
 protected:
  // Each check starts at error level 1, where warnings are raised and a failure_recorder catches
  // them. The last error's kind and code are read and dropped before the check runs.
  void SetUp() override {
    p_set_errorlevel(1);
    p_last_error_kind();
    p_last_error_code();
  }
  void TearDown() override {
    for (int32_t h : made_) p_delete_handle(h);
  }
  // A zero handle is not recorded, and the handle is returned unchanged, so keep() can wrap a
  // Create call inline. TearDown deletes every recorded handle, also after a failed assertion.
  int32_t keep(int32_t handle) {
    if (handle) made_.push_back(handle);
    return handle;
  }
  std::vector<int32_t> made_;
};

// ---- PNG through the runtime's decoder.

TEST_F(Pictures, PngWithAlphaIsCompositedOverWhiteIntoATopDown24BitSection) {
  // Five pixels wide (rows padded to 4 bytes) and two high.
  const std::vector<unsigned char> rgba = {
      0, 0, 0, 0,      0, 0, 0, 255,        255, 255, 255, 255, 0, 0, 0, 128, 200, 100, 50, 200,
      9, 9, 9, 0,      255, 0, 0, 255,      0, 255, 0, 255,     0, 0, 255, 255, 255, 255, 255, 1};
  // The section's top row is white (transparent over white) and then black raised to 1,1,1 in B,
  // G, R order. The second row starts at byte 16 because five 3-byte pixels (15 bytes) are padded
  // to 16.
  std::string path = path_in("alpha.png");
  write_png(path, 5, 2, 4, rgba);
  int32_t bitmap = keep(hpic_file(path));
  ASSERT_NE(bitmap, 0);
  DIBSECTION section = {};
  ASSERT_EQ(GetObjectA(handle_from<HBITMAP>(bitmap), sizeof section, &section), static_cast<int>(sizeof section));
  EXPECT_EQ(section.dsBm.bmBitsPixel, 24);
  EXPECT_EQ(section.dsBm.bmWidthBytes, 16);
  // The section's own bytes: B, G, R, the top row first, each row 16 bytes.
  const unsigned char* bits = static_cast<const unsigned char*>(section.dsBm.bmBits);
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(std::vector<int>(bits, bits + 6), (std::vector<int>{255, 255, 255, 1, 1, 1}));
  EXPECT_EQ(std::vector<int>(bits + 16, bits + 22), (std::vector<int>{255, 255, 255, 1, 1, 255}));
  // The colours are composited over white. For example, (200,100,50) at alpha 200 gives 55 +
  // 200*200/255 ≈ 212 = 0xD4 for red, and 55 + 100*200/255 ≈ 133 = 0x85 for green. Black at alpha
  // 128 gives 255*127/255 = 127 = 0x7F.
  const uint32_t expected[2][5] = {
      {0xFFFFFF, 0x010101, 0xFFFFFF, 0x7F7F7F, 0xD4855E},  // transparent, black, white, half, (200,100,50)@200
      {0xFFFFFF, 0xFF0101, 0x01FF01, 0x0101FF, 0xFFFFFF}};
  pixels p = read_pixels(handle_from<HBITMAP>(bitmap));
  ASSERT_EQ(p.width, 5);
  ASSERT_EQ(p.height, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(p.at(x, y), expected[y][x]) << "pixel " << x << "," << y;
}

TEST_F(Pictures, PngWithoutAlphaByAnUpperCaseName) {
  std::vector<unsigned char> rgb;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      rgb.push_back(static_cast<unsigned char>(x * 100));
      rgb.push_back(static_cast<unsigned char>(y * 100));
      rgb.push_back(77);
    }
  std::string path = path_in("OPAQUE.PNG");
  write_png(path, 3, 3, 3, rgb);
  // The upper-case name .PNG still reaches the PNG decoder, since the result has the decoder's
  // zero-to-one raising.
  int32_t bitmap = keep(hpic_file(path));
  ASSERT_NE(bitmap, 0);
  pixels p = read_pixels(handle_from<HBITMAP>(bitmap));
  ASSERT_EQ(p.width, 3);
  ASSERT_EQ(p.height, 3);
  // Pixel (0,0) is (0, 0, 77), and both zero channels become 1. Pixel (2,0) is (200, 0, 77), which
  // gives 0xC8014D.
  EXPECT_EQ(p.at(0, 0), 0x01014Du);  // an opaque 0 becomes 1
  EXPECT_EQ(p.at(2, 0), 0xC8014Du);
  EXPECT_EQ(p.at(1, 2), 0x64C84Du);
  EXPECT_EQ(p.at(2, 2), 0xC8C84Du);
}

// The game's textures: a PNG of the data folder gives a bitmap of its size whose opaque pixels
// are the file's.
TEST_F(Pictures, AGameTextureLoads) {
  std::string path = source_path("data/textures/crown.png");
  int w = 0, h = 0, n = 0;
  unsigned char* decoded = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(decoded, nullptr);
  int32_t bitmap = keep(hpic_file(path));
  ASSERT_NE(bitmap, 0);
  pixels p = read_pixels(handle_from<HBITMAP>(bitmap));
  EXPECT_EQ(p.width, w);
  EXPECT_EQ(p.height, h);
  int compared = 0;
  // Only every seventh row and fifth column is checked, and only opaque pixels, because the file's
  // transparent pixels are composited and no longer equal the file's colour.
  for (int y = 0; y < h; y += 7)
    for (int x = 0; x < w; x += 5) {
      const unsigned char* px = decoded + (static_cast<size_t>(y) * w + x) * 4;
      if (px[3] != 255) continue;
      uint32_t want = rgb_of(px);
      // The expected colour gets the loader's raising of each zero channel to 1, so that it
      // matches what the bitmap holds.
      for (int shift = 0; shift < 24; shift += 8)
        if (((want >> shift) & 0xFF) == 0) want |= 1u << shift;
      EXPECT_EQ(p.at(x, y), want) << x << "," << y;
      ++compared;
    }
  EXPECT_GT(compared, 0);
  stbi_image_free(decoded);
}

// ---- Every other format through OLE picture loading.

TEST_F(Pictures, JpegThroughOle) {
  int32_t bitmap = keep(hpic_file(write_quadrant_jpeg()));
  ASSERT_NE(bitmap, 0);
  DIBSECTION section = {};
  // GetObjectA fills only a BITMAP and returns its size when the handle is not a DIB section. That
  // is how a screen-compatible bitmap is told apart from the PNG path's 24-bit section.
  EXPECT_EQ(GetObjectA(handle_from<HBITMAP>(bitmap), sizeof section, &section), static_cast<int>(sizeof(BITMAP)))
      << "a bitmap compatible with the screen, not the PNG loader's section";
  pixels p = read_pixels(handle_from<HBITMAP>(bitmap));
  ASSERT_EQ(p.width, 16);
  ASSERT_EQ(p.height, 16);
  // The tolerance of 12 per channel covers the JPEG's colour losses. Each probe sits well inside
  // its quadrant, away from the block edges.
  EXPECT_TRUE(near_rgb(p.at(3, 3), 0xFF0000, 12)) << std::hex << p.at(3, 3);
  EXPECT_TRUE(near_rgb(p.at(12, 3), 0x00FF00, 12)) << std::hex << p.at(12, 3);
  EXPECT_TRUE(near_rgb(p.at(3, 12), 0x0000FF, 12)) << std::hex << p.at(3, 12);
  EXPECT_TRUE(near_rgb(p.at(12, 12), 0xFFFFFF, 12)) << std::hex << p.at(12, 12);
}

TEST_F(Pictures, BmpThroughOleStandsUpright) {
  const std::vector<unsigned char> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255,   // top row
                                          0, 0, 0, 255, 255, 255, 10, 20, 30};
  std::string path = path_in("six.bmp");
  // stbi_write_bmp stores the rows bottom-up, so reading the first row back as the top row shows
  // that the loader turned the image upright.
  ASSERT_NE(stbi_write_bmp(path.c_str(), 3, 2, 3, rgb.data()), 0);
  int32_t bitmap = keep(hpic_file(path));
  ASSERT_NE(bitmap, 0);
  pixels p = read_pixels(handle_from<HBITMAP>(bitmap));
  ASSERT_EQ(p.width, 3);
  ASSERT_EQ(p.height, 2);
  // The last pixel (10, 20, 30) reads back as 0x0A141E, with no raising of channels as in the PNG
  // path.
  const uint32_t expected[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0xFFFFFF, 0x0A141E};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p.rgb[i], expected[i]) << i;
}

TEST_F(Pictures, OlePicturesStandOnPicbackcol) {
  std::string icon = write_half_icon();
  // picbackcol is given with red in the low byte. A picbackcol of 0x0000FF therefore shows through
  // the transparent left half as red, 0xFF0000 in this file's pixel order. Green is the same in
  // both orders.
  struct { int32_t back; uint32_t left; } cases[] = {{0xFFFFFF, 0xFFFFFF}, {0x00FF00, 0x00FF00}, {0x0000FF, 0xFF0000}};
  for (const auto& c : cases) {
    p_variant old = p_set("picbackcol", vi(c.back));
    int32_t bitmap = keep(hpic_file(icon));
    // The old colour is put back before the ASSERT, so a failing case does not leave picbackcol
    // changed for later checks.
    p_set("picbackcol", old);
    ASSERT_NE(bitmap, 0);
    pixels p = read_pixels(handle_from<HBITMAP>(bitmap));
    ASSERT_EQ(p.width, 16);
    EXPECT_EQ(p.at(2, 5), c.left) << std::hex << c.back;
    EXPECT_EQ(p.at(12, 5), 0xFF0000u);
  }
}

// ---- Damaged and missing files: warning 228 with the name (from the loader and again from
// Create for a file that cannot be read), result 0.

TEST_F(Pictures, DamagedAndMissingFilesGiveWarning228AndNothing) {
  // The file is the 8-byte PNG signature followed by 10 bytes of text, so it is recognised as a
  // PNG and then fails inside the decoder.
  write_file(path_in("broken.png"), std::string("\x89PNG\r\n\x1a\nnot really", 18));
  write_file(path_in("broken.jpg"), "GIF? no, nothing a picture loader knows");
  write_file(path_in("empty.bmp"), "");
  // Files that exist but are damaged give one warning. An empty or missing file gives two, because
  // Create also warns when it cannot read the file.
  struct { std::string file; int warnings; } cases[] = {
      {path_in("broken.png"), 1}, {path_in("broken.jpg"), 1}, {path_in("empty.bmp"), 2},
      {path_in("missing.png"), 2}, {path_in("missing.jpg"), 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    failure_recorder failures;
    EXPECT_EQ(hpic_file(c.file), 0);
    ASSERT_EQ(static_cast<int>(failures.messages.size()), c.warnings);
    for (const std::string& m : failures.messages) EXPECT_EQ(m, "Bitmap nicht ladbar: " + c.file);
  }
}

TEST_F(Pictures, MissingFileAtErrorlevelZeroIsSilent) {
  // At error level 0 no warning reaches the recorder, but the code 228 is still kept for
  // p_last_error_code to report.
  p_set_errorlevel(0);
  failure_recorder failures;
  EXPECT_EQ(hpic_file(path_in("nowhere.jpg")), 0);
  EXPECT_TRUE(failures.messages.empty());
  EXPECT_EQ(p_last_error_code(), 228);
  p_set_errorlevel(1);
}

// ---- Special sources and resources.

TEST_F(Pictures, ClipboardBitmapIsACopyTheProgramOwns) {
  // The clipboard is emptied first, so the first request finds no bitmap there and must fail with
  // one warning.
  HWND main = p_main_window_handle();
  ASSERT_TRUE(OpenClipboard(main));
  EmptyClipboard();
  CloseClipboard();
  {
    failure_recorder failures;
    EXPECT_EQ(p_create("hPic", vi(0), vs("&CLPBMP")), 0);
    ASSERT_EQ(failures.messages.size(), 1u);
    EXPECT_EQ(failures.messages[0], "Bitmap nicht ladbar: &CLPBMP");
  }
  // The colour 0x0000FF has red in its low byte, which is why the pixel reads 0xFF0000 below. This
  // handle is not kept, because the clipboard owns it once it is set, and EmptyClipboard at the
  // end frees it.
  int32_t red = p_create("hNewPic", vi(4), vi(3), vi(0x0000FF));
  ASSERT_NE(red, 0);
  ASSERT_TRUE(OpenClipboard(main));
  EmptyClipboard();
  SetClipboardData(CF_BITMAP, handle_from<HBITMAP>(red));  // the clipboard owns it now
  CloseClipboard();
  // The lower-case names show that both the function and the source name match without regard to
  // case.
  int32_t copy = p_create("hpic", vi(0), vs("&clpbmp"));
  ASSERT_NE(copy, 0);
  EXPECT_NE(copy, red);
  pixels p = read_pixels(handle_from<HBITMAP>(copy));
  EXPECT_EQ(p.width, 4);
  EXPECT_EQ(p.at(1, 1), 0xFF0000u);
  // The copy is deleted here, and the clipboard's bitmap still answers GetObjectA afterwards,
  // which shows the two handles are independent.
  p_delete_handle(copy);
  ASSERT_TRUE(OpenClipboard(main));
  BITMAP still = {};
  EXPECT_EQ(GetObjectA(GetClipboardData(CF_BITMAP), sizeof still, &still), static_cast<int>(sizeof still));
  EmptyClipboard();
  CloseClipboard();
}

TEST_F(Pictures, ScreenWindowAndDesktopCopies) {
  HWND main = p_main_window_handle();
  // This program's main window is 320 x 240. The copy's size must equal the client area, and its
  // middle pixel must be the cleared red.
  p_cls_color(0x0000FF);  // red (truecolor is on after the handshake)
  RECT client = {};
  GetClientRect(main, &client);
  int32_t window_copy = keep(p_create("hPic", vi(0), vs("&scrbmp")));
  ASSERT_NE(window_copy, 0);
  pixels p = read_pixels(handle_from<HBITMAP>(window_copy));
  EXPECT_EQ(p.width, client.right);
  EXPECT_EQ(p.height, client.bottom);
  EXPECT_EQ(p.at(p.width / 2, p.height / 2), 0xFF0000u);
}

TEST_F(Pictures, DesktopCopy) {
  int32_t desktop = keep(p_create("hPic", vi(0), vs("&DskBmp")));
  ASSERT_NE(desktop, 0);
  BITMAP info = {};
  GetObjectA(handle_from<HBITMAP>(desktop), sizeof info, &info);
  EXPECT_EQ(info.bmWidth, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(info.bmHeight, GetSystemMetrics(SM_CYSCREEN));
  // The warning text repeats the source name exactly as given, "&membmp".
  failure_recorder failures;  // no off-screen bitmap in this system: nothing, and the warning
  EXPECT_EQ(p_create("hPic", vi(0), vs("&membmp")), 0);
  EXPECT_EQ(failures.messages, std::vector<std::string>{"Bitmap nicht ladbar: &membmp"});
}

TEST_F(Pictures, OpenGlCopyWithoutOpenGlIsError400) {
  failure_recorder failures;
  EXPECT_EQ(p_create("hPic", vi(0), vs("&oglbmp")), 0);
  // The OpenGL error comes first, and then the picture warning that every failed source gives.
  ASSERT_EQ(failures.messages.size(), 2u);
  EXPECT_EQ(failures.messages[0], "OpenGL ist nicht initialisiert!");
  EXPECT_EQ(failures.messages[1], "Bitmap nicht ladbar: &oglbmp");
}

TEST_F(Pictures, BitmapResourcesOfTheProgram) {
  int32_t by_name = keep(p_create("hPic", vi(0), vs("CHECKER")));
  ASSERT_NE(by_name, 0);
  // The program's own instance handle as the first argument finds the same resource as instance 0
  // does, and the lower-case "checker" still matches.
  int32_t by_module = keep(p_create("hPic", vi(cell_of(p_program_instance())), vs("checker")));
  ASSERT_NE(by_module, 0);
  for (int32_t bitmap : {by_name, by_module}) {
    pixels p = read_pixels(handle_from<HBITMAP>(bitmap));
    ASSERT_EQ(p.width, 2);
    // The resource's pixel (0,0) is pure blue and its neighbour is white. Neither has a zero
    // channel raised, because the PNG decoder is not involved.
    EXPECT_EQ(p.at(0, 0), 0x0000FFu);
    EXPECT_EQ(p.at(1, 0), 0xFFFFFFu);
  }
  failure_recorder failures;
  EXPECT_EQ(p_create("hPic", vi(0), vs("NO_SUCH_BITMAP")), 0);
  EXPECT_EQ(failures.messages, std::vector<std::string>{"Bitmap nicht ladbar: NO_SUCH_BITMAP"});
}

// ---- OpenGL: the last frame copied, and a loaded picture becomes the texture the game draws with
// ("GetTextureBMP").

// A frame that shows which way up a copy is: the clear colour of "Init" (blue), the top-left
// quarter green.
constexpr uint32_t frame_blue = 0x0000FF, frame_green = 0x00FF00;

void init_opengl_on(HWND window) {
  // The three floats are 0, 0 and 1, matching the blue that the "Clear" of a frame is expected to
  // give.
  p_gl("Init", vi(cell_of(window)), p_variant_from_float(0), p_variant_from_float(0), p_variant_from_float(1),
       vi(0));
}

void draw_quartered_frame() {
  p_gl("Clear");
  RECT client = {};
  GetClientRect(p_gl_window, &client);
  glEnable(GL_SCISSOR_TEST);
  // glScissor counts y from the bottom, so starting at bottom - bottom/2 puts the box against the
  // top edge. For a 200 x 150 client this is the box (0, 75, 100, 75), which covers rows 0 to 74
  // counted from the top.
  glScissor(0, client.bottom - client.bottom / 2, client.right / 2, client.bottom / 2);  // from the bottom left
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The clear colour is put back to blue, so that the next "Clear" again gives the frame's blue.
  glClearColor(0, 0, 1, 1);
  glDisable(GL_SCISSOR_TEST);
}

void expect_quartered_frame(int32_t bitmap) {
  ASSERT_NE(bitmap, 0);
  pixels p = read_pixels(handle_from<HBITMAP>(bitmap));
  RECT client = {};
  GetClientRect(p_gl_window, &client);
  ASSERT_EQ(p.width, client.right);
  ASSERT_EQ(p.height, client.bottom);
  int wrong = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      // The bitmap's rows run top-down, so green is expected where x < width/2 and y < height/2,
      // the mirror of the scissor's bottom-left origin.
      const uint32_t want = x < p.width / 2 && y < p.height / 2 ? frame_green : frame_blue;
      // Only the first three wrong pixels are reported one by one; all of them are counted for the
      // check below.
      if (p.at(x, y) != want && wrong++ < 3)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << p.at(x, y) << " instead of " << want;
    }
  EXPECT_EQ(wrong, 0) << "pixels that are not the frame's";
}

// While it lives, the GUI thread is held in a call (made for it by a thread of its own) and
// handles no message: as on a busy machine, where it may not have run for a while.
class gui_thread_held {
 public:
  gui_thread_held() {
    // Both events are manual-reset, so a SetEvent stays signalled for whichever wait comes later.
    entered_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    release_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // The helper thread blocks inside this call until hold returns. The constructor waits on
    // entered_, so when it returns, hold is running and no GUI message is handled until release_
    // is set.
    thread_ = std::thread([] { p_call_proc_wide(reinterpret_cast<uintptr_t>(&hold), 0, nullptr); });
    EXPECT_EQ(WaitForSingleObject(entered_, 60000), WAIT_OBJECT_0);
  }
  ~gui_thread_held() {
    // The hold is released first and only then is the helper thread joined, because its call
    // cannot return before hold does.
    SetEvent(release_);
    thread_.join();
    CloseHandle(entered_);
    CloseHandle(release_);
  }

 private:
  // hold receives no arguments, so it reaches the events through static members, and only one
  // gui_thread_held can be in use at a time. The 60-second waits bound a hold whose owner never
  // releases it.
  static intptr_t WINAPI hold() {
    SetEvent(entered_);
    WaitForSingleObject(release_, 60000);
    return 0;
  }
  static inline HANDLE entered_ = nullptr;
  static inline HANDLE release_ = nullptr;
  std::thread thread_;
};

class WithOpenGl : public Pictures {
 protected:
  void SetUp() override {
    Pictures::SetUp();
    // Every check of this fixture runs with OpenGL set up on the main window, and TearDown ends it
    // with "Done" before the handles are deleted.
    init_opengl_on(p_main_window_handle());
    ASSERT_NE(p_gl_window, nullptr);
  }
  void TearDown() override {
    p_gl("Done");
    Pictures::TearDown();
  }
};

TEST_F(WithOpenGl, CopyOfTheLastFrame) {
  draw_quartered_frame();
  expect_quartered_frame(keep(p_create("hPic", vi(0), vs("&OGLBMP"))));
}

// A shown window that never had OpenGL, made by the GUI thread; OpenGL set up on it, a frame
// drawn and copied while the GUI thread is held, as on a busy machine where it has not run since
// the program thread set the pixel format: the copy is the frame, not the window's GDI picture.
TEST_F(Pictures, CopyOfTheLastFrameBeforeTheGuiThreadRuns) {
  const intptr_t popup = static_cast<int32_t>(WS_POPUP);  // a DWORD argument, its top bit set
  intptr_t create[12] = {0, reinterpret_cast<intptr_t>("STATIC"), reinterpret_cast<intptr_t>(""), popup,
                         340, 0, 200, 150, 0, 0, 0, 0};
  // The window is placed at x 340, to the right of the 320-wide main window, and is 200 x 150.
  HWND window = reinterpret_cast<HWND>(p_call_dll_wide("USER32", "CreateWindowExA", 12, create));
  ASSERT_NE(window, nullptr);
  intptr_t show[2] = {reinterpret_cast<intptr_t>(window), SW_SHOWNOACTIVATE};
  p_call_dll_wide("USER32", "ShowWindow", 2, show);
  // The window must be shown and its show handled before the GUI thread is held; after that the
  // GUI thread handles nothing until the block below ends.
  sync_with_gui_thread();
  int32_t frame = 0;
  {
    // The block ends the hold before the frame is checked, and the frame was copied while the GUI
    // thread could not run.
    gui_thread_held held;
    init_opengl_on(window);
    draw_quartered_frame();
    frame = keep(p_create("hPic", vi(0), vs("&oglbmp")));
  }
  expect_quartered_frame(frame);
  p_gl("Done");
  intptr_t destroy[1] = {reinterpret_cast<intptr_t>(window)};
  p_call_dll_wide("USER32", "DestroyWindow", 1, destroy);
}

// A thread on which the context is not current cannot read the frame: it gets the window's
// client area as it shows.
TEST_F(WithOpenGl, CopyOnAThreadWithoutTheContextIsTheClientArea) {
  draw_quartered_frame();
  int32_t copy = 0;
  // The copy is made on a fresh thread, where the OpenGL context is not current. Only its size is
  // checked, because it holds whatever the client area shows.
  std::thread([&copy] { copy = p_create("hPic", vi(0), vs("&oglbmp")); }).join();
  ASSERT_NE(keep(copy), 0);
  BITMAP info = {};
  GetObjectA(handle_from<HBITMAP>(copy), sizeof info, &info);
  RECT client = {};
  GetClientRect(p_gl_window, &client);
  EXPECT_EQ(info.bmWidth, client.right);
  EXPECT_EQ(info.bmHeight, client.bottom);
}

TEST_F(WithOpenGl, GameTextureThroughGetTextureBmp) {
  std::string path = source_path("data/textures/crown.png");
  int32_t bitmap = keep(hpic_file(path));
  ASSERT_NE(bitmap, 0);
  pixels p = read_pixels(handle_from<HBITMAP>(bitmap));
  // The test reads the level-0 size and texels of the texture bound to GL_TEXTURE_2D, so it relies
  // on GetTextureBMP leaving its new texture bound.
  int32_t texture = p_gl("GetTextureBMP", vi(bitmap), vi(2)).int_value;
  ASSERT_GT(texture, 0);
  GLint w = 0, h = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  ASSERT_EQ(w, p.width);
  ASSERT_EQ(h, p.height);
  std::vector<unsigned char> texels(static_cast<size_t>(w) * h * 3);
  // A pack alignment of 1 makes OpenGL return rows of exactly w * 3 bytes, matching the index used
  // below. With the default of 4, rows whose length is not a multiple of 4 would be padded.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
  for (int y = 0; y < h; y += 9)
    for (int x = 0; x < w; x += 7) {
      const unsigned char* t = &texels[(static_cast<size_t>(h - 1 - y) * w + x) * 3];  // bottom row first
      EXPECT_EQ(rgb_of(t), p.at(x, y)) << x << "," << y;
    }
  GLuint name = static_cast<GLuint>(texture);
  glDeleteTextures(1, &name);
}

// ---- Resized, cut and new bitmaps.

TEST_F(Pictures, SizedPictureKeepsTheAspectOnlyWhenAsked) {
  std::vector<unsigned char> rgb(400 * 200 * 3, 128);
  std::string path = path_in("wide.bmp");
  ASSERT_NE(stbi_write_bmp(path.c_str(), 400, 200, 3, rgb.data()), 0);
  // The 400 x 200 source goes into 100 x 100. Keeping the aspect gives 100 x 50, while 0 and -1
  // stretch it to the full box.
  struct { int32_t keep; LONG w, h; } cases[] = {{1, 100, 50}, {0, 100, 100}, {-1, 100, 100}};
  for (const auto& c : cases) {
    int32_t bitmap = keep(p_create("hSizedPic", vi(-1), vs(path), vi(100), vi(100), vi(c.keep)));
    ASSERT_NE(bitmap, 0);
    BITMAP info = {};
    GetObjectA(handle_from<HBITMAP>(bitmap), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, c.w) << c.keep;
    EXPECT_EQ(info.bmHeight, c.h) << c.keep;
  }
  // A tall 200 x 400 picture into 100 x 100 is limited by its height, which gives 50 x 100.
  SIZE tall = p_pic_fit_size(200, 400, 100, 100, 1);
  EXPECT_EQ(tall.cx, 50);
  EXPECT_EQ(tall.cy, 100);
  SIZE halves = p_pic_fit_size(3, 2, 3, 3, 1);  // 2 exactly; 1.5 away from zero below
  EXPECT_EQ(halves.cy, 2);
  // For 2 x 3 into 1 x 3 the scale is 1/2, so the height 3 becomes 1.5, which is rounded to 2.
  EXPECT_EQ(p_pic_fit_size(2, 3, 1, 3, 1).cy, 2);  // 3 / 2 = 1.5 -> 2
}

TEST_F(Pictures, NewCopyAndPart) {
  // The colour 0xFF0000 has blue in its high byte, so the pixels read 0x0000FF here.
  int32_t blue = keep(p_create("hnewpic", vi(6), vi(4), vi(0xFF0000)));
  ASSERT_NE(blue, 0);
  pixels p = read_pixels(handle_from<HBITMAP>(blue));
  ASSERT_EQ(p.width, 6);
  ASSERT_EQ(p.height, 4);
  EXPECT_EQ(p.at(5, 3), 0x0000FFu);
  int32_t whole = keep(p_create("hPicCopy", vi(blue)));
  ASSERT_NE(whole, 0);
  EXPECT_NE(whole, blue);
  EXPECT_EQ(read_pixels(handle_from<HBITMAP>(whole)).rgb, p.rgb);
  // The part starts at (1,1) and is 3 x 2, so its pixel (2,1) is the source's (3,2).
  int32_t part = keep(p_create("hPicCopy", vi(blue), vi(1), vi(1), vi(3), vi(2)));
  pixels q = read_pixels(handle_from<HBITMAP>(part));
  EXPECT_EQ(q.width, 3);
  EXPECT_EQ(q.height, 2);
  EXPECT_EQ(q.at(2, 1), 0x0000FFu);
  // Position only: the part runs to the bitmap's edge.
  int32_t rest = keep(p_create("hPicCopy", vi(blue), vi(2), vi(1)));
  pixels r = read_pixels(handle_from<HBITMAP>(rest));
  EXPECT_EQ(r.width, 4);
  EXPECT_EQ(r.height, 3);
}

// ---- Icons.

TEST_F(Pictures, IconsFromResourcesAndFiles) {
  int32_t resource = keep(p_create("hIcon", vs("A")));
  ASSERT_NE(resource, 0);
  ICONINFO info = {};
  EXPECT_TRUE(GetIconInfo(handle_from<HICON>(resource), &info));
  // GetIconInfo creates the colour and mask bitmaps for the caller, so they are deleted here; the
  // icon itself is kept.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  // Index 0 of the test program's own executable gives its first icon.
  int32_t extracted = keep(p_create("hicon", vs(self), vi(0)));
  EXPECT_NE(extracted, 0);
  EXPECT_NE(extracted, 1);
  write_file(path_in("plain.txt"), "no icon in here");
  const std::string none[][2] = {{"NO_ICON", ""}, {path_in("plain.txt"), "0"}, {path_in("missing.exe"), "0"}};
  for (const auto& c : none) {
    failure_recorder failures;
    // An empty second entry means the call gets only the name; otherwise index 0 is passed too.
    // Every case must give 0 and exactly one warning that names the source.
    int32_t icon = c[1].empty() ? p_create("hicon", vs(c[0])) : p_create("hicon", vs(c[0]), vi(0));
    EXPECT_EQ(icon, 0) << c[0];  // never the 1 that answers "no icon in this file"
    EXPECT_EQ(failures.messages, std::vector<std::string>{"ICON nicht vorhanden: " + c[0]});
  }
}

// ---- Enhanced metafiles.

std::string metafile_records() {
  // A one-record placeable metafile's body: the 18-byte header and the end record.
  const unsigned char body[] = {1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0,
                                3, 0, 0, 0, 0, 0};
  return std::string(reinterpret_cast<const char*>(body), sizeof body);
}

std::string placeable_header() {
  const unsigned char h[22] = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 100, 0, 50, 0, 0xA0, 0x05, 0, 0, 0, 0, 0, 0};
  return std::string(reinterpret_cast<const char*>(h), sizeof h);
}

TEST_F(Pictures, MetafilesFromWmfAndEmf) {
  write_file(path_in("ok.wmf"), placeable_header() + metafile_records());
  // A placeable WMF is turned into an enhanced metafile, which is shown by the object type checked
  // below.
  int32_t from_wmf = keep(p_create("hMetafile", vs(path_in("ok.wmf"))));
  ASSERT_NE(from_wmf, 0);
  EXPECT_EQ(GetObjectType(handle_from<HGDIOBJ>(from_wmf)), static_cast<DWORD>(OBJ_ENHMETAFILE));
  std::string emf = path_in("copy.EMF");
  // Writing the enhanced metafile to a file with the upper-case .EMF extension lets the second
  // load read a real EMF file. The file stays after the copy's handle is deleted.
  HENHMETAFILE copied = CopyEnhMetaFileA(handle_from<HENHMETAFILE>(from_wmf), emf.c_str());
  ASSERT_NE(copied, nullptr);
  DeleteEnhMetaFile(copied);
  int32_t from_emf = keep(p_create("hmetafile", vs(emf)));
  EXPECT_NE(from_emf, 0);
}

TEST_F(Pictures, MetafileFailures) {
  // Ten bytes cut the placeable header short, while header_only has the full 22-byte header and no
  // records.
  write_file(path_in("short.wmf"), placeable_header().substr(0, 10));
  write_file(path_in("header_only.wmf"), placeable_header());
  write_file(path_in("picture.txt"), "x");
  // Only the missing .wmf also reports that the file cannot be read. The missing .emf, the text
  // file and the bare name "wmf" give only the metafile warning.
  struct { std::string file; std::vector<std::string> messages; } cases[] = {
      {path_in("short.wmf"), {"Metafile nicht ladbar: " + path_in("short.wmf")}},
      {path_in("header_only.wmf"), {"Metafile nicht ladbar: " + path_in("header_only.wmf")}},
      {path_in("absent.wmf"), {"Datei kann nicht gelesen werden: " + path_in("absent.wmf"),
                               "Metafile nicht ladbar: " + path_in("absent.wmf")}},
      {path_in("absent.emf"), {"Metafile nicht ladbar: " + path_in("absent.emf")}},
      {path_in("picture.txt"), {"Metafile nicht ladbar: " + path_in("picture.txt")}},
      {"wmf", {"Metafile nicht ladbar: wmf"}}};
  for (const auto& c : cases) {
    failure_recorder failures;
    EXPECT_EQ(p_create("hmetafile", vs(c.file)), 0) << c.file;
    EXPECT_EQ(failures.messages, c.messages);
  }
}

}  // namespace

// This program's main window is 320 x 240 at the top left. The screen copy and the OpenGL checks
// measure this client area.
int main(int argc, char** argv) { return run_checks_on_host(argc, argv, 320, 240); }
