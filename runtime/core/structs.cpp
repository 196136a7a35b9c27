// structs: the struct declaration tables built from the program's declaration text: names,
// member lists, included structs, member offsets (packed) and sizes.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/objects.h"
#include "core/tokenizer.h"

namespace {

struct struct_tables {
  char* text = nullptr;                 // owned copy of the declaration text, split in place
  int32_t declared = 0;                 // structs whose member list has been parsed
  std::vector<const char*> names;
  std::vector<const char*> lists;
  std::vector<int32_t> bases;
  std::vector<MemberMap*> members;
  std::vector<int32_t> sizes;
};

struct_tables& tables() {
  static struct_tables t;
  return t;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int32_t leading_decimal(const char* text) {
  int32_t v = 0;
  for (; is_digit(*text); ++text) v = v * 10 + (*text - '0');
  return v;
}

// One member item ("d1C", "s1+32"): its entries in the map, the running size advanced.
void add_member(const char* item, MemberMap* map, int32_t* size) {
  const char letter = item[0];
  const char* p = item + 1;
  uint32_t key = 0;
  for (int h; (h = hex_value(*p)) >= 0; ++p) key = key * 16 + static_cast<uint32_t>(h);
  int32_t length = 0;
  if (*p == '+') length = leading_decimal(p + 1);

  int32_t bytes = 2;
  bool advances = true, has_length = false;
  switch (letter) {
    case 'd': bytes = 8; break;
    case 'l': bytes = 4; break;
    case 'n': bytes = 2; break;
    case 's': bytes = length + 1; has_length = true; break;
    case 'p': bytes = length; has_length = true; break;
    case 'o': bytes = length; has_length = true; advances = false; break;
    default: break;
  }
  const int32_t k = static_cast<int32_t>(key);
  (*map)[k] = static_cast<uint32_t>(*size);
  if (has_length) (*map)[-k] = static_cast<uint32_t>(length);
  if (advances) *size += bytes;
}

}  // namespace

void p_parse_member_list(const char* list, MemberMap* map, int32_t* size, int32_t depth) {
  if (!list || !map || !size) return;
  std::vector<char> copy(list, list + std::strlen(list) + 1);
  for (char* item = p_strtok(copy.data(), ","); item; item = p_strtok(nullptr, ",")) {
    if (is_digit(item[0])) {
      // An included struct: only one declared completely before can be included (this also
      // keeps a list from including itself).
      const int32_t included = leading_decimal(item);
      struct_tables& t = tables();
      if (included < t.declared) {
        char* position = p_strtok_position();
        p_parse_member_list(t.lists[static_cast<size_t>(included)], map, size, depth + 1);
        p_strtok_restore(position);
      }
      continue;
    }
    if (item[0] == '-') {
      if (depth > 0) continue;
      ++item;
    }
    if (item[0]) add_member(item, map, size);
  }
}

void p_free_struct_tables() {
  struct_tables& t = tables();
  for (MemberMap* map : t.members) delete map;
  std::free(t.text);
  t = struct_tables();
}

void p_declare_structs(const char* text, int32_t n) {
  if (!text || !*text) return;
  p_free_struct_tables();
  struct_tables& t = tables();
  t.text = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  if (!t.text) return;
  std::strcpy(t.text, text);
  const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
  t.names.assign(count, nullptr);
  t.lists.assign(count, nullptr);
  t.bases.assign(count, -1);
  t.members.assign(count, nullptr);
  t.sizes.assign(count, 0);

  // Pieces end at ";": name, member list, name, member list ... Text after the last ";" and
  // pairs beyond n are ignored.
  char* piece = t.text;
  const char* name = nullptr;
  size_t index = 0;
  for (char* p = t.text; *p && index < count; ++p) {
    if (*p != ';') continue;
    *p = 0;
    if (!name) {
      name = piece;
    } else {
      t.names[index] = name;
      t.lists[index] = piece;
      t.members[index] = new MemberMap();
      int32_t size = 0;
      p_parse_member_list(piece, t.members[index], &size, 0);
      t.sizes[index] = size;
      t.bases[index] = is_digit(piece[0]) ? leading_decimal(piece) : -1;
      ++index;
      t.declared = static_cast<int32_t>(index);
      name = nullptr;
    }
    piece = p + 1;
  }
}

int32_t p_struct_count() { return tables().declared; }

namespace {
bool known(int32_t index) { return index >= 0 && index < tables().declared; }
}  // namespace

const char* p_struct_name(int32_t index) { return known(index) ? tables().names[static_cast<size_t>(index)] : nullptr; }
const char* p_struct_member_list(int32_t index) {
  return known(index) ? tables().lists[static_cast<size_t>(index)] : nullptr;
}
int32_t p_struct_base(int32_t index) { return known(index) ? tables().bases[static_cast<size_t>(index)] : -1; }
int32_t p_struct_size(int32_t index) { return known(index) ? tables().sizes[static_cast<size_t>(index)] : 0; }
const MemberMap* p_struct_members(int32_t index) {
  return known(index) ? tables().members[static_cast<size_t>(index)] : nullptr;
}
