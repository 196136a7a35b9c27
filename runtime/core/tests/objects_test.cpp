// Struct declarations and objects: member lists to packed offsets, inclusion, the game's
// five-record declaration text, members by key, reference assignment, method calls and
// arrays filled with objects.
#include "core/objects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/address32.h"
#include "core/arrays.h"
#include "core/errors.h"

namespace {

// Builds the string from the stored length, so it copies exactly that many bytes and needs no
// terminator.
std::string bytes(const p_string& s) { return std::string(s.buffer, static_cast<size_t>(s.length)); }

// Each declaration is a name, a semicolon, a comma-separated member list and a closing semicolon;
// a member is a type letter and a hexadecimal key, and s1+32 adds a declared text length. Worked
// size: card is l23 (4) + n24 (2) + eleven doubles (88) + n2D (2) + d2E (8) + four words (8) =
// 112, and playerdummy is 2+8+8+8+2+2 = 30.
const char kGameDeclarations[] =
    "oglsprite;s1+32,d2,d3,d4,d5,d6,d7,d8,d9,dA,dB,dC,dD,dE,dF,d10,d11,d12,d13,d14,d15,d16,d17,l18,"
    "l19,l1A,l1B,d1C,d1D,d1E,d1F,d20,d21,l22;card;l23,n24,d1D,d1E,d1F,d25,d26,d27,d28,d29,d2A,d2B,"
    "d2C,n2D,d2E,n2F,n30,n31,n32;playerdummy;n33,d34,d35,d21,n36,n37;player;n33,d34,d35,d21,n36,n37,"
    "d38,d39,d3A;object;n33,n3B,n3C,d34,d35,d21,d17,d1D,d1E,l3D,d3E,d3F,l40;";

// Gives 0xFFFFFFFF for a key the struct lacks, because 0 is a real offset (the first member's); a
// text member's declared length is stored in the same map under the negated key.
uint32_t offset_of(int32_t index, int32_t key) {
  const MemberMap* members = p_struct_members(index);
  const auto it = members->find(key);
  return it == members->end() ? 0xFFFFFFFFu : it->second;
}

struct Objects : ::testing::Test {
  void SetUp() override {
    // Under errorlevel -1 the tests below see raised errors such as 207 and 276 in
    // p_last_error_code and keep running past them.
    p_set_errorlevel(-1);
    p_last_error_code();
  }
  // The struct tables are shared by all tests, so each test frees them and no test sees another's
  // declarations.
  void TearDown() override { p_free_struct_tables(); }
};

// --- declarations --------------------------------------------------------------------------------

TEST_F(Objects, GameRecordsHaveTheirSizes) {
  // Struct indexes follow declaration order, 0 to 4, and the p_object<N> and offset_of calls below
  // use them.
  p_declare_structs(kGameDeclarations, 5);
  ASSERT_EQ(p_struct_count(), 5);
  const char* names[] = {"oglsprite", "card", "playerdummy", "player", "object"};
  // oglsprite is 33 (text) + 22×8 + 4×4 + 6×8 + 4 = 277. object is three words (6) + six doubles
  // (48) + l3D (4) + two doubles (16) + l40 (4) = 78.
  const int32_t sizes[] = {277, 112, 30, 54, 78};
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(p_struct_name(i), names[i]);
    EXPECT_EQ(p_struct_size(i), sizes[i]) << names[i];
    // None of the game records includes another struct, so each base is -1.
    EXPECT_EQ(p_struct_base(i), -1);
  }
}

struct Member {
  int32_t key;
  uint32_t offset;
};

TEST_F(Objects, GameRecordOffsets) {
  p_declare_structs(kGameDeclarations, 5);
  // Members are packed in list order with no alignment padding, so the double d1D follows the
  // 2-byte n24 at offset 6.
  const Member card[] = {{0x23, 0},  {0x24, 4},  {0x1D, 6},  {0x1E, 14}, {0x1F, 22}, {0x25, 30}, {0x26, 38},
                         {0x27, 46}, {0x28, 54}, {0x29, 62}, {0x2A, 70}, {0x2B, 78}, {0x2C, 86}, {0x2D, 94},
                         {0x2E, 96}, {0x2F, 104}, {0x30, 106}, {0x31, 108}, {0x32, 110}};
  for (const Member& m : card) EXPECT_EQ(offset_of(1, m.key), m.offset) << "card " << std::hex << m.key;
  const Member player[] = {{0x33, 0},  {0x34, 2},  {0x35, 10}, {0x21, 18}, {0x36, 26},
                           {0x37, 28}, {0x38, 30}, {0x39, 38}, {0x3A, 46}};
  for (const Member& m : player) EXPECT_EQ(offset_of(3, m.key), m.offset) << "player " << std::hex << m.key;
  // playerdummy's six members sit at the same offsets as player's first six, because player
  // repeats that list and then extends it.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(offset_of(2, player[i].key), player[i].offset);
  const Member object[] = {{0x33, 0},  {0x3B, 2},  {0x3C, 4},  {0x34, 6},  {0x35, 14}, {0x21, 22}, {0x17, 30},
                           {0x1D, 38}, {0x1E, 46}, {0x3D, 54}, {0x3E, 58}, {0x3F, 66}, {0x40, 74}};
  for (const Member& m : object) EXPECT_EQ(offset_of(4, m.key), m.offset) << "object " << std::hex << m.key;
  // oglsprite: the text, 22 doubles, four integers, six doubles, one integer.
  EXPECT_EQ(offset_of(0, 1), 0u);
  EXPECT_EQ(offset_of(0, -1), 32u);  // the text's declared length
  // Key k from 2 to 0x17 is a double at 33 + 8(k-2): key 2 comes right after the 33-byte text, and
  // key 0x17 sits at 201 and ends at 209.
  for (int32_t key = 2; key <= 0x17; ++key) EXPECT_EQ(offset_of(0, key), 33u + 8u * (key - 2));
  // The four longs fill 209 to 225.
  for (int32_t key = 0x18; key <= 0x1B; ++key) EXPECT_EQ(offset_of(0, key), 209u + 4u * (key - 0x18));
  // The six doubles fill 225 to 273, leaving l22 as the last 4 bytes of 277.
  for (int32_t key = 0x1C; key <= 0x21; ++key) EXPECT_EQ(offset_of(0, key), 225u + 8u * (key - 0x1C));
  EXPECT_EQ(offset_of(0, 0x22), 273u);
}

TEST_F(Objects, MemberListWithExclusionAndInclusion) {
  // Struct a lays out all three members, including the marked -l2: d1 at 0, l2 at 8, and s3+10 at
  // 12 taking 11 bytes, 23 in all. Struct b's list "0" includes struct 0 without its marked
  // member, so key 3 moves to 8 and b has 19 bytes. Struct c includes 0 and adds d4 after those 19
  // bytes.
  p_declare_structs("a;d1,-l2,s3+10;b;0;c;0,d4;", 3);
  EXPECT_EQ(offset_of(0, 1), 0u);
  EXPECT_EQ(offset_of(0, 2), 8u);
  EXPECT_EQ(offset_of(0, 3), 12u);
  // The text's declared length 10 is stored under key -3.
  EXPECT_EQ(offset_of(0, -3), 10u);
  EXPECT_EQ(p_struct_size(0), 23);
  EXPECT_EQ(p_struct_base(0), -1);
  // A struct whose list is just the number of that struct: key 2 is left out.
  EXPECT_EQ(offset_of(1, 1), 0u);
  EXPECT_EQ(offset_of(1, 3), 8u);
  // Key 2 is missing from b.
  EXPECT_EQ(offset_of(1, 2), 0xFFFFFFFFu);
  EXPECT_EQ(p_struct_size(1), 19);
  // b's base records the included struct index 0.
  EXPECT_EQ(p_struct_base(1), 0);
  EXPECT_EQ(offset_of(2, 4), 19u);
  EXPECT_EQ(p_struct_size(2), 27);
}

TEST_F(Objects, MemberSizesByLetter) {
  struct Case { const char* list; int32_t size; };
  // With length 5, s takes 6 bytes, p takes 5 and o takes none. A repeated key still takes its
  // space (d1,d1 is 16), an empty list is 0, and x1 takes 2.
  const Case cases[] = {{"d1", 8}, {"l1", 4}, {"n1", 2}, {"s1+5", 6}, {"p1+5", 5}, {"o1+5", 0}, {"x1", 2},
                        {"d1,d1", 16}, {"", 0}};
  for (const Case& c : cases) {
    MemberMap map;
    int32_t size = 0;
    p_parse_member_list(c.list, &map, &size, 0);
    EXPECT_EQ(size, c.size) << c.list;
  }
}

TEST_F(Objects, OverlayTakesTheCurrentOffsetAndTheNextMemberTheSame) {
  // l1 fills 0..3. oA+8 is placed at 4 with its length 8 stored under -A but takes no room, so d2
  // also starts at 4 and d3 at 12, 20 bytes in all.
  p_declare_structs("v;l1,oA+8,d2,d3;", 1);
  EXPECT_EQ(offset_of(0, 0xA), 4u);
  EXPECT_EQ(offset_of(0, -0xA), 8u);
  EXPECT_EQ(offset_of(0, 2), 4u);
  EXPECT_EQ(offset_of(0, 3), 12u);
  EXPECT_EQ(p_struct_size(0), 20);
}

TEST_F(Objects, KeyDeclaredTwiceTakesTheLaterOffset) {
  // The second d1 is placed after l2 at 12 and replaces the map entry, while the first still takes
  // its 8 bytes: 8+4+8 = 20.
  p_declare_structs("t;d1,l2,d1;", 1);
  EXPECT_EQ(offset_of(0, 1), 12u);
  EXPECT_EQ(p_struct_size(0), 20);
}

TEST_F(Objects, OnlyPiecesEndedBySemicolonCount) {
  // "c;d1,d2" has no closing semicolon, so only a and b are declared even though 5 is passed.
  // Index 2 then reads as size 0 with a null name.
  p_declare_structs("a;d1;b;l1;c;d1,d2", 5);
  EXPECT_EQ(p_struct_count(), 2);
  EXPECT_STREQ(p_struct_name(1), "b");
  EXPECT_EQ(p_struct_size(2), 0);
  EXPECT_EQ(p_struct_name(2), nullptr);
  p_declare_structs("", 3);  // an empty text does nothing
  EXPECT_EQ(p_struct_count(), 2);
}

TEST_F(Objects, IncludingAStructNotYetDeclaredIncludesNothing) {
  // a's list includes struct 1, which does not exist yet, so a gets only its own double (8 bytes);
  // b then includes a's 8 bytes and adds d2, for 16.
  p_declare_structs("a;1,d1;b;0,d2;", 2);
  EXPECT_EQ(p_struct_size(0), 8);
  EXPECT_EQ(p_struct_size(1), 16);
}

// --- objects ------------------------------------------------------------------------------------

TEST_F(Objects, NewObjectIsZeroAndRecordsItsBuffer) {
  p_declare_structs(kGameDeclarations, 5);
  // The template argument is the struct index, here card. The object's data is its member buffer,
  // whose 32-bit address the size map records as a 112-byte struct block until the object is
  // deleted.
  p_object<1>* card = new p_object<1>();
  EXPECT_EQ(card->class_index(), 1);
  EXPECT_EQ(card->size(), 112);
  EXPECT_EQ(card->data(), card->member_buffer());
  // Both addresses are checked to fit in 32 bits, since the runtime names objects and buffers by
  // the 32-bit cells p_addr32 gives.
  EXPECT_TRUE(p_addr_fits32(card));
  EXPECT_TRUE(p_addr_fits32(card->data()));
  for (int i = 0; i < 112; ++i) EXPECT_EQ(card->data()[i], 0);
  const int32_t buffer = p_addr32(card->member_buffer());
  EXPECT_EQ(p_sizemap_get(buffer), p_kind_struct);
  EXPECT_EQ(p_member_buffer_size(buffer), 112);
  delete card;
  // Deleting the object clears its buffer's size-map entry.
  EXPECT_EQ(p_sizemap_get(buffer), 0);
}

TEST_F(Objects, MembersByKey) {
  p_declare_structs(kGameDeclarations, 5);
  p_object<0> sprite;
  // Key 1 is the 32-byte text, 0x17 is the double at 201, and 0x1B is the long at 221.
  sprite.set_text(1, p_string("QUAD"));
  sprite.set_double(0x17, 0.5);
  sprite.set_long(0x1B, -1);
  EXPECT_EQ(bytes(sprite.get_text(1)), "QUAD");
  EXPECT_EQ(sprite.get_double(0x17), 0.5);
  EXPECT_EQ(sprite.get_long(0x1B), -1);
  double alpha;
  // Reading the raw bytes at 201 checks that the accessor used the packed offset from the
  // declarations.
  std::memcpy(&alpha, sprite.data() + 201, 8);
  EXPECT_EQ(alpha, 0.5);
  EXPECT_EQ(sprite.member_address(0x22), sprite.data() + 273);
  EXPECT_EQ(sprite.member_length(1), 32);
  // A text longer than the member is cut to its declared length, NUL after it.
  sprite.set_text(1, p_string(std::string(40, 'A').c_str()));
  EXPECT_EQ(bytes(sprite.get_text(1)), std::string(32, 'A'));
  // Byte 32, the text member's last byte, holds the NUL, and the double at 33 (key 2) keeps its
  // value.
  EXPECT_EQ(sprite.data()[32], 0);
  EXPECT_EQ(sprite.get_double(2), 0.0);  // the double after the text is untouched
  // A key the struct does not declare: offset 0, length 0.
  EXPECT_EQ(sprite.member_address(0x99), sprite.data());
  EXPECT_EQ(sprite.member_length(0x99), 0);
  p_object<1> card;
  // Key 0x31 is card's word at offset 108.
  card.set_word(0x31, 3);
  EXPECT_EQ(card.get_word(0x31), 3);
  EXPECT_EQ(p_last_error_code(), 0);
}

TEST_F(Objects, WordMembersAreUnsigned) {
  p_declare_structs(kGameDeclarations, 5);
  p_object<1> card;
  struct Case { uint16_t stored; unsigned char low, high; };
  // Stored little-endian: 40000 is 0x9C40, so the low byte is 0x40 and the high byte 0x9C. 0x8000
  // and 0xFFFF read back as 32768 and 65535, not as negatives.
  const Case cases[] = {{0, 0, 0}, {151, 151, 0}, {0x8000, 0x00, 0x80}, {40000, 0x40, 0x9C}, {0xFFFF, 0xFF, 0xFF}};
  for (const Case& c : cases) {
    card.set_word(0x24, c.stored);  // card.motif at offset 4
    EXPECT_EQ(static_cast<unsigned char>(card.data()[4]), c.low);
    EXPECT_EQ(static_cast<unsigned char>(card.data()[5]), c.high);
    const int32_t read = card.get_word(0x24);  // widened without a sign
    EXPECT_EQ(read, static_cast<int32_t>(c.stored));
  }
}

TEST_F(Objects, MemberPastTheEndRaises) {
  // l1 occupies bytes 0..3 and n2 bytes 4..5.
  p_declare_structs("short;l1,n2;", 1);  // size 6
  p_object<0> object;
  object.set_long(2, 5);  // would need offsets 4..7
  EXPECT_EQ(p_last_error_code(), 207);
  // A double at key 1 would need bytes 0..7 of 6, so it also raises 207 and gives 0.0.
  EXPECT_EQ(object.get_double(1), 0.0);
  EXPECT_EQ(p_last_error_code(), 207);
  // A word at offset 4 fits in bytes 4..5, and this successful call leaves the last error at 0.
  object.set_word(2, 5);
  EXPECT_EQ(p_last_error_code(), 0);
}

TEST_F(Objects, AssignReferenceToVariableOrObject) {
  p_declare_structs("rec;d1,d2;", 1);
  // A target cell of 0 is a plain variable, not an object.
  p_area_cell variable = 0;
  p_object_base* a = new p_object<0>();
  // p_register_object gives the 32-bit cell by which the object is known.
  const int32_t a_cell = p_register_object(a);
  p_object_assign(&variable, a_cell);  // a variable: it takes the reference
  EXPECT_EQ(variable, a_cell);

  p_object_base* b = new p_object<0>();
  p_register_object(b);
  a->set_double(2, 4.5);
  // From another object's member buffer: the bytes are copied.
  p_object_assign(b, p_addr32(a->member_buffer()));
  EXPECT_EQ(b->get_double(2), 4.5);
  // After the copy, b still shows its own buffer.
  EXPECT_EQ(b->data(), b->member_buffer());
  // From any other block: the object shows that block.
  p_area_cell area = 0;
  // 16 bytes is room for rec's two doubles.
  p_area_dim(&area, 16);
  p_object_assign(b, static_cast<int32_t>(area));
  EXPECT_EQ(b->data(), p_addr_from32(static_cast<int32_t>(area)));
  // Key 1 is at offset 0, so this write lands in the first 8 bytes of the block.
  b->set_double(1, 9.0);
  double first;
  std::memcpy(&first, p_addr_from32(static_cast<int32_t>(area)), 8);
  EXPECT_EQ(first, 9.0);
  delete a;
  delete b;
  p_area_dispose(&area);
}

TEST_F(Objects, CopyFromASmallerObjectsBufferRaises) {
  // small is 8 bytes and large is 16.
  p_declare_structs("small;d1;large;d1,d2;", 2);
  p_object_base* small = new p_object<0>();
  p_object_base* large = new p_object<1>();
  p_register_object(large);
  large->set_double(2, 1.0);
  // Copying small's 8 bytes into the 16-byte large raises 276 and leaves large's bytes as they
  // were.
  p_object_assign(large, p_addr32(small->member_buffer()));
  EXPECT_EQ(p_last_error_code(), 276);
  EXPECT_EQ(large->get_double(2), 1.0);
  delete small;
  delete large;
}

TEST_F(Objects, CopyIntoAnObjectShowingASmallerBlockRaises) {
  p_declare_structs("rec;d1,d2;", 1);
  p_object_base* source = new p_object<0>();
  source->set_double(2, 3.0);
  p_object_base* target = new p_object<0>();
  p_register_object(target);
  p_area_cell block = 0;
  p_area_dim(&block, 4);
  p_object_assign(target, static_cast<int32_t>(block));  // shows the 4-byte block
  ASSERT_EQ(target->data(), p_addr_from32(static_cast<int32_t>(block)));
  // source's 16 bytes do not fit the 4-byte block that target now shows, so 276 is raised.
  p_object_assign(target, p_addr32(source->member_buffer()));
  EXPECT_EQ(p_last_error_code(), 276);
  EXPECT_EQ(p_area_room(target->data()), 4);  // the block itself is untouched and still known
  // Showing its own buffer again (another object's buffer of the same size is copied).
  target->point_at(target->member_buffer());
  p_object_assign(target, p_addr32(source->member_buffer()));
  EXPECT_EQ(p_last_error_code(), 0);
  EXPECT_EQ(target->get_double(2), 3.0);
  p_area_dispose(&block);
  delete source;
  delete target;
}

// --- method calls -------------------------------------------------------------------------------

int handler_count = -99;
// These globals are filled by the handler so the test can see what it was called with.
int32_t handler_object = 0;
int32_t handler_arg = 0;
// A handler of the p_method_fn shape. It records the count it was given, the current object and
// its first parameter as a long, then leaves the procedure with p_leave_proc before returning
// result.
p_variant* method(p_variant* result, int count) {
  handler_count = count;
  handler_object = p_current_object;
  handler_arg = p_param_long(1);
  p_leave_proc();
  return result;
}

TEST_F(Objects, MethodCallRunsTheHandlerWithTheObjectCurrent) {
  p_declare_structs("a;d1;b;d1;", 2);
  p_object_base* object = new p_object<1>();
  // Handlers are indexed by struct index: struct 1 gets method and struct 0 gets none.
  const p_method_fn handlers[2] = {nullptr, method};
  // Set before the call so the test can check it is restored afterwards.
  p_current_object = 77;
  p_variant arg = p_variant_from_int(5);
  const p_variant* args[] = {&arg};
  p_variant* frame_before = p_current_frame;
  // The call returns the object. The handler ran with p_current_object set to the object's 32-bit
  // address and saw the argument 5 as parameter 1, while the count it received reads -1.
  EXPECT_EQ(p_call_object_method(object, handlers, 1, args), object);
  EXPECT_EQ(handler_count, -1);
  EXPECT_EQ(handler_object, p_addr32(object));
  EXPECT_EQ(handler_arg, 5);
  EXPECT_EQ(p_current_object, 77);
  EXPECT_EQ(p_current_frame, frame_before);
  // The call also records the object's own address in the size map as an object.
  EXPECT_EQ(p_sizemap_get(p_addr32(object)), p_kind_object);

  // No handler for the struct: nothing but the size-map entry.
  p_object_base* other = new p_object<0>();
  handler_count = -99;
  // Struct 0's handler is null.
  EXPECT_EQ(p_call_object_method(other, handlers, 0, nullptr), other);
  EXPECT_EQ(handler_count, -99);
  EXPECT_EQ(p_sizemap_get(p_addr32(other)), p_kind_object);
  p_current_object = 0;
  delete object;
  delete other;
}

// --- arrays of objects ------------------------------------------------------------------------------

TEST_F(Objects, FillObjectsPutsANewObjectInEveryElement) {
  p_declare_structs(kGameDeclarations, 5);
  struct Case { void (*fill)(p_array_base*); int32_t index; int32_t size; };
  // Each fill function matches one struct index and size: card is 1/112, player 3/54 and object
  // 4/78.
  const Case cases[] = {{p_fill_objects_card, 1, 112}, {p_fill_objects_player, 3, 54}, {p_fill_objects_object, 4, 78}};
  for (const Case& c : cases) {
    // Bounds 0 to 4 give five elements.
    p_array_static<long>* array = p_new_local_long_array_1d(0, 4);
    c.fill(array);
    std::vector<long> seen;
    for (int i = 0; i <= 4; ++i) {
      p_object_base* object = p_object_at(static_cast<int32_t>(array->at(i)));
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(object->class_index(), c.index);
      EXPECT_EQ(object->size(), c.size);
      seen.push_back(array->at(i));
    }
    // Different cells show that each element got its own object.
    EXPECT_NE(seen[0], seen[1]);
    // Disposing the array frees its objects too: every cell's size-map entry is 0 afterwards.
    p_area_array_dispose(array);
    for (long cell : seen) EXPECT_EQ(p_sizemap_get(static_cast<int32_t>(cell)), 0);
    // The array object itself is deleted separately.
    delete array;
  }
}


TEST_F(Objects, SpriteCreationFlowOfTheGame) {
  // Allocate, construct with 0, method call without handler, assign into the array element.
  p_declare_structs(kGameDeclarations, 5);
  // Bounds 0 to 149 give 150 elements.
  p_array_static<long>* sprites = p_new_local_long_array_1d(0, 149);
  // Five null handlers, one per struct, so the method call only records the size-map entry.
  const p_method_fn no_handlers[5] = {};
  for (int i = 0; i <= 149; ++i) {
    p_object_base* sprite = new p_object<0>();
    p_call_object_method(sprite, no_handlers, 0, nullptr);
    // The element is a variable cell, so it takes the reference.
    p_object_assign(&sprites->at(i), p_addr32(sprite));
  }
  for (int i = 0; i <= 149; ++i) {
    p_object_base* sprite = p_object_at(static_cast<int32_t>(sprites->at(i)));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->size(), 277);
    // p_area_size of the element cell gives the object's size, 277.
    EXPECT_EQ(p_area_size(&sprites->at(i)), 277);
  }
  // A member written by key is read at its fixed offset.
  p_object_base* first = p_object_at(static_cast<int32_t>(sprites->at(0)));
  // Key 0x19 is the second of the four longs, at 209 + 4 = 213.
  first->set_long(0x19, -1);
  int32_t active;
  std::memcpy(&active, first->data() + 213, 4);
  EXPECT_EQ(active, -1);
  // Frees the 150 sprites together with the array's cells.
  p_area_array_dispose(sprites);
  delete sprites;
}

}  // namespace
