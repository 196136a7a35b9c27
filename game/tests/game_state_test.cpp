// The game state: the packed record views agree with the offsets the runtime derives from the
// declaration text, record arrays hold fresh zero objects, and setFloat4 writes float bits.
#include "program/game_state.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "program/procedure.h"
#include "program/round_setup.h"
#include "support/running_game.h"

namespace {

// Each test shares one started game and there is no per-test reset, so a test that changes a
// record array puts it back afterwards, as the spare-record test does.
class GameStateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Runs once for the suite, before any record, area or gameCall use below.
    running_game::start();
  }
};

// The runtime finds a member by its record id and its key in the declaration text; offset is where
// the C++ view places that member, taken from offsetof.
struct MemberCase {
  int32_t record;
  int32_t key;
  size_t offset;
};

// One row per member: the key of the declaration text and the offset of the C++ view.
const MemberCase members[] = {
    {recordCard, 0x23, offsetof(Card, number)},        {recordCard, 0x24, offsetof(Card, motif)},
    {recordCard, 0x1D, offsetof(Card, x)},             {recordCard, 0x1F, offsetof(Card, z)},
    {recordCard, 0x26, offsetof(Card, angleY)},        {recordCard, 0x2A, offsetof(Card, baseAngleZ)},
    {recordCard, 0x2C, offsetof(Card, homeY)},         {recordCard, 0x2D, offsetof(Card, moveState)},
    {recordCard, 0x2E, offsetof(Card, moveProgress)},  {recordCard, 0x2F, offsetof(Card, pickOrder)},
    {recordCard, 0x31, offsetof(Card, owner)},         {recordCard, 0x32, offsetof(Card, spare)},
    {recordPlayer, 0x33, offsetof(Player, number)},    {recordPlayer, 0x21, offsetof(Player, blue)},
    {recordPlayer, 0x36, offsetof(Player, pairs)},     {recordPlayer, 0x37, offsetof(Player, leader)},
    {recordPlayer, 0x3A, offsetof(Player, stackHeight)},
    {recordObject, 0x17, offsetof(SceneObject, alpha)}, {recordObject, 0x3D, offsetof(SceneObject, texture)},
    {recordObject, 0x40, offsetof(SceneObject, name)},
    {recordSprite, 0x02, offsetof(OglSprite, x)},      {recordSprite, 0x06, offsetof(OglSprite, fallSpeed)},
    {recordSprite, 0x13, offsetof(OglSprite, spinZ)},  {recordSprite, 0x17, offsetof(OglSprite, alpha)},
    {recordSprite, 0x19, offsetof(OglSprite, active)}, {recordSprite, 0x1B, offsetof(OglSprite, texture)},
    {recordSprite, 0x1E, offsetof(OglSprite, sizeY)},  {recordSprite, 0x21, offsetof(OglSprite, param5)},
    {recordSprite, 0x22, offsetof(OglSprite, spare)},
};

TEST_F(GameStateTest, RecordViewsMatchTheDeclaredLayout) {
  // The sizes are checked first: a view larger or smaller than the runtime's record would read
  // past, or short of, each object's data.
  EXPECT_EQ(p_struct_size(recordCard), static_cast<int32_t>(sizeof(Card)));
  EXPECT_EQ(p_struct_size(recordPlayer), static_cast<int32_t>(sizeof(Player)));
  EXPECT_EQ(p_struct_size(recordObject), static_cast<int32_t>(sizeof(SceneObject)));
  EXPECT_EQ(p_struct_size(recordSprite), static_cast<int32_t>(sizeof(OglSprite)));
  for (const MemberCase& m : members) {
    const MemberMap* map = p_struct_members(m.record);
    ASSERT_NE(map, nullptr);
    // A key missing from the runtime's map fails here, before the offset is compared, and the
    // message prints the key in hex as the table writes it.
    auto found = map->find(m.key);
    ASSERT_NE(found, map->end()) << "record " << m.record << " key " << std::hex << m.key;
    EXPECT_EQ(found->second, m.offset) << "record " << m.record << " key " << std::hex << m.key;
  }
}

TEST_F(GameStateTest, MembersWrittenThroughTheViewReadBackByKey) {
  // Fresh objects first, so card 2 exists and starts at zero.
  fillRecords(cards, recordCard);
  cardAt(2).motif = 17;
  cardAt(2).angleY = 180.0;
  p_object_base* card2 = p_object_at(static_cast<int32_t>(cards->at(2)));
  ASSERT_NE(card2, nullptr);
  EXPECT_EQ(card2->get_word(0x24), 17);
  EXPECT_EQ(card2->get_double(0x26), 180.0);
  uint16_t word = 0;
  // Reads the object's raw bytes: the motif word must sit at byte 4 of the data, the same place
  // get_word(0x24) reads it from.
  std::memcpy(&word, card2->data() + 4, sizeof word);
  EXPECT_EQ(word, 17);
}

TEST_F(GameStateTest, FillingARecordArrayGivesFreshZeroObjects) {
  // Card 5 is changed and then refilled, so the second fill must replace the objects rather than
  // keep their values.
  fillRecords(cards, recordCard);
  cardAt(5).taken = 1;
  cardAt(5).z = 3.5;
  fillRecords(cards, recordCard);
  // Covers every element from 0 to 200, element 0 included.
  for (int32_t i = 0; i <= 200; ++i) {
    const Card& card = cardAt(i);
    EXPECT_EQ(card.taken, 0);
    EXPECT_EQ(card.z, 0.0);
    EXPECT_EQ(card.motif, 0);
  }
  EXPECT_NE(cards->at(0), 0) << "element 0 holds a card object too";
}

TEST_F(GameStateTest, AnElementWithoutAnObjectGivesASpareRecord) {
  // With the player objects disposed, element 1 holds 0.
  disposeRecords(players);
  EXPECT_EQ(players->at(1), 0);
  playerAt(1).pairs = 3;  // lands in the spare record, not in memory the element points to
  EXPECT_EQ(playerAt(1).pairs, 0);
  // Puts the player objects back, because later tests in this suite share the state.
  fillRecords(players, recordPlayer);
}

TEST_F(GameStateTest, SpriteColoursHoldTheirFiveRows) {
  // Reads fixed row-and-column values from the colour table; the sprite array also counts element
  // 0, hence spriteCount + 1.
  EXPECT_EQ(spriteColors->at(1, 1), 0.9);
  EXPECT_EQ(spriteColors->at(2, 1), 0.7);
  EXPECT_EQ(spriteColors->at(2, 2), 0.0);
  EXPECT_EQ(spriteColors->at(5, 2), 0.5);
  EXPECT_EQ(spriteColors->at(5, 3), 0.1);
  EXPECT_EQ(sprites->size(0), spriteCount + 1);
}

TEST_F(GameStateTest, SetFloat4WritesFourFloatsIntoAnArea) {
  p_area_cell area = 0;
  // 16 bytes hold exactly four 4-byte floats.
  p_area_dim(&area, 16);
  // The numbers passed in must come out as float bits: 0.5 reads back as 0.5f, and the integer 0
  // still lands as 0.0f.
  gameCall(setFloat4, p_variant_from_area(area), 1.0, 0.5, 0, 1);
  float floats[4];
  std::memcpy(floats, p_area_bytes(static_cast<int32_t>(area)), sizeof floats);
  EXPECT_EQ(floats[0], 1.0f);
  EXPECT_EQ(floats[1], 0.5f);
  EXPECT_EQ(floats[2], 0.0f);
  EXPECT_EQ(floats[3], 1.0f);
  // Frees the area that p_area_dim made.
  p_area_dispose(&area);
}

}  // namespace
