// arrays: the array template's operations (checked element addresses, reset, copy, storage),
// the constructors, the registry of the main program's arrays and the save stack.
#include "core/arrays.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>

#include "core/address32.h"
#include "core/errors.h"
#include "core/storage.h"

namespace {

// Error number raised by element() for an index outside its dimension; kTypeError below is raised
// when the other array does not have exactly this element type.
constexpr int kIndexError = 207;  // "Bereichsgrenze überschritten: "
constexpr int kTypeError = 294;   // "Array für Zuweisung muß vom gleichen Typ sein: "


// The product is taken in 64 bits so that three large dimensions cannot wrap. A product that is
// zero or above INT32_MAX gives 0 elements: {65536, 65536, 1} gives 2^32 and so 0.
int32_t element_count(const int32_t dims[3]) {
  int64_t n = int64_t(dims[0]) * dims[1] * dims[2];
  return n > 0 && n <= INT32_MAX ? static_cast<int32_t>(n) : 0;
}

// Registered arrays in a doubly linked list, oldest first. p_array_register appends to it and
// p_arrays_shutdown empties it.
p_array_list registry = {nullptr, nullptr, 0};

// A function-local static is constructed on first use, so saves work whatever the order in which
// static objects of other files are initialised.
std::deque<ArrayData>& save_stack() {
  static std::deque<ArrayData> entries;
  return entries;
}

}  // namespace

// --- p_array_base ------------------------------------------------------------------------------

p_array_base::~p_array_base() {}
void p_array_base::no_op() {}

// --- p_array_static<T> ---------------------------------------------------------------------------

template <class T>
void* p_array_static<T>::operator new(size_t size) { return p_low_alloc_or_abort(size); }

// Objects come from the low allocator and go back to it. A delete through a p_array_base pointer
// uses the dynamic type's operator delete, so the deletes in p_arrays_shutdown and p_array_restore
// free here too.
template <class T>
void p_array_static<T>::operator delete(void* block) { p_low_free(block); }

// ndims is clamped to 1..3 (5 gives 3). plain is true for every element type except p_string,
// which needs constructors, assignment and destructors.
template <class T>
p_array_static<T>::p_array_static(const T& default_element, int32_t dimensions, int32_t bound1, int32_t bound2,
                                  int32_t bound3)
    : p_array_base(dimensions < 1 ? 1 : dimensions > 3 ? 3 : dimensions, !std::is_same<T, p_string>::value),
      data(nullptr), default_value(default_element), dims{1, 1, 1}, spare_() {
  const int32_t bounds[3] = {bound1, bound2, bound3};
  int64_t total = 1;
  for (int d = 0; d < ndims; ++d) {
    // bound + 1 elements per dimension (bound 9 gives 10, indices 0..9). A negative bound gives 0,
    // and INT32_MAX stays INT32_MAX so that the + 1 cannot overflow.
    dims[d] = bounds[d] < 0 ? 0 : bounds[d] == INT32_MAX ? INT32_MAX : bounds[d] + 1;
    total *= dims[d];
    // Capping the running product at INT32_MAX + 1 keeps three factors inside int64 and still
    // marks the total as too large.
    if (total > INT32_MAX) total = INT32_MAX + int64_t(1);
  }
  // An array too large to count or to allocate gets no elements: every index is then outside.
  // The byte count must not wrap either (on the 32-bit build a few hundred million doubles
  // would otherwise ask for a few bytes).
  const int64_t most = static_cast<int64_t>(PTRDIFF_MAX / sizeof(T));
  // A zero-element array still asks for one element's bytes, so data is non-null while every index
  // stays outside its limit of 0.
  void* block = total <= INT32_MAX && total <= most
                    ? p_low_alloc(sizeof(T) * static_cast<size_t>(total ? total : 1))
                    : nullptr;
  if (!block) {
    // All dims become 0 and data stays null, so size() reports 0 and element() rejects every
    // index.
    for (int d = 0; d < ndims; ++d) dims[d] = 0;
    return;
  }
  data = static_cast<T*>(block);
  const int32_t n = element_count(dims);
  // Text elements are constructed in place before reset() assigns the default to them, because
  // assignment needs live objects.
  if (!plain)
    for (int32_t i = 0; i < n; ++i) new (data + i) T();
  reset();
}

template <class T>
p_array_static<T>::~p_array_static() {
  free_storage();
}

template <class T>
int32_t p_array_static<T>::size(int32_t i) const {
  // Bounds 3 and 4 in two dimensions give dims {4, 5, 1}, so size(0) is 20, size(1) is 4, size(2)
  // is 5 and size(3) is 0.
  if (i == 0) return element_count(dims);
  if (i >= 1 && i <= ndims) return dims[i - 1];
  return 0;
}

// given is the number of indices the caller passed. With dims {4, 5, 1}, get1(7) is checked
// against 20 and reaches storage element 7, while get2(1, 2) is checked against 4 and 5 and
// reaches element 1 + 2 * 4 = 9.
template <class T>
T* p_array_static<T>::element(int given, int32_t i, int32_t j, int32_t k) {
  // Each index against its dimension; the last one given covers the dimensions after it
  // (element [i] of a two-dimensional array is storage element i).
  const int64_t limits[3] = {
      given == 1 ? int64_t(dims[0]) * dims[1] * dims[2] : dims[0],
      given == 2 ? int64_t(dims[1]) * dims[2] : dims[1],
      dims[2]};
  const int32_t index[3] = {i, j, k};
  // Null storage puts every index outside, including after a failed allocation.
  bool inside = data != nullptr;
  for (int d = 0; d < given; ++d)
    if (index[d] < 0 || index[d] >= limits[d]) inside = false;
  if (!inside) {
    char detail[48];
    if (given == 1) std::snprintf(detail, sizeof detail, "(%d)", static_cast<int>(i));
    else if (given == 2) std::snprintf(detail, sizeof detail, "(%d, %d)", static_cast<int>(i), static_cast<int>(j));
    else std::snprintf(detail, sizeof detail, "(%d, %d, %d)", static_cast<int>(i), static_cast<int>(j), static_cast<int>(k));
    p_error(kIndexError, detail);
    // The spare element is cleared on each bad index, so a read through a bad index sees a default
    // value and not what an earlier bad write left there.
    spare_ = T();
    return &spare_;
  }
  // The offset is computed in 64 bits. j and k are 0 for indices that were not given.
  return data + (int64_t(i) + (int64_t(j) + int64_t(k) * dims[1]) * dims[0]);
}

template <class T>
void p_array_static<T>::copy_from(const p_array_base* other) {
  // dynamic_cast succeeds only for the same element type, so a long array cannot be copied from an
  // int array.
  const p_array_static<T>* source = dynamic_cast<const p_array_static<T>*>(other);
  if (!source) {
    p_error(kTypeError, "");
    return;
  }
  // An empty side or a copy onto itself changes nothing.
  if (!data || !source->data || source == this) return;
  // Only the smaller count is copied: copying 10 elements into 5 fills all 5, and copying 5 into
  // 10 leaves elements 5..9 as they were.
  int32_t n = size(0);
  if (source->size(0) < n) n = source->size(0);
  if (plain) {
    std::memcpy(static_cast<void*>(data), source->data, sizeof(T) * static_cast<size_t>(n));
  } else {
    for (int32_t e = 0; e < n; ++e) data[e] = source->data[e];
  }
}

template <class T>
void p_array_static<T>::take_storage(p_array_base* other) {
  p_array_static<T>* source = dynamic_cast<p_array_static<T>*>(other);
  if (!source) {
    p_error(kTypeError, "");
    return;
  }
  if (source == this) return;
  // This array's storage is freed first, or it would be lost once data is overwritten. All three
  // dims are then taken from the source.
  free_storage();
  data = source->data;
  for (int d = 0; d < 3; ++d) dims[d] = source->dims[d];
}

template <class T>
void p_array_static<T>::reset() {
  if (!data) return;
  const int32_t n = element_count(dims);
  if (plain) {
    // All-zero bytes is 0 for int and long and +0.0 for double.
    std::memset(static_cast<void*>(data), 0, sizeof(T) * static_cast<size_t>(n));
  } else {
    for (int32_t e = 0; e < n; ++e) data[e] = default_value;
  }
}

template <class T>
void p_array_static<T>::free_storage() {
  if (!data) return;
  // Destructors run only for text elements, the ones constructed in place.
  if (!plain) {
    const int32_t n = element_count(dims);
    for (int32_t e = 0; e < n; ++e) data[e].~T();
  }
  p_low_free(data);
  // The null pointer makes a second call, such as the destructor after an explicit free, do
  // nothing.
  data = nullptr;
}

// These instantiations back the extern template declarations, so other files use these four
// element types without instantiating the template themselves.
template class p_array_static<double>;
template class p_array_static<p_string>;
template class p_array_static<int>;
template class p_array_static<long>;

// --- constructors ----------------------------------------------------------------------------

namespace {

template <class T>
p_array_static<T>* registered(p_array_static<T>* array) {
  p_array_register(array);
  return array;
}

}  // namespace

p_array_static<long>* p_new_long_array_1d(long default_value, int32_t bound) {
  return registered(new p_array_static<long>(default_value, 1, bound));
}
p_array_static<int>* p_new_int_array_1d(int default_value, int32_t bound) {
  return registered(new p_array_static<int>(default_value, 1, bound));
}
p_array_static<p_string>* p_new_string_array_1d(p_string default_value, int32_t bound) {
  return registered(new p_array_static<p_string>(default_value, 1, bound));
}
p_array_static<long>* p_new_long_array_2d(long default_value, int32_t bound1, int32_t bound2) {
  return registered(new p_array_static<long>(default_value, 2, bound1, bound2));
}
p_array_static<double>* p_new_double_array_2d(double default_value, int32_t bound1, int32_t bound2) {
  return registered(new p_array_static<double>(default_value, 2, bound1, bound2));
}
// Local arrays are not registered, so p_arrays_shutdown never deletes them. They are freed by
// their owner, for example through p_array_restore with owns set.
p_array_static<p_string>* p_new_local_string_array_2d(p_string default_value, int32_t bound1, int32_t bound2) {
  return new p_array_static<p_string>(default_value, 2, bound1, bound2);
}
p_array_static<int>* p_new_local_int_array_2d(int default_value, int32_t bound1, int32_t bound2) {
  return new p_array_static<int>(default_value, 2, bound1, bound2);
}
p_array_static<int>* p_new_local_int_array_1d(int default_value, int32_t bound) {
  return new p_array_static<int>(default_value, 1, bound);
}
p_array_static<long>* p_new_local_long_array_2d(long default_value, int32_t bound1, int32_t bound2) {
  return new p_array_static<long>(default_value, 2, bound1, bound2);
}
p_array_static<long>* p_new_local_long_array_1d(long default_value, int32_t bound) {
  return new p_array_static<long>(default_value, 1, bound);
}

// --- registry and save stack -------------------------------------------------------------------

const p_array_list& p_array_registry() { return registry; }
const std::deque<ArrayData>& p_array_save_stack() { return save_stack(); }

// The new node links back to the previous newest one. The first node becomes oldest as well as
// newest.
p_array_base* p_array_register(p_array_base* array) {
  ListItem<p_array_base>* node = new ListItem<p_array_base>{registry.newest, nullptr, array};
  if (registry.newest) registry.newest->next = node;
  registry.newest = node;
  if (!registry.oldest) registry.oldest = node;
  ++registry.count;
  return array;
}

void p_arrays_shutdown() {
  ListItem<p_array_base>* node = registry.oldest;
  while (node) {
    // next is read before the node is deleted.
    ListItem<p_array_base>* next = node->next;
    delete node->item;
    delete node;
    node = next;
  }
  // The reset lets registrations after a shutdown start a new list. Clearing the save stack after
  // it drops the entries without deleting their arrays.
  registry = {nullptr, nullptr, 0};
  save_stack().clear();
}

void p_array_save(p_array_base** variable, bool owns) { save_stack().push_back({*variable, variable, owns}); }

// Only the top entry can match. For another variable nothing is popped, so saves and restores must
// nest like calls.
void p_array_restore(p_array_base** variable, bool destroy) {
  std::deque<ArrayData>& entries = save_stack();
  if (entries.empty()) return;
  const ArrayData top = entries.back();
  if (top.variable != variable) return;
  // The current array is deleted only when asked, when owned, and when it is not the saved array
  // about to be put back.
  if (destroy && top.owns && *variable != top.saved) delete *variable;
  *variable = top.saved;
  entries.pop_back();
}

int32_t p_array_count(const p_array_base* array) { return array->size(0); }

// --- arrays of area variables ----------------------------------------------------------------------

void p_area_array_dim(p_array_base* array, int32_t n) {
  // Only long arrays are accepted, because each element is used as an area cell.
  if (!dynamic_cast<p_array_static<long>*>(array)) {
    p_error(kTypeError, "");
    return;
  }
  const int32_t count = array->size(0);
  // A single index reaches every storage element, so this loop covers all dimensions, and i <
  // count is always inside.
  for (int32_t i = 0; i < count; ++i) p_area_dim(static_cast<p_area_cell*>(array->ref1(i)), n);
}

void p_area_array_dispose(p_array_base* array) {
  if (!dynamic_cast<p_array_static<long>*>(array)) {
    p_error(kTypeError, "");
    return;
  }
  const int32_t count = array->size(0);
  // Each element is disposed of, in storage order.
  for (int32_t i = 0; i < count; ++i) p_area_dispose(static_cast<p_area_cell*>(array->ref1(i)));
}
