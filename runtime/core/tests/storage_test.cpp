// Storage areas: dimensioning keeps contents, disposing forgets, writes and copies stay inside
// their blocks (errors 207, 244, 276 instead), and copies between areas and struct objects.
#include "core/storage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/address32.h"
#include "core/errors.h"
#include "core/objects.h"

namespace {

// Copies the eight bytes with memcpy instead of casting the pointer, so a double can be read at
// any byte offset of an area whatever its alignment.
double read_double(const void* at) {
  double v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// Area cells hold a 32-bit address, which p_addr_from32 turns back into a pointer; the tests then
// index, fill and compare the area's bytes through it directly.
char* bytes_of(p_area_cell cell) { return static_cast<char*>(p_addr_from32(static_cast<int32_t>(cell))); }

// Every test starts with struct tables declared afresh and no leftover error code, so a later
// p_last_error_code() reports only what that test's own call raised.
struct Storage : ::testing::Test {
  void SetUp() override {
    // Level -1 makes a raised error return to the call site, so the tests can read its code and
    // carry on.
    p_set_errorlevel(-1);
    // Called only for its side effect, so that a code left by an earlier test cannot show up in
    // this one.
    p_last_error_code();
    // Struct 0 of 8 bytes, struct 1 whose name starts with "/", struct 2 of 16 bytes.
    p_declare_structs("eight;d1;/hidden;d1;sixteen;d1,d2;", 3);
  }
  // Frees the tables declared in SetUp, so the next test's declaration of the three structs starts
  // over.
  void TearDown() override { p_free_struct_tables(); }
};

// Follows one area through its life: a new 16-byte block is zeroed and entered in both the size
// map and the area map; shrinking to 8 and growing to 24 keep the first double 1.25 and zero the
// new bytes; a negative size changes nothing; size 0 releases the block, clears the cell and drops
// both map entries.
TEST_F(Storage, DimKeepsContentsDisposeForgets) {
  p_area_cell area = 0;
  p_area_dim(&area, 16);
  ASSERT_NE(area, 0);
  EXPECT_EQ(p_area_size(&area), 16);
  EXPECT_EQ(p_sizemap_get(area), 16);
  EXPECT_EQ(p_areamap_get(&area), area);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes_of(area)[i], 0);
  // Two doubles of 8 bytes fill the 16-byte area exactly, and the return value is the number
  // written.
  EXPECT_EQ(p_area_put_doubles(bytes_of(area), 0, 2, 1.25, 2.5), 2);
  p_area_dim(&area, 8);
  EXPECT_EQ(read_double(bytes_of(area)), 1.25);
  EXPECT_EQ(p_area_size(&area), 8);
  p_area_dim(&area, 24);  // grows: old bytes kept, the rest zero
  EXPECT_EQ(read_double(bytes_of(area)), 1.25);
  EXPECT_EQ(read_double(bytes_of(area) + 8), 0.0);
  const p_area_cell before = area;
  p_area_dim(&area, -5);
  EXPECT_EQ(area, before);
  p_area_dim(&area, 0);
  EXPECT_EQ(area, 0);
  // The old address is checked through the saved copy, because the cell itself now holds 0.
  EXPECT_EQ(p_sizemap_get(before), 0);
  EXPECT_EQ(p_areamap_get(&area), 0);
}

// Storing size 0 removes the entry, so 0x1000 then looks the same as 0x2000, which was never
// stored. A cell that holds 0 maps to 0.
TEST_F(Storage, MapsEraseOnZero) {
  p_sizemap_set(0x1000, 12);
  EXPECT_EQ(p_sizemap_get(0x1000), 12);
  p_sizemap_set(0x1000, 0);
  EXPECT_EQ(p_sizemap_get(0x1000), 0);
  EXPECT_EQ(p_sizemap_get(0x2000), 0);
  p_area_cell variable = 0;
  EXPECT_EQ(p_areamap_get(&variable), 0);
}

// With the terminator flag, "abc" at offset 1 also writes a NUL into byte 4. Without it, "DEFG" at
// offset 4 writes exactly four bytes and overwrites that NUL, leaving the 8-byte block with no
// terminator.
TEST_F(Storage, PutStringWithAndWithoutTerminator) {
  p_area_cell area = 0;
  p_area_dim(&area, 8);
  std::memset(bytes_of(area), 'x', 8);
  p_area_put_string(bytes_of(area), 1, p_string("abc"), 1);
  EXPECT_EQ(std::string(bytes_of(area), 8), std::string("xabc\0xxx", 8));
  p_area_put_string(bytes_of(area), 4, p_string("DEFG"), 0);
  EXPECT_EQ(std::string(bytes_of(area), 8), std::string("xabcDEFG", 8));
  p_area_dispose(&area);
}

// A write must lie wholly inside the 16 bytes. {8,2} needs bytes 8 to 23, {16,1} starts at the
// end, {-8,1} starts before the block and {1,2} needs bytes 1 to 16. Each of these raises 207 and
// returns 0, while {0,0} writes nothing and raises nothing.
TEST_F(Storage, WritesPastTheEndRaiseAndWriteNothing) {
  p_area_cell area = 0;
  p_area_dim(&area, 16);
  struct Case { int32_t offset, count; int expected_error; };
  const Case doubles[] = {{0, 2, 0}, {8, 1, 0}, {8, 2, 207}, {16, 1, 207}, {-8, 1, 207}, {1, 2, 207}, {0, 0, 0}};
  for (const Case& c : doubles) {
    // Zeroing the area before each case lets the check below show that a refused write touched no
    // byte, not even the part that would have fit.
    std::memset(bytes_of(area), 0, 16);
    const int32_t written = p_area_put_doubles(bytes_of(area), c.offset, c.count, 9.0, 9.0);
    EXPECT_EQ(p_last_error_code(), c.expected_error) << c.offset << "+" << c.count;
    EXPECT_EQ(written, c.expected_error ? 0 : c.count);
    if (c.expected_error) {
      for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes_of(area)[i], 0);
    }
  }
  // Offset 10 plus 6 bytes ends at byte 16, the block's end; the terminator would need a 17th
  // byte.
  p_area_put_string(bytes_of(area), 10, p_string("123456"), 0);  // exactly fits
  EXPECT_EQ(p_last_error_code(), 0);
  p_area_put_string(bytes_of(area), 10, p_string("123456"), 1);  // the NUL would not
  EXPECT_EQ(p_last_error_code(), 244);
  // The room is measured from the pointer passed, not from the block start: base+4 leaves 12
  // bytes, and 13 characters overrun them.
  p_area_put_string(bytes_of(area) + 4, 0, p_string("1234567890123"), 0);  // from inside the block
  EXPECT_EQ(p_last_error_code(), 244);
  p_area_dispose(&area);
}

// p_area_room gives the bytes from a pointer to the end of its block. This works for dimmed areas
// (10 at the start, 1 at the last byte) and for struct object data (struct 2 has 16 bytes, so 6
// remain from offset 10).
TEST_F(Storage, RoomInsideKnownBlocks) {
  p_area_cell area = 0;
  p_area_dim(&area, 10);
  EXPECT_EQ(p_area_room(bytes_of(area)), 10);
  EXPECT_EQ(p_area_room(bytes_of(area) + 9), 1);
  p_object_base* object = new p_object<2>();
  EXPECT_EQ(p_area_room(object->data()), 16);
  EXPECT_EQ(p_area_room(object->data() + 10), 6);
  delete object;
  p_area_dispose(&area);
}

// A cell from p_register_object works as an area. Its size and block size are its struct's size,
// and its bytes are the object's data.
TEST_F(Storage, AreaSizeOfAnObjectIsItsStructSize) {
  p_area_cell variable = p_register_object(new p_object<2>());
  EXPECT_EQ(p_area_size(&variable), 16);
  EXPECT_EQ(p_block_size(static_cast<int32_t>(variable)), 16);
  EXPECT_EQ(p_area_bytes(static_cast<int32_t>(variable)), p_object_at(static_cast<int32_t>(variable))->data());
  p_area_dispose(&variable);
  EXPECT_EQ(variable, 0);
}

// The 10-byte area does not fit the 8-byte object. The check below shows that not even the first 8
// bytes were copied.
TEST_F(Storage, AssignAreaToSmallerObjectRaises276AndCopiesNothing) {
  p_area_cell area = 0;
  p_area_dim(&area, 10);
  std::memset(bytes_of(area), 0x5A, 10);
  p_area_cell object = p_register_object(new p_object<0>());  // 8 bytes
  p_area_assign(&object, &area);
  EXPECT_EQ(p_last_error_code(), 276);
  EXPECT_EQ(std::string(bytes_of(p_addr32(p_object_at(object)->data())), 8), std::string(8, '\0'));
  p_area_dispose(&object);
  p_area_dispose(&area);
}

TEST_F(Storage, AssignObjectIntoEquallyLargeAreaCopiesAll) {
  p_area_cell object = p_register_object(new p_object<2>());
  // Field numbers start at 1: field 1 lands in bytes 0 to 7 and field 2 in bytes 8 to 15, as the
  // reads from the area confirm.
  p_object_at(object)->set_double(1, 3.5);
  p_object_at(object)->set_double(2, -1.0);
  p_area_cell area = 0;
  p_area_dim(&area, 16);
  p_area_assign(&area, &object);
  EXPECT_EQ(p_last_error_code(), 0);
  EXPECT_EQ(read_double(bytes_of(area)), 3.5);
  EXPECT_EQ(read_double(bytes_of(area) + 8), -1.0);
  // Back the other way, and object to object (the smaller size).
  p_area_put_doubles(bytes_of(area), 0, 1, 7.0);
  p_area_assign(&object, &area);
  EXPECT_EQ(p_object_at(object)->get_double(1), 7.0);
  p_area_cell small = p_register_object(new p_object<0>());
  // Object to object, the 16-byte object goes into the 8-byte one and only field 1 arrives. An
  // area source larger than the target raises 276 instead.
  p_area_assign(&small, &object);
  EXPECT_EQ(p_object_at(small)->get_double(1), 7.0);
  p_area_assign(&object, &small);
  EXPECT_EQ(p_last_error_code(), 0);
  // An area smaller than the object.
  p_area_cell tiny = 0;
  p_area_dim(&tiny, 4);
  // An area target is checked against the whole 16-byte object, so the 4-byte area gets nothing.
  p_area_assign(&tiny, &object);
  EXPECT_EQ(p_last_error_code(), 276);
  p_area_dispose(&tiny);
  p_area_dispose(&small);
  p_area_dispose(&object);
  p_area_dispose(&area);
}

// Struct 1's name begins with "/". Copying into such an object raises 275 and copying out of it
// raises 272; the detail text is compared as it stands.
TEST_F(Storage, SlashStructsRefuseCopies) {
  p_area_cell hidden = p_register_object(new p_object<1>());
  p_area_cell area = 0;
  p_area_dim(&area, 8);
  p_area_assign(&hidden, &area);
  EXPECT_EQ(p_last_error_code(), 275);
  EXPECT_EQ(std::string(p_error_detail().c_str()), "[Unbekannt]");
  p_area_assign(&area, &hidden);
  EXPECT_EQ(p_last_error_code(), 272);
  p_area_dispose(&hidden);
  p_area_dispose(&area);
}

// 8 bytes go into the 12-byte area, and the reverse raises 276. A source cell holding 0 has
// nothing to copy, so no error is raised.
TEST_F(Storage, AreaToArea) {
  p_area_cell a = 0, b = 0;
  p_area_dim(&a, 8);
  p_area_dim(&b, 12);
  std::memcpy(bytes_of(a), "ABCDEFGH", 8);
  p_area_assign(&b, &a);
  EXPECT_EQ(std::string(bytes_of(b), 8), "ABCDEFGH");
  p_area_assign(&a, &b);
  EXPECT_EQ(p_last_error_code(), 276);
  p_area_cell empty = 0;
  p_area_assign(&b, &empty);  // nothing to copy
  EXPECT_EQ(p_last_error_code(), 0);
  p_area_dispose(&a);
  p_area_dispose(&b);
}

// After p_object_assign, the object's data is the 4-byte block, and size checks use that block
// instead of the 16-byte struct. So an area copy raises 276 and even a single field write raises
// 207.
TEST_F(Storage, ObjectShowingASmallerBlockIsNotOverrun) {
  p_area_cell block = 0;
  p_area_dim(&block, 4);
  p_area_cell object = p_register_object(new p_object<2>());
  p_object_assign(p_object_at(object), static_cast<int32_t>(block));  // shows the 4-byte block
  EXPECT_EQ(p_object_at(object)->data(), bytes_of(block));
  p_area_cell source = 0;
  p_area_dim(&source, 16);
  p_area_assign(&object, &source);
  EXPECT_EQ(p_last_error_code(), 276);
  p_object_at(object)->set_double(1, 1.0);
  EXPECT_EQ(p_last_error_code(), 207);
  p_area_dispose(&object);
  p_area_dispose(&source);
  p_area_dispose(&block);
}

}  // namespace
