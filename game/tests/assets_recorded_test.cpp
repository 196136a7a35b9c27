// The mesh loader and the texture loaders against the recording 3D layer (no window): the
// display list's calls in order, material and texture switches, lists of rejected files,
// picture handles deleted after "GetTextureBMP", raw and PNG textures refused before any
// OpenGL call, the loading progress of every load, and flipRows as a procedure.
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "program/game_state.h"
#include "program/mesh_obj_loader.h"
#include "program/procedure.h"
#include "program/texture_loaders.h"
#include "support/asset_folders.h"
#include "support/calling_conventions.h"
#include "support/gl_program_thread.h"
#include "support/mesh_fixtures.h"
#include "support/recording_gl.h"
#include "support/running_game.h"

namespace {

// Set once by SetUpTestSuite to a function-local static, so it stays valid for every test in the
// file; writeFile needs it set before it runs.
const AssetFolders* g_folders = nullptr;

// Writes the bytes as a fixture file in the named subfolder ("objects", "textures") of the fixture
// tree; several tests write "two.obj" or "wood.bmp" again, each with its own contents.
void writeFile(const char* sub, const std::string& name, const std::string& bytes) {
  gl_test_write_file(g_folders->fixture(sub, name).c_str(), bytes);
}

class Loaders : public ::testing::Test {
 protected:
  // Runs once before the first test: it starts the game, makes the fixture folder current and puts
  // that folder, with a trailing backslash, into startDir, the form TheNameChoosesTheReader
  // compares the working directory against.
  static void SetUpTestSuite() {
    running_game::start();
    static const AssetFolders folders("zelmora_recorded_");
    g_folders = &folders;
    SetCurrentDirectoryA(folders.fixtures.c_str());
    startDir = p_string((folders.fixtures + "\\").c_str());
  }
  // Each test starts at error level 0, which keeps warnings silent (missing.jpg relies on this),
  // with loading progress at 15 and an empty recording; from 15, each load adds 1.5, giving 16.5,
  // 18.0 and 19.5.
  void SetUp() override {
    p_set_errorlevel(0);
    loadingProgress = 15;
    rec_.clear();
  }
  // The calls of origin function or the sub-commands in the list, by name only.
  std::vector<std::string> names() const { return rec_.names(); }
  int32_t loadObjectFile(const char* file, int32_t setMaterial = 1, int32_t useTexture = 1, double rx = 0) {
    return gameCall(loadObject, file, "data\\objects\\", setMaterial, useTexture, rx, 0.0, 0.0).int_value;
  }
  // Records the calls the game makes into the 3D layer; tests read calls back by name, script
  // replies for some and clear it between loads.
  recording_gl rec_;
};

// Two groups: "red" with a triangle and a quad, "blue" with a triangle and two pentagons.
const char* const twoGroups =
    "mtllib two.mtl\n"
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nvn 0 0 1\n"
    "usemtl red\nf 1//1 2//1 3//1\nf 1//1 2//1 3//1 4//1\n"
    "usemtl blue\nf 3//1 4//1 5//1\nf 1//1 2//1 3//1 4//1 5//1\nf 5//1 4//1 3//1 2//1 1//1\n";
// "red" sets ambient, diffuse, specular and shininess but no dissolve; "blue" sets only diffuse
// and a dissolve of 0.5, so both the default alpha of 1 and an explicit one are covered.
const char* const twoMaterials =
    "newmtl red\nKa 0.5 0 0\nKd 1 0 0\nKs 0.25 0.25 0.25\nNs 40\n"
    "newmtl blue\nKd 0 0 1\nd 0.5\n";

TEST_F(Loaders, AMeshListIsFramedAndDrawsEachGroupWithItsMaterial) {
  writeFile("objects", "two.obj", twoGroups);
  writeFile("objects", "two.mtl", twoMaterials);
  EXPECT_EQ(loadObjectFile("two.obj", 1, 1, 30.0), 1);
  // Faces are split into three streams by vertex count (triangles, quads, pentagons); each stream
  // sets its three pointers, then each material group binds its texture, sets its four material
  // values and draws, even when it has no face of that size.
  const std::vector<std::string> expected = {
      "StartList", "Push", "glDisable", "glEnableClientState", "glEnableClientState", "glEnableClientState", "Rotate",
      // stream 1: group entry 0 (no material) issues nothing, "red" and "blue" their triangles
      "glTexCoordPointer", "glNormalPointer", "glVertexPointer",
      "Texture", "glMaterialfv", "glMaterialfv", "glMaterialfv", "glMaterialf", "glDrawArrays",
      "Texture", "glMaterialfv", "glMaterialfv", "glMaterialfv", "glMaterialf", "glDrawArrays",
      // stream 2
      "glTexCoordPointer", "glNormalPointer", "glVertexPointer",
      "Texture", "glMaterialfv", "glMaterialfv", "glMaterialfv", "glMaterialf", "glDrawArrays",
      "Texture", "glMaterialfv", "glMaterialfv", "glMaterialfv", "glMaterialf", "glDrawArrays",
      // both pentagons of "blue"
      "glTexCoordPointer", "glNormalPointer", "glVertexPointer",
      "Texture", "glMaterialfv", "glMaterialfv", "glMaterialfv", "glMaterialf", "glDrawArrays",
      "Texture", "glMaterialfv", "glMaterialfv", "glMaterialfv", "glMaterialf", "glDrawArrays",
      "glDisableClientState", "glDisableClientState", "glDisableClientState", "Pop", "EndList"};
  EXPECT_EQ(names(), expected);
  const std::vector<recorded_call> draws = rec_.find("glDrawArrays");
  ASSERT_EQ(draws.size(), 6u);
  // Modes 4, 7 and 9 are GL_TRIANGLES, GL_QUADS and GL_POLYGON; red's triangle takes vertices 0–2
  // and blue's 3–5, red's quad 0–3, and blue, having no quad, starts at 4 with count 0.
  const std::vector<std::string> drawn = {"glDrawArrays(4, 0, 3)", "glDrawArrays(4, 3, 3)", "glDrawArrays(7, 0, 4)",
                                          "glDrawArrays(7, 4, 0)", "glDrawArrays(9, 0, 5)", "glDrawArrays(9, 0, 5)"};
  for (size_t i = 0; i < draws.size(); ++i) EXPECT_EQ(draws[i].str(), drawn[i]);
  EXPECT_EQ(rec_.find("Rotate")[0].str(), "Rotate(30.0, 0.0, 0.0)");
  // 2903 is GL_COLOR_MATERIAL.
  EXPECT_EQ(rec_.find("glDisable")[0].str(), "glDisable(2903)");
  // 1032 is GL_FRONT_AND_BACK and 5633 GL_SHININESS; the 40 comes from red's "Ns 40".
  EXPECT_EQ(rec_.find("glMaterialf")[0].str(), "glMaterialf(1032, 5633, 40.0)");
  // Texture coordinates are handed over as doubles.
  EXPECT_EQ(rec_.find("glTexCoordPointer")[0].int_arg(1), GL_DOUBLE);
  EXPECT_EQ(rec_.find("Texture")[0].str(), "Texture(0, 1)");
  EXPECT_EQ(p_get_decimals(), 6);
}

// The colour vectors are read back from the list's arguments: (red, green, blue, dissolve).
TEST_F(Loaders, MaterialColoursCarryTheirDissolve) {
  writeFile("objects", "two.obj", twoGroups);
  writeFile("objects", "two.mtl", twoMaterials);
  std::vector<std::vector<float>> vectors;
  // Argument 2 is the 32-bit game address of four floats; they are copied out (16 bytes) while the
  // call is still running.
  rec_.script("glMaterialfv", [&](p_variant& result, int, const p_variant* const* values) {
    std::vector<float> v(4);
    std::memcpy(v.data(), p_addr_from32(values[2]->int_value), 16);
    vectors.push_back(v);
    p_variant_set_int(result, 0);
  });
  loadObjectFile("two.obj");
  // 18 = 3 streams × 2 material groups × 3 glMaterialfv calls.
  ASSERT_EQ(vectors.size(), 18u);
  EXPECT_EQ(vectors[0], (std::vector<float>{0.5f, 0, 0, 1}));    // red ambient, no "d": opaque
  EXPECT_EQ(vectors[1], (std::vector<float>{1, 0, 0, 1}));       // red diffuse
  EXPECT_EQ(vectors[2], (std::vector<float>{0.25f, 0.25f, 0.25f, 1}));
  EXPECT_EQ(vectors[4], (std::vector<float>{0, 0, 1, 0.5f}));    // blue diffuse with its "d"
}

// The file is loaded twice, first with setMaterial and useTexture both 0, then both 1.
TEST_F(Loaders, WithoutMaterialsOnlyPolygonsAreDrawnAndWithoutTexturesNoneIsBound) {
  writeFile("objects", "two.obj", twoGroups);
  writeFile("objects", "two.mtl", twoMaterials + std::string("map_Kd wood.bmp\n"));
  writeFile("objects", "wood.bmp", gl_test_bmp24(2, 2, [](int, int) { return 0x808080u; }));
  // The texture made from wood.bmp would be 77, but with useTexture 0 no Texture call may carry
  // it.
  rec_.script("GetTextureBMP", {77});
  loadObjectFile("two.obj", 0, 0);
  EXPECT_EQ(rec_.count("glMaterialfv"), 0);
  EXPECT_EQ(rec_.count("glDrawArrays"), 2);  // the two pentagons
  for (const recorded_call& c : rec_.find("Texture")) EXPECT_EQ(c.int_arg(0), 0);
  rec_.clear();
  rec_.script("GetTextureBMP", {78});
  loadObjectFile("two.obj", 1, 1);
  const std::vector<recorded_call> bound = rec_.find("Texture");
  // Six binds: red, then blue, in each of the three streams.
  ASSERT_EQ(bound.size(), 6u);
  EXPECT_EQ(bound[0].int_arg(0), 0);   // red has no texture
  EXPECT_EQ(bound[1].int_arg(0), 78);  // blue's "map_Kd"
}

TEST_F(Loaders, PictureHandlesOfMaterialTexturesAreDeleted) {
  writeFile("objects", "two.obj", twoGroups);
  // Blue gets a "map_Kd" and a third material only a "map_d", both naming wood.bmp, so
  // GetTextureBMP runs once for each kind.
  writeFile("objects", "two.mtl", twoMaterials + std::string("map_Kd wood.bmp\nnewmtl third\nmap_d wood.bmp\n"));
  writeFile("objects", "wood.bmp", gl_test_bmp24(2, 2, [](int, int) { return 0x808080u; }));
  loadObjectFile("two.obj");
  const std::vector<recorded_call> made = rec_.find("GetTextureBMP");
  ASSERT_EQ(made.size(), 2u);  // once per kind
  for (const recorded_call& c : made) {
    EXPECT_EQ(c.int_arg(1), 3);  // mipmapped
    // The first argument is the picture handle the loader passed; GetObjectType giving 0 means the
    // handle no longer exists after the texture was made.
    const HGDIOBJ picture = reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(c.int_arg(0)));
    EXPECT_NE(picture, nullptr);
    EXPECT_EQ(GetObjectType(picture), 0u) << "picture handle still exists";
  }
}

TEST_F(Loaders, FilesThatFailGiveTheFramingAlone) {
  // After the magic comes a first count of 1000000 with nothing behind it.
  writeFile("objects", "bad.3arg", Arg3Writer().magic().i32(1000000).i32(0).i32(0).i32(0).bytes());
  writeFile("objects", "magic.3arg", "3ARG V9.9Z");
  // The face repeats index 1 and gives -2, a relative index that reaches before the only vertex.
  writeFile("objects", "far.obj", "v 0 0 0\nusemtl x\nf 1 1 -2\n");
  // However a file fails, the list is still closed by exactly one EndList, with no draw and no
  // texture bound.
  for (const char* file : {"bad.3arg", "magic.3arg", "far.obj"}) {
    rec_.clear();
    loadObjectFile(file);
    EXPECT_EQ(rec_.count("glDrawArrays"), 0) << file;
    EXPECT_EQ(rec_.count("Texture"), 0) << file;
    EXPECT_EQ(rec_.count("EndList"), 1) << file;
  }
}

// The same 3ARG bytes under three names: "RECT.3ARG" (any case) and "rect3arg" (no dot) are read
// as 3ARG and draw, while "rect.obj3" goes to the OBJ reader and draws nothing.
TEST_F(Loaders, TheNameChoosesTheReader) {
  MeshFolder folder;
  // folder.bytes runs with the source folder current; the fixture folder is made current again
  // before anything is written.
  SetCurrentDirectoryA(g_folders->source.c_str());
  std::string bytes = folder.bytes("rect.3arg");
  SetCurrentDirectoryA(g_folders->fixtures.c_str());
  ASSERT_GT(bytes.size(), 100u);
  writeFile("objects", "RECT.3ARG", bytes);
  writeFile("objects", "rect3arg", bytes);
  writeFile("objects", "rect.obj3", bytes);  // no 3ARG name: read as OBJ text, which it is not
  for (const char* file : {"RECT.3ARG", "rect3arg"}) {
    rec_.clear();
    loadObjectFile(file);
    EXPECT_GT(rec_.count("glDrawArrays"), 1) << file;
  }
  rec_.clear();
  loadObjectFile("rect.obj3");
  EXPECT_EQ(rec_.count("glDrawArrays"), 0);
  // After the loads, the working directory must be back at the fixture folder.
  char dir[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, dir);
  EXPECT_EQ(std::string(dir) + "\\", std::string(startDir.buffer));
}

// The mesh is opened for reading whatever access the game's file mode asks for (a read-only
// installation refuses every write access); the file mode is left as it was.
TEST_F(Loaders, MeshFilesAreOpenedForReadingOnly) {
  MeshFolder folder;
  SetCurrentDirectoryA(g_folders->source.c_str());
  const std::string bytes = folder.bytes("rect.3arg");
  SetCurrentDirectoryA(g_folders->fixtures.c_str());
  writeFile("objects", "locked.3arg", bytes);
  // Both modes include write access, yet the load must still draw and leave filemode as it was.
  for (int32_t mode : {1, 2}) {  // write only; read and write (the game's)
    p_sysvars.filemode = mode;
    rec_.clear();
    loadObjectFile("locked.3arg");
    EXPECT_GT(rec_.count("glDrawArrays"), 1) << mode;
    EXPECT_EQ(p_sysvars.filemode, mode);
  }
}

// ---------------------------------------------------------------------------------------------
std::string rawTexture(int32_t w, int32_t h, size_t pixelBytes) {
  // An 8-byte header (width, then height, as 32-bit values in native byte order) followed by
  // pixelBytes filler bytes; a 2×2 RGBA texture needs 16 of them.
  std::string f(8 + pixelBytes, '\x11');
  std::memcpy(&f[0], &w, 4);
  std::memcpy(&f[4], &h, 4);
  return f;
}

// Three loads advance the progress three times, the two failing ones included; only ok.tex reaches
// glGenTextures.
TEST_F(Loaders, EveryLoadAdvancesTheLoadingScreen) {
  writeFile("textures", "ok.tex", rawTexture(2, 2, 16));
  std::vector<double> shown;
  rec_.script("Show", [&](p_variant& result, int, const p_variant* const*) {
    shown.push_back(loadingProgress);
    p_variant_set_int(result, 1);
  });
  gameCall(loadRawTexture, "ok.tex");
  gameCall(loadRawTexture, "missing.tex");
  gameCall(loadPngTexture, "missing.png");
  EXPECT_EQ(shown, (std::vector<double>{16.5, 18.0, 19.5}));
  EXPECT_EQ(rec_.count("glGenTextures"), 1);
}

// Each case must return 0 before any texturing call: 15 bytes where 2×2×4 = 16 are needed, a zero
// width, a negative height, a file shorter than the 8-byte header, and 0x7FFFFFFF × 0x7FFFFFFF,
// whose byte count cannot fit in 32 bits.
TEST_F(Loaders, RawTexturesAreCheckedBeforeAnyOpenGLCall) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {{"short.tex", rawTexture(2, 2, 15)}, {"zero.tex", rawTexture(0, 2, 16)},
               {"negative.tex", rawTexture(2, -2, 16)}, {"tiny.tex", "abc"},
               {"huge.tex", rawTexture(0x7FFFFFFF, 0x7FFFFFFF, 16)}};
  for (const Case& c : cases) {
    writeFile("textures", c.name, c.bytes);
    rec_.clear();
    EXPECT_EQ(gameCall(loadRawTexture, c.name).int_value, 0) << c.name;
    for (const char* texturing : {"glGenTextures", "glBindTexture", "glTexEnvi", "glTexParameteri", "gluBuild2DMipmaps"})
      EXPECT_EQ(rec_.count(texturing), 0) << c.name << ": " << texturing;
  }
  // 2 × 4 pixels × 4 bytes = 32 bytes, exactly enough, so it is built as RGBA with width 2 and
  // height 4.
  writeFile("textures", "good.tex", rawTexture(2, 4, 32));
  rec_.clear();
  gameCall(loadRawTexture, "good.tex");
  const std::vector<recorded_call> build = rec_.find("gluBuild2DMipmaps");
  ASSERT_EQ(build.size(), 1u);
  EXPECT_EQ(build[0].int_arg(1), GL_RGBA);
  EXPECT_EQ(build[0].int_arg(2), 2);
  EXPECT_EQ(build[0].int_arg(3), 4);
}

// ImportPng as the game binds it, with the picture a test gives.
struct FakePicture {
  // What the fake decoder writes through its three out-pointers, and the pixels it copies out;
  // with no pixels it returns 0.
  int32_t width = 0, height = 0, size = 0;
  std::vector<uint8_t> pixels;
} g_picture;
// The block last handed to the game, freed at the next call.
uint8_t* g_pictureBlock = nullptr;

// The last three arguments are game addresses that receive width, height and byte size; the pixels
// go into a fresh block whose 32-bit address is returned, or 0 when there are none.
int32_t CALLEE_CLEANS fakeImportPng(int32_t, int32_t width, int32_t height, int32_t size) {
  std::memcpy(p_addr_from32(width), &g_picture.width, 4);
  std::memcpy(p_addr_from32(height), &g_picture.height, 4);
  std::memcpy(p_addr_from32(size), &g_picture.size, 4);
  if (g_picture.pixels.empty()) return 0;
  p_low_free(g_pictureBlock);
  g_pictureBlock = static_cast<uint8_t*>(p_low_alloc(g_picture.pixels.size()));
  std::memcpy(g_pictureBlock, g_picture.pixels.data(), g_picture.pixels.size());
  return p_addr32(g_pictureBlock);
}

TEST_F(Loaders, PngTexturesByTheirBytesPerPixel) {
  // Binds the fake under the name the game imports, so nothing is really decoded.
  p_import_address(p_string("ImportPng"), reinterpret_cast<const void*>(fakeImportPng));
  writeFile("textures", "any.png", "the fake decoder does not read it");
  // Bytes per pixel = size / (w × h): 8192 / 2048 = 4 gives RGBA, 6144 / 2048 = 3 gives RGB, 32 /
  // 16 = 2 gives a texture with no image; a zero width, height or size gives no texture at all.
  struct Case {
    int32_t w, h, size;
    int32_t format;  // 0: no image, -1: no texture at all
  } cases[] = {{64, 32, 8192, GL_RGBA}, {64, 32, 6144, GL_RGB}, {4, 4, 32, 0}, {0, 0, 0, -1}, {0, 16, 64, -1},
               {16, 0, 64, -1}};
  for (const Case& c : cases) {
    // At least one pixel byte even for size 0, so the decoder succeeds and only the zero
    // dimensions can stop the load.
    g_picture = {c.w, c.h, c.size, std::vector<uint8_t>(c.size > 0 ? c.size : 1, 0x42)};
    rec_.clear();
    const int32_t texture = gameCall(loadPngTexture, "any.png").int_value;
    const std::vector<recorded_call> build = rec_.find("gluBuild2DMipmaps");
    if (c.format == -1) {
      EXPECT_EQ(texture, 0) << c.w << "x" << c.h;
      EXPECT_EQ(rec_.count("glGenTextures"), 0) << c.w << "x" << c.h;
      continue;
    }
    EXPECT_EQ(rec_.count("glGenTextures"), 1);
    // 3553 is GL_TEXTURE_2D; the magnification filter 10240 is GL_LINEAR (9729), the minification
    // filter 10241 is GL_LINEAR_MIPMAP_LINEAR (9987), and wrap S and T (10242, 10243) are
    // GL_MIRRORED_REPEAT (33648).
    const std::vector<std::string> wraps = {"glTexParameteri(3553, 10240, 9729)", "glTexParameteri(3553, 10241, 9987)",
                                            "glTexParameteri(3553, 10242, 33648)", "glTexParameteri(3553, 10243, 33648)"};
    std::vector<std::string> parameters;
    for (const recorded_call& p : rec_.find("glTexParameteri")) parameters.push_back(p.str());
    EXPECT_EQ(parameters, wraps);
    if (c.format == 0) {
      EXPECT_TRUE(build.empty());
    } else {
      ASSERT_EQ(build.size(), 1u);
      EXPECT_EQ(build[0].int_arg(1), c.format);
      // Argument 1 is the internal format and argument 4 the pixel format; both follow the bytes
      // per pixel.
      EXPECT_EQ(build[0].int_arg(4), c.format);
    }
  }
  // With no pixels the fake returns 0.
  g_picture = {};
  EXPECT_EQ(gameCall(loadPngTexture, "any.png").int_value, 0);  // the decoder failed
}

TEST_F(Loaders, PictureHandlesOfLoadedTexturesAreDeleted) {
  writeFile("textures", "grey.BMP", gl_test_bmp24(2, 2, [](int, int) { return 0x808080u; }));
  writeFile("textures", "grey.bmp", gl_test_bmp24(2, 2, [](int, int) { return 0x808080u; }));
  // Upper case does not match "bmp", so the file goes through GetTextureBMP with a picture handle
  // (second argument 2), and that handle must be gone afterwards.
  gameCall(loadTexture, "grey.BMP");  // not "bmp": through a picture handle
  ASSERT_EQ(rec_.count("GetTextureBMP"), 1);
  const recorded_call made = rec_.find("GetTextureBMP")[0];
  EXPECT_EQ(made.int_arg(1), 2);
  EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(made.int_arg(0)))), 0u);
  rec_.clear();
  gameCall(loadTexture, "grey.bmp");
  // Lower-case ".bmp" goes by its path straight to LoadTextureBMP.
  EXPECT_EQ(rec_.lines().back(), "LoadTextureBMP(\"data\\textures\\grey.bmp\", 2)");
  rec_.clear();
  EXPECT_EQ(gameCall(loadTexture, "missing.jpg").int_value, 0);  // warning 228, silent at level 0
  EXPECT_EQ(rec_.count("GetTextureBMP"), 0);
  p_last_error_code();
}

// Here the 12 bytes reverse as three 4-byte rows, matching 2 × 2 from the last two arguments.
TEST_F(Loaders, FlipRowsGivesANewAreaOfTheRowsReversed) {
  const char source[] = "AAAABBBBCCCC";
  uint8_t* block = static_cast<uint8_t*>(p_low_alloc(12));
  std::memcpy(block, source, 12);
  const int32_t flipped = gameCall(flipRows, p_addr32(block), 12, 2, 2).int_value;
  ASSERT_NE(flipped, 0);
  EXPECT_EQ(std::string(static_cast<char*>(p_addr_from32(flipped)), 12), "CCCCBBBBAAAA");
  EXPECT_EQ(p_sizemap_get(flipped), 12);  // a storage area of the source's size
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 12), source);  // the source is left alone
  // A zero third argument copies no rows: the result is a zero-filled area of the full 12 bytes.
  const int32_t empty = gameCall(flipRows, p_addr32(block), 12, 0, 4).int_value;
  EXPECT_EQ(std::string(static_cast<char*>(p_addr_from32(empty)), 12), std::string(12, '\0'));
  // A size of 0 gives 0 and no area.
  EXPECT_EQ(gameCall(flipRows, p_addr32(block), 0, 2, 2).int_value, 0);
  p_low_free(block);
}

}  // namespace
