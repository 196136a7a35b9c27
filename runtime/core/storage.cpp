// storage: the area map and size map, dimensioning and disposing areas, writing numbers and
// texts into them, and copying between areas and struct objects with their sizes checked.
#include "core/storage.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "core/address32.h"
#include "core/errors.h"
#include "core/objects.h"

namespace {

constexpr int kNoMemory = 240;      // "Zu wenig Speicher für Bereichs-Variable!"
constexpr int kOutOfBounds = 207;   // "Bereichsgrenze überschritten: "
constexpr int kTextTooLong = 244;   // "Der Text paßt nicht komplett in die Bereichsvariable!"
constexpr int kNotAssignable = 275; // "Zuweisung auf dieses Objekt nicht möglich: "
constexpr int kNotForObjects = 272; // "Operation nicht auf Objekte anwendbar: "
constexpr int kTooSmall = 276;      // "Struktur bzw. Bereich zu klein: "
const char* const kUnknown = "[Unbekannt]";

// Variables live anywhere (stack, globals, array elements): the area map is keyed by their
// full address. Blocks and objects are 32-bit cells.
std::map<uintptr_t, int32_t>& area_map() {
  static std::map<uintptr_t, int32_t> map;
  return map;
}
std::map<int32_t, int32_t>& size_map() {
  static std::map<int32_t, int32_t> map;
  return map;
}

uintptr_t key_of(const p_area_cell* variable) { return reinterpret_cast<uintptr_t>(variable); }
int32_t cell_of(const void* block) { return p_addr32(block); }
char* bytes_of(int32_t cell) { return static_cast<char*>(p_addr_from32(cell)); }

bool struct_name_starts_with_slash(const p_object_base* object) {
  const char* name = p_struct_name(object->class_index());
  return name && name[0] == '/';
}

// True when count bytes from address lie inside what the maps know of (or the address lies in
// no known block, where nothing can be checked).
bool fits(const void* address, int64_t count) {
  const int64_t room = p_area_room(address);
  return room < 0 || count <= room;
}

// The checked copy of p_area_assign: both ends must hold count bytes.
void copy_checked(void* target, const void* source, int32_t count) {
  if (count <= 0) return;
  if (!fits(target, count) || !fits(source, count)) {
    p_error(kTooSmall, kUnknown);
    return;
  }
  std::memmove(target, source, static_cast<size_t>(count));
}

}  // namespace

// --- maps ------------------------------------------------------------------------------------

void p_areamap_set(const p_area_cell* variable, int32_t block) {
  if (block == 0) area_map().erase(key_of(variable));
  else area_map()[key_of(variable)] = block;
}

int32_t p_areamap_get(const p_area_cell* variable) {
  const auto it = area_map().find(key_of(variable));
  return it == area_map().end() ? 0 : it->second;
}

void p_sizemap_set(int32_t block, int32_t size) {
  if (size == 0) size_map().erase(block);
  else size_map()[block] = size;
}

int32_t p_sizemap_get(int32_t block) {
  const auto it = size_map().find(block);
  return it == size_map().end() ? 0 : it->second;
}

void p_storage_maps_clear() {
  area_map().clear();
  size_map().clear();
}

int64_t p_area_room(const void* address) {
  if (!p_addr_fits32(address)) return -1;
  const int64_t at = static_cast<int64_t>(reinterpret_cast<uintptr_t>(address));
  const std::map<int32_t, int32_t>& sizes = size_map();
  auto it = sizes.upper_bound(static_cast<int32_t>(at));
  if (it == sizes.begin()) return -1;
  --it;
  int64_t size = it->second;
  if (size == p_kind_struct) size = p_member_buffer_size(it->first);
  if (size <= 0) return -1;
  const int64_t end = static_cast<int64_t>(it->first) + size;
  return at < end ? end - at : -1;
}

// --- areas ------------------------------------------------------------------------------------

void p_area_dim(p_area_cell* variable, int32_t n) {
  if (n < 0) return;
  if (n == 0) {
    p_area_dispose(variable);
    return;
  }
  char* block = static_cast<char*>(p_low_calloc(static_cast<size_t>(n)));
  if (!block) {
    p_error(kNoMemory, nullptr);
    return;
  }
  const int32_t old = p_areamap_get(variable);
  if (old != 0) {
    // The old contents come from the block the variable owns, as far as that block reaches.
    int32_t keep = p_sizemap_get(old);
    if (keep > n) keep = n;
    if (keep > 0) std::memcpy(block, bytes_of(old), static_cast<size_t>(keep));
    p_sizemap_set(old, 0);
    p_low_free(bytes_of(old));
  }
  const int32_t cell = cell_of(block);
  p_areamap_set(variable, cell);
  *variable = cell;
  p_sizemap_set(cell, n);
}

void p_area_dispose(p_area_cell* variable) {
  const int32_t value = static_cast<int32_t>(*variable);
  if (p_sizemap_get(value) == p_kind_object) {
    delete p_object_at(value);
  } else {
    const int32_t owned = p_areamap_get(variable);
    if (owned != 0) {
      p_sizemap_set(owned, 0);
      p_low_free(bytes_of(owned));
      p_areamap_set(variable, 0);
    }
  }
  p_sizemap_set(value, 0);
  *variable = 0;
}

int32_t p_area_size(const p_area_cell* variable) {
  const int32_t value = static_cast<int32_t>(*variable);
  const int32_t s = p_sizemap_get(value);
  if (s == 0) return p_sizemap_get(p_areamap_get(variable));
  if (s == p_kind_object) return p_object_at(value)->size();
  return s;
}

int32_t p_block_size(int32_t block) {
  if (p_sizemap_get(block) == p_kind_object) return p_object_at(block)->size();
  return p_sizemap_get(block);
}

void* p_area_bytes(int32_t value) {
  if (p_object_base* object = p_object_at(value)) return object->data();
  return bytes_of(value);
}

p_variant p_variant_from_area(p_area_cell value) {
  p_variant v = p_variant_from_int(static_cast<int32_t>(value));
  v.ref = static_cast<int32_t>(value);
  return v;
}

// --- writing into areas ---------------------------------------------------------------------------

int32_t p_area_put_doubles_v(void* area, int32_t offset, int32_t n, const double* values) {
  if (n <= 0) return 0;
  const int64_t bytes = int64_t(n) * 8;
  const int64_t room = p_area_room(area);
  if (offset < 0 || (room >= 0 && offset + bytes > room)) {
    char detail[64];
    std::snprintf(detail, sizeof detail, "%d+%lld>%lld", static_cast<int>(offset), static_cast<long long>(bytes),
                  static_cast<long long>(room));
    p_error(kOutOfBounds, detail);
    return 0;
  }
  std::memcpy(static_cast<char*>(area) + offset, values, static_cast<size_t>(bytes));
  return n;
}

int32_t p_area_put_doubles(void* area, int32_t offset, int32_t n, ...) {
  if (n <= 0) return 0;
  double values[64];
  double* list = n <= 64 ? values : new double[static_cast<size_t>(n)];
  va_list args;
  va_start(args, n);
  for (int32_t i = 0; i < n; ++i) list[i] = va_arg(args, double);
  va_end(args);
  const int32_t written = p_area_put_doubles_v(area, offset, n, list);
  if (list != values) delete[] list;
  return written;
}

void p_area_put_string(void* area, int32_t offset, p_string s, int terminator) {
  const int64_t bytes = int64_t(s.length) + (terminator ? 1 : 0);
  const int64_t room = p_area_room(area);
  if (offset < 0 || (room >= 0 && offset + bytes > room)) {
    p_error(kTextTooLong, nullptr);
    return;
  }
  std::memcpy(static_cast<char*>(area) + offset, s.buffer, static_cast<size_t>(bytes));
}

// --- copying between areas and objects ------------------------------------------------------------

void p_area_assign(p_area_cell* target, const p_area_cell* source) {
  const int32_t target_value = static_cast<int32_t>(*target);
  const int32_t source_value = static_cast<int32_t>(*source);
  p_object_base* target_object = p_object_at(target_value);
  p_object_base* source_object = p_object_at(source_value);

  // Size of a plain source: its size-map entry, else what the variable's area holds; the member
  // buffer of an object (-2) counts with its struct's size.
  auto plain_size = [](const p_area_cell* variable, int32_t value) {
    int32_t b = p_sizemap_get(value);
    if (b <= 0) b = p_area_size(variable);
    if (b == p_kind_struct) b = p_member_buffer_size(value);
    return b < 0 ? 0 : b;
  };

  if (target_object && source_object) {
    const int32_t n = target_object->size() < source_object->size() ? target_object->size() : source_object->size();
    copy_checked(target_object->data(), source_object->data(), n);
    return;
  }
  if (target_object) {
    const int32_t b = plain_size(source, source_value);
    if (b == 0) return;
    if (struct_name_starts_with_slash(target_object)) {
      p_error(kNotAssignable, kUnknown);
    } else if (target_object->size() < b) {
      p_error(kTooSmall, kUnknown);
    } else {
      copy_checked(target_object->data(), bytes_of(source_value), b);
    }
    return;
  }
  const int32_t a = plain_size(target, target_value);
  if (a == 0) return;
  if (source_object) {
    if (struct_name_starts_with_slash(source_object)) {
      p_error(kNotForObjects, kUnknown);
    } else if (a < source_object->size()) {
      p_error(kTooSmall, kUnknown);
    } else {
      copy_checked(bytes_of(target_value), source_object->data(), source_object->size());
    }
    return;
  }
  const int32_t b = plain_size(source, source_value);
  if (b == 0) return;
  if (a < b) {
    p_error(kTooSmall, kUnknown);
  } else {
    copy_checked(bytes_of(target_value), bytes_of(source_value), b);
  }
}
