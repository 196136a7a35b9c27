// The tick count: GetTickCount unless a test installs its own clock, which every reader then
// sees (Randomize's seed among them).
#include "core/ticks.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "core/random.h"

namespace {

uint32_t fixed_clock() { return 0xFFFFFFF0u; }

TEST(Ticks, WithoutASourceTheSystemCountIsRead) {
  p_set_tick_source(nullptr);
  const DWORD before = GetTickCount();
  const uint32_t now = p_tick_count();
  const DWORD after = GetTickCount();
  EXPECT_LE(now - before, after - before);  // between the two readings, wrap-around included
}

TEST(Ticks, AnInstalledSourceIsReadUntilItIsRemoved) {
  p_set_tick_source(fixed_clock);
  EXPECT_EQ(p_tick_count(), 0xFFFFFFF0u);
  p_set_tick_source(nullptr);
  EXPECT_NE(p_tick_count(), 0xFFFFFFF0u);
}

TEST(Ticks, RandomizeSeedsFromTheTickCount) {
  p_set_tick_source(fixed_clock);
  p_randomize();
  p_set_tick_source(nullptr);
  EXPECT_EQ(p_randseed, static_cast<int32_t>(0xFFFFFFF0u));
  const uint32_t first = p_mt_next();
  p_seed_random(static_cast<int32_t>(0xFFFFFFF0u));
  EXPECT_EQ(p_mt_next(), first);
}

}  // namespace
