// gl_vtgl: the model table, loading and saving through vtgl_format, and the client arrays that
// "usevtgl" points at a model's blocks and "drawvtgl" draws from.
#include "gl3d/gl_vtgl.h"

#include <windows.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/address32.h"
#include "core/errors.h"
#include "core/strbuiltins.h"
#include "gl3d/gl_file.h"

// How many records have been taken; model numbers run from 1 to this count, and index 0 of
// g_models is never handed out, so a return of 0 can mean failure.
int32_t p_gl_model_count = 0;
// The model that "usevtgl" made current; 0 means none, and "drawvtgl" then reports error 408.
int32_t p_gl_current_model = 0;

namespace {

constexpr int kNoFile = 300;
constexpr int kNoNewFile = 301;
constexpr int kNoData = 408;
constexpr int kTableFull = 409;
constexpr int kBadType = 410;
constexpr int kBadNumber = 412;

p_vtgl_model g_models[P_GL_VTGL_RECORDS];

// The client arrays "usevtgl" set up: which block each points at and how many vertices that
// block holds. Arrays stay enabled after another model is made current, so a draw is cut to
// the smallest block still in use.
struct array_in_use {
  // The client array that this entry tracks, and the query that reads back where that array now
  // points.
  GLenum array;
  GLenum pointer_name;
  // The block this array was pointed at, compared with the live pointer before a draw trusts the
  // vertex count.
  const void* block;
  int32_t vertices;
};
array_in_use g_arrays[] = {
    {GL_VERTEX_ARRAY, GL_VERTEX_ARRAY_POINTER, nullptr, 0},
    {GL_COLOR_ARRAY, GL_COLOR_ARRAY_POINTER, nullptr, 0},
    {GL_TEXTURE_COORD_ARRAY, GL_TEXTURE_COORD_ARRAY_POINTER, nullptr, 0},
    {GL_NORMAL_ARRAY, GL_NORMAL_ARRAY_POINTER, nullptr, 0},
};

// Only the bookkeeping is cleared; the client states stay enabled and the GL pointers are left as
// they were.
void forget_arrays() {
  for (array_in_use& a : g_arrays) {
    a.block = nullptr;
    a.vertices = 0;
  }
}

// Blocks of the process's global heap, as "createvtgl" callers make them too.
double* global_block(size_t bytes) {
  // GMEM_FIXED makes the handle the address itself, so the result is usable as a pointer and later
  // GlobalFree takes it back; GMEM_ZEROINIT zeroes it.
  return static_cast<double*>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, bytes));
}
void free_global(double* block) { GlobalFree(block); }
void report_file_error(int number, const std::string& detail, void*) { p_error(number, detail.c_str()); }
const p_vtgl_reader_env kReaderEnv = {global_block, free_global, report_file_error, nullptr};

// The next record, emptied; 0 (error 409, nothing taken) when the table is full.
int32_t take_record() {
  // The highest number handed out is P_GL_VTGL_RECORDS - 1, the last index of g_models.
  if (p_gl_model_count >= P_GL_VTGL_RECORDS - 1) {
    p_error(kTableFull, nullptr);
    return 0;
  }
  ++p_gl_model_count;
  g_models[p_gl_model_count] = p_vtgl_model{};
  return p_gl_model_count;
}

// The record of n when it holds a model (letters not empty), else null.
p_vtgl_model* model_of(int32_t n) {
  // A load whose file could not be read leaves its record empty, and this check turns it away.
  if (n < 1 || n > p_gl_model_count || g_models[n].letters.empty()) return nullptr;
  return &g_models[n];
}

// True when every letter that names a block has its block.
bool blocks_present(const p_vtgl_model& m) {
  // A letter with no doubles per vertex needs no block; a model with no letters counts as
  // complete.
  for (const char letter : m.letters)
    if (p_vtgl_doubles_per_vertex(letter) && !p_vtgl_block(m, letter)) return false;
  return true;
}

// The match is exact and case-sensitive; "createvtgl" stores the type upper-cased.
bool primitive_mode(const std::string& type, GLenum* mode) {
  static const struct {
    const char* code;
    GLenum mode;
  } kModes[] = {{"T", GL_TRIANGLES},      {"Q", GL_QUADS},          {"P", GL_POINTS},
                {"L", GL_LINES},          {"LS", GL_LINE_STRIP},    {"LL", GL_LINE_LOOP},
                {"TS", GL_TRIANGLE_STRIP}, {"TF", GL_TRIANGLE_FAN}, {"QS", GL_QUAD_STRIP},
                {"PY", GL_POLYGON}};
  for (const auto& m : kModes)
    if (type == m.code) {
      *mode = m.mode;
      return true;
    }
  return false;
}

// Built from the length, so embedded NUL bytes survive the conversion in both directions.
std::string bytes_of(const p_string& s) { return std::string(s.buffer, static_cast<size_t>(s.length)); }
p_string text_of(const std::string& s) { return p_string(s.data(), static_cast<int32_t>(s.size())); }

using reader = bool (*)(const unsigned char*, size_t, const std::string&, const p_vtgl_reader_env&,
                        p_vtgl_model*);

// The record is taken before the file is read, so a missing file still uses up a number.
int32_t load(const char* file_name, reader read) {
  const int32_t number = take_record();
  if (!number) return 0;
  std::vector<uint8_t> bytes;
  if (!p_gl_read_file(file_name, &bytes)) {
    p_error(kNoFile, file_name);
    return number;  // the record stays empty
  }
  p_vtgl_model model;
  // The reader reports its own errors through kReaderEnv; whatever it filled in is stored either
  // way.
  read(bytes.data(), bytes.size(), file_name, kReaderEnv, &model);
  g_models[number] = model;
  return number;
}

}  // namespace

// --- adding and writing models -------------------------------------------------------------------

int32_t p_gl_create_vtgl(const p_string& type, const p_string& letters, int32_t count, intptr_t v,
                         intptr_t c, intptr_t t, intptr_t n) {
  const int32_t number = take_record();
  if (!number) return 0;
  const p_string upper = p_upper(type);
  // Error 410 is reported, yet the record is still filled with this type and returned.
  if (!p_vtgl_vertices_per_item(bytes_of(upper))) p_error(kBadType, upper.c_str());
  p_vtgl_model& m = g_models[number];
  m.type = bytes_of(upper);
  m.letters = bytes_of(letters);
  m.count = count;
  // These addresses are stored as given; p_gl_vtgl_free_blocks later hands them to GlobalFree.
  m.v = reinterpret_cast<double*>(v);
  m.c = reinterpret_cast<double*>(c);
  m.t = reinterpret_cast<double*>(t);
  m.n = reinterpret_cast<double*>(n);
  return number;
}

int32_t p_gl_load_vtgl_data(const char* file_name) { return load(file_name, p_vtgl_read_records); }
int32_t p_gl_load_vtgl(const char* file_name) { return load(file_name, p_vtgl_read_text); }

int32_t p_gl_save_vtgl_data(int32_t model, const char* file_name) {
  // The unsigned cast folds negatives into huge values, so -1 becomes 0xFFFFFFFF and fails this
  // one comparison too.
  if (static_cast<uint32_t>(model) > static_cast<uint32_t>(p_gl_model_count)) {
    p_error(kBadNumber, nullptr);
    return 0;
  }
  const p_vtgl_model& m = g_models[model];
  if (!blocks_present(m)) {  // freed by "done": there is nothing to write
    p_error(kNoData, nullptr);
    return 0;
  }
  std::string bytes;
  // The file is opened only after encoding succeeds; a failure in either step reports 301.
  FILE* f = p_vtgl_write_records(m, &bytes) ? std::fopen(file_name, "wb") : nullptr;
  if (!f) {
    p_error(kNoNewFile, file_name);
    return 0;
  }
  const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  // Returns the bytes actually written, which can fall short of the encoded size.
  return static_cast<int32_t>(written);
}

// --- the current model ------------------------------------------------------------------------

void p_gl_use_vtgl(int32_t model) {
  const p_vtgl_model* m = model_of(model);
  if (!m || !blocks_present(*m)) {
    p_error(kNoData, nullptr);
    return;
  }
  p_gl_current_model = model;
  // Letters other than V, C, T and N are skipped. Arrays enabled for an earlier model stay on,
  // which is why the draw limits itself by g_arrays.
  for (const char letter : m->letters) {
    int slot;
    switch (letter) {
      case 'V': glVertexPointer(3, GL_DOUBLE, 0, m->v); slot = 0; break;
      case 'C': glColorPointer(4, GL_DOUBLE, 0, m->c); slot = 1; break;
      case 'T': glTexCoordPointer(2, GL_DOUBLE, 0, m->t); slot = 2; break;
      case 'N': glNormalPointer(GL_DOUBLE, 0, m->n); slot = 3; break;
      default: continue;
    }
    glEnableClientState(g_arrays[slot].array);
    g_arrays[slot].block = p_vtgl_block(*m, letter);
    // A negative vertex count is stored as 0.
    g_arrays[slot].vertices = std::max(m->count, 0);
  }
}

void p_gl_draw_vtgl(int32_t first, int32_t count) {
  if (!p_gl_current_model) {
    p_error(kNoData, nullptr);
    return;
  }
  const p_vtgl_model& m = g_models[p_gl_current_model];
  if (!blocks_present(m)) {
    p_error(kNoData, nullptr);
    return;
  }
  GLenum mode;
  if (!primitive_mode(m.type, &mode)) {
    p_error(kBadType, m.type.c_str());
    return;
  }
  // The limit is the smallest of the model's count and the vertices of each tracked array that is
  // still enabled and still points at its recorded block. For example, a 100-vertex current model
  // using V, while C is still on from a 40-vertex model, gives 40.
  int64_t limit = std::max(m.count, 0);
  for (const array_in_use& a : g_arrays) {
    if (!a.block || !glIsEnabled(a.array)) continue;
    void* pointer = nullptr;
    glGetPointerv(a.pointer_name, &pointer);
    // An array the program has since pointed elsewhere no longer matches its block and imposes no
    // limit.
    if (pointer == a.block) limit = std::min<int64_t>(limit, a.vertices);
  }
  // With a limit of 100, first = -5 and count = 20 draw vertices 0 to 14, and first = 90 and count
  // = 20 draw 90 to 99. The 64-bit sum cannot overflow.
  const int64_t from = std::max<int64_t>(first, 0);
  const int64_t to = std::min<int64_t>(static_cast<int64_t>(first) + count, limit);
  // An empty or inverted range draws nothing and raises no error.
  if (to <= from) return;
  glDrawArrays(mode, static_cast<GLint>(from), static_cast<GLsizei>(to - from));
}

// --- queries ------------------------------------------------------------------------------------

int32_t p_gl_vtgl_count(int32_t model) {
  const p_vtgl_model* m = model_of(model);
  if (!m) {
    p_error(kNoData, nullptr);
    return 0;
  }
  return m->count;
}

p_string p_gl_vtgl_objtype(int32_t model) {
  // This checks the table's bounds rather than the count; only a record that was created or loaded
  // holds a type.
  if (model < 0 || model >= P_GL_VTGL_RECORDS || g_models[model].type.empty()) {
    p_error(kNoData, nullptr);
    return p_string();
  }
  return text_of(g_models[model].type);
}

p_string p_gl_vtgl_type(int32_t model) {
  const p_vtgl_model* m = model_of(model);
  if (!m) {
    p_error(kNoData, nullptr);
    return p_string();
  }
  return text_of(m->letters);
}

const p_vtgl_model* p_gl_vtgl_record(int32_t model) {
  // Returns the record even when it is empty, as long as the index lies inside the table.
  return model >= 0 && model < P_GL_VTGL_RECORDS ? &g_models[model] : nullptr;
}

// --- life cycle ---------------------------------------------------------------------------------

void p_gl_vtgl_free_blocks() {
  // The letters stay behind, so later saves, uses and draws of these models fail blocks_present
  // and report 408.
  std::set<double*> freed;  // a block two models (or two letters) share is freed once
  for (int32_t i = 1; i <= p_gl_model_count; ++i) {
    for (double** cell : {&g_models[i].v, &g_models[i].c, &g_models[i].t, &g_models[i].n}) {
      if (*cell && freed.insert(*cell).second) GlobalFree(*cell);
      *cell = nullptr;
    }
  }
  // After the blocks are freed, no tracked array may still be counted as pointing at one of them.
  forget_arrays();
}

void p_gl_vtgl_static_init() {
  for (p_vtgl_model& m : g_models) m = p_vtgl_model{};
  p_gl_model_count = 0;
  p_gl_current_model = 0;
  forget_arrays();
}

// Exit empties the table exactly as start-up does.
void p_gl_vtgl_static_exit() { p_gl_vtgl_static_init(); }
