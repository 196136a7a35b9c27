// arrays: p_array_base and p_array_static<T> (double, p_string, int, long; 1 to 3 dimensions of
// bound + 1 elements), the registry of the main program's arrays and the save stack of local ones.
#pragma once
#include <cstdint>
#include <deque>

#include "core/values.h"

// The fourteen operations, in this order in every array. Element operations check every index
// against its dimension (0 .. bound); an index outside raises error 207 with the indices as
// detail and gives the address of a spare element instead, so nothing outside the storage is
// read or written.
class p_array_base {
 public:
  int32_t ndims;  // 1 to 3
  bool plain;     // elements cleared and copied as raw bytes (the number types)

  virtual ~p_array_base();
  // i = 0: element count; 1 <= i <= ndims: elements of dimension i; otherwise 0.
  virtual int32_t size(int32_t i) const = 0;
  virtual void no_op();
  virtual int32_t always_zero() const = 0;
  virtual void* get1(int32_t i) = 0;  // element [i] for reading
  virtual void* get2(int32_t i, int32_t j) = 0;
  virtual void* get3(int32_t i, int32_t j, int32_t k) = 0;
  virtual void* ref1(int32_t i) = 0;  // the same addresses, for writing
  virtual void* ref2(int32_t i, int32_t j) = 0;
  virtual void* ref3(int32_t i, int32_t j, int32_t k) = 0;
  // Copies the elements of another array of the same type (as many as both hold); another type
  // raises error 294.
  virtual void copy_from(const p_array_base* other) = 0;
  // Frees this storage and takes the other's storage pointer and dims; the other keeps its
  // pointer too, so only one of the two may free it afterwards.
  virtual void take_storage(p_array_base* other) = 0;
  // Number types: all zero bytes. Texts: every element := the default text.
  virtual void reset() = 0;
  // Frees the storage (destroying text elements); data becomes null.
  virtual void free_storage() = 0;

 protected:
  p_array_base(int32_t dimensions, bool plain_elements) : ndims(dimensions), plain(plain_elements) {}
};

// Element [i, j, k] is storage element i + (j + k * dims[1]) * dims[0]; the first index varies
// fastest. Storage comes from the low allocator (element addresses fit 32-bit cells).
template <class T>
class p_array_static final : public p_array_base {
 public:
  T* data;
  T default_value;
  int32_t dims[3];  // bound + 1 per dimension; 1 beyond ndims

  p_array_static(const T& default_element, int32_t dimensions, int32_t bound1, int32_t bound2 = 0,
                 int32_t bound3 = 0);
  ~p_array_static() override;

  int32_t size(int32_t i) const override;
  int32_t always_zero() const override { return 0; }
  void* get1(int32_t i) override { return element(1, i, 0, 0); }
  void* get2(int32_t i, int32_t j) override { return element(2, i, j, 0); }
  void* get3(int32_t i, int32_t j, int32_t k) override { return element(3, i, j, k); }
  void* ref1(int32_t i) override { return element(1, i, 0, 0); }
  void* ref2(int32_t i, int32_t j) override { return element(2, i, j, 0); }
  void* ref3(int32_t i, int32_t j, int32_t k) override { return element(3, i, j, k); }
  void copy_from(const p_array_base* other) override;
  void take_storage(p_array_base* other) override;
  void reset() override;
  void free_storage() override;

  // Typed access for C++ callers (checked like the operations above).
  T& at(int32_t i) { return *static_cast<T*>(ref1(i)); }
  T& at(int32_t i, int32_t j) { return *static_cast<T*>(ref2(i, j)); }
  T& at(int32_t i, int32_t j, int32_t k) { return *static_cast<T*>(ref3(i, j, k)); }

  static void* operator new(size_t size);
  static void operator delete(void* block);

 private:
  T* element(int given, int32_t i, int32_t j, int32_t k);
  T spare_;  // what an index out of bounds reaches
};

extern template class p_array_static<double>;
extern template class p_array_static<p_string>;
extern template class p_array_static<int>;
extern template class p_array_static<long>;

// --- constructors (registered ones are destroyed at the runtime stop) ---------------------------
p_array_static<long>* p_new_long_array_1d(long default_value, int32_t bound);
p_array_static<int>* p_new_int_array_1d(int default_value, int32_t bound);
p_array_static<p_string>* p_new_string_array_1d(p_string default_value, int32_t bound);
p_array_static<long>* p_new_long_array_2d(long default_value, int32_t bound1, int32_t bound2);
p_array_static<double>* p_new_double_array_2d(double default_value, int32_t bound1, int32_t bound2);
// Not registered: arrays local to a procedure.
p_array_static<p_string>* p_new_local_string_array_2d(p_string default_value, int32_t bound1, int32_t bound2);
p_array_static<int>* p_new_local_int_array_2d(int default_value, int32_t bound1, int32_t bound2);
p_array_static<int>* p_new_local_int_array_1d(int default_value, int32_t bound);
p_array_static<long>* p_new_local_long_array_2d(long default_value, int32_t bound1, int32_t bound2);
p_array_static<long>* p_new_local_long_array_1d(long default_value, int32_t bound);

// --- registry and save stack ---------------------------------------------------------------------
template <class T>
struct ListItem {
  ListItem* prev;
  ListItem* next;
  T* item;
};
struct p_array_list {
  ListItem<p_array_base>* oldest;
  ListItem<p_array_base>* newest;
  int32_t count;
};
const p_array_list& p_array_registry();

struct ArrayData {
  p_array_base* saved;      // the array the variable held before
  p_array_base** variable;  // the array variable
  bool owns;                // the procedure's array may be destroyed on restore
};
const std::deque<ArrayData>& p_array_save_stack();

p_array_base* p_array_register(p_array_base* array);
// Destroys every registered array in the order of registration, then empties the save stack.
void p_arrays_shutdown();
// Pushes {current array of the variable, variable, owns}.
void p_array_save(p_array_base** variable, bool owns);
// When the top entry belongs to this variable: destroys the current array (delete set and the
// entry owns it), puts the saved one back and pops the entry. Otherwise nothing.
void p_array_restore(p_array_base** variable, bool destroy);
int32_t p_array_count(const p_array_base* array);

// Every element of a long array is an area variable (core/storage.h).
void p_area_array_dim(p_array_base* array, int32_t n);
void p_area_array_dispose(p_array_base* array);
