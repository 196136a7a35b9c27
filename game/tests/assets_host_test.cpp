// The game's assets on the real host under Wine and Xvfb: textures of every loader read back
// texel by texel from generated fixtures, mesh lists drawn in feedback mode, a missing mesh
// reported in its box, the whole scene initialisation over the real data/ with its loading
// frames and its fonts registered only while their lists are built, and the error procedure's
// box (its OK ends a child program with a failure code).
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/asset_folders.h"
#include "support/box_closer.h"
#include "program/error_procedure.h"
#include "program/game_state.h"
#include "program/mesh_3arg.h"
#include "program/mesh_obj_loader.h"
#include "program/procedure.h"
#include "program/scene_init.h"
#include "program/texture_loaders.h"
#include "support/gl_program_thread.h"
#include "support/mesh_fixtures.h"
#include "support/running_game.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"

namespace {

// Starts at 1, so main reports a failure unless program() got as far as storing the result of the
// test run.
int g_result = 1;
// Set in the Assets suite's setup to a folder set held in a function-local static, so it lives
// until the program ends; every path helper below reads through it.
const AssetFolders* g_folders = nullptr;

// Changes the process's working directory and the game's `startDir` together, so relative paths
// and paths the game builds from `startDir` resolve in the same folder; `startDir` gets a trailing
// backslash.
void enter(const std::string& dir) {
  SetCurrentDirectoryA(dir.c_str());
  startDir = p_string((dir + "\\").c_str());
}

std::string fixture(const char* sub, const std::string& name) { return g_folders->fixture(sub, name); }

void writeFile(const std::string& path, const std::string& bytes) { gl_test_write_file(path.c_str(), bytes); }

// Texels of level 0 of the bound texture, row 0 (t = 0) first, as 0xRRGGBBAA.
std::vector<uint32_t> texels(int w, int h) {
  // Four bytes per texel; the caller must pass the real size of level 0 of the bound texture, or
  // the read would not match this buffer.
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  // Rows are packed with no padding, so the data fills exactly w x h x 4 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::vector<uint32_t> out;
  // The bytes R, G, B, A become one value with red highest: the bytes 10 20 30 40 read as
  // 0x10203040.
  for (size_t i = 0; i < rgba.size(); i += 4)
    out.push_back(uint32_t(rgba[i]) << 24 | uint32_t(rgba[i + 1]) << 16 | uint32_t(rgba[i + 2]) << 8 | rgba[i + 3]);
  return out;
}

GLint textureParameter(GLenum p) {
  GLint v = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, p, &v);
  return v;
}

GLint levelParameter(int level, GLenum p) {
  // Starts at -1, so a query that writes nothing shows up as -1 and not as a zero size.
  GLint v = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, p, &v);
  return v;
}

// The texture name bound to GL_TEXTURE_2D; 0 when none is bound.
GLint bound() {
  GLint t = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &t);
  return t;
}

// The colour of texel i of a fixture: distinct bytes in every channel.
uint32_t fixtureTexel(int i) { return 0x10203040u + 0x11223301u * static_cast<uint32_t>(i); }

// Raw texture file: int32 width, int32 height, RGBA rows.
std::string rawTexture(int32_t w, int32_t h, int extraBytes = 0) {
  // The width and height are copied in the host's byte order.
  std::string f(8, '\0');
  std::memcpy(&f[0], &w, 4);
  std::memcpy(&f[4], &h, 4);
  // A width or height of 0 or below adds no texel bytes, so those files are the header and any
  // padding alone.
  for (int i = 0; i < w * h; ++i) {
    const uint32_t c = fixtureTexel(i);
    // Highest byte first, so each texel is stored in the file as R, G, B, A.
    for (int b = 3; b >= 0; --b) f.push_back(static_cast<char>(c >> (8 * b)));
  }
  // Trailing bytes of 0x5A after the texels; the 1 x 4 case with 3 of them must still load.
  return f + std::string(static_cast<size_t>(extraBytes), '\x5A');
}

// A PNG of w x h pixels, 4 (RGBA) or 3 (RGB) channels, rows top first.
std::string png(int w, int h, int channels) {
  std::vector<uint8_t> pixels;
  for (int i = 0; i < w * h; ++i) {
    const uint32_t c = fixtureTexel(i);
    // With 4 channels all four bytes are kept; with 3 the lowest byte (alpha) is dropped, so the
    // RGB picture holds R, G, B of the same fixture colours.
    for (int b = 3; b >= 4 - channels; --b) pixels.push_back(static_cast<uint8_t>(c >> (8 * b)));
  }
  int length = 0;
  unsigned char* bytes = stbi_write_png_to_mem(pixels.data(), w * channels, w, h, channels, &length);
  std::string out(reinterpret_cast<char*>(bytes), static_cast<size_t>(length));
  // The encoder allocates the buffer, so the encoder's own free releases it.
  STBIW_FREE(bytes);
  return out;
}

class Assets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A function-local static, built once for the whole suite.
    static const AssetFolders folders("zelmora_assets_");
    g_folders = &folders;
  }
  void SetUp() override {
    p_set_errorlevel(0);  // as the game runs: warnings silent, errors shown
    // The error code is read and dropped here, so the check in TearDown concerns what this test
    // raises.
    p_last_error_code();
    enter(g_folders->fixtures);
    initDrawingState();
    // The raw texture tests below expect each loader call to add 1.5 to this value, so each test
    // starts from the same known value.
    loadingProgress = 15;
  }
  void TearDown() override {
    EXPECT_EQ(p_last_error_code(), 0) << "a run-time failure was raised";
    // Ends the 3D layer, then returns to the source folder for the next test.
    gl("Done");
    enter(g_folders->source);
  }
};

TEST_F(Assets, RawTexturesReadBackTexelForTexel) {
  struct Case {
    int32_t w, h, extra;
  } cases[] = {{2, 2, 0}, {4, 2, 0}, {1, 4, 3}};
  for (const Case& c : cases) {
    const std::string name = "raw" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".tex";
    writeFile(fixture("textures", name), rawTexture(c.w, c.h, c.extra));
    const int32_t texture = gameCall(loadRawTexture, name.c_str()).int_value;
    ASSERT_GT(texture, 0) << name;
    // The loader leaves its new texture bound, which the level and parameter reads below rely on.
    EXPECT_EQ(bound(), texture);
    ASSERT_EQ(levelParameter(0, GL_TEXTURE_WIDTH), c.w);
    ASSERT_EQ(levelParameter(0, GL_TEXTURE_HEIGHT), c.h);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA);
    const std::vector<uint32_t> t = texels(c.w, c.h);
    // The first stored row is row 0; the texel (0, 0) is the four bytes at file offset 8.
    for (int i = 0; i < c.w * c.h; ++i) EXPECT_EQ(t[i], fixtureTexel(i)) << name << " texel " << i;
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    // Level 1 has a width only if mipmaps were built; for the 1 x 4 case it is 1.
    EXPECT_GT(levelParameter(1, GL_TEXTURE_WIDTH), 0);  // a mipmap chain
  }
}

TEST_F(Assets, RawTexturesWhoseHeaderLiesGiveNoTexture) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"short.tex", rawTexture(4, 4).substr(0, 8 + 4 * 15)},
      {"wide.tex", rawTexture(0, 4)},
      {"negative.tex", rawTexture(-2, 2) + std::string(64, '\0')},
      {"header.tex", std::string("\x02\0\0\0", 4)},
      {"huge.tex", rawTexture(0x10000, 0x10000).substr(0, 8) + std::string(64, '\0')},
  };
  for (const Case& c : cases) {
    writeFile(fixture("textures", c.name), c.bytes);
    // Unbinding first means a 0 binding afterwards shows no texture was made or left bound.
    glBindTexture(GL_TEXTURE_2D, 0);
    const double before = loadingProgress;
    EXPECT_EQ(gameCall(loadRawTexture, c.name).int_value, 0) << c.name;
    EXPECT_EQ(bound(), 0) << c.name;  // no texture was made
    // Progress advances by 1.5 even when the file is refused.
    EXPECT_EQ(loadingProgress, before + 1.5);
  }
  // A file that does not exist gives 0 as well.
  EXPECT_EQ(gameCall(loadRawTexture, "missing.tex").int_value, 0);
}

TEST_F(Assets, PngTexturesKeepAlphaAndTurnTheirRows) {
  struct Case {
    int w, h, channels;
  } cases[] = {{4, 2, 4}, {2, 4, 4}, {4, 4, 3}, {2, 2, 3}, {1, 2, 3}};
  for (const Case& c : cases) {
    const std::string name = "p" + std::to_string(c.w) + "x" + std::to_string(c.h) + "c" + std::to_string(c.channels) + ".png";
    writeFile(fixture("textures", name), png(c.w, c.h, c.channels));
    const int32_t texture = gameCall(loadPngTexture, name.c_str()).int_value;
    ASSERT_GT(texture, 0) << name;
    // The internal format follows the picture: RGBA for 4 channels, RGB for 3.
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_INTERNAL_FORMAT), c.channels == 4 ? GL_RGBA : GL_RGB) << name;
    const std::vector<uint32_t> t = texels(c.w, c.h);
    // Texture row 0 is the picture's bottom row.
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        // Texture row y holds picture row h - 1 - y: for 4 x 2, texture row 0 at x = 0 is fixture
        // texel 4.
        uint32_t want = fixtureTexel((c.h - 1 - y) * c.w + x);
        // An RGB picture reads back with an alpha byte of 0xFF.
        if (c.channels == 3) want |= 0xFF;
        EXPECT_EQ(t[y * c.w + x], want) << name << " at " << x << "," << y;
      }
    // PNG textures mirror at their edges, unlike the raw textures, which repeat.
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_MIRRORED_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_MIRRORED_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
  }
  // A valid PNG signature followed by text that is no picture.
  writeFile(fixture("textures", "broken.png"), "\x89PNG\r\n\x1a\n this is no picture");
  EXPECT_EQ(gameCall(loadPngTexture, "broken.png").int_value, 0);
  EXPECT_EQ(gameCall(loadPngTexture, "missing.png").int_value, 0);
}

// The top three bytes of a fixture colour as a 24-bit colour: (1, 0) gives 0x21426341 >> 8 =
// 0x214263.
uint32_t bmpPixel(int x, int y) { return fixtureTexel(y * 2 + x) >> 8; }

TEST_F(Assets, PicturesThroughTheRuntimeLoseTheirAlpha) {
  writeFile(fixture("textures", "two.bmp"), gl_test_bmp24(2, 2, bmpPixel));
  // The same picture under an upper-case extension must load the same way.
  writeFile(fixture("textures", "two.BMP"), gl_test_bmp24(2, 2, bmpPixel));
  writeFile(fixture("textures", "alpha.png"), png(2, 2, 4));
  for (const char* name : {"two.bmp", "two.BMP"}) {
    const int32_t texture = gameCall(loadTexture, name).int_value;
    ASSERT_GT(texture, 0) << name;
    const std::vector<uint32_t> t = texels(2, 2);
    // BMP rows are stored bottom first: texture row 0 is the BMP's bottom row.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t[i], bmpPixel(i % 2, i / 2) << 8 | 0xFF) << name << " texel " << i;
    // These textures have no mipmap filter.
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  }
  const int32_t texture = gameCall(loadTexture, "alpha.png").int_value;
  ASSERT_GT(texture, 0);
  const std::vector<uint32_t> t = texels(2, 2);
  // Alpha is forced to 0xFF even though the PNG has its own alpha.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t[i] & 0xFF, 0xFFu) << "texel " << i << " is opaque";
  EXPECT_EQ(gameCall(loadTexture, "missing.png").int_value, 0);  // warning 228, silent here
  // Takes the warning's code, so the check in TearDown sees none.
  p_last_error_code();
}

// ---------------------------------------------------------------------------------------------
// Feedback mode: the polygons a list draws, with their colours, after projection.
struct Feedback {
  // Polygon tokens seen, and the vertices they carry in all.
  int polygons = 0;
  int vertices = 0;
  std::vector<float> alphas;  // of every vertex
};

Feedback feedback(int32_t list) {
  // 4M floats, room for the largest list drawn here.
  std::vector<GLfloat> buffer(1 << 22);
  // With GL_3D_COLOR each vertex comes back as x, y, z and RGBA: seven floats.
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
  glRenderMode(GL_FEEDBACK);
  // Culling is switched off so back faces are counted too; it is switched on again afterwards.
  glDisable(GL_CULL_FACE);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Both matrices are replaced by a box of +-10 on each axis and restored afterwards, so the
  // list's own transforms start from identity and the caller's matrices are untouched.
  glOrtho(-10, 10, -10, 10, -10, 10);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glCallList(static_cast<GLuint>(list));
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  // Returns the number of floats written to the buffer.
  const GLint n = glRenderMode(GL_RENDER);
  glEnable(GL_CULL_FACE);
  Feedback f;
  for (GLint i = 0; i < n;) {
    const GLenum token = static_cast<GLenum>(buffer[i++]);
    if (token == GL_POLYGON_TOKEN) {
      const int count = static_cast<int>(buffer[i++]);
      ++f.polygons;
      f.vertices += count;
      // The alpha is the seventh float of each vertex.
      for (int v = 0; v < count; ++v, i += 7) f.alphas.push_back(buffer[i + 6]);
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      // A pass-through token carries one value, which is skipped.
      ++i;
    } else {
      // Any other token, such as a line or point, fails the test and stops the walk.
      ADD_FAILURE() << "feedback token " << token;
      break;
    }
  }
  return f;
}

int32_t loadMesh(const char* file, int32_t setMaterial = 1, int32_t useTexture = 1) {
  return gameCall(loadObject, file, "data\\objects\\", setMaterial, useTexture, 0, 0, 0).int_value;
}

// Triangles the feedback gives for the game's meshes: every triangle, every quad as two.
TEST_F(Assets, TheGameMeshesDrawEveryFaceOpaque) {
  // The game's own data in the source folder.
  enter(g_folders->source);
  for (const char* mesh : {"arch", "semicircle", "fir", "rect"}) {
    MeshFolder folder;
    const std::string bytes = folder.bytes(std::string(mesh) + ".3arg");
    MeshTables tables;
    // The file is also read directly, so the expected numbers of triangles and quads come from the
    // same bytes.
    ASSERT_EQ(read3arg(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), folder, &tables),
              Mesh3argResult::read);
    const int32_t list = loadMesh((std::string(mesh) + ".3arg").c_str());
    ASSERT_GT(list, 0) << mesh;
    EXPECT_TRUE(glIsList(static_cast<GLuint>(list))) << mesh;
    const Feedback f = feedback(list);
    // Stream 0 holds triangle indices, three per face; stream 1 quad indices, four per face.
    const int triangles = tables.streams[0].count() / 3, quads = tables.streams[1].count() / 4;
    EXPECT_GT(triangles + quads, 10) << mesh;
    // A quad comes back as one polygon of four or as two triangles.
    EXPECT_EQ(f.vertices == 3 * triangles + 4 * quads || f.vertices == 3 * (triangles + 2 * quads), true)
        << mesh << ": " << f.vertices << " vertices, " << triangles << " triangles, " << quads << " quads";
    // No vertex of the game's meshes may be drawn transparent.
    for (float a : f.alphas) ASSERT_FLOAT_EQ(a, 1.0f) << mesh;
    // The loader leaves "decimals" at 6.
    EXPECT_EQ(p_get_decimals(), 6);
    char dir[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, dir);
    EXPECT_EQ(std::string(dir), g_folders->source);  // back in the start directory
  }
}

TEST_F(Assets, EveryPolygonOfAGroupIsDrawnWithItsMaterial) {
  writeFile(fixture("objects", "shapes.mtl"),
            "newmtl solid\nKd 1 0 0\nKa 1 0 0\n"
            "newmtl glass\nKd 0 0 1\nKa 0 0 1\nd 0.5\n");
  std::string obj = "mtllib shapes.mtl\n";
  // Eight vertices on a 4 x 2 grid in the plane z = 0.
  for (int i = 0; i < 8; ++i) obj += "v " + std::to_string(i % 4) + " " + std::to_string(i / 4) + " 0\n";
  obj += "vn 0 0 1\n";
  obj += "usemtl solid\nf 1//1 2//1 3//1 4//1 8//1\nf 5//1 6//1 7//1 8//1 1//1\nf 1//1 2//1 3//1 4//1 5//1 6//1\n";
  // Negative indices count back from the last vertex, so the last face uses vertices 8, 7, 6, 5
  // and 4.
  obj += "usemtl glass\nf 1//1 2//1 3//1\nf -1//1 -2//1 -3//1 -4//1 -5//1\n";
  writeFile(fixture("objects", "shapes.obj"), obj);
  const Feedback f = feedback(loadMesh("shapes.obj"));
  // Three polygons of "solid" (5, 5 and 6 vertices, each as one polygon or a fan of triangles),
  // a triangle and a polygon of "glass".
  EXPECT_EQ(f.vertices == 5 + 5 + 6 + 3 + 5 || f.vertices == 3 * (3 + 3 + 4 + 1 + 3), true) << f.vertices;
  int opaque = 0, glass = 0;
  // Each vertex counts as opaque at alpha 1 and as glass otherwise.
  for (float a : f.alphas) (a == 1.0f ? opaque : glass) += 1;
  EXPECT_GT(opaque, 0);  // no "d" line: opaque
  EXPECT_GT(glass, 0);
  for (float a : f.alphas) EXPECT_TRUE(a == 1.0f || std::abs(a - 0.5f) < 1e-6f) << a;
}

TEST_F(Assets, DamagedMeshesGiveEmptyLists) {
  // The magic text alone, with no data after it.
  writeFile(fixture("objects", "magic.3arg"), "3ARG V0.2A and nothing else");
  // A header with a count of 3 followed by -4.
  writeFile(fixture("objects", "damaged.3arg"), Arg3Writer().magic().i32(3).i32(-4).i32(0).i32(0).bytes());
  // The face uses vertices 2 and -7, but the file holds a single vertex.
  writeFile(fixture("objects", "far.obj"), "v 1 1 1\nusemtl a\nf 1 2 -7\n");
  for (const char* file : {"magic.3arg", "damaged.3arg", "far.obj"}) {
    const int32_t list = loadMesh(file);
    // A damaged file still gives a valid display list, only an empty one.
    EXPECT_TRUE(glIsList(static_cast<GLuint>(list))) << file;
    EXPECT_EQ(feedback(list).polygons, 0) << file;
  }
}

TEST_F(Assets, AMissingMeshIsReportedAndGivesAnEmptyList) {
  std::string text;
  // The error box blocks the load, so a second thread waits up to 30 s for it, records its text
  // and presses OK.
  std::thread closer([&] { EXPECT_TRUE(p_test_close_box("Error", IDOK, 30000, &text)); });
  const int32_t list = loadMesh("nothing.3arg");
  closer.join();
  EXPECT_EQ(text, "Object file not found");
  EXPECT_TRUE(glIsList(static_cast<GLuint>(list)));
  EXPECT_EQ(feedback(list).polygons, 0);
  char dir[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, dir);
  // The failed load leaves the working directory where it was.
  EXPECT_EQ(std::string(dir), g_folders->fixtures);
}

// ---------------------------------------------------------------------------------------------
int CALLBACK noteFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Returning 0 stops the enumeration at the first face found.
  return 0;
}

// Whether the system offers a font of this face now.
bool faceRegistered(const char* face) {
  LOGFONTA wanted = {};
  // DEFAULT_CHARSET lists the face in every character set.
  wanted.lfCharSet = DEFAULT_CHARSET;
  // At most LF_FACESIZE - 1 characters are copied; the zeroed struct keeps the terminator.
  std::strncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExA(screen, &wanted, noteFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

// Which of the game's two faces the system offers, as "Vividly Anjhay", "Vividly", "" ...
std::string facesRegistered() {
  std::string faces;
  // Always checked in this order, so the text is "Vividly Anjhay" when both are present.
  for (const char* face : {"Vividly", "Anjhay"})
    if (faceRegistered(face)) faces += (faces.empty() ? "" : " ") + std::string(face);
  return faces;
}

// The 3D layer as it is, with the loading progress noted at every shown frame and the faces
// the system offers at every "OutlineFont".
std::vector<double> g_frames;
// One entry per "OutlineFont" command, in the order the commands arrive.
std::vector<std::string> g_facesAtOutlines;

// Notes a command before passing it to the real backend; names compare without case, and every
// command is still carried out.
p_variant* noteCommand(p_variant* result, const p_string& name, int argc, const p_variant* const* values) {
  if (_stricmp(name.buffer, "show") == 0) g_frames.push_back(loadingProgress);
  if (_stricmp(name.buffer, "outlinefont") == 0) g_facesAtOutlines.push_back(facesRegistered());
  return p_gl_real_backend()->command(result, name, argc, values);
}
void* resolveReal(const char* name) { return p_gl_real_backend()->resolve(name); }
p_variant* callReal(p_variant* result, void* function, int argc, const p_variant* const* values) {
  return p_gl_real_backend()->call(result, function, argc, values);
}
// The noting backend: commands are noted, while functions are resolved and called by the real
// backend unchanged.
const p_gl_backend noting = {noteCommand, resolveReal, callReal};

class SceneStart : public ::testing::Test {
 protected:
  void SetUp() override {
    p_set_errorlevel(0);
    p_last_error_code();
    enter(g_folders->source);
    g_frames.clear();
    g_facesAtOutlines.clear();
    // Installed after the directory change, so only the test's own commands are noted.
    p_gl_set_backend(&noting);
  }
  void TearDown() override {
    // The real backend is restored before "Done".
    p_gl_set_backend(nullptr);
    gl("Done");
  }
};

TEST_F(SceneStart, LoadsEveryAssetBehindTheLoadingScreen) {
  loadingProgress = 0;
  // Zeroed so the checks below see only what initScene sets.
  fontText = fontTitle = 0;
  // No game face may be installed before the scene starts.
  ASSERT_EQ(facesRegistered(), "");
  gameCall(initScene);
  EXPECT_EQ(p_last_error_code(), 0) << "a run-time failure was raised";
  // Each font file is the system's only while the outline lists are built from it.
  EXPECT_EQ(g_facesAtOutlines, (std::vector<std::string>{"Vividly", "Anjhay"}));
  EXPECT_EQ(facesRegistered(), "");

  RECT client = {};
  GetClientRect(p_main_window_handle(), &client);
  // The ratio is width over height of the window's client area.
  EXPECT_DOUBLE_EQ(aspectRatio, double(client.right) / double(client.bottom));
  EXPECT_DOUBLE_EQ(referenceAspect, 16.0 / 9.0);
  EXPECT_DOUBLE_EQ(screenRight, 0.5 * aspectRatio);
  EXPECT_GT(fontText, 0);
  EXPECT_GT(fontTitle, 0);
  // The glyph lists are numbered from the font base by character code, so "A" is base + 65.
  EXPECT_TRUE(glIsList(static_cast<GLuint>(fontText + 'A')));
  EXPECT_EQ(p_get_decimals(), 4);
  // 15 before the textures plus 66 textures at 1.5 each: 15 + 99 = 114.
  EXPECT_EQ(loadingProgress, 114.0);

  // Every slot of the table holds a texture; the others none.
  std::vector<int32_t> slots = {120, 134, 135, 152, 121, 133, 136, 137, 138, 139, 140, 141, 142, 143,
                                153, 155, 157, 158, 159, 169, 171, 172, 173, 175, 176, 177, 178, 179};
  // Slots 23 to 32.
  for (int32_t i = 1; i <= 10; ++i) slots.push_back(22 + i);
  // Slots 144 to 151.
  for (int32_t i = 1; i <= 8; ++i) slots.push_back(143 + i);
  // Slots 1 to 20.
  for (int32_t i = 1; i <= 20; ++i) slots.push_back(i);
  // One flag per slot 0 to 300.
  std::vector<bool> filled(301, false);
  for (int32_t s : slots) {
    filled[s] = true;
    const int32_t t = textures->at(s);
    EXPECT_TRUE(t > 0 && glIsTexture(static_cast<GLuint>(t))) << "slot " << s;
  }
  for (int32_t s = 0; s <= 300; ++s) {
    if (!filled[s]) {
      EXPECT_EQ(textures->at(s), 0) << "slot " << s;
    }
  }
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textures->at(23)));
  EXPECT_EQ(levelParameter(0, GL_TEXTURE_WIDTH), 128);  // shadow1.tex
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textures->at(1)));
  EXPECT_EQ(levelParameter(0, GL_TEXTURE_WIDTH), 256);  // 1.png

  // Pictures through each loader read back as the files hold them (a few texels of each).
  struct Picture {
    int32_t slot;
    const char* file;
    bool alpha;  // loadPngTexture keeps it; loadTexture drops it
  } pictures[] = {{slot::backBlue, "back_blue.png", false}, {slot::start, "start.png", false},
                  {slot::menuClose, "menu_close.png", true}, {5, "5.png", true}};
  for (const Picture& p : pictures) {
    int w = 0, h = 0, channels = 0;
    unsigned char* file = stbi_load((std::string("data\\textures\\") + p.file).c_str(), &w, &h, &channels, 4);
    ASSERT_NE(file, nullptr) << p.file;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textures->at(p.slot)));
    ASSERT_EQ(levelParameter(0, GL_TEXTURE_WIDTH), w) << p.file;
    const std::vector<uint32_t> t = texels(w, h);
    for (int y : {0, h / 3, h - 1})
      for (int x : {0, w / 2, w - 1}) {
        const unsigned char* px = file + 4 * ((h - 1 - y) * w + x);  // texture row 0: the bottom row
        const uint32_t texel = t[static_cast<size_t>(y) * w + x];
        const int alpha = p.alpha ? px[3] : 255;
        for (int c = 0; c < 3; ++c) {
          // A picture handle composites over white; the PNG loader keeps the channel.
          const int want = p.alpha ? px[c] : (px[c] * px[3] + 255 * (255 - px[3])) / 255;
          EXPECT_NEAR(static_cast<int>(texel >> (24 - 8 * c) & 0xFF), want, 2) << p.file << " " << x << "," << y;
        }
        EXPECT_EQ(static_cast<int>(texel & 0xFF), alpha) << p.file << " " << x << "," << y;
      }
    stbi_image_free(file);
  }

  // The four object lists must each draw more than ten polygons.
  for (int32_t i = 1; i <= 4; ++i) {
    ASSERT_TRUE(glIsList(static_cast<GLuint>(objectLists->at(i)))) << i;
    EXPECT_GT(feedback(objectLists->at(i)).polygons, 10) << i;
  }
  EXPECT_STREQ(spriteAt(150).shape, "quad");

  // 70 frames: the empty bar, the two fonts, 66 textures at 16.5 .. 114, then "done".
  ASSERT_EQ(g_frames.size(), 70u);
  EXPECT_EQ(g_frames[0], 0.0);
  EXPECT_EQ(g_frames[2], 0.0);
  for (int n = 1; n <= 66; ++n) EXPECT_DOUBLE_EQ(g_frames[2 + n], 15 + 1.5 * n) << n;
  EXPECT_EQ(g_frames[69], 114.0);
}

// ---------------------------------------------------------------------------------------------
TEST(ErrorProcedure, ShowsTheFailureAndCancelGoesOnSilently) {
  // Errors shown, with handleError as the error procedure.
  p_set_errorlevel(-1);
  p_set_onerror(1);
  p_set_onerror_proc(handleError);
  std::string text;
  // The box titled "Error 2" is closed with Cancel from a second thread.
  std::thread closer([&] { EXPECT_TRUE(p_test_close_box("Error 2", IDCANCEL, 30000, &text)); });
  p_error(300, "data\\textures\\shadow3.tex");
  closer.join();
  EXPECT_EQ(text, "Fehler Nr. 300 in Zeile 0\r\n\r\n\"data\\textures\\shadow3.tex\"\r\n\r\n");
  // After Cancel the error level is unchanged and the game is not asked to quit.
  EXPECT_EQ(p_errorlevel(), -1);
  EXPECT_EQ(quitGame, 0);
  // Restores what the Assets fixture expects.
  p_set_onerror(0);
  p_set_errorlevel(0);
}

std::string selfPath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

TEST(ErrorProcedure, OkEndsTheProgramWithAFailureCode) {
  // This same executable started as a child with the flag main checks.
  std::string line = "\"" + selfPath() + "\" --error-child";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  // CreateProcessA may write into the command line, so it gets the string's own buffer.
  ASSERT_TRUE(CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  std::string text;
  // The child shows the box; pressing OK there must end the child.
  EXPECT_TRUE(p_test_close_box("Error 2", IDOK, 60000, &text));
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  // The child must exit with the runtime's error code, not the 0 passed to p_end_program.
  EXPECT_EQ(code, static_cast<DWORD>(P_EXIT_RUNTIME_ERROR));
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
}

void program() {
  p_program_handshake();
  p_window_title(p_string("Zelmora assets"));
  // A 640 x 360 window for the 3D layer the tests draw into.
  p_window_place(0, 0, 640, 360);
  running_game::start();
  // The import is made before the test run, so it is in place for every test.
  p_import_function(p_load_library(p_string("ProSpeed.dll")), p_string("ImportPng"), p_string(""));
  g_result = RUN_ALL_TESTS();
  // The test result becomes the program's exit code.
  p_end_program(g_result);
}

// The child of OkEndsTheProgramWithAFailureCode: a failure with the error procedure set.
void errorChild() {
  p_program_handshake();
  p_window_title(p_string("Zelmora error child"));
  p_window_place(0, 0, 200, 100);
  p_set_errorlevel(-1);
  p_set_onerror(1);
  p_set_onerror_proc(handleError);
  // Raises error 300 with the error procedure set, which shows the box the parent closes with OK.
  p_error(300, "gone.tex");
  p_end_program(0);  // not reached after OK
}

}  // namespace

int main(int argc, char** argv) {
  // The child flag is checked before gtest starts, so the child runs no tests.
  if (argc > 1 && std::strcmp(argv[1], "--error-child") == 0) return p_host_run(errorChild);
  ::testing::InitGoogleTest(&argc, argv);
  const int code = p_host_run(program);
  // A nonzero code from the host takes precedence; otherwise the test result is returned.
  return code == 0 ? g_result : code;
}
