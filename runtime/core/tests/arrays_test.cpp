// Arrays: sizes and element layout, reset with defaults, indices checked against the bounds,
// copies, the registry's order at shutdown and the save stack of local arrays.
#include "core/arrays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors.h"
#include "core/storage.h"

namespace {

// Builds the text from its buffer and length rather than up to a NUL, so comparisons see exactly
// the bytes the array holds.
std::string bytes(const p_string& s) { return std::string(s.buffer, static_cast<size_t>(s.length)); }

struct Arrays : ::testing::Test {
  void SetUp() override {
    p_set_errorlevel(-1);
    // Reading the last error code also clears it, so each test starts without a code left by an
    // earlier one; the tests below rely on this before each expected 0.
    p_last_error_code();
  }
};

// A bound of 10 gives indices 0 to 10, 11 elements. size(0) is the total count, size(1) the first
// dimension, and a dimension past ndims or below 0 has size 0.
TEST_F(Arrays, OneDimensionHoldsBoundPlusOne) {
  p_array_static<long>* a = p_new_local_long_array_1d(0, 10);
  EXPECT_EQ(a->ndims, 1);
  EXPECT_TRUE(a->plain);
  EXPECT_EQ(a->size(0), 11);
  EXPECT_EQ(a->size(1), 11);
  EXPECT_EQ(a->size(2), 0);
  EXPECT_EQ(a->size(-1), 0);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(*static_cast<long*>(a->get1(i)), 0);
  EXPECT_EQ(p_array_count(a), 11);
  EXPECT_EQ(a->always_zero(), 0);
  a->no_op();
  delete a;
}

// Bounds 3 and 4 give 4 x 5 = 20 elements. The first index runs fastest, so (1, 2) is storage
// element 1 + 2 * 4 = 9.
TEST_F(Arrays, ElementLayoutFirstIndexFastest) {
  p_array_static<int>* a = p_new_local_int_array_2d(0, 3, 4);
  EXPECT_EQ(a->size(0), 20);
  EXPECT_EQ(a->size(1), 4);
  EXPECT_EQ(a->size(2), 5);
  EXPECT_EQ(a->get2(1, 2), a->data + 9);
  EXPECT_EQ(a->ref2(1, 2), a->get2(1, 2));
  EXPECT_EQ(a->get1(9), a->data + 9);  // element [i] of a 2-D array is storage element i
  delete a;

  // Bounds 2, 3 and 4 give 3 x 4 x 5 = 60 elements. (1, 2, 3) is 1 + (2 + 3 * 4) * 3 = 43, and (2,
  // 3, 4) is 2 + (3 + 4 * 4) * 3 = 59, the last one.
  p_array_static<double> three(0.0, 3, 2, 3, 4);  // 3 x 4 x 5
  EXPECT_EQ(three.size(0), 60);
  EXPECT_EQ(three.get3(1, 2, 3), three.data + (1 + (2 + 3 * 4) * 3));
  EXPECT_EQ(three.ref3(2, 3, 4), three.data + 59);
}

TEST_F(Arrays, TextArrayHoldsItsDefaultNumberArrayStartsAtZero) {
  // A text array fills every element with its default text, and reset writes that default back.
  p_array_static<p_string>* t = p_new_local_string_array_2d(p_string("dflt"), 1, 2);
  EXPECT_FALSE(t->plain);
  for (int i = 0; i < t->size(0); ++i) EXPECT_EQ(bytes(*static_cast<p_string*>(t->get1(i))), "dflt");
  t->at(1, 1).assign_cstr("changed");
  t->reset();
  EXPECT_EQ(bytes(t->at(1, 1)), "dflt");
  delete t;

  // A number array keeps default_value as given, but its elements start at 0 and reset returns
  // them to 0, not to 99.
  p_array_static<long>* n = p_new_local_long_array_2d(99, 2, 2);
  EXPECT_EQ(n->at(2, 2), 0);
  n->at(2, 2) = 5;
  n->reset();
  EXPECT_EQ(n->at(2, 2), 0);
  EXPECT_EQ(n->default_value, 99);
  delete n;
}

// Each case breaks one index in one direction, and the last case breaks both by far.
TEST_F(Arrays, IndicesOutsideTheBoundsRaiseInsteadOfTouchingMemory) {
  p_array_static<int>* a = p_new_local_int_array_2d(0, 3, 4);  // 4 x 5
  struct Case { int i, j; };
  const Case outside[] = {{4, 0}, {-1, 0}, {0, 5}, {0, -1}, {100000, 100000}};
  for (const Case& c : outside) {
    int* element = static_cast<int*>(a->ref2(c.i, c.j));
    EXPECT_EQ(p_last_error_code(), 207) << c.i << "," << c.j;
    EXPECT_TRUE(element < a->data || element >= a->data + a->size(0));
    *element = 12345;  // lands in the spare element
    // The spare element reads 0 again on the next out-of-range access, so a write through one bad
    // index is never seen through another.
    EXPECT_EQ(*static_cast<int*>(a->get2(c.i, c.j)), 0);
  }
  EXPECT_NE(std::string(p_error_detail().c_str()), "");
  for (int e = 0; e < a->size(0); ++e) EXPECT_EQ(a->data[e], 0);
  // The last legal elements raise nothing.
  p_last_error_code();
  a->ref2(3, 4);
  // With bounds 3 and 4 the last element is (3, 4), which is storage element 19 of 20. Index 20 is
  // the first one past the end.
  a->ref1(19);
  EXPECT_EQ(p_last_error_code(), 0);
  a->get1(20);
  EXPECT_EQ(p_last_error_code(), 207);
  delete a;

  // A single element (0, 0). A write through the bad index 1 reaches neither the spare read back
  // later nor element 0.
  p_array_static<p_string>* t = p_new_local_string_array_2d(p_string("x"), 0, 0);
  static_cast<p_string*>(t->ref1(1))->assign_cstr("spare");
  EXPECT_EQ(p_last_error_code(), 207);
  EXPECT_EQ(bytes(*static_cast<p_string*>(t->get1(1))), "");
  EXPECT_EQ(bytes(t->at(0)), "x");
  delete t;
}

// After free_storage there is no data, so every index raises 207 and reset has nothing to walk.
TEST_F(Arrays, FreedStorageIsNeverReached) {
  p_array_static<long>* a = p_new_local_long_array_1d(0, 3);
  a->free_storage();
  EXPECT_EQ(a->data, nullptr);
  a->ref1(0);
  EXPECT_EQ(p_last_error_code(), 207);
  a->reset();  // nothing to reset
  delete a;
}

// copy_from copies min(source count, target count) elements. Here 3 go into the 5-element target,
// and its elements 3 and 4 keep "t".
TEST_F(Arrays, CopyFromCopiesAsManyAsBothHold) {
  p_array_static<p_string>* source = p_new_local_string_array_2d(p_string("s"), 2, 0);  // 3
  p_array_static<p_string>* target = p_new_local_string_array_2d(p_string("t"), 4, 0);  // 5
  source->at(2).assign_cstr("third");
  target->copy_from(source);
  EXPECT_EQ(bytes(target->at(0)), "s");
  EXPECT_EQ(bytes(target->at(2)), "third");
  EXPECT_EQ(bytes(target->at(3)), "t");
  source->copy_from(target);
  EXPECT_EQ(bytes(source->at(2)), "third");
  EXPECT_EQ(p_last_error_code(), 0);

  p_array_static<long>* longs = p_new_local_long_array_1d(0, 4);
  longs->at(4) = 44;
  p_array_static<long>* longs2 = p_new_local_long_array_1d(0, 9);
  longs2->copy_from(longs);
  EXPECT_EQ(longs2->at(4), 44);
  // Copying between arrays of different element types raises 294.
  target->copy_from(longs);
  EXPECT_EQ(p_last_error_code(), 294);
  delete source;
  delete target;
  delete longs;
  delete longs2;
}

// b is 4 x 4 = 16 elements. a takes b's data and count but keeps its own single dimension, so b's
// (3, 3) is a's element 3 + 3 * 4 = 15.
TEST_F(Arrays, TakeStorageTakesPointerAndDims) {
  p_array_static<int>* a = p_new_local_int_array_1d(0, 2);
  p_array_static<int>* b = p_new_local_int_array_2d(0, 3, 3);
  b->at(3, 3) = 7;
  a->take_storage(b);
  EXPECT_EQ(a->data, b->data);
  EXPECT_EQ(a->size(0), 16);
  EXPECT_EQ(a->ndims, 1);
  EXPECT_EQ(a->at(15), 7);
  b->data = nullptr;  // only one of the two may free the shared storage
  delete a;
  delete b;
}

TEST_F(Arrays, AnArrayTooLargeToHoldHasNoElements) {
  // Each dimension has 2^30 + 1 elements, and their product does not fit. The array gets no
  // storage and raises 207 on any index, like freed storage.
  p_array_static<int>* a = p_new_local_int_array_2d(0, 1 << 30, 1 << 30);
  EXPECT_EQ(a->data, nullptr);
  EXPECT_EQ(a->size(0), 0);
  a->ref2(5, 5);
  EXPECT_EQ(p_last_error_code(), 207);
  a->reset();
  delete a;
}

// Element counts that fit 32 bits but whose byte counts pass 4 GB (on the 32-bit build such a
// byte count would wrap to a few bytes): no elements, and every index raises.
TEST_F(Arrays, ByteCountsPastFourGigabytesGiveNoElements) {
  p_array_static<double>* doubles = new p_array_static<double>(0.0, 1, (1 << 29));  // 2^29 + 1 elements, 4 GB + 8 bytes
  // (2^16) x (2^14 + 1) = 2^30 + 2^16 elements.
  p_array_static<p_string>* texts = p_new_local_string_array_2d(p_string("x"), (1 << 16) - 1, (1 << 14));
  p_array_static<long>* longs = p_new_local_long_array_2d(0, (1 << 15) - 1, (1 << 15));  // 2^30 + 2^15
  // Held through the base class, so size, ref1, reset and the destructor are reached through
  // virtual calls.
  p_array_base* const arrays[] = {doubles, texts, longs};
  for (p_array_base* a : arrays) {
    EXPECT_EQ(a->size(0), 0);
    p_last_error_code();
    a->ref1(1);
    EXPECT_EQ(p_last_error_code(), 207);
    a->reset();
    delete a;
  }
}

// --- save stack -----------------------------------------------------------------------------

TEST_F(Arrays, LocalArrayReplacesAndIsRestored) {
  // Saving pushes the variable's current array, and the local array then takes its place.
  // Restoring with the flag set puts the outer array back and destroys the local one, so the test
  // deletes only outer.
  p_array_base* variable = p_new_local_int_array_1d(0, 1);
  p_array_base* outer = variable;
  p_array_save(&variable, true);
  variable = p_new_local_int_array_1d(0, 5);
  EXPECT_EQ(variable->size(0), 6);
  p_array_restore(&variable, true);
  EXPECT_EQ(variable, outer);
  EXPECT_TRUE(p_array_save_stack().empty());
  delete outer;
}

TEST_F(Arrays, RestoreOfAVariableNotOnTopChangesNothing) {
  p_array_base* first = p_new_local_int_array_1d(0, 1);
  p_array_base* second = p_new_local_int_array_1d(0, 2);
  p_array_base* first_saved = first;
  p_array_save(&first, true);
  first = p_new_local_int_array_1d(0, 3);
  p_array_base* first_local = first;
  // Restore acts only when the top entry belongs to the given variable. Otherwise the stack and
  // both variables stay as they are.
  p_array_restore(&second, true);  // the top entry belongs to `first`
  EXPECT_EQ(p_array_save_stack().size(), 1u);
  EXPECT_EQ(first, first_local);
  // Restoring with the delete flag clear puts the saved array back without destroying.
  p_array_restore(&first, false);
  EXPECT_EQ(first, first_saved);
  EXPECT_EQ(first_local->size(0), 4);  // still alive
  p_array_restore(&first, true);       // empty stack: nothing
  EXPECT_EQ(first, first_saved);
  delete first_local;
  delete first;
  delete second;
}

// --- registry ------------------------------------------------------------------------------------

std::vector<int> destroyed;

// An array of its own kind that records when it is destroyed.
class recording_array final : public p_array_base {
 public:
  explicit recording_array(int id) : p_array_base(1, true), id_(id) {}
  // Each destroyed array appends its id, so the test can check the order of destruction.
  ~recording_array() override { destroyed.push_back(id_); }
  int32_t size(int32_t) const override { return 0; }
  int32_t always_zero() const override { return 0; }
  void* get1(int32_t) override { return nullptr; }
  void* get2(int32_t, int32_t) override { return nullptr; }
  void* get3(int32_t, int32_t, int32_t) override { return nullptr; }
  void* ref1(int32_t) override { return nullptr; }
  void* ref2(int32_t, int32_t) override { return nullptr; }
  void* ref3(int32_t, int32_t, int32_t) override { return nullptr; }
  void copy_from(const p_array_base*) override {}
  void take_storage(p_array_base*) override {}
  void reset() override {}
  void free_storage() override {}

 private:
  int id_;
};

TEST_F(Arrays, ShutdownDestroysInRegistrationOrder) {
  // Clears whatever earlier tests left in the registry and the save stack, so the counts below
  // start from zero.
  p_arrays_shutdown();
  destroyed.clear();
  for (int id = 1; id <= 4; ++id) p_array_register(new recording_array(id));
  // The non-local constructors register their arrays themselves: 4 recording arrays plus these 5
  // make the count of 9.
  p_new_long_array_1d(0, 3);
  p_new_int_array_1d(0, 3);
  p_new_string_array_1d(p_string("a"), 3);
  p_new_long_array_2d(0, 1, 1);
  p_new_double_array_2d(0, 1, 1);
  EXPECT_EQ(p_array_registry().count, 9);
  // oldest is the first array registered, recording array 1.
  EXPECT_EQ(p_array_registry().oldest->item->ndims, 1);
  p_array_base* spare = nullptr;
  p_array_save(&spare, true);
  // Shutdown destroys every registered array oldest first and also empties the save stack,
  // including the entry pushed for a null variable.
  p_arrays_shutdown();
  EXPECT_EQ(destroyed, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(p_array_registry().count, 0);
  EXPECT_EQ(p_array_registry().oldest, nullptr);
  EXPECT_TRUE(p_array_save_stack().empty());
}

// --- arrays of storage areas -----------------------------------------------------------------------

TEST_F(Arrays, AreaArrayDimensionsAndDisposesEveryElement) {
  p_array_static<long>* areas = p_new_local_long_array_1d(0, 2);
  // Each element of a long array receives a storage area of the given size, 16 bytes here. Dispose
  // releases every area and sets each element back to 0.
  p_area_array_dim(areas, 16);
  for (int i = 0; i <= 2; ++i) {
    EXPECT_NE(areas->at(i), 0);
    EXPECT_EQ(p_area_size(&areas->at(i)), 16);
  }
  p_area_array_dispose(areas);
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(areas->at(i), 0);
  p_array_static<int>* ints = p_new_local_int_array_1d(0, 2);
  // Only long arrays can hold areas. An int array raises 294.
  p_area_array_dim(ints, 8);
  EXPECT_EQ(p_last_error_code(), 294);
  delete areas;
  delete ints;
}

}  // namespace
