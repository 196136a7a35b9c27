// Tests of the Mersenne Twister behind Rnd: the 1998 reference seeding, the standard
// regeneration and tempering, Rnd's unsigned remainder, and the seed cell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/random.h"

namespace {

// Runs first in this program: a generator that was never seeded seeds itself with 4357.
TEST(MersenneTwister, NeverSeededStartsLikeSeed4357) {
  EXPECT_EQ(p_mt_next(), 2867219139u);
  EXPECT_EQ(p_mt_next(), 1585203162u);
}

// Outputs of MT19937 with the 1998 seeding routine (sgenrand), counted from 1.
struct reference_case {
  uint32_t seed;
  int index;
  uint32_t value;
};

TEST(MersenneTwister, MatchesTheReferenceSequence) {
  const reference_case cases[] = {
      {4357, 1, 2867219139u},  {4357, 2, 1585203162u},  {4357, 3, 3113124129u},
      {4357, 4, 2953900839u},  {4357, 5, 2463794868u},  {4357, 1000, 1030650439u},
      {5489, 1, 3526893021u},  {5489, 2, 1211545710u},  {0, 1, 477480905u},
      {0, 2, 3667282373u},     {12345, 624, 2500937302u}, {12345, 625, 2358663961u},
      {12345, 700, 3745491450u},
  };
  for (const reference_case& c : cases) {
    p_mt_seed(c.seed);
    uint32_t v = 0;
    for (int i = 0; i < c.index; ++i) v = p_mt_next();
    EXPECT_EQ(v, c.value) << "seed " << c.seed << " output " << c.index;
  }
}

// The regeneration and tempering are those of every MT19937: loaded with the state of the
// later seeding routine (init_genrand) for 5489, the generator gives the well-known sequence.
TEST(MersenneTwister, CoreMatchesInitGenrandSequence) {
  std::vector<uint32_t> state(624);
  state[0] = 5489u;
  for (uint32_t i = 1; i < 624; ++i)
    state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
  p_mt_load_state(state.data());
  EXPECT_EQ(p_mt_next(), 3499211612u);
  EXPECT_EQ(p_mt_next(), 581869302u);
  EXPECT_EQ(p_mt_next(), 3890346734u);
}

TEST(Rnd, ZeroAndOne) {
  p_seed_random(4357);
  EXPECT_EQ(p_rnd(0), 0);                    // does not advance the generator
  EXPECT_EQ(static_cast<uint32_t>(p_rnd(-1)) , 1427748157u);  // 2867219139 read as signed, abs
  for (int i = 0; i < 50; ++i) EXPECT_EQ(p_rnd(1), 0);
}

TEST(Rnd, IsTheRemainderOfTheNextNumber) {
  p_seed_random(4357);
  EXPECT_EQ(p_rnd(100), static_cast<int32_t>(2867219139u % 100u));
  EXPECT_EQ(p_rnd(7), static_cast<int32_t>(1585203162u % 7u));
  EXPECT_EQ(p_rnd(1000000), static_cast<int32_t>(3113124129u % 1000000u));
}

TEST(Rnd, SeedKeepsTheCellAndSeedsTheCLibrary) {
  std::srand(7);
  const int expected = std::rand();
  p_seed_random(7);
  EXPECT_EQ(p_randseed, 7);
  EXPECT_EQ(std::rand(), expected);
  p_seed_random(-3);
  EXPECT_EQ(p_randseed, -3);
}

TEST(Rnd, RandomizeSeedsFromTheTickCount) {
  p_randomize();
  const uint32_t seed = static_cast<uint32_t>(p_randseed);
  const uint32_t first = p_mt_next();
  p_mt_seed(seed);
  EXPECT_EQ(p_mt_next(), first);
}

}  // namespace
