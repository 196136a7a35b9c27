// VTGL models through the 3D command: record-form files written and read back byte for byte,
// text-form files of every type code drawn in feedback mode, damaged files of both forms, the
// table's limit, the current model and the clamped draw, and "Done" freeing the blocks.
#include <windows.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "gl3d/gl3d.h"
#include "gl3d/gl_vtgl.h"
#include "support/gl_program_thread.h"

namespace {

// The name changes per case, so several files can live side by side in the temporary folder.
std::string temp_path(const std::string& name) {
  char dir[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, dir);
  return std::string(dir) + "zelmora_vtgl_" + name;
}

// Returns an empty string when the file does not open; SaveTakesOnlyModelsThatAreThere relies on
// this to see that no file was made.
std::string read_bytes(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

// Appends the value low byte first, as the record header stores it.
void put32(std::string* s, int32_t v) {
  for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
}
// The raw bytes of the values in memory order, the same bytes a record-form block holds.
std::string doubles(const std::vector<double>& values) {
  return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double));
}

// A record-form file: header fields as given, then data.
std::string record_file(const char* magic, const char* type2, const char* letters4, int32_t count,
                        int32_t v, int32_t t, int32_t c, int32_t n, const std::string& data) {
  // The header is 4 magic bytes, 01 00, 2 type bytes, 4 letters, a 4-byte count and four 4-byte
  // offsets in V, T, C, N order. That is 32 bytes in all, which is why the data offsets in these
  // tests start at 32.
  std::string s(magic, 4);
  s += std::string("\x01\x00", 2);
  s += std::string(type2, 2);
  s += std::string(letters4, 4);
  put32(&s, count);
  for (int32_t offset : {v, t, c, n}) put32(&s, offset);
  return s + data;
}

// A block of the global heap holding values, as a program passes it to "createvtgl".
int32_t global_block(const std::vector<double>& values) {
  // The extra byte keeps the size above zero when the list is empty.
  void* block = GlobalAlloc(GMEM_FIXED, values.size() * sizeof(double) + 1);
  std::memcpy(block, values.data(), values.size() * sizeof(double));
  // The command takes the address as a 32-bit integer, so the block must lie below 4 GiB.
  EXPECT_LT(reinterpret_cast<uintptr_t>(block), 0x100000000ull);  // a 32-bit cell holds it
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(block));
}

// The blocks are taken in the order V, C, T, N, unlike the file's V, T, C, N; 0 means no block.
int32_t create(const char* type, const char* letters, int32_t count, int32_t v, int32_t c = 0,
               int32_t t = 0, int32_t n = 0) {
  return p_gl("CreateVTGL", vs(type), vs(letters), vi(count), vi(v), vi(c), vi(t), vi(n)).int_value;
}
int32_t load_data(const std::string& path) { return p_gl("LoadVTGLData", vs(path.c_str())).int_value; }
int32_t load_text(const std::string& path) { return p_gl("LoadVTGL", vs(path.c_str())).int_value; }
int32_t save(int32_t model, const std::string& path) {
  return p_gl("SaveVTGLData", vi(model), vs(path.c_str())).int_value;
}
int32_t count_of(int32_t model) { return p_gl("VTGLCount", vi(model)).int_value; }
// c_str() cuts the text at its first NUL.
std::string type_of(int32_t model) { return p_gl("VTGLObjType", vi(model)).text.c_str(); }
std::string letters_of(int32_t model) { return p_gl("VTGLType", vi(model)).text.c_str(); }

// Copies count * doubles_each values: 3 for V and N, 4 for C, 2 for T. The result is empty when
// the model or the block is missing.
std::vector<double> block_of(int32_t model, char letter, int doubles_each) {
  const p_vtgl_model* m = p_gl_vtgl_record(model);
  const double* block = m ? p_vtgl_block(*m, letter) : nullptr;
  if (!block) return {};
  return std::vector<double>(block, block + m->count * doubles_each);
}

// Unlike GlFixture, OpenGL is started only in the tests that call start_gl, so file and table
// tests run without a context.
class Vtgl : public ::testing::Test {
 protected:
  void SetUp() override {
    gl_test_silence_errors();
    // The table is emptied and set up again before each test, so model numbers start at 1 every
    // time.
    p_gl_vtgl_free_blocks();
    p_gl_vtgl_static_init();
  }
  void TearDown() override {
    // "Done" is called only when OpenGL is running; p_gl_window tells whether it is.
    if (p_gl_window) p_gl("Done");
    p_gl_vtgl_free_blocks();
    gl_test_silence_errors();
  }

  // OpenGL on the test window, mapping x and y of -1 .. 1 onto 0 .. 100 window units.
  void start_gl() {
    ASSERT_NE(gui_.window(), nullptr);
    gl_test_init(gui_.window());
    gl_test_unit_view();
  }

  // What a draw hands to feedback: points, lines, and polygons counted as the triangles they
  // cover (a quad may come as one polygon or two triangles); every vertex in window units.
  struct seen {
    int points = 0, lines = 0, triangles = 0;
    std::vector<std::pair<float, float>> vertices;
  };
  template <typename Draw>
  seen feedback(Draw draw) {
    // 8192 floats of feedback; draws that need more would overflow and be cut.
    std::vector<GLfloat> buffer(8192);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    // In feedback mode OpenGL rasterises nothing and instead writes each primitive's transformed
    // vertices to the buffer.
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns how many floats were written.
    const GLint n = glRenderMode(GL_RENDER);
    seen out;
    // With GL_3D each vertex is x, y, z, so the index steps by 3; only x and y are kept.
    auto vertex = [&](GLint& i) {
      out.vertices.emplace_back(buffer[i], buffer[i + 1]);
      i += 3;
    };
    for (GLint i = 0; i < n;) {
      const GLint token = static_cast<GLint>(buffer[i++]);
      if (token == GL_POINT_TOKEN) {
        ++out.points;
        vertex(i);
      } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
        ++out.lines;
        vertex(i);
        vertex(i);
      } else if (token == GL_POLYGON_TOKEN) {
        const GLint count = static_cast<GLint>(buffer[i++]);
        // A polygon of count vertices covers count - 2 triangles, so a quad counts as 2 whether it
        // comes as one polygon or two triangles.
        out.triangles += count - 2;
        for (GLint k = 0; k < count; ++k) vertex(i);
      } else {
        // Any other token, such as a bitmap or pass-through, is not expected from these draws and
        // ends the parse.
        ADD_FAILURE() << "feedback token " << token;
        break;
      }
    }
    return out;
  }
  seen draw(int32_t first, int32_t count) {
    return feedback([&] { p_gl("DrawVTGL", vi(first), vi(count)); });
  }

  // Every test shares one 160 x 120 window, made on first use.
  GlGuiWindow& gui_ = gl_test_window(160, 120);
};

// --- record form ---------------------------------------------------------------------------------

TEST_F(Vtgl, SaveWritesHeaderOffsetsAndBlocksInOrder) {
  // Two vertices: V is 2 * 3 doubles = 48 bytes and C is 2 * 4 doubles = 64 bytes.
  const std::vector<double> v = {0, 1, 2, 3, 4, 5};
  const std::vector<double> c = {.1, .2, .3, .4, .5, .6, .7, .8};
  const int32_t model = create("T", "VC", 2, global_block(v), global_block(c));
  ASSERT_EQ(model, 1);
  const std::string path = temp_path("order.vtg");
  // Save returns the file's size: 32 header bytes + 48 + 64 = 144.
  ASSERT_EQ(save(model, path), 32 + 48 + 64);
  // With no T block, its offset (80) equals C's, so an absent block takes the next free position.
  // N's offset is 144, the end of the file. The letters are padded to four with spaces.
  const std::string expected =
      record_file("VTGL", "T ", "VC  ", 2, 32, 32 + 48, 32 + 48, 32 + 48 + 64, doubles(v) + doubles(c));
  EXPECT_EQ(read_bytes(path), expected);
  EXPECT_EQ(gl_test_last_error().code, 0);
}

TEST_F(Vtgl, RecordFilesComeBackByteForByte) {
  // Three vertices: V and N are 9 doubles (72 bytes), T is 6 (48 bytes) and C is 12 (96 bytes).
  const std::vector<double> v = {1, 2, 3, -1, -2, -3, 0.5, 0.25, 0.125};
  const std::vector<double> t = {0, 1, 1, 0, 0.5, 0.5};
  const std::vector<double> c = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0.5};
  const std::vector<double> n = {0, 0, 1, 0, 1, 0, 1, 0, 0};
  const struct {
    const char* type;
    const char* letters;
    std::string data;  // in the file's order V, T, C, N
    int32_t sizes[4];
  } cases[] = {
      {"T ", "VCTN", doubles(v) + doubles(t) + doubles(c) + doubles(n), {72, 48, 96, 72}},
      {"TS", "NV  ", doubles(v) + doubles(n), {72, 0, 0, 72}},
      {"P ", "V   ", doubles(v), {72, 0, 0, 0}},
      {"PY", "VV  ", doubles(v), {72, 0, 0, 0}},  // a letter given twice: one block
      {"LL", "    ", "", {0, 0, 0, 0}},
  };
  for (const auto& k : cases) {
    // Each offset is the header plus the sizes of the blocks before it in V, T, C, N order.
    const int32_t offsets[4] = {32, 32 + k.sizes[0], 32 + k.sizes[0] + k.sizes[1],
                                32 + k.sizes[0] + k.sizes[1] + k.sizes[2]};
    const std::string file = record_file("VTGL", k.type, k.letters, 3, offsets[0], offsets[1],
                                         offsets[2], offsets[3], k.data);
    const std::string in = temp_path("in.vtg"), out = temp_path("out.vtg");
    gl_test_write_file(in.c_str(), file);
    const int32_t model = load_data(in);
    // A file that loads and saves again must give the same bytes and the same size.
    EXPECT_EQ(save(model, out), static_cast<int32_t>(file.size())) << k.letters;
    EXPECT_EQ(read_bytes(out), file) << k.letters;
  }
  EXPECT_EQ(gl_test_last_error().code, 0);
}

TEST_F(Vtgl, CreatedModelsSurviveSaveAndLoad) {
  const std::vector<double> v = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  const std::vector<double> t = {0, 0, 1, 0, 1, 1, 0, 1};
  // Only T and V are given; the type "q" is expected back upper-cased as "Q", with the letters in
  // the order given.
  const int32_t made = create("q", "TV", 4, global_block(v), 0, global_block(t));
  const std::string first = temp_path("made.vtg"), second = temp_path("again.vtg");
  ASSERT_GT(save(made, first), 0);
  const int32_t loaded = load_data(first);
  EXPECT_EQ(type_of(loaded), "Q");
  EXPECT_EQ(letters_of(loaded), "TV");
  EXPECT_EQ(count_of(loaded), 4);
  EXPECT_EQ(block_of(loaded, 'V', 3), v);
  EXPECT_EQ(block_of(loaded, 'T', 2), t);
  ASSERT_GT(save(loaded, second), 0);
  EXPECT_EQ(read_bytes(second), read_bytes(first));
}

// V sits at 32 + 72 = 104, after N at 32. The T and C offsets (-5 and 99999) must be ignored
// because the letters do not name those blocks.
TEST_F(Vtgl, TheReaderSeeksToEachOffset) {
  // V and N with count 3, N stored before V; the T and C offsets point nowhere and are unused.
  const std::vector<double> v = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<double> n = {0, 0, 1, 0, 1, 0, 1, 0, 0};
  const std::string file = record_file("VTGL", "T ", "V N ", 3, 32 + 72, -5, 99999, 32,
                                       doubles(n) + doubles(v));
  const std::string path = temp_path("seek.vtg");
  gl_test_write_file(path.c_str(), file);
  const int32_t model = load_data(path);
  EXPECT_EQ(gl_test_last_error().code, 0);
  EXPECT_EQ(letters_of(model), "V N");
  EXPECT_EQ(block_of(model, 'V', 3), v);
  EXPECT_EQ(block_of(model, 'N', 3), n);
}

// Each case must raise 407 with the path. Only the wrong magic still loads its blocks; the others
// leave a model with no letters and no blocks.
TEST_F(Vtgl, DamagedRecordFilesAreReportedBeforeAnyBlockIsSized) {
  const std::string v3 = doubles({1, 2, 3, 4, 5, 6, 7, 8, 9});
  const struct {
    const char* what;
    std::string file;
    bool loaded;  // read all the same after the report
  } cases[] = {
      {"cut header", std::string("VTGL\x01\x00T V   ", 14), false},
      {"wrong magic", record_file("VTGX", "P ", "V   ", 3, 32, 0, 0, 0, v3), true},
      {"negative count", record_file("VTGL", "P ", "V   ", -1, 32, 0, 0, 0, v3), false},
      {"count past the end", record_file("VTGL", "P ", "V   ", 4, 32, 0, 0, 0, v3), false},
      {"size overflows", record_file("VTGL", "P ", "VCTN", 0x7FFFFFFF, 32, 32, 32, 32, v3), false},
      {"count of 2^29", record_file("VTGL", "P ", "C   ", 0x20000000, 0, 0, 32, 0, v3), false},
      {"negative offset", record_file("VTGL", "P ", "V   ", 3, -8, 0, 0, 0, v3), false},
      {"offset past the end", record_file("VTGL", "P ", "V   ", 3, 33, 0, 0, 0, v3), false},
      {"second block past the end", record_file("VTGL", "P ", "VN  ", 3, 32, 0, 0, 40, v3), false},
  };
  for (const auto& k : cases) {
    const std::string path = temp_path("damaged.vtg");
    gl_test_write_file(path.c_str(), k.file);
    const int32_t model = load_data(path);
    EXPECT_GT(model, 0) << k.what;  // the record is taken all the same
    const GlTestError e = gl_test_last_error();
    EXPECT_EQ(e.code, 407) << k.what;
    EXPECT_EQ(e.detail, path) << k.what;
    if (k.loaded) {
      EXPECT_EQ(count_of(model), 3) << k.what;
      EXPECT_EQ(block_of(model, 'V', 3).size(), 9u) << k.what;
    } else {
      // The record is taken but left empty, and asking its count then raises 408.
      EXPECT_EQ(p_gl_vtgl_record(model)->letters, "") << k.what;
      EXPECT_EQ(p_gl_vtgl_record(model)->v, nullptr) << k.what;
      EXPECT_EQ(count_of(model), 0) << k.what;
      EXPECT_EQ(gl_test_last_error().code, 408) << k.what;
    }
  }
}

TEST_F(Vtgl, AFileThatDoesNotOpen) {
  const std::string path = temp_path("missing.vtg");
  std::remove(path.c_str());
  // A file that does not open still takes a table number: 1 here, then 2 for the text load.
  EXPECT_EQ(load_data(path), 1);
  GlTestError e = gl_test_last_error();
  EXPECT_EQ(e.code, 300);
  EXPECT_EQ(e.detail, path);
  EXPECT_EQ(load_text(path), 2);
  EXPECT_EQ(gl_test_last_error().code, 300);
  EXPECT_EQ(letters_of(2), "");
  // Writing into a folder that does not exist raises 301 with the path given.
  EXPECT_EQ(save(1, temp_path("no_such_folder\\x.vtg")), 0);
  e = gl_test_last_error();
  EXPECT_EQ(e.code, 301);
  EXPECT_EQ(e.detail, temp_path("no_such_folder\\x.vtg"));
}

TEST_F(Vtgl, SaveTakesOnlyModelsThatAreThere) {
  const int32_t model = create("P", "V", 1, global_block({1, 2, 3}));
  // A number just past the last model, the table's last number and a negative one each raise 412.
  for (int32_t number : {model + 1, 1998, -1}) {
    const std::string path = temp_path("nothing.vtg");
    // The file is removed first, so an empty read afterwards shows that no file was made.
    std::remove(path.c_str());
    EXPECT_EQ(save(number, path), 0) << number;
    EXPECT_EQ(gl_test_last_error().code, 412) << number;
    EXPECT_EQ(read_bytes(path), "") << number;
  }
  // A model whose letters name a block it has not: nothing to write.
  const int32_t holed = create("P", "VN", 1, global_block({1, 2, 3}));
  // A model whose letters name an N block it lacks raises 408 and writes nothing.
  EXPECT_EQ(save(holed, temp_path("holed.vtg")), 0);
  EXPECT_EQ(gl_test_last_error().code, 408);
}

// --- text form -------------------------------------------------------------------------------------

TEST_F(Vtgl, TextFilesOfEveryTypeDrawTheirVertices) {
  start_gl();
  const struct {
    const char* type;
    int items;
    std::vector<std::vector<double>> positions;
    int points, lines, triangles;
  } cases[] = {
      {"P", 3, {{-.5, -.5, 0}, {0, 0, 0}, {.5, .5, 0}}, 3, 0, 0},
      {"L", 2, {{-.5, -.5, 0}, {.5, -.5, 0}, {-.5, .5, 0}, {.5, .5, 0}}, 0, 2, 0},
      {"LS", 4, {{-.5, -.5, 0}, {.5, -.5, 0}, {.5, .5, 0}, {-.5, .5, 0}}, 0, 3, 0},
      {"LL", 4, {{-.5, -.5, 0}, {.5, -.5, 0}, {.5, .5, 0}, {-.5, .5, 0}}, 0, 4, 0},
      {"T", 2, {{-.5, -.5, 0}, {0, -.5, 0}, {-.5, 0, 0}, {.5, .5, 0}, {0, .5, 0}, {.5, 0, 0}}, 0, 0, 2},
      {"Q", 1, {{-.5, -.5, 0}, {.5, -.5, 0}, {.5, .5, 0}, {-.5, .5, 0}}, 0, 0, 2},
      {"TS", 5, {{-.5, -.5, 0}, {-.5, .5, 0}, {0, -.5, 0}, {0, .5, 0}, {.5, -.5, 0}}, 0, 0, 3},
      {"TF", 5, {{0, 0, 0}, {.5, 0, 0}, {.5, .5, 0}, {0, .5, 0}, {-.5, .5, 0}}, 0, 0, 3},
      {"QS", 6, {{-.5, -.5, 0}, {-.5, .5, 0}, {0, -.5, 0}, {0, .5, 0}, {.5, -.5, 0}, {.5, .5, 0}}, 0, 0, 4},
      {"PY", 5, {{0, -.5, 0}, {.5, 0, 0}, {.25, .5, 0}, {-.25, .5, 0}, {-.5, 0, 0}}, 0, 0, 3},
  };
  for (const auto& k : cases) {
    // A comment line, then "type; V ;items" with spaces around the fields and CRLF line ends,
    // which the reader must accept.
    std::string text = "// " + std::string(k.type) + "\r\n" + k.type + "; V ;" + std::to_string(k.items) + "\r\n";
    for (const auto& p : k.positions)
      text += " " + std::to_string(p[0]) + ", " + std::to_string(p[1]) + " ," + std::to_string(p[2]) + "\r\n";
    const std::string path = temp_path(std::string("every_") + k.type + ".txt");
    gl_test_write_file(path.c_str(), text);
    const int32_t model = load_text(path);
    EXPECT_EQ(gl_test_last_error().code, 0) << k.type;
    // The count is the number of vertex lines read, not the header's number of items.
    EXPECT_EQ(count_of(model), static_cast<int32_t>(k.positions.size())) << k.type;
    // UseVTGL makes the model current, which is the one DrawVTGL draws.
    p_gl("UseVTGL", vi(model));
    const seen s = draw(0, count_of(model));
    EXPECT_EQ(s.points, k.points) << k.type;
    EXPECT_EQ(s.lines, k.lines) << k.type;
    EXPECT_EQ(s.triangles, k.triangles) << k.type;
    // Every vertex drawn is one of the model's, and each of the model's is drawn.
    std::set<std::pair<float, float>> expected, drawn(s.vertices.begin(), s.vertices.end());
    for (const auto& p : k.positions)
      expected.emplace(static_cast<float>((p[0] + 1) * 50), static_cast<float>((p[1] + 1) * 50));
    EXPECT_EQ(drawn, expected) << k.type;
  }
}

TEST_F(Vtgl, TheTypeSetsHowManyLinesTheCountMeans) {
  const struct {
    const char* header;
    int lines;
  } cases[] = {{"T;V;2", 6}, {"TS;V;2", 2}, {"Q;V;1", 4}, {"L;V;3", 6}};
  // Lines per unit of the count: T takes 3 (2 gives 6), TS takes 1, Q takes 4 and L takes 2.
  for (const auto& k : cases) {
    std::string text = std::string(k.header) + "\n";
    for (int i = 0; i < k.lines; ++i) text += std::to_string(i) + ",0,0\n";
    const std::string path = temp_path("lines.txt");
    gl_test_write_file(path.c_str(), text);
    const int32_t model = load_text(path);
    EXPECT_EQ(count_of(model), k.lines) << k.header;
    const std::vector<double> v = block_of(model, 'V', 3);
    ASSERT_EQ(v.size(), static_cast<size_t>(3 * k.lines)) << k.header;
    // Each line's x is its index, so the last one reading k.lines - 1 shows that every line was
    // read.
    EXPECT_EQ(v[3 * (k.lines - 1)], k.lines - 1) << k.header;
  }
  EXPECT_EQ(gl_test_last_error().code, 0);
}

TEST_F(Vtgl, TextValuesOfEveryComponent) {
  const std::string path = temp_path("components.txt");
  // Fields are split by ';' in letter order and values by ','. Spaces around them and the exponent
  // form 1e1 = 10 are accepted.
  gl_test_write_file(path.c_str(),
                     "P;VCTN;2\n"
                     "1,2,3;0.5,0.25,1,1;0,1;0,0,1\n"
                     "-1, -2.5, 1e1 ; 1,0,0,0.5 ; 0.5,0.5 ; 0,1,0\n");
  const int32_t model = load_text(path);
  EXPECT_EQ(gl_test_last_error().code, 0);
  EXPECT_EQ(block_of(model, 'V', 3), (std::vector<double>{1, 2, 3, -1, -2.5, 10}));
  EXPECT_EQ(block_of(model, 'C', 4), (std::vector<double>{0.5, 0.25, 1, 1, 1, 0, 0, 0.5}));
  EXPECT_EQ(block_of(model, 'T', 2), (std::vector<double>{0, 1, 0.5, 0.5}));
  EXPECT_EQ(block_of(model, 'N', 3), (std::vector<double>{0, 0, 1, 0, 1, 0}));
}

TEST_F(Vtgl, EmptyNormalsPointAwayFromTheCentre) {
  const struct {
    const char* file;
    std::vector<double> normals;
  } cases[] = {
      // No centre given: 0, 0, 0 and length 0.5; a coordinate on the centre gives minus.
      {"P;VN;2\n1,-2,0;\n0,3,-1;\n", {.5, -.5, -.5, -.5, .5, -.5}},
      // Centre 1, 1, 1 and 2.
      {"P;VN;2;1,1,1,2\n2,0,1;\n0,2,5;\n", {2, -2, -2, -2, 2, 2}},
      // N before V: the position of the line before (0, 0, 0 on the first).
      {"P;NV;2\n;5,5,5\n;-1,-1,-1\n", {-.5, -.5, -.5, .5, .5, .5}},
  };
  // Each coordinate of the normal is plus the length above the centre, and minus otherwise. With
  // centre 1, 1, 1 and length 2, the position 2, 0, 1 gives 2, -2, -2, since 1 sits on the centre.
  for (const auto& k : cases) {
    const std::string path = temp_path("normals.txt");
    gl_test_write_file(path.c_str(), k.file);
    const int32_t model = load_text(path);
    EXPECT_EQ(gl_test_last_error().code, 0) << k.file;
    EXPECT_EQ(block_of(model, 'N', 3), k.normals) << k.file;
  }
}

TEST_F(Vtgl, DamagedTextFilesNameTheirLine) {
  const struct {
    const char* what;
    const char* file;
    int line;
    bool loaded;  // the read went on after the report
    int32_t count;
  } cases[] = {
      {"empty file", "", 1, false, 0},
      {"comments only", "// a\n\n/ b\n", 4, false, 0},
      {"lower-case type after comments", "// model\n\n   \nt;V;1\n0,0,0\n", 4, true, 0},
      {"empty type", ";V;1\n0,0,0\n", 1, true, 0},
      {"unknown type", "TRI;V;1\n0,0,0\n", 1, true, 0},
      {"negative count", "P;V;-2\n0,0,0\n", 1, false, 0},
      {"count past the lines", "// c\nP;V;3\n0,0,0\n\n// x\n1,1,1\n", 2, false, 0},
      {"text ended by Ctrl-Z", "P;V;2\n1,1,1\n\x1A" "2,2,2\n", 1, false, 0},
      {"count past 32 bits", "Q;V;999999999999\n0,0,0\n", 1, false, 0},
      {"count overflowing with the type", "Q;V;600000000\n0,0,0\n", 1, false, 0},
      {"unknown letter", "P;Vx;1\n// c\n0,0,0;1\n", 3, true, 1},
      {"empty position", "P;CV;2\n1,1,1,1;\n1,1,1,1;0,0,0\n", 2, true, 2},
  };
  for (const auto& k : cases) {
    const std::string path = temp_path("damaged.txt");
    gl_test_write_file(path.c_str(), k.file);
    const int32_t model = load_text(path);
    const GlTestError e = gl_test_last_error();
    EXPECT_EQ(e.code, 407) << k.what;
    // The detail is the path with the line number in parentheses.
    EXPECT_EQ(e.detail, path + "(" + std::to_string(k.line) + ")") << k.what;
    const p_vtgl_model* m = p_gl_vtgl_record(model);
    ASSERT_NE(m, nullptr);
    // "Loaded" means the header's letters were kept.
    EXPECT_EQ(!m->letters.empty(), k.loaded) << k.what;
    EXPECT_EQ(m->count, k.count) << k.what;
  }
  // The lower-case type is stored upper-cased.
  gl_test_write_file(temp_path("lower.txt").c_str(), "ts;V;1\n0,0,0\n");
  // The lower-case "ts" on a well-formed file is read without a report and comes back as "TS".
  EXPECT_EQ(type_of(load_text(temp_path("lower.txt"))), "TS");
}

TEST_F(Vtgl, LettersPastALinesLastFieldReadEmptyFields) {
  const struct {
    const char* what;
    std::string file;
    int line;  // the line the last report names, 0 for none
    std::vector<double> v, c, n;
  } cases[] = {
      // C and x past the field report; the last N points away from the line's own position.
      {"run after a position", "P;VNxCN;2;1,1,1,2\n5,0,5\n;;\n", 3,
       {5, 0, 5, 0, 0, 0}, std::vector<double>(8, 0), {2, -2, 2, -2, -2, -2}},
      // A V past the field is the position the N after it points away from.
      {"position in the run", "P;NVN;1\n1,2,3\n", 2, {0, 0, 0}, {}, {-.5, -.5, -.5}},
      {"normal only in the run", "P;VN;1\n1,2,3\n", 0, {1, 2, 3}, {}, {.5, .5, .5}},
  };
  for (const auto& k : cases) {
    const std::string path = temp_path("past_fields.txt");
    gl_test_write_file(path.c_str(), k.file);
    const int32_t model = load_text(path);
    const GlTestError e = gl_test_last_error();
    // A line of 0 means no report at all, so the error code must be 0.
    EXPECT_EQ(e.code, k.line ? 407 : 0) << k.what;
    if (k.line) {
      EXPECT_EQ(e.detail, path + "(" + std::to_string(k.line) + ")") << k.what;
    }
    EXPECT_EQ(block_of(model, 'V', 3), k.v) << k.what;
    EXPECT_EQ(block_of(model, 'C', 4), k.c) << k.what;
    EXPECT_EQ(block_of(model, 'N', 3), k.n) << k.what;
  }

  // Many letters on many short lines: each line is worked through once, whatever the letters.
  const int lines = 3000;
  // 3000 N letters between V and T, then 3000 lines that each give only a position.
  std::string file = "P;V" + std::string(lines, 'N') + "T;" + std::to_string(lines) + "\n";
  for (int i = 0; i < lines; ++i) file += "1,-1,1\n";
  const std::string path = temp_path("many_letters.txt");
  gl_test_write_file(path.c_str(), file);
  const int32_t model = load_text(path);
  const GlTestError e = gl_test_last_error();
  EXPECT_EQ(e.code, 407);  // every line's T field is empty
  EXPECT_EQ(e.detail, path + "(" + std::to_string(lines + 1) + ")");
  ASSERT_EQ(count_of(model), lines);
  std::vector<double> positions, normals;
  for (int i = 0; i < lines; ++i) {
    positions.insert(positions.end(), {1, -1, 1});
    // Every empty N points away from the default centre 0, 0, 0 with length 0.5. The position 1,
    // -1, 1 therefore gives 0.5, -0.5, 0.5.
    normals.insert(normals.end(), {.5, -.5, .5});
  }
  EXPECT_EQ(block_of(model, 'V', 3), positions);
  EXPECT_EQ(block_of(model, 'N', 3), normals);
  // The empty T fields leave zeros.
  EXPECT_EQ(block_of(model, 'T', 2), std::vector<double>(2 * lines, 0));
}

// --- the table and the current model --------------------------------------------------------------

TEST_F(Vtgl, TheTableHolds1998Models) {
  // One block serves every created model here.
  const int32_t v = global_block({0, 0, 0});
  // Created models are numbered from 1 in order, so after 1997 the text load takes the last
  // number, 1998.
  for (int32_t i = 1; i <= 1997; ++i) ASSERT_EQ(create("P", "V", 1, v), i);
  const std::string path = temp_path("last.txt");
  gl_test_write_file(path.c_str(), "P;V;1\n1,2,3\n");
  EXPECT_EQ(load_text(path), 1998);
  EXPECT_EQ(gl_test_last_error().code, 0);
  // Once the table is full, both kinds of load and create return 0 and raise 409 each time, and
  // the model count stays at 1998.
  for (int attempt = 0; attempt < 3; ++attempt) {
    EXPECT_EQ(load_text(path), 0);
    EXPECT_EQ(gl_test_last_error().code, 409);
    EXPECT_EQ(create("P", "V", 1, v), 0);
    EXPECT_EQ(gl_test_last_error().code, 409);
  }
  EXPECT_EQ(p_gl_model_count, 1998);
  EXPECT_EQ(block_of(1998, 'V', 3), (std::vector<double>{1, 2, 3}));
  // The 1997 models share one block: freeing them all frees it once.
}

TEST_F(Vtgl, QueriesOfNumbersThatHoldNoModel) {
  ASSERT_EQ(create("P", "V", 2, global_block({0, 0, 0, 1, 1, 1})), 1);
  EXPECT_EQ(count_of(1), 2);
  EXPECT_EQ(type_of(1), "P");
  EXPECT_EQ(letters_of(1), "V");
  EXPECT_EQ(gl_test_last_error().code, 0);
  // The numbers are 0, one past the only model, the table's last and past it, a negative and a far
  // one. All must read as 0 or empty text and raise 408.
  for (int32_t number : {0, 2, 1998, 1999, -1, 100000}) {
    EXPECT_EQ(count_of(number), 0) << number;
    EXPECT_EQ(gl_test_last_error().code, 408) << number;
    EXPECT_EQ(type_of(number), "") << number;
    EXPECT_EQ(gl_test_last_error().code, 408) << number;
    EXPECT_EQ(letters_of(number), "") << number;
    EXPECT_EQ(gl_test_last_error().code, 408) << number;
  }
}

TEST_F(Vtgl, CreateUpperCasesTheType) {
  start_gl();
  // The type "qs" is upper-cased. Four vertices of a quad strip make one quad, which is two
  // triangles.
  const int32_t strip = create("qs", "V", 4, global_block({-.5, -.5, 0, -.5, .5, 0, .5, -.5, 0, .5, .5, 0}));
  EXPECT_EQ(type_of(strip), "QS");
  p_gl("UseVTGL", vi(strip));
  EXPECT_EQ(draw(0, 4).triangles, 2);
  EXPECT_EQ(gl_test_last_error().code, 0);

  // An unknown type still gets a model number but raises 410, with the upper-cased type as the
  // detail.
  const int32_t bad = create("xy", "V", 1, global_block({0, 0, 0}));
  GlTestError e = gl_test_last_error();
  EXPECT_EQ(e.code, 410);
  EXPECT_EQ(e.detail, "XY");
  p_gl("UseVTGL", vi(bad));
  // Drawing that model draws nothing and raises the same 410 again.
  EXPECT_EQ(draw(0, 1).points, 0);
  e = gl_test_last_error();
  EXPECT_EQ(e.code, 410);
  EXPECT_EQ(e.detail, "XY");
}

TEST_F(Vtgl, UseTakesOnlyModelsWithTheirBlocks) {
  start_gl();
  // With no current model, drawing raises 408.
  EXPECT_EQ(draw(0, 1).points, 0);  // nothing current yet
  EXPECT_EQ(gl_test_last_error().code, 408);
  const int32_t good = create("P", "V", 1, global_block({0, 0, 0}));
  const int32_t holed = create("P", "VC", 1, global_block({0, 0, 0}));  // no C block
  p_gl("UseVTGL", vi(good));
  EXPECT_EQ(p_gl_current_model, good);
  // Each refused number raises 408 and leaves the model that was current before.
  for (int32_t number : {holed, 0, -1, 3, 1999, 70000}) {
    p_gl("UseVTGL", vi(number));
    EXPECT_EQ(gl_test_last_error().code, 408) << number;
    EXPECT_EQ(p_gl_current_model, good) << number;
  }
  EXPECT_EQ(draw(0, 1).points, 1);
}

TEST_F(Vtgl, DrawIsClampedToTheVerticesThere) {
  start_gl();
  const int32_t four = create("P", "V", 4, global_block({-.5, 0, 0, 0, 0, 0, .5, 0, 0, .5, .5, 0}));
  p_gl("UseVTGL", vi(four));
  const struct {
    int32_t first, count, points;
  } cases[] = {{0, 4, 4}, {-2, 10, 4}, {2, 100, 2}, {3, 1, 1}, {4, 1, 0}, {0, -3, 0}, {-5, 6, 1},
               {2147483647, 2147483647, 0}, {-2147483647 - 1, -1, 0}};
  for (const auto& k : cases) EXPECT_EQ(draw(k.first, k.count).points, k.points) << k.first << " " << k.count;

  // A colour array of a smaller model stays enabled: the draw stops where its block ends.
  const int32_t two = create("P", "VC", 2, global_block({0, 0, 0, .5, .5, 0}),
                             global_block({1, 0, 0, 1, 0, 1, 0, 1}));
  const int32_t five = create("P", "V", 5, global_block({0, 0, 0, .1, 0, 0, .2, 0, 0, .3, 0, 0, .4, 0, 0}));
  // The two-vertex model turns the colour array on; the five-vertex model has no C and does not
  // turn it off.
  p_gl("UseVTGL", vi(two));
  p_gl("UseVTGL", vi(five));
  // With the stale colour array still on, only the 2 vertices with colours are drawn.
  EXPECT_EQ(draw(0, 5).points, 2);
  glDisableClientState(GL_COLOR_ARRAY);
  // With the colour array off, all 5 are drawn.
  EXPECT_EQ(draw(0, 5).points, 5);
  EXPECT_EQ(gl_test_last_error().code, 0);
}

// --- "Done" -------------------------------------------------------------------------------------------

TEST_F(Vtgl, DoneFreesEveryBlockOnceAndKeepsTheRest) {
  start_gl();
  const int32_t shared = global_block({0, 0, 1, 0, 1, 0});
  // The one block is both V and N, so "Done" must free it only once.
  const int32_t sphere = create("P", "VN", 2, shared, 0, 0, shared);  // normals = positions
  const std::string path = temp_path("done.txt");
  gl_test_write_file(path.c_str(), "LS;VC;2\n0,0,0;1,1,1,1\n1,1,1;0,0,0,1\n");
  const int32_t loaded = load_text(path);
  p_gl("UseVTGL", vi(loaded));
  p_gl("Done");
  // The process heap is checked right after "Done" freed the blocks.
  EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
  for (int32_t model : {sphere, loaded}) {
    const p_vtgl_model* m = p_gl_vtgl_record(model);
    // The V, C and N pointers of both models are cleared.
    EXPECT_EQ(m->v, nullptr);
    EXPECT_EQ(m->c, nullptr);
    EXPECT_EQ(m->n, nullptr);
  }
  // Type, letters and count stay; what needs the blocks reports that they are gone.
  EXPECT_EQ(count_of(loaded), 2);
  EXPECT_EQ(type_of(loaded), "LS");
  EXPECT_EQ(letters_of(sphere), "VN");
  EXPECT_EQ(gl_test_last_error().code, 0);
  // Saving a model whose blocks were freed raises 408 and returns 0.
  EXPECT_EQ(save(loaded, temp_path("gone.vtg")), 0);
  EXPECT_EQ(gl_test_last_error().code, 408);
  // "Done" ended OpenGL, so it is started again before the model is used and drawn.
  start_gl();
  p_gl("UseVTGL", vi(loaded));
  EXPECT_EQ(gl_test_last_error().code, 408);
  // The model from before "Done" is still current, but with its blocks gone it draws no lines and
  // raises 408.
  EXPECT_EQ(draw(0, 2).lines, 0);  // the current model's blocks are gone
  EXPECT_EQ(gl_test_last_error().code, 408);
  // Numbers go on after "Done".
  EXPECT_EQ(load_text(path), loaded + 1);
}

}  // namespace
