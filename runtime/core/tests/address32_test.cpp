// Blocks handed out for 32-bit cells stay below 2 GB, and an address that does not fit is
// reported, never truncated.
#include "core/address32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

namespace {

const void* last_fault = nullptr;
int fault_count = 0;
void record_fault(const void* address) { last_fault = address; ++fault_count; }

struct Address32 : ::testing::Test {
  void SetUp() override { fault_count = 0; last_fault = nullptr; p_set_addr32_fault_handler(record_fault); }
  void TearDown() override { p_set_addr32_fault_handler(nullptr); }
};

TEST_F(Address32, LowAddressesConvertBothWays) {
  for (size_t size : {1u, 64u, 100000u, 8u << 20}) {
    void* block = p_low_alloc(size);
    ASSERT_NE(block, nullptr);
    int32_t cell = p_addr32(block);
    EXPECT_EQ(p_addr_from32(cell), block);
    p_low_free(block);
  }
  EXPECT_EQ(p_addr32(nullptr), 0);
  EXPECT_EQ(fault_count, 0);
}

TEST_F(Address32, HighAddressRaisesInsteadOfTruncating) {
  if (sizeof(void*) == 4) GTEST_SKIP() << "every address fits on the 32-bit build";
  // System DLLs load above 4 GB under wine64; a made-up address covers the case anywhere.
  const void* high = reinterpret_cast<const void*>(static_cast<uintptr_t>(0x80000000u));
  EXPECT_EQ(p_addr32(high), 0);
  EXPECT_EQ(fault_count, 1);
  EXPECT_EQ(last_fault, high);
  EXPECT_FALSE(p_addr_fits32(high));
  EXPECT_TRUE(p_addr_fits32(reinterpret_cast<const void*>(static_cast<uintptr_t>(0x7FFFFFFFu))));
}

TEST_F(Address32, RegionFallbackGivesUsableLowBlocks) {
  std::vector<void*> blocks;
  for (size_t size : {1u, 4096u, 65537u, 3u << 20}) {
    void* block = p_low_alloc_region(size);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(p_addr_fits32(static_cast<char*>(block) + size - 1));
    std::memset(block, 0xAB, size);
    blocks.push_back(block);
  }
  // Grown and shrunk, the contents move along and the block stays low.
  char* grown = static_cast<char*>(p_low_realloc(blocks[1], 200000));
  ASSERT_NE(grown, nullptr);
  EXPECT_TRUE(p_addr_fits32(grown + 199999));
  EXPECT_EQ(static_cast<unsigned char>(grown[4095]), 0xAB);
  blocks[1] = grown;
  for (void* block : blocks) p_low_free(block);
}

TEST_F(Address32, ManyHeapBlocksAllFit) {
  std::vector<void*> blocks;
  for (int i = 0; i < 2000; ++i) blocks.push_back(p_low_calloc(1000 + i));
  for (void* block : blocks) {
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(p_addr_fits32(block));
    EXPECT_EQ(static_cast<unsigned char*>(block)[999], 0);
  }
  for (void* block : blocks) p_low_free(block);
  EXPECT_EQ(fault_count, 0);
}

TEST_F(Address32, BlocksTheRuntimeCannotDoWithoutAreLowToo) {
  for (size_t size : {0u, 1u, 4096u}) {
    char* block = static_cast<char*>(p_low_alloc_or_abort(size));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(p_addr_fits32(block + (size ? size - 1 : 0)));
    block[0] = 1;  // even a block of 0 bytes has one
    p_low_free(block);
  }
}

TEST_F(Address32, SmallBlocksAreLowSeparateAndTheirRoomUsable) {
  // Every size up to 300 bytes, several times: each block holds its room without touching
  // another, lies low, and a freed block is used again.
  std::vector<std::pair<unsigned char*, size_t>> blocks;
  for (int round = 0; round < 4; ++round) {
    for (size_t size = 1; size <= 300; size += 7) {
      auto* block = static_cast<unsigned char*>(p_low_alloc(size));
      ASSERT_NE(block, nullptr);
      const size_t room = p_low_block_room(block);
      if (size <= 256) EXPECT_GE(room, size);
      else EXPECT_EQ(room, 0u);
      const size_t used = room ? room : size;
      EXPECT_TRUE(p_addr_fits32(block + used - 1));
      std::memset(block, static_cast<int>(blocks.size() & 0xFF), used);
      blocks.push_back({block, used});
    }
  }
  for (size_t i = 0; i < blocks.size(); ++i)
    for (size_t k = 0; k < blocks[i].second; ++k)
      ASSERT_EQ(blocks[i].first[k], static_cast<unsigned char>(i & 0xFF)) << i;
  for (auto& b : blocks) p_low_free(b.first);
  // A freed small block is the next one of its size handed out.
  void* first = p_low_alloc(40);
  p_low_free(first);
  void* again = p_low_alloc(33);
  EXPECT_EQ(again, first);
  p_low_free(again);
  // Grown from a small block into a heap block and back, the bytes move along.
  auto* small = static_cast<char*>(p_low_alloc(20));
  std::memcpy(small, "nineteen characters", 20);
  auto* big = static_cast<char*>(p_low_realloc(small, 5000));
  ASSERT_NE(big, nullptr);
  EXPECT_STREQ(big, "nineteen characters");
  auto* back = static_cast<char*>(p_low_realloc(big, 24));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::memcmp(back, "nineteen characters", 20), 0);
  p_low_free(back);
  EXPECT_EQ(p_low_block_room(nullptr), 0u);
  EXPECT_EQ(fault_count, 0);
}

}  // namespace
