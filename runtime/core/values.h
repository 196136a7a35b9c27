// values: the runtime's byte string p_string and its tagged value p_variant, with the three
// builders that give a value its integer, floating and text forms.
#pragma once
#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------------------------
// p_string: bytes in the ANSI code page with an explicit length. The buffer is owned, never
// null, exactly length + 2 bytes (length + 1 after append_char) and always has a NUL after the
// length bytes. Embedded NULs count in the length. Copies are deep; nothing is shared.
// `length` and `buffer` are public for reading; only the operations below change them.
// Buffers come from the low allocator (core/address32.h), so a text's address always fits a
// 32-bit cell (DLL arguments, storage areas).
class p_string {
 public:
  int32_t length;
  char* buffer;

  p_string();                                      // the empty string
  explicit p_string(const char* text);             // up to the first NUL; null gives ""
  p_string(const void* bytes, int32_t count);      // count bytes (count < 1 gives "")
  p_string(const p_string& other);
  p_string& operator=(const p_string& other);
  virtual ~p_string();

  // count bytes from source + offset; count < 1 gives the empty string.
  void init_range(const void* source, int32_t offset, int32_t count);
  void assign(const p_string& other);              // self-assignment changes nothing
  void assign_cstr(const char* text);              // null gives ""
  void assign_bytes(const void* bytes, int32_t count);
  void assign_long(int32_t v);                     // decimal form, blank-filled to numwidth
  void assign_double(double x);                    // fixed-point form with decimals digits
  void append(const p_string& other);
  void append_cstr(const char* text);              // null changes nothing
  void append_bytes(const void* bytes, int32_t count);  // null or count < 1 changes nothing
  void append_char(char c);                        // a NUL byte counts too

  // Hands over a block from p_low_alloc holding `count` bytes followed by a NUL; the string
  // frees its old block and owns the new one.
  void adopt(char* block, int32_t count);

  const char* c_str() const { return buffer; }
  int32_t size() const { return length; }
  bool empty() const { return length == 0; }
  unsigned char at(int32_t i) const { return static_cast<unsigned char>(buffer[i]); }
};

// A new string: left followed by right.
p_string p_string_concat(const p_string& left, p_string right);
p_string p_string_concat_cstr(const p_string& left, const char* right);
// Same bytes and same length (embedded NULs take part).
bool p_string_equal(const p_string& left, p_string right);
bool p_string_not_equal(const p_string& left, p_string right);
// Unsigned bytewise order, the shorter string first on a common prefix: <0, 0, >0.
int p_string_compare(const p_string& left, const p_string& right);

// ---------------------------------------------------------------------------------------------
// p_variant: the tagged value every procedure argument and result is.
enum : int32_t { p_type_none = 0, p_type_int = 1, p_type_float = 2, p_type_string = 3 };

struct p_variant {
  int32_t type;          // p_type_*
  int32_t int_value;     // integer form
  double float_value;    // floating form
  p_string text;         // text form
  // Address of the variable or temporary the value was built from. A 32-bit word on the
  // product (i686); pointer-sized on the 64-bit build so that stack addresses are kept whole.
  intptr_t ref;
  uint16_t reserved;     // 0 when built; copied along, never interpreted

  p_variant();           // type 0, numbers 0, text "", ref 0
  p_variant(const p_variant& other) = default;   // every field, text deep
  p_variant& operator=(const p_variant& other) = default;
  ~p_variant() = default;
};

// The builders: the only ways a value gets its forms (settings as they are at this moment).
//   int v:    type 1, int v, float v, text decimal form of v blank-filled to numwidth
//   double x: type 2, int x truncated toward zero (low 32 bits of the 64-bit integer; outside
//             the 64-bit range, infinity or NaN give 0), float x, text fixed-point form
//   text s:   type 3, int 0, float 0.0, text a copy of s
// `source` is the variable the number or text came from (null for none).
p_variant p_variant_from_int(int32_t v, const void* source = nullptr);
p_variant p_variant_from_float(double x, const void* source = nullptr);
p_variant p_variant_from_text(const p_string& s, const void* source = nullptr);
p_variant p_variant_from_cstr(const char* s, const void* source = nullptr);

// In-place forms of the builders (a value that already exists gets every field anew).
void p_variant_set_int(p_variant& target, int32_t v, const void* source = nullptr);
void p_variant_set_float(p_variant& target, double x, const void* source = nullptr);
void p_variant_set_text(p_variant& target, const p_string& s, const void* source = nullptr);

// x truncated toward zero to a 64-bit integer, low 32 bits taken; 0 outside the 64-bit range,
// for infinities and for NaN. The integer form of every floating value.
int32_t p_double_to_int(double x);
