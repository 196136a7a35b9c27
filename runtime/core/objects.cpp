// objects: struct objects (member buffer, members by key with their bounds checked), assigning
// struct references, method calls, and filling long arrays with new objects.
#include "core/objects.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "core/address32.h"
#include "core/arrays.h"
#include "core/errors.h"

namespace {

// Error numbers passed to p_error. The texts beside them are the messages they stand for.
constexpr int kOutOfBounds = 207;  // "Bereichsgrenze überschritten: "
constexpr int kTooSmall = 276;     // "Struktur bzw. Bereich zu klein: "
constexpr int kTypeError = 294;    // "Array für Zuweisung muß vom gleichen Typ sein: "

// Member buffer -> its struct's size, for the bounds checks of areas that show a buffer.
std::map<int32_t, int32_t>& buffer_sizes() {
  // A function-local static, so the map exists before the first object is built. It is keyed by
  // the 32-bit cell of a member buffer: the constructor adds an entry and the destructor erases
  // it.
  static std::map<int32_t, int32_t> sizes;
  return sizes;
}

// Used for a struct number that has no member map, so lookups never go through a null pointer and
// every key gives offset 0.
const MemberMap& no_members() {
  static const MemberMap empty;
  return empty;
}


// A key the map lacks gives 0. An unknown key therefore addresses offset 0, and an unknown negated
// key gives length 0.
uint32_t lookup(const MemberMap* members, int32_t key) {
  const auto it = members->find(key);
  return it == members->end() ? 0 : it->second;
}

}  // namespace

// The cell of the object whose handler runs. p_call_object_method pushes the outer value on the
// long stack and pops it back afterwards, so nested method calls restore it in order.
int32_t p_current_object = 0;

// --- p_object_base ------------------------------------------------------------------------------

void* p_object_base::operator new(size_t size) { return p_low_alloc_or_abort(size); }
// Pairs with operator new above: object blocks go back to the low allocator they came from.
void p_object_base::operator delete(void* block) { p_low_free(block); }

// The struct number is not checked here. A number outside the declared structs gets the empty
// member map and size 0, so only the 4 spare bytes are allocated.
p_object_base::p_object_base(int32_t struct_number)
    : struct_index_(struct_number),
      data_(nullptr),
      member_buffer_(nullptr),
      members_(p_struct_members(struct_number) ? p_struct_members(struct_number) : &no_members()),
      size_(p_struct_size(struct_number)) {
  // All size + 4 bytes start as zero, so every member reads 0 or "" until it is set.
  member_buffer_ = static_cast<char*>(p_low_alloc_or_abort(static_cast<size_t>(size_) + 4));
  std::memset(member_buffer_, 0, static_cast<size_t>(size_) + 4);
  data_ = member_buffer_;
  // The buffer's cell is marked as a struct buffer and its size is recorded. p_object_assign
  // relies on both to recognise another object's buffer and to check that it is large enough.
  const int32_t cell = p_addr32(member_buffer_);
  p_sizemap_set(cell, p_kind_struct);
  buffer_sizes()[cell] = size_;
}

// Both records are removed before the buffer is freed, so a later block at the same address is not
// taken for a member buffer.
p_object_base::~p_object_base() {
  const int32_t cell = p_addr32(member_buffer_);
  p_sizemap_set(cell, 0);
  buffer_sizes().erase(cell);
  p_low_free(member_buffer_);
  // A deleted object is no object any more: its own entry goes too.
  if (p_addr_fits32(this)) {
    const int32_t self = p_addr32(this);
    if (p_sizemap_get(self) == p_kind_object) p_sizemap_set(self, 0);
  }
}

char* p_object_base::member_address(int32_t key) const { return data_ + lookup(members_, key); }

// Lengths are stored under the negated key: the length of key 0x12 is found at -0x12.
int32_t p_object_base::member_length(int32_t key) const { return static_cast<int32_t>(lookup(members_, -key)); }

// The offset is 64-bit, so offset + width cannot overflow. When the object shows another block,
// p_area_room of that block must also hold the width; a negative room counts as unknown and is
// ignored. A failure reports the key in hex, e.g. key 26 as "1A".
bool p_object_base::member_fits(int32_t key, int32_t width) const {
  const int64_t offset = lookup(members_, key);
  bool inside = offset + width <= size_;
  if (inside && data_ != member_buffer_) {
    const int64_t room = p_area_room(data_ + offset);
    if (room >= 0 && room < width) inside = false;
  }
  if (!inside) {
    char detail[48];
    std::snprintf(detail, sizeof detail, "%X", static_cast<unsigned>(key));
    p_error(kOutOfBounds, detail);
  }
  return inside;
}

double p_object_base::get_double(int32_t key) const {
  // Starts at 0 so a failed check reads 0. memcpy reads members that packing leaves unaligned.
  double v = 0.0;
  if (member_fits(key, 8)) std::memcpy(&v, member_address(key), 8);
  return v;
}

int32_t p_object_base::get_long(int32_t key) const {
  int32_t v = 0;
  if (member_fits(key, 4)) std::memcpy(&v, member_address(key), 4);
  return v;
}

uint16_t p_object_base::get_word(int32_t key) const {
  uint16_t v = 0;
  if (member_fits(key, 2)) std::memcpy(&v, member_address(key), 2);
  return v;
}

p_string p_object_base::get_text(int32_t key) const {
  const int32_t length = member_length(key);
  // The declared length is checked as the width, and reading stops at the first NUL. For example,
  // length 10 holding "abc" then NUL gives "abc".
  if (!member_fits(key, length)) return p_string();
  const char* at = member_address(key);
  int32_t n = 0;
  while (n < length && at[n]) ++n;
  return p_string(at, n);
}

void p_object_base::set_double(int32_t key, double v) {
  if (member_fits(key, 8)) std::memcpy(member_address(key), &v, 8);
}

void p_object_base::set_long(int32_t key, int32_t v) {
  if (member_fits(key, 4)) std::memcpy(member_address(key), &v, 4);
}

void p_object_base::set_word(int32_t key, uint16_t v) {
  if (member_fits(key, 2)) std::memcpy(member_address(key), &v, 2);
}

void p_object_base::set_text(int32_t key, const p_string& text) {
  const int32_t length = member_length(key);
  const int32_t n = text.length < length ? text.length : length;
  // One byte more is checked for the NUL. Example: length 4 and text "hello" give n = 4, so "hell"
  // is written with the NUL at offset 4, within the s member's len + 1 bytes.
  if (!member_fits(key, n + 1)) return;
  char* at = member_address(key);
  std::memcpy(at, text.buffer, static_cast<size_t>(n));
  at[n] = 0;
}

// --- objects and the size map --------------------------------------------------------------------

p_object_base* p_object_at(int32_t value) {
  // 0 is never an object. Only cells marked as objects are turned back into pointers.
  if (value == 0 || p_sizemap_get(value) != p_kind_object) return nullptr;
  return static_cast<p_object_base*>(p_addr_from32(value));
}

int32_t p_register_object(p_object_base* object) {
  const int32_t cell = p_addr32(object);
  p_sizemap_set(cell, p_kind_object);
  return cell;
}

// 0 for any cell that is not a live member buffer.
int32_t p_member_buffer_size(int32_t buffer) {
  const auto it = buffer_sizes().find(buffer);
  return it == buffer_sizes().end() ? 0 : it->second;
}

void p_object_assign(void* target, int32_t p) {
  p_object_base* object = p_addr_fits32(target) ? p_object_at(p_addr32(target)) : nullptr;
  // When the target is no registered object, it is treated as a plain cell and simply receives p.
  if (!object) {
    *static_cast<p_area_cell*>(target) = p;
    return;
  }
  if (p_sizemap_get(p) == p_kind_struct) {
    // Another object's member buffer: copied, as far as that object is large and as far as
    // the block this object shows reaches (it may show a smaller area).
    const int64_t room = p_area_room(object->data());
    // Example: an object of size 12 and a source buffer of struct size 8 raise the error and copy
    // nothing.
    if (p_member_buffer_size(p) < object->size() || (room >= 0 && room < object->size())) {
      p_error(kTooSmall, "[Unbekannt]");
      return;
    }
    // memmove, since the source may be the object's own buffer.
    std::memmove(object->data(), p_addr_from32(p), static_cast<size_t>(object->size()));
  } else {
    // The own member buffer stays allocated and is still freed by the destructor.
    object->point_at(static_cast<char*>(p_addr_from32(p)));
  }
}

// --- method calls --------------------------------------------------------------------------------

p_object_base* p_call_object_method(p_object_base* object, const p_method_fn* handlers, int count,
                                    const p_variant* const* args) {
  // The object is registered at each call, so the handler finds it through p_object_at.
  const int32_t cell = p_register_object(object);
  // Handlers are indexed by struct number. With no table or a null entry, nothing runs and the
  // object comes back unchanged.
  const p_method_fn handler = handlers ? handlers[object->class_index()] : nullptr;
  if (!handler) return object;
  // A frame is taken only when there are arguments, as the frames protocol requires. p_proc_enter
  // then copies them into slots 1..count.
  if (count != 0) p_enter_proc_args();
  count = p_proc_enter(count, args);
  p_push_long(p_current_object);
  p_current_object = cell;
  {
    p_variant result;
    // The negated count tells the handler its arguments already stand in the frame. The result is
    // destroyed at the end of this block.
    handler(&result, -count);
  }
  // Starts at 0 because popping an empty stack leaves the variable unchanged.
  int32_t previous = 0;
  p_pop_long(&previous);
  p_current_object = previous;
  return object;
}

// --- filling arrays with objects ------------------------------------------------------------------

void p_fill_objects(p_array_base* array, int32_t struct_number) {
  // Only a long array is accepted; any other kind raises the type error and fills nothing.
  p_array_static<long>* cells = dynamic_cast<p_array_static<long>*>(array);
  if (!cells) {
    p_error(kTypeError, "");
    return;
  }
  // Elements 0..size(0)-1 each get a new object, registered so that the cell stored marks it as an
  // object.
  const int32_t n = cells->size(0);
  for (int32_t i = 0; i < n; ++i) {
    p_object_base* object = new p_object_base(struct_number);
    cells->at(i) = p_register_object(object);
  }
}

// Fixed struct numbers 1, 3 and 4.
void p_fill_objects_card(p_array_base* array) { p_fill_objects(array, 1); }
void p_fill_objects_player(p_array_base* array) { p_fill_objects(array, 3); }
void p_fill_objects_object(p_array_base* array) { p_fill_objects(array, 4); }
