// vtgl_format: the two VTGL model file forms held in memory, with no system or GL header (it
// also builds natively). The record form: a 32-byte header ("VTGL", type, letters, count, four
// offsets) and the blocks of doubles; the text form: a header line and one line per vertex.
// Every count and offset a file gives is checked against the file before any block is sized.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// One model: type code, component letters (V positions, C colours, T texture coordinates,
// N normals; other bytes mean nothing) and one block of doubles per letter.
struct p_vtgl_model {
  std::string type;
  std::string letters;
  int32_t count = 0;
  double* v = nullptr;  // count x 3: x, y, z
  double* c = nullptr;  // count x 4: red, green, blue, alpha
  double* t = nullptr;  // count x 2: s, t
  double* n = nullptr;  // count x 3: normal
};

// Doubles per vertex of a component letter (0 for a byte that is none of V, C, T, N), the
// model's cell for that letter's block and the block (null for other bytes).
int p_vtgl_doubles_per_vertex(char letter);
double** p_vtgl_block_cell(p_vtgl_model& model, char letter);
double* p_vtgl_block(const p_vtgl_model& model, char letter);

// Vertices per counted item of a type code ("T" 3, "Q" 4, "P" 1, "L" 2, "LS", "LL", "TS",
// "TF", "QS", "PY" 1; compared exactly); 0 for any other text.
int p_vtgl_vertices_per_item(const std::string& type);

// What the readers need from their caller.
struct p_vtgl_reader_env {
  // A block of at least this many bytes, filled with zeros; null when there is no memory.
  double* (*allocate)(size_t bytes);
  void (*release)(double* block);
  // A failure in the file: the number (407) and the detail (the file name; for the text form
  // the file name and "(line)"). A reader goes on after it where the file still can be read.
  void (*report)(int number, const std::string& detail, void* context);
  void* context;
};

constexpr int P_VTGL_FILE_ERROR = 407;  // "Fehler in VTGL-Datei:"

// The record form in bytes[0..size). A wrong magic is reported and the file is read all the
// same. A header cut short, a negative count, a block size that overflows, or a block (at its
// offset) that ends beyond the file is reported and ends the read: false, model left empty.
// A letter given twice reads its block once.
bool p_vtgl_read_records(const unsigned char* bytes, size_t size, const std::string& file_name,
                         const p_vtgl_reader_env& env, p_vtgl_model* model);

// The record form of model: header (type cut to 2 bytes, letters padded with blanks to 4; more
// than 4 letters are written as the distinct V, T, C, N in their order) and the blocks V, T, C,
// N of the letters present. False when the data would not fit the form's 32-bit offsets.
bool p_vtgl_write_records(const p_vtgl_model& model, std::string* out);

// The text form in bytes[0..size), read as a text file is (CR LF as one line end, a Ctrl-Z
// ends the text). Blank lines and lines starting with "/" are skipped; blanks inside a line are
// removed. Header: type;letters;count[;cx,cy,cz,m]. A count that is negative, overflows, or
// asks for more vertex lines than the file holds, and a file without a header, are reported
// and end the read (false, model left empty). Other faults (empty type, unknown type, empty
// field, unknown letter) are reported and the read goes on; the faults of one vertex line are
// reported once, naming that line. The work is linear in the file's size, whatever the number
// of letters: letters past a line's last field read empty fields.
bool p_vtgl_read_text(const unsigned char* bytes, size_t size, const std::string& file_name,
                      const p_vtgl_reader_env& env, p_vtgl_model* model);

// The text reader's line source: the next line that is not skipped, trimmed and without
// blanks; number counts every physical line read. False at the end of the text.
struct p_vtgl_text {
  const unsigned char* pos;
  const unsigned char* end;
};
bool p_gl_read_vtgl_line(p_vtgl_text& file, std::string* line, int32_t* number);
