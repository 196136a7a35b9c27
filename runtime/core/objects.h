// objects: struct declarations from a declaration text (names, member keys, packed offsets) and
// struct objects (p_object_base, p_object<N>) whose members are read and written by key.
#pragma once
#include <cstdint>
#include <map>

#include "core/frames.h"
#include "core/storage.h"
#include "core/values.h"

// Member key -> byte offset, and minus the key -> declared length of s, p and o members.
using MemberMap = std::map<int32_t, uint32_t>;

// --- declarations ------------------------------------------------------------------------------
// The declaration text: "name;members;name;members;..." with members separated by ",":
// d<key> double (8), l<key> 32-bit integer (4), n<key> 16-bit integer (2), s<key>+len text
// (len + 1), p<key>+len bytes (len), o<key>+len overlay (len, does not advance), any other
// letter 2 bytes; keys hexadecimal. An item that is a decimal number includes the members of
// that earlier struct; an item starting with "-" is left out when its struct is included.
// Packed without alignment. An empty text does nothing; n is the number of structs.
void p_declare_structs(const char* text, int32_t n);
// Adds the members of one list to map at the running size (depth > 0: being included).
void p_parse_member_list(const char* list, MemberMap* map, int32_t* size, int32_t depth);
// At the runtime stop: frees the declaration text copy, the tables and every member map.
void p_free_struct_tables();

int32_t p_struct_count();
const char* p_struct_name(int32_t index);          // null outside 0..count-1
const char* p_struct_member_list(int32_t index);
int32_t p_struct_base(int32_t index);               // first included struct, -1 for none
int32_t p_struct_size(int32_t index);               // 0 outside 0..count-1
const MemberMap* p_struct_members(int32_t index);

// --- objects ---------------------------------------------------------------------------------
// A struct object. Objects and their member buffers come from the low allocator, so their
// addresses fit the 32-bit cells of long arrays and area variables. Construction records the
// member buffer as -2 in the size map; whoever stores the object in a variable records the
// object itself as -1 (p_register_object).
class p_object_base {
 public:
  explicit p_object_base(int32_t struct_number);
  ~p_object_base();  // forgets the buffer in the size map and frees it
  p_object_base(const p_object_base&) = delete;
  p_object_base& operator=(const p_object_base&) = delete;

  static void* operator new(size_t size);
  static void operator delete(void* block);

  int32_t class_index() const { return struct_index_; }
  char* data() const { return data_; }  // the bytes the object shows
  int32_t size() const { return size_; }
  char* member_buffer() const { return member_buffer_; }
  const MemberMap* members() const { return members_; }
  // data + the key's offset (offset 0 for a key the struct does not declare).
  char* member_address(int32_t key) const;
  // The declared length of an s, p or o member (0 for others and unknown keys).
  int32_t member_length(int32_t key) const;
  // Shows another block instead of the own member buffer (which stays allocated).
  void point_at(char* block) { data_ = block; }

  // Members by key, checked against the struct's size: a member that would lie past the end
  // raises error 207 (reads then give 0 / "").
  double get_double(int32_t key) const;
  int32_t get_long(int32_t key) const;
  uint16_t get_word(int32_t key) const;  // n members are unsigned words
  p_string get_text(int32_t key) const;  // up to the first NUL, at most the declared length
  void set_double(int32_t key, double v);
  void set_long(int32_t key, int32_t v);
  void set_word(int32_t key, uint16_t v);
  void set_text(int32_t key, const p_string& text);  // cut to the declared length, NUL after

 private:
  bool member_fits(int32_t key, int32_t width) const;

  int32_t struct_index_;
  char* data_;
  char* member_buffer_;  // size + 4 bytes, the first size bytes zeroed
  const MemberMap* members_;
  int32_t size_;
};

// The object of struct number N; the program's record classes derive from these and add nothing.
template <int N>
class p_object : public p_object_base {
 public:
  p_object() : p_object_base(N) {}
};

// The object an area value holds (null when the size map does not mark it as an object).
p_object_base* p_object_at(int32_t value);
// The 32-bit cell of an object, recorded as -1 in the size map.
int32_t p_register_object(p_object_base* object);
// The struct size of the object whose member buffer starts at buffer (0 when none does).
int32_t p_member_buffer_size(int32_t buffer);

// Assigns a struct reference p: to a variable (target not an object) the variable := p; to an
// object, copies from another object's member buffer or makes the object show the block p.
// target is the object itself when the variable holds one, else the variable's address.
void p_object_assign(void* target, int32_t p);

// Method handlers by struct number; a handler gets the negated count, arguments in place.
using p_method_fn = p_variant* (*)(p_variant* result, int count);
extern int32_t p_current_object;  // the object whose method handler runs (0 at start)
p_object_base* p_call_object_method(p_object_base* object, const p_method_fn* handlers,
                                    int count, const p_variant* const* args);

// Fill every element of a long array (index 0 first) with a new object of struct 1, 3 or 4,
// recorded as -1 in the size map.
class p_array_base;
void p_fill_objects(p_array_base* array, int32_t struct_number);
void p_fill_objects_card(p_array_base* array);
void p_fill_objects_player(p_array_base* array);
void p_fill_objects_object(p_array_base* array);
