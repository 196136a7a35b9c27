// vtgl_format: reading and writing VTGL model files held in memory. Nothing is read before the
// file's length says it is there, and no block is sized before every count that asks for it
// has been checked against the file.
#include "gl3d/vtgl_format.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/numtext.h"

namespace {

constexpr size_t kHeader = 32;
constexpr size_t kMaxLineRead = 32767;  // one read of a text line, as the C library's line reads
const char kFileOrder[] = "VTCN";        // order of the blocks (and offsets) in the record form

// The header field that holds a letter's offset.
size_t offset_field(char letter) {
  switch (letter) {
    case 'V': return 16;
    case 'T': return 20;
    case 'C': return 24;
    default: return 28;  // 'N'
  }
}

int32_t read_i32(const unsigned char* p) {
  return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void put_i32(std::string* out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Without leading and trailing bytes whose signed value is 32 or less.
std::string trim(const char* p, size_t n) {
  size_t first = 0, end = n;
  while (first < end && static_cast<signed char>(p[first]) <= 32) ++first;
  while (end > first && static_cast<signed char>(p[end - 1]) <= 32) --end;
  return std::string(p + first, end - first);
}

// Field n (1-based) of text split at sep: a text without sep is its own field 1; a field
// number past the last gives "".
std::string field(const std::string& text, int n, char sep) {
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const size_t hit = text.find(sep, start);
    if (hit == std::string::npos) return std::string();
    start = hit + 1;
  }
  const size_t stop = text.find(sep, start);
  return text.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
}

double decimal(const std::string& text) { return p_parse_decimal(text.c_str(), nullptr); }

// A decimal integer as the C library reads one (leading digits, 0 without any), kept within
// the 32-bit range so that the count check sees a value that is out of it.
int64_t leading_integer(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (v <= INT32_MAX) v = v * 10 + (text[i] - '0');
  return negative ? -v : v;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

void release_blocks(p_vtgl_model* model, const p_vtgl_reader_env& env) {
  for (double** cell : {&model->v, &model->c, &model->t, &model->n}) {
    if (*cell) env.release(*cell);
    *cell = nullptr;
  }
}

// Sizes every block of the letters (each letter once); false when memory runs out.
bool allocate_blocks(p_vtgl_model* model, const p_vtgl_reader_env& env) {
  for (const char letter : model->letters) {
    double** cell = p_vtgl_block_cell(*model, letter);
    if (!cell || *cell) continue;
    const size_t per = static_cast<size_t>(p_vtgl_doubles_per_vertex(letter));
    const size_t bytes = static_cast<size_t>(model->count) * per * 8;
    *cell = env.allocate(bytes ? bytes : 1);
    if (!*cell) return false;
  }
  return true;
}

}  // namespace

int p_vtgl_doubles_per_vertex(char letter) {
  switch (letter) {
    case 'V': return 3;
    case 'C': return 4;
    case 'T': return 2;
    case 'N': return 3;
    default: return 0;
  }
}

double** p_vtgl_block_cell(p_vtgl_model& model, char letter) {
  switch (letter) {
    case 'V': return &model.v;
    case 'C': return &model.c;
    case 'T': return &model.t;
    case 'N': return &model.n;
    default: return nullptr;
  }
}

double* p_vtgl_block(const p_vtgl_model& model, char letter) {
  double** cell = p_vtgl_block_cell(const_cast<p_vtgl_model&>(model), letter);
  return cell ? *cell : nullptr;
}

int p_vtgl_vertices_per_item(const std::string& type) {
  static const struct {
    const char* code;
    int vertices;
  } kTypes[] = {{"T", 3},  {"Q", 4},  {"P", 1},  {"L", 2},  {"LS", 1},
                {"LL", 1}, {"TS", 1}, {"TF", 1}, {"QS", 1}, {"PY", 1}};
  for (const auto& t : kTypes)
    if (type == t.code) return t.vertices;
  return 0;
}

// --- record form ------------------------------------------------------------------------------

bool p_vtgl_read_records(const unsigned char* bytes, size_t size, const std::string& file_name,
                         const p_vtgl_reader_env& env, p_vtgl_model* model) {
  *model = p_vtgl_model{};
  auto report = [&] { env.report(P_VTGL_FILE_ERROR, file_name, env.context); };
  if (!bytes || size < kHeader) {
    report();
    return false;
  }
  if (std::memcmp(bytes, "VTGL", 4) != 0) report();  // read all the same
  const std::string type = trim(reinterpret_cast<const char*>(bytes + 6), 2);
  const std::string letters = trim(reinterpret_cast<const char*>(bytes + 8), 4);
  const int32_t count = read_i32(bytes + 12);
  if (count < 0) {
    report();
    return false;
  }
  // Every block the letters ask for must lie inside the file.
  for (const char letter : letters) {
    const int per = p_vtgl_doubles_per_vertex(letter);
    if (!per) continue;
    const uint64_t need = static_cast<uint64_t>(count) * static_cast<uint64_t>(per) * 8;
    const int32_t offset = read_i32(bytes + offset_field(letter));
    if (offset < 0 || need > size || static_cast<uint64_t>(offset) > size - need) {
      report();
      return false;
    }
  }
  p_vtgl_model read;
  read.type = type;
  read.letters = letters;
  read.count = count;
  if (!allocate_blocks(&read, env)) {
    release_blocks(&read, env);
    report();
    return false;
  }
  for (int i = 0; i < 4; ++i) {
    const char letter = kFileOrder[i];
    double* block = p_vtgl_block(read, letter);
    if (!block) continue;
    const size_t need = static_cast<size_t>(count) * static_cast<size_t>(p_vtgl_doubles_per_vertex(letter)) * 8;
    std::memcpy(block, bytes + read_i32(bytes + offset_field(letter)), need);
  }
  *model = read;
  return true;
}

bool p_vtgl_write_records(const p_vtgl_model& model, std::string* out) {
  std::string type = model.type.substr(0, 2);
  type.resize(2, ' ');
  std::string letters = model.letters;
  if (letters.size() > 4) {  // the header holds four: keep what they mean
    std::string kept;
    for (const char letter : letters)
      if (p_vtgl_doubles_per_vertex(letter) && kept.find(letter) == std::string::npos) kept += letter;
    letters = kept;
  }
  letters.resize(4, ' ');

  uint64_t sizes[4] = {0, 0, 0, 0};  // V, T, C, N
  const uint64_t count = model.count > 0 ? static_cast<uint64_t>(model.count) : 0;
  for (int i = 0; i < 4; ++i)
    if (letters.find(kFileOrder[i]) != std::string::npos)
      sizes[i] = count * static_cast<uint64_t>(p_vtgl_doubles_per_vertex(kFileOrder[i])) * 8;
  uint64_t offsets[4];
  offsets[0] = kHeader;
  for (int i = 1; i < 4; ++i) offsets[i] = offsets[i - 1] + sizes[i - 1];
  if (offsets[3] + sizes[3] > INT32_MAX) return false;

  out->assign("VTGL\x01", 5);
  out->push_back('\0');
  *out += type;
  *out += letters;
  put_i32(out, model.count);
  for (const uint64_t offset : offsets) put_i32(out, static_cast<int32_t>(offset));
  for (int i = 0; i < 4; ++i) {
    if (!sizes[i]) continue;
    const double* block = p_vtgl_block(model, kFileOrder[i]);
    if (block) out->append(reinterpret_cast<const char*>(block), static_cast<size_t>(sizes[i]));
    else out->append(static_cast<size_t>(sizes[i]), '\0');  // keeps the offsets true
  }
  return true;
}

// --- text form --------------------------------------------------------------------------------

bool p_gl_read_vtgl_line(p_vtgl_text& file, std::string* line, int32_t* number) {
  for (;;) {
    if (file.pos >= file.end) return false;
    std::string raw;
    while (file.pos < file.end && raw.size() < kMaxLineRead) {
      const unsigned char c = *file.pos;
      if (c == 0x1A) {  // Ctrl-Z ends a text file
        file.end = file.pos;
        break;
      }
      ++file.pos;
      if (c == '\r' && file.pos < file.end && *file.pos == '\n') continue;  // CR LF reads as LF
      raw.push_back(static_cast<char>(c));
      if (c == '\n') break;
    }
    if (raw.empty()) return false;
    ++*number;
    raw.resize(std::strlen(raw.c_str()));  // a line read is a C text: up to its first NUL
    std::string text = trim(raw.data(), raw.size());
    if (text.empty() || text[0] == '/') continue;
    std::string packed;
    for (const char c : text)
      if (c != ' ') packed.push_back(c);
    *line = packed;
    return true;
  }
}

namespace {

// Lines that hold data from here on, counted up to limit (the file is not changed).
int64_t data_lines_left(p_vtgl_text file, int64_t limit) {
  std::string line;
  int32_t number = 0;
  int64_t n = 0;
  while (n < limit && p_gl_read_vtgl_line(file, &line, &number)) ++n;
  return n;
}

// The fields of a vertex line split at ";" (start, length), at most the first wanted of them.
void split_fields(const std::string& line, size_t wanted, std::vector<std::pair<size_t, size_t>>* fields) {
  fields->clear();
  size_t start = 0;
  while (fields->size() < wanted) {
    const size_t stop = line.find(';', start);
    fields->emplace_back(start, (stop == std::string::npos ? line.size() : stop) - start);
    if (stop == std::string::npos) break;
    start = stop + 1;
  }
}

// What the letters from each place on do when their fields are all empty: V, C and T write
// the empty field's value and report, any other byte but N reports, and the last N derives
// its normal from the last position read (that of an earlier V of the run when there is one).
class letter_tails {
 public:
  struct tail {
    bool fault = false;
    bool position_before_last_normal = false;  // a V of the run comes before its last N
    unsigned letters = 0;                       // bit per letter V, C, T, N present
    bool has(char letter) const { return letters & bit(letter); }
  };

  explicit letter_tails(const std::string& letters) : tails_(letters.size() + 1) {
    size_t first_v = letters.size(), last_n = letters.size();
    for (size_t p = letters.size(); p-- > 0;) {
      tail& t = tails_[p];
      t = tails_[p + 1];
      const char letter = letters[p];
      if (letter != 'N' && !p_vtgl_doubles_per_vertex(letter)) t.fault = true;
      if (letter == 'V' || letter == 'C' || letter == 'T') t.fault = true;
      t.letters |= bit(letter);
      if (letter == 'V') first_v = p;
      if (letter == 'N' && last_n == letters.size()) last_n = p;
      t.position_before_last_normal = last_n < letters.size() && first_v < last_n;
    }
  }
  const tail& from(size_t place) const { return tails_[place]; }

 private:
  static unsigned bit(char letter) {
    switch (letter) {
      case 'V': return 1;
      case 'C': return 2;
      case 'T': return 4;
      case 'N': return 8;
      default: return 0;
    }
  }
  std::vector<tail> tails_;
};

}  // namespace

bool p_vtgl_read_text(const unsigned char* bytes, size_t size, const std::string& file_name,
                      const p_vtgl_reader_env& env, p_vtgl_model* model) {
  *model = p_vtgl_model{};
  p_vtgl_text file{bytes, bytes ? bytes + size : bytes};
  int32_t number = 0;
  auto report = [&](int32_t line_number) {
    env.report(P_VTGL_FILE_ERROR, file_name + "(" + std::to_string(line_number) + ")", env.context);
  };

  std::string line;
  if (!p_gl_read_vtgl_line(file, &line, &number)) {
    report(number + 1);  // the text ends where the header should be
    return false;
  }
  const int32_t header_line = number;
  const std::string type = field(line, 1, ';');
  if (type.empty()) report(header_line);
  p_vtgl_model read;
  read.type = upper(type);
  read.letters = field(line, 2, ';');
  const int64_t items = leading_integer(field(line, 3, ';'));
  double centre[3] = {0, 0, 0};
  double m = 0.5;
  const std::string extra = field(line, 4, ';');
  if (!extra.empty()) {
    for (int i = 0; i < 3; ++i) centre[i] = decimal(field(extra, i + 1, ','));
    m = decimal(field(extra, 4, ','));
  }
  const int per_item = p_vtgl_vertices_per_item(type);  // as written: "t" is no type
  if (!per_item) report(header_line);

  // The count, before any block is sized: not negative, within 32 bits, its largest block
  // within what memory can address, and no more vertex lines than the file still holds.
  const int64_t count = items * per_item;
  if (items < 0 || count > INT32_MAX || static_cast<uint64_t>(count) * 32 > SIZE_MAX ||
      data_lines_left(file, count) < count) {
    report(header_line);
    return false;
  }
  read.count = static_cast<int32_t>(count);
  if (!allocate_blocks(&read, env)) {
    release_blocks(&read, env);
    report(header_line);
    return false;
  }

  // Every letter past a line's last field reads an empty field; what such a run of letters
  // does is the same on every line, so it is worked out once for each place it can start.
  const letter_tails tails(read.letters);
  const double none = decimal(std::string());  // the value an empty field gives
  double last[3] = {0, 0, 0};  // the position read last (a derived normal points away from it)
  auto derive_normal = [&](double* vertex, const double* from) {
    for (int j = 0; j < 3; ++j) vertex[j] = from[j] - centre[j] > 0 ? m : -m;
  };
  std::vector<std::pair<size_t, size_t>> fields;  // start and length of each of a line's fields
  for (int32_t i = 0; i < read.count; ++i) {
    p_gl_read_vtgl_line(file, &line, &number);  // counted above: it is there
    split_fields(line, read.letters.size(), &fields);
    bool fault = false;  // a line's faults all name it: it is reported once
    const size_t given = fields.size();
    for (size_t p = 0; p < given; ++p) {
      const char letter = read.letters[p];
      const int per = p_vtgl_doubles_per_vertex(letter);
      if (!per) {
        fault = true;
        continue;
      }
      const std::string values = line.substr(fields[p].first, fields[p].second);
      // A letter given twice writes the same vertex again.
      double* vertex = p_vtgl_block(read, letter) + static_cast<size_t>(i) * static_cast<size_t>(per);
      if (letter == 'N' && values.empty()) {
        derive_normal(vertex, last);
        continue;
      }
      if (values.empty()) fault = true;
      for (int j = 0; j < per; ++j) vertex[j] = decimal(field(values, j + 1, ','));
      if (letter == 'V') std::memcpy(last, vertex, sizeof last);
    }
    if (given < read.letters.size()) {  // the letters past the last field
      const letter_tails::tail& t = tails.from(given);
      fault = fault || t.fault;
      const double empty_position[3] = {none, none, none};
      for (const char letter : {'C', 'T', 'V'}) {
        if (!t.has(letter)) continue;
        const size_t per = static_cast<size_t>(p_vtgl_doubles_per_vertex(letter));
        double* vertex = p_vtgl_block(read, letter) + static_cast<size_t>(i) * per;
        for (size_t j = 0; j < per; ++j) vertex[j] = none;
      }
      if (t.has('N')) {
        double* normal = p_vtgl_block(read, 'N') + static_cast<size_t>(i) * 3;
        derive_normal(normal, t.position_before_last_normal ? empty_position : last);
      }
      if (t.has('V')) std::memcpy(last, empty_position, sizeof last);
    }
    if (fault) report(number);
  }
  *model = read;
  return true;
}
